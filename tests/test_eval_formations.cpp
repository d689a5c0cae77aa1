// The formation catalogue: the value of its statements on small positions,
// and the locks it describes checked with the move generator.
#include <gtest/gtest.h>

#include <vector>

#include "evaluation/vue.h"
#include "test_eval_outils.h"

namespace {

// The formations of a position for white at the given root phase.
int formations(const char* fen, int phase) {
  poser(fen);
  etat_evaluation.phase_racine = static_cast<int8_t>(phase);
  return evaluer_formations(0);
}

struct CasFormation {
  const char* fen;
  int phase;
  int valeur;
  const char* quoi;
};

// Each position holds one statement (or one statement and its twin, where the
// same men make both true), on a background of a white man on 32 and a black
// man on 19 that alone gives nothing.
TEST(Formations, ValeursDesEnonces) {
  const CasFormation cas[] = {
      {"W:W32:B19", 0, 0, "background"},
      {"W:W32:B19", 2, 0, "background, middle game"},
      {"W:W15,29,32:B19", 1, -10, "29 with 15"},
      {"W:W32:B19,22,36", 1, 10, "the twin: black on 22 and 36"},
      {"W:W15,29,32:B19", 1, -10, "29 with 15"},
      {"W:W29,32:B19,25", 1, -5, "29 against 25"},
      {"W:W32:B19,28", 0, 32, "black on 28 in the opening (+8), the same man on its fifth row (+12) and hanging (+12)"},
      {"W:W32,18:B19", 1, -38, "a man on 18"},
      {"W:W32,22:B19", 0, -20, "22 in the opening, twice (-12, -8)"},
      {"W:W20,24,25,33,48:B9,15,18", 2, -47, "the right wing locked by 9 and 15 (-40), 25 without 30 (-7)"},
      {"W:W20,24,25,30,35,33,48:B9,15,18", 2, -50, "the lock with 30 and 35 behind (-68), clamped"},
      {"W:W15,20,32:B4,10,19", 2, -10, "10 holds 15 and 20"},
      {"W:W15,20,25,32:B4,10,19", 2, -25, "10 holds three (-18), 25 without 30 (-7)"},
      {"W:W25,32:B14,19,20", 2, -12, "25 stopped by 20 and 14 (-5), without 30 (-7)"},
      {"W:W25,30,35,32:B14,19,20,24", 2, -14, "the whole edge column stopped (-17), 25 backed (+3)"},
      {"W:W24,29,32:B13,15,19,20", 2, -15, "24 wedged"},
      {"W:W24,25,29,32:B10,15,20,23", 2, 13, "20, 15 and 10 held by 24, 25, 29 (+20), 25 without 30 (-7)"},
      {"W:W30,34,32:B19,25", 2, 20, "25 held by 30 and 34 (and black's 26 against 21 and 17)"},
      {"W:W35,40,45,32:B19", 2, -7, "the right edge idle"},
      {"W:W31,36,37,32:B19", 2, 4, "31 backed"},
      {"W:W31,32:B19", 2, -3, "31 alone"},
      {"W:W33,38,39,32:B19", 2, 5, "33 backed"},
      {"W:W26,35,36,45,32:B19", 2, -8, "both edge columns manned"},
      {"W:W27,28,29,32,33:B19,24,25", 2, 6, "the centre block with a man in front (+10), 33 without 38 and 39 (-4)"},
      {"W:W36:B19", 2, -10, "the centre abandoned"},
      {"W:W47,48,49,32:B3,19", 2, 4, "the back row guarded"},
      {"W:W27,28,38:B19", 2, -7, "a hole behind 27 and 28"},
      {"W:W23,28,29,32:B19", 2, 12, "23 backed (+5), space on the rows 21 to 30 (+7)"},
      {"W:W23,32:B18,19", 2, -8, "23 left hanging (-12), black's 18 without 12 and 13 (+4)"},
      {"W:W36,41,46,32:B19", 2, 2, "the left corner closed"},
      {"W:W27,31,32:B17,18,19,22", 2, 4, "the tension 27 against 22 (+3), 31 alone (-3), black's 18 alone (+4)"},
      {"W:W32,46:B16,17,19,21,22", 2, -15, "black massed on the left wing"},
      {"W:W12,13,14,32:B19", 1, -20, "overextended"},
  };
  for (const CasFormation& c : cas) EXPECT_EQ(formations(c.fen, c.phase), c.valeur) << c.quoi << ": " << c.fen;
}

// The locks of the middle game mean what they say: the men they name can
// neither move nor take.
TEST(Formations, LesBlocagesSontReels) {
  struct Cas {
    const char* fen;
    int camp;
    std::vector<int> figes;
  };
  const Cas cas[] = {
      {"W:W15,20,32:B4,10,19", 0, {15}},
      {"W:W25,32:B14,19,20", 0, {25}},
      {"W:W24,29,32:B13,15,19,20", 0, {24}},
      {"W:W24,25,29,32:B10,15,20", 1, {15, 20}},
      {"W:W30,34,32:B19,25", 1, {25}},
  };
  for (const Cas& c : cas) {
    poser(c.fen);
    preparer_listes();
    fixer_camp_racine(c.camp);
    etage = 1;
    const int n = generer_coups(c.camp);
    ASSERT_GT(n, 0) << c.fen;
    ASSERT_EQ(liste(1)[0].nb_prises, 0) << c.fen << ": a capture would hide the lock";
    for (int i = 0; i < n; ++i)
      for (int s : c.figes) EXPECT_NE(liste(1)[i].de, s) << c.fen << ": the man on " << s << " moves";
  }
}

}  // namespace
