/*
 * Checks the move generator by perft leaf counts. Each depth of a few positions is compared with
 * fixed counts. Counting the last ply in bulk must give the same number as playing each of its
 * moves, the per-move breakdown must add up to the total, and the board must come back unchanged.
 * OptionsPerft's unique and comptage_bloc fields are the two options the tests vary.
 */
#include <gtest/gtest.h>

#include "engine/perft.h"
#include "fixtures.h"

namespace {

struct CasPerft {
  const char* fen;
  bool unique;
  // Element d-1 is the expected leaf count at depth d.
  std::vector<uint64_t> feuilles;  // depth 1, 2, ...
};

// Published counts, shallow enough for every build; perft_profond.sh goes deeper.
const CasPerft CAS[] = {
    {"W:W31-50:B1-20", true, {9, 81, 658, 4265, 27117, 167140, 1049442}},
    {"W:B12,13,14,16,18,19,21,23,24,26:W25,27,28,30,32,33,34,35,37,38", true,
     {6, 12, 30, 73, 215, 590, 1944, 6269, 22369, 88050}},
    {"W:WK31-K50:BK1-K20", true, {17, 79, 352, 1399, 7062, 37589}},
    {"B:BK17,K24:W6,9,10,11,20,21,22,23,30,K31,33,37,41,42,43,44,46", true, {14, 55, 1168, 5432, 87195}},
    {"W:W6,7,8,9,10:B41,42,43,44,45", true, {9, 81, 795, 7578, 86351}},
};

TEST(Perft, ComptesPublies) {
  for (const CasPerft& c : CAS) {
    poser(c.fen);
    for (size_t d = 1; d <= c.feuilles.size(); ++d) {
      // Each depth starts from a freshly set position.
      poser(c.fen);
      OptionsPerft o;
      o.unique = c.unique;
      EXPECT_EQ(perft(static_cast<int>(d), trait, o), c.feuilles[d - 1]) << c.fen << " depth " << d;
    }
  }
}

TEST(Perft, CompteEnBlocEgaleCoupsJoues) {
  for (const CasPerft& c : CAS) {
    for (bool unique : {false, true}) {
      OptionsPerft bloc, joue;
      bloc.unique = joue.unique = unique;
      // Leaves are counted by playing each last-ply move instead of in bulk. Both ways must agree
      // at depth 4, with unique off and on.
      joue.comptage_bloc = false;
      poser(c.fen);
      const uint64_t a = perft(4, trait, bloc);
      poser(c.fen);
      EXPECT_EQ(perft(4, trait, joue), a) << c.fen;
    }
  }
}

TEST(Perft, DetailParCoupSommeLeTotal) {
  poser("W:W31-50:B1-20");
  OptionsPerft o;
  const auto detail = perft_detail(5, trait, o);
  // The start position has nine white moves, the depth-1 count. Their leaf counts must add up to
  // the depth-5 count 27117.
  ASSERT_EQ(detail.size(), 9u);
  uint64_t total = 0;
  for (const auto& b : detail) total += b.feuilles;
  EXPECT_EQ(total, 27117u);
}

TEST(Perft, LeDamierRevientIntact) {
  poser("B:BK17,K24:W6,9,10,11,20,21,22,23,30,K31,33,37,41,42,43,44,46");
  uint8_t avant[51];
  std::memcpy(avant, Damier, sizeof avant);
  OptionsPerft o;
  o.comptage_bloc = false;
  perft(3, trait, o);
  EXPECT_EQ(std::memcmp(avant, Damier, sizeof avant), 0);
}

}  // namespace
