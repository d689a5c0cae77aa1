// Small helpers shared by the tests.
#pragma once
#include <gtest/gtest.h>

#include <cstring>

#include <algorithm>
#include <string>
#include <vector>

#include "board/etat_global.h"
#include "board/fen.h"
#include "board/fichiers.h"
#include "board/plateau.h"
#include "engine/bibliotheque.h"
#include "engine/generateur.h"
#include "engine/recherche.h"

// Puts a FEN on the board; the test fails if it does not read.
inline void poser(const std::string& fen) {
  Position p;
  std::string erreur;
  ASSERT_TRUE(lire_fen(fen, p, erreur)) << fen << ": " << erreur;
  poser_position(p);
}

// "32-28" or "28x19" with two-digit squares.
inline std::string notation(const Coup& c) {
  char t[16];
  std::snprintf(t, sizeof t, "%02d%c%02d", c.de, c.nb_prises ? 'x' : '-', c.vers);
  return t;
}

// The moves of the list of ply 1 in list order.
inline std::vector<std::string> coups_liste(int n) {
  std::vector<std::string> r;
  for (int i = 0; i < n; ++i) r.push_back(notation(liste(1)[i]));
  return r;
}

// The legal moves of the side to move, sorted, for comparing sets.
inline std::vector<std::string> coups_legaux(const std::string& fen) {
  poser(fen);
  std::vector<std::string> r = coups_liste(lister_coups(trait));
  std::sort(r.begin(), r.end());
  return r;
}

// Loads the engine's data, once for a suite of tests that search.
inline void charger_moteur() {
  repertoire_programme = VELUNOR_PROGRAM_DIR;
  initialiser_moteur();
}

// A test's own searches: no books, no thinking on the other side's time, no
// analysis, no pending stop, at these levels and this depth limit.
inline void regler_recherche(int32_t niveau, int32_t niveau_max, int32_t limite) {
  bibliotheques_actives = 0;
  reflexion_adverse = 0;
  mode_analyse = 0;
  arret_recherche = abandon_recherche = 0;
  temps_niveau = niveau;
  temps_niveau_max = niveau_max;
  profondeur_limite = limite;
}
