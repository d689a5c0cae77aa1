// The search's make-move and the node state it changes. Unmaking a move is
// restoring the state saved before it.
#pragma once
#include <cstdint>

struct EtatNoeud {
  uint8_t damier[51];
  uint8_t nb_par_code[5];
  uint8_t coups_calmes;
  int32_t ajustement_racine;
  int32_t bilan_materiel;
  int16_t prolongation;
  uint32_t cle1, cle2;  // hash keys
  // Evaluation sums and counts kept by jouer_coup.
  int32_t somme_cases;
  int32_t ecart_tempo;
  uint8_t comptes[12];
};

void sauver_noeud(EtatNoeud& e);
void restaurer_noeud(const EtatNoeud& e);

// Makes move i of the list of ply etage on Damier.
void jouer_coup(int i);

// Outside the search: plays on the board the legal move of the side to move
// with these squares and captured squares (in any order), records it in the
// game record and hands the move to the other side. False, with nothing
// changed, when there is no such move or the record is full.
bool jouer_et_noter(int de, int vers, const uint8_t* prises, int nb_prises);
