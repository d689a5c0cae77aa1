/*
 * Checks the fort move generator in two ways. Perft leaf counts are compared with published totals
 * for five positions. On random positions, its moves (from square, to square, set of captured
 * squares) and the board after each move are compared with the classique generator and a hand-made
 * move. position_fen and the random test both write the classique board globals Damier and trait
 * before building a fort::Position, so each check loads Damier again just before it reads it.
 */
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <tuple>

#include "engine/fort/position.h"
#include "fixtures.h"

namespace {

// Counts leaves by recursion through generer and jouer. At depth 1 it returns generer's count
// without playing the moves, so d must be at least 1. For the start position, depth 2 sums the
// depth-1 counts of the 9 root moves, 81 in all.
uint64_t perft_fort(const fort::Position& p, int d) {
  fort::Liste l;
  const int n = fort::generer(p, l);
  if (d == 1) return static_cast<uint64_t>(n);
  uint64_t t = 0;
  for (int i = 0; i < n; ++i) t += perft_fort(fort::jouer(p, l.coups[i]), d - 1);
  return t;
}

fort::Position position_fen(const std::string& fen) {
  poser(fen);
  return fort::depuis_damier(Damier, trait);
}

// feuilles[d - 1] is the expected count at depth d, so the vector's length sets how deep each case
// is checked.
struct CasPerft {
  const char* fen;
  std::vector<uint64_t> feuilles;
};

// Published counts, which count once the moves with the same ends and captures.
const CasPerft CAS[] = {
    {"W:W31-50:B1-20", {9, 81, 658, 4265, 27117, 167140}},
    {"W:B12,13,14,16,18,19,21,23,24,26:W25,27,28,30,32,33,34,35,37,38", {6, 12, 30, 73, 215, 590, 1944, 6269, 22369}},
    {"W:WK31-K50:BK1-K20", {17, 79, 352, 1399, 7062}},
    {"B:BK17,K24:W6,9,10,11,20,21,22,23,30,K31,33,37,41,42,43,44,46", {14, 55, 1168, 5432}},
    {"W:W6,7,8,9,10:B41,42,43,44,45", {9, 81, 795, 7578}},
};

TEST(FortCoups, ComptesPublies) {
  for (const CasPerft& c : CAS) {
    const fort::Position p = position_fen(c.fen);
    for (size_t d = 1; d <= c.feuilles.size(); ++d)
      EXPECT_EQ(perft_fort(p, static_cast<int>(d)), c.feuilles[d - 1]) << c.fen << " depth " << d;
  }
}

using Cle = std::tuple<int, int, std::set<int>>;

// Turns the classique list at ply 1, made for the side in trait, into keys. The captured squares
// go into a set, so capture order does not count and moves with the same ends and captures become
// one key.
std::set<Cle> coups_classiques() {
  std::set<Cle> r;
  const int n = lister_coups(trait);
  for (int i = 0; i < n; ++i) {
    const Coup& c = liste(1)[i];
    r.insert({c.de, c.vers, std::set<int>(c.prises, c.prises + c.nb_prises)});
  }
  return r;
}

// Walks the capture mask by clearing its lowest bit each step (m &= m - 1) and maps each bit index
// to a square through CASE_BIT. For mask 0b1010 it visits bits 1 then 3. It also checks that
// nb_pris matches the number of bits.
std::set<Cle> coups_fort(const fort::Position& p) {
  std::set<Cle> r;
  fort::Liste l;
  fort::generer(p, l);
  for (int i = 0; i < l.n; ++i) {
    std::set<int> pris;
    for (uint64_t m = l.coups[i].pris; m; m &= m - 1) pris.insert(CASE_BIT[__builtin_ctzll(m)]);
    EXPECT_EQ(static_cast<int>(pris.size()), l.coups[i].nb_pris);
    r.insert({l.coups[i].case_de(), l.coups[i].case_vers(), pris});
  }
  return r;
}

// Random positions rich in kings and captures: the two generators give the
// same moves, and the fort make-move the same board as the classique rules.
TEST(FortCoups, MemesCoupsQueLeClassique) {
  std::mt19937 g(2026);
  int prises = 0;
  for (int essai = 0; essai < 3000; ++essai) {
    uint8_t d[51] = {BORD};
    const int n = 4 + static_cast<int>(g() % 30);
    for (int k = 0; k < n; ++k) {
      const int s = 1 + static_cast<int>(g() % 50);
      uint8_t code = static_cast<uint8_t>(1 + g() % 4);
      // Two times in three a king code is turned into the man of its colour.
      if (g() % 3 != 0) code = static_cast<uint8_t>(code == DAME_BLANCHE ? int{PION_BLANC} : code == DAME_NOIRE ? int{PION_NOIR} : int{code});
      // A man drawn on its promotion row is made a king (code + 1), so no position holds an
      // unpromoted man there.
      if (sur_rangee_promotion(code, s)) code = static_cast<uint8_t>(code + 1);
      d[s] = code;
    }
    const int camp = static_cast<int>(g() % 2);
    std::memcpy(Damier, d, sizeof d);
    trait = static_cast<uint8_t>(camp);
    const fort::Position p = fort::depuis_damier(Damier, camp);
    const std::set<Cle> attendus = coups_classiques();
    // Damier is loaded from d again, so the fort moves are checked against the position that was
    // drawn.
    std::memcpy(Damier, d, sizeof d);
    ASSERT_EQ(coups_fort(p), attendus) << "position " << essai;
    fort::Liste l;
    fort::generer(p, l);
    if (l.prises > 0) ++prises;
    uint8_t apres[51];
    for (int i = 0; i < l.n; ++i) {
      fort::vers_damier(fort::jouer(p, l.coups[i]), apres);
      std::memcpy(Damier, d, sizeof d);
      Damier[l.coups[i].case_vers()] = Damier[l.coups[i].case_de()];
      // The origin is cleared only when it differs from the destination; when a capture ends on
      // its starting square, clearing it would erase the piece just placed. Captured squares are
      // cleared next, then promotion is checked on the landing square.
      if (l.coups[i].de != l.coups[i].vers) Damier[l.coups[i].case_de()] = VIDE;
      for (uint64_t m = l.coups[i].pris; m; m &= m - 1) Damier[CASE_BIT[__builtin_ctzll(m)]] = VIDE;
      uint8_t& a = Damier[l.coups[i].case_vers()];
      if (sur_rangee_promotion(a, l.coups[i].case_vers())) ++a;
      // Only squares 1 to 50 are compared; index 0 holds the border marker.
      ASSERT_EQ(0, std::memcmp(apres + 1, Damier + 1, 50)) << "position " << essai << " move " << i;
    }
  }
  EXPECT_GT(prises, 500);  // the positions exercise the capture rules
}

}  // namespace
