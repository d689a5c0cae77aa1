// The search's make-move and the node state it changes. Unmaking a move is
// restoring the state saved before it.
#pragma once
#include <cstdint>
#include <cstring>

#include "board/plateau.h"
#include "engine/hachage.h"
#include "engine/recherche.h"
#include "evaluation/evaluation.h"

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

// Inline: every move of the search saves or restores through these.
inline void sauver_noeud(EtatNoeud& e) {
  std::memcpy(e.damier, Damier, sizeof e.damier);
  std::memcpy(e.nb_par_code, nb_par_code, sizeof e.nb_par_code);
  e.coups_calmes = coups_calmes;
  e.ajustement_racine = ajustement_racine;
  e.bilan_materiel = bilan_materiel;
  e.prolongation = prolongation;
  e.cle1 = cle1;
  e.cle2 = cle2;
  e.somme_cases = etat_evaluation.somme_cases;
  e.ecart_tempo = etat_evaluation.ecart_tempo;
  std::memcpy(e.comptes, etat_evaluation.comptes, sizeof e.comptes);
}

inline void restaurer_noeud(const EtatNoeud& e) {
  std::memcpy(Damier, e.damier, sizeof e.damier);
  std::memcpy(nb_par_code, e.nb_par_code, sizeof e.nb_par_code);
  coups_calmes = e.coups_calmes;
  ajustement_racine = e.ajustement_racine;
  bilan_materiel = e.bilan_materiel;
  prolongation = e.prolongation;
  cle1 = e.cle1;
  cle2 = e.cle2;
  etat_evaluation.somme_cases = e.somme_cases;
  etat_evaluation.ecart_tempo = e.ecart_tempo;
  std::memcpy(etat_evaluation.comptes, e.comptes, sizeof e.comptes);
}

// Makes move i of the list of ply etage on Damier.
void jouer_coup(int i);

// Outside the search: plays on the board the legal move of the side to move
// with these squares and captured squares (in any order), records it in the
// game record and hands the move to the other side. False, with nothing
// changed, when there is no such move or the record is full.
bool jouer_et_noter(int de, int vers, const uint8_t* prises, int nb_prises);
