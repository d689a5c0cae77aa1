// The evaluation of a thousand positions (from the engine's games against
// itself and from random games) against the values recorded in
// tests/eval/valeurs.txt: a change to any term on any of them shows here,
// with the position and the column. Each line holds the position, the
// destination of the move that reached it, then for white as root at ply 3
// and 4: evaluer, runaway men, shots and outposts; formations and safety;
// evaluer for black as root at ply 3 and 4.
//
// After a deliberate change of the evaluation, VELUNOR_REECRIRE_VALEURS=FILE
// writes the table with the new values to FILE.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "test_eval_outils.h"

namespace {

const char* const COLONNES[] = {"evaluer blanc 3", "percees 3",        "motifs 3",       "avant-postes 3",
                                "evaluer blanc 4", "percees 4",        "motifs 4",       "avant-postes 4",
                                "formations",      "securite",         "evaluer noir 3", "evaluer noir 4"};
constexpr int NB_COLONNES = static_cast<int>(std::size(COLONNES));

std::vector<int> valeurs(const std::string& fen, int arrivee) {
  std::vector<int> r;
  for (int camp = 0; camp < 2; ++camp) {
    preparer_racine(fen, camp);
    etat_evaluation.case_arrivee = static_cast<uint8_t>(arrivee);
    etat_evaluation.piece_coup_racine = Damier[arrivee];
    for (int e = 3; e <= 4; ++e) {
      etage = static_cast<int8_t>(e);
      r.push_back(evaluer(camp, -BORNE_SCORE, BORNE_SCORE));
      if (camp == 0) {
        r.push_back(evaluer_percees(0));
        r.push_back(evaluer_motifs(0));
        r.push_back(evaluer_avant_postes(0));
      }
    }
    if (camp == 0) {
      r.push_back(evaluer_formations(0));
      r.push_back(evaluer_securite(0));
    }
  }
  return r;
}

TEST(EvaluationFigee, MillePositions) {
  parametres_defaut();
  std::ifstream f(std::string(VELUNOR_SOURCES) + "/tests/eval/valeurs.txt");
  ASSERT_TRUE(f) << "tests/eval/valeurs.txt";
  const char* reecrire = std::getenv("VELUNOR_REECRIRE_VALEURS");
  std::ostringstream sortie;
  std::string ligne;
  int lues = 0, ecarts = 0;
  while (std::getline(f, ligne)) {
    if (ligne.empty() || ligne[0] == '#') {
      sortie << ligne << '\n';
      continue;
    }
    std::istringstream is(ligne);
    std::string fen, deux_points;
    int arrivee = 0;
    ASSERT_TRUE(is >> fen >> arrivee) << ligne;
    const std::vector<int> v = valeurs(fen, arrivee);
    sortie << fen << ' ' << arrivee << " :";
    for (int x : v) sortie << ' ' << x;
    sortie << '\n';
    ++lues;
    if (reecrire) continue;
    is >> deux_points;
    for (int k = 0; k < NB_COLONNES; ++k) {
      int attendu = 0;
      ASSERT_TRUE(is >> attendu) << ligne;
      if (v[k] != attendu && ++ecarts <= 20)
        ADD_FAILURE() << fen << " (" << arrivee << ") " << COLONNES[k] << ": " << v[k] << ", recorded " << attendu;
    }
  }
  if (reecrire) {
    std::ofstream(reecrire) << sortie.str();
    return;
  }
  EXPECT_EQ(ecarts, 0);
  EXPECT_GE(lues, 1000);
}

}  // namespace
