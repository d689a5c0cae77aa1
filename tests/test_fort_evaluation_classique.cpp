#include <gtest/gtest.h>

#include <random>
#include <thread>

#include "engine/fort/position.h"
#include "engine/recherche.h"
#include "evaluation/evaluation.h"
#include "evaluation/fort/evaluation_classique.h"
#include "fixtures.h"

namespace {

// The classique evaluation of the board, its sums made from scratch, as the
// classique search would see the position at a ply of this parity.
int reference(const fort::Position& p, int camp_racine, int arrivee) {
  fort::vers_damier(p, Damier);
  compter_pieces();
  etat_evaluation.somme_cases = calculer_somme_cases(camp_racine);
  etat_evaluation.ecart_tempo = calculer_tempo(camp_racine);
  calculer_zones(camp_racine);
  etat_evaluation.case_arrivee = static_cast<uint8_t>(arrivee);
  etage = static_cast<int8_t>(p.trait == camp_racine ? 3 : 4);
  const int s = evaluer(camp_racine, -BORNE_SCORE, BORNE_SCORE, masques_damier());
  return p.trait == camp_racine ? s : -s;
}

fort::Position position_au_hasard(std::mt19937& g, bool dames) {
  uint8_t d[51] = {BORD};
  const int n = 6 + static_cast<int>(g() % 30);
  for (int k = 0; k < n; ++k) {
    const int s = 1 + static_cast<int>(g() % 50);
    uint8_t code = g() % 2 ? PION_BLANC : PION_NOIR;
    if (dames && g() % 4 == 0) ++code;
    if (sur_rangee_promotion(code, s)) ++code;
    d[s] = code;
  }
  return fort::depuis_damier(d, static_cast<int>(g() % 2));
}

// The fort search's sums from the square sets give the classique's value on
// every position, for either root side, with and without kings.
TEST(FortEvaluationClassique, MemeValeurQueLeClassique) {
  charger_moteur();
  std::mt19937 g(51);
  for (int essai = 0; essai < 2000; ++essai) {
    const fort::Position racine = position_au_hasard(g, essai % 3 == 0);
    fort::EvaluationClassique e;
    e.preparer(racine);
    for (int k = 0; k < 5; ++k) {
      const fort::Position p = k == 0 ? racine : position_au_hasard(g, essai % 2 == 0);
      const uint64_t pieces = p.blancs | p.noirs;
      const int arrivee = pieces ? __builtin_ctzll(pieces) : 0;
      const int v = e.evaluer(p, arrivee);
      ASSERT_EQ(v, reference(p, racine.trait, CASE_BIT[arrivee])) << "position " << essai << "." << k;
    }
  }
}

// Another thread's board and evaluation state are its own.
TEST(FortEvaluationClassique, ChaqueThreadSonEtat) {
  charger_moteur();
  poser("W:W31-50:B1-20");
  const uint8_t avant = Damier[31];
  std::thread t([] {
    std::mt19937 g(3);
    fort::EvaluationClassique e;
    const fort::Position p = position_au_hasard(g, true);
    e.preparer(p);
    e.evaluer(p, 0);
  });
  t.join();
  EXPECT_EQ(Damier[31], avant);
  EXPECT_EQ(nb_par_code[PION_BLANC], 20);
}

}  // namespace
