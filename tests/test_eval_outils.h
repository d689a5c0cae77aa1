// Helpers of the evaluation tests.
#pragma once
#include <cstring>
#include <random>
#include <string>

#include "board/fen.h"
#include "board/fichiers.h"
#include "board/plateau.h"
#include "engine/generateur.h"
#include "engine/jouer.h"
#include "engine/recherche.h"
#include "evaluation/evaluation.h"
#include "evaluation/parametres.h"
#include "fixtures.h"

// The shipped default parameters, or every parameter zero.
inline void parametres_defaut() {
  repertoire_programme = VELUNOR_PROGRAM_DIR;
  charger_parametres_defaut();
}
inline void parametres_nuls() { std::memset(&parametres, 0, sizeof parametres); }

// A position as a search from it would leave the evaluation: root side, phase
// and tables chosen, sums computed.
inline void preparer_racine(const std::string& fen, int camp) {
  poser(fen);
  fixer_camp_racine(camp);
  etat_evaluation.variante1 = etat_evaluation.variante2 = 0;
  preparer_evaluation();
  etat_evaluation.somme_cases = calculer_somme_cases(camp);
  etat_evaluation.ecart_tempo = calculer_tempo(camp);
  calculer_zones(camp);
  etat_evaluation.piece_coup_racine = 0;
  etat_evaluation.case_arrivee = 0;
}

// The board turned round: s -> 51 - s, colours exchanged, the other side to move.
inline Position tournee(const Position& p) {
  Position r;
  for (int s = 1; s <= 50; ++s) {
    const uint8_t c = p.cases[51 - s];
    r.cases[s] = c == VIDE ? uint8_t{VIDE} : static_cast<uint8_t>(c >= PION_NOIR ? c - 2 : c + 2);
  }
  r.camp = static_cast<uint8_t>(1 - p.camp);
  return r;
}

// Plays random legal moves from the board position with camp to move; false
// when a side cannot move before the end.
inline bool jouer_au_hasard(std::mt19937& alea, int coups, int& camp) {
  preparer_listes();
  for (int k = 0; k < coups; ++k) {
    etage = 1;
    const int n = generer_coups(camp);
    if (n == 0) return false;
    jouer_coup(static_cast<int>(alea() % static_cast<unsigned>(n)));
    camp = 1 - camp;
  }
  trait = static_cast<uint8_t>(camp);
  return true;
}
