// The referee's own move generator against the engine's: the same legal moves
// (counted once per from, to and set of captures) over whole move trees.
#include <gtest/gtest.h>

#include "board/fen.h"
#include "engine/perft.h"
#include "fixtures.h"
#include "protocoles/arbitre.h"

namespace {

uint64_t perft_arbitre(const PlateauMatch& p, int profondeur) {
  const std::vector<CoupMatch> coups = coups_legaux_match(p);
  if (profondeur == 1) return coups.size();
  uint64_t total = 0;
  for (const CoupMatch& c : coups) {
    PlateauMatch suite = p;
    jouer_match(suite, c);
    total += perft_arbitre(suite, profondeur - 1);
  }
  return total;
}

TEST(Arbitre, MemesCoupsQueLeMoteur) {
  const struct { const char* fen; int profondeur; } cas[] = {
      {"W:W31-50:B1-20", 5},
      {"W:B12,13,14,16,18,19,21,23,24,26:W25,27,28,30,32,33,34,35,37,38", 6},
      {"W:WK31-K50:BK1-K20", 3},
      {"B:BK17,K24:W6,9,10,11,20,21,22,23,30,K31,33,37,41,42,43,44,46", 4},
      {"W:W6,7,8,9,10:B41,42,43,44,45", 4},
      {"W:WK1:B7,9,17,19,20,30,31,33,43,44", 3},
      {"W:WK47:B9,12,33", 3},
  };
  for (const auto& c : cas) {
    Position p;
    std::string erreur;
    ASSERT_TRUE(lire_fen(c.fen, p, erreur));
    poser_position(p);
    OptionsPerft o;
    o.unique = true;
    EXPECT_EQ(perft_arbitre(plateau_de(p), c.profondeur), perft(c.profondeur, p.camp, o)) << c.fen;
  }
}

}  // namespace
