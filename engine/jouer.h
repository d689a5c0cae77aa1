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

// Makes move c on Damier, keeping the hash keys, the piece counts, the
// material count and the evaluation's sums. Always inline: the search makes
// every move it searches through it. Keys and material are summed in locals and
// written once: a byte store to the board would make the compiler read every
// global again.
[[gnu::always_inline]] inline void faire_coup(const Coup& c) {
  const int f = c.de, t = c.vers;
  const uint8_t b = Damier[f];
  // A capture may end on its own starting square.
  VELUNOR_VERIFIER(b >= PION_BLANC && b <= DAME_NOIRE && (Damier[t] == VIDE || t == f), "a move from an empty square or to an occupied one");
  const bool blanc_joue = b <= DAME_BLANCHE;
  const int signe = (blanc_joue ? 0 : 1) == camp_racine ? 1 : -1;  // + when the root side moves
  const int32_t* const k1 = cles_hachage[0];
  const int32_t* const k2 = cles_hachage[1];
  uint32_t c1 = cle1 ^ static_cast<uint32_t>(k1[50 * b + f]), c2 = cle2 ^ static_cast<uint32_t>(k2[50 * b + f]);
  suivre_deplacement(b, f, t);
  Damier[f] = VIDE;

  int32_t bilan = bilan_materiel;
  for (int k = 0; k < c.nb_prises; ++k) {
    const int s = c.prises[k];
    const uint8_t a = Damier[s];
    VELUNOR_VERIFIER(a >= PION_BLANC && a <= DAME_NOIRE && est_blanc(a) != blanc_joue, "a capture of an own piece or of an empty square");
    c1 ^= static_cast<uint32_t>(k1[50 * a + s]);
    c2 ^= static_cast<uint32_t>(k2[50 * a + s]);
    suivre_prise(a, s);
    bilan += signe * (est_dame(a) ? 3 : 1);
    --nb_par_code[a];
    Damier[s] = VIDE;
  }

  uint8_t arrivee = b;
  if (sur_rangee_promotion(b, t)) {
    --nb_par_code[b];
    const bool sans_dame = nb_par_code[b + 1] == 0;
    const bool bilan_proche = b == PION_BLANC ? (bilan >= 0 && bilan <= 4) : (bilan >= -4 && bilan <= 0);
    if (sans_dame && bilan_proche && etage - prises_chemin[etage + 1] - ajustement_racine > profondeur - 2)
      prolongation = 2;
    suivre_promotion(b, t);
    arrivee = static_cast<uint8_t>(b + 1);
    bilan += 2 * signe;
    ++nb_par_code[arrivee];
  }
  Damier[t] = arrivee;
  Damier[0] = BORD;
  bilan_materiel = bilan;
  cle1 = c1 ^ static_cast<uint32_t>(k1[50 * arrivee + t]);
  cle2 = c2 ^ static_cast<uint32_t>(k2[50 * arrivee + t]);
  etat_evaluation.case_arrivee = static_cast<uint8_t>(t);
}

// Makes move i of the list of ply etage on Damier.
void jouer_coup(int i);

// Outside the search: plays on the board the legal move of the side to move
// with these squares and captured squares (in any order), records it in the
// game record and hands the move to the other side. False, with nothing
// changed, when there is no such move or the record is full.
bool jouer_et_noter(int de, int vers, const uint8_t* prises, int nb_prises);
