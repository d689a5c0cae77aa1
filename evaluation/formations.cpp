// Opening and middle-game formations. Each statement is written for white, as
// a change to a white-positive sum; its black twin is the same statement read
// on the rotated board and subtracted.
#include <algorithm>

#include "evaluation/evaluation.h"
#include "evaluation/vue.h"

namespace {

// At least k squares of x set, for small k: cheaper than a bit count on
// processors without one.
template <int k>
constexpr bool au_moins(uint64_t x) {
  for (int i = 1; i < k; ++i) x &= x - 1;
  return x != 0;
}
static_assert(au_moins<3>(M(4, 9, 30)) && !au_moins<3>(M(4, 9)));

constexpr uint64_t AILE_GAUCHE = M(21, 26, 27, 31, 36, 37, 41, 46, 47);
constexpr uint64_t AILE_DROITE = M(24, 25, 30, 34, 35, 39, 40, 44, 45, 50);
constexpr uint64_t RANGEES_3_4 = M(11, 12, 13, 14, 15, 16, 17, 18, 19, 20);
constexpr uint64_t RANGEES_5_6 = M(21, 22, 23, 24, 25, 26, 27, 28, 29, 30);

// The view as the statements read it. A mask that reaches beyond bit 30 is a
// 64-bit constant, loaded by an instruction of its own before the test; the
// squares 22 to 50 fit a 32-bit constant once the sets are moved down 24
// bits, so each set is also kept moved, and a test reads whichever copy its
// mask fits (the choice is made when compiling). The moved copies are hidden
// from the compiler, which would otherwise fold the shift back into the masks.
class VueF {
 public:
  explicit VueF(const Vue& x) : pres{x.w, x.b, x.v}, loin{cacher(x.w >> BAS), cacher(x.b >> BAS), cacher(x.v >> BAS)} {}
  bool W(uint64_t m) const { return dans(0, m) == cadre(m); }
  bool B(uint64_t m) const { return dans(1, m) == cadre(m); }
  bool O(uint64_t m) const { return dans(2, m) == cadre(m); }
  bool X(uint64_t m) const { return dans(2, m) == 0; }
  bool nonW(uint64_t m) const { return dans(0, m) == 0; }
  bool nonB(uint64_t m) const { return dans(1, m) == 0; }
  bool unW(uint64_t m) const { return dans(0, m) != 0; }
  bool unB(uint64_t m) const { return dans(1, m) != 0; }
  bool W(int s) const { return W(M(s)); }
  bool B(int s) const { return B(M(s)); }
  bool O(int s) const { return O(M(s)); }
  bool X(int s) const { return X(M(s)); }
  // At least k white / black men on the squares of m.
  template <int k>
  bool au_moins_W(uint64_t m) const { return au_moins<k>(dans(0, m)); }
  template <int k>
  bool au_moins_B(uint64_t m) const { return au_moins<k>(dans(1, m)); }

 private:
  static constexpr int BAS = 24;
  // Bits 0 to 30: what a sign-extended 32-bit constant reaches.
  static constexpr bool court(uint64_t m) { return m < (uint64_t{1} << 31); }
  // The moved copy serves a mask that does not fit as it is and fits moved.
  static constexpr bool moins(uint64_t m) {
    return !court(m) && (m & ((uint64_t{1} << BAS) - 1)) == 0 && court(m >> BAS);
  }
  static constexpr uint64_t cadre(uint64_t m) { return moins(m) ? m >> BAS : m; }
  uint64_t dans(int i, uint64_t m) const { return moins(m) ? loin[i] & (m >> BAS) : pres[i] & m; }
  static uint64_t cacher(uint64_t x) {
    asm("" : "+r"(x));
    return x;
  }
  uint64_t pres[3], loin[3];  // white men, black men, empty squares
};

// Inlined in both calls below: the call costs more than the tests that usually
// fail. The phase is a constant of each copy, its tests gone.
template <int phase>
[[gnu::always_inline]] inline int formations_blanches(const VueF& v) {
  int r = 0;
  // The statements that need a man on 29, read under its test.
  if (v.W(29)) {
    // The column 29, 34, 40.
    if (v.W(M(34, 40))) r += v.W(35) ? 2 : 1;
    // 29 against a black man on 25 is a weak outpost; in the opening the enemy
    // on 28 has overreached.
    if (phase < 2 && v.B(25)) r -= 5;
    else if (phase == 0 && v.B(28)) r += 8;
    // 29 with a man already on 15: the right wing is overstretched.
    if (phase < 2 && v.W(15)) r -= 10;
  } else if (phase == 0 && v.unB(M(29, 28))) {
    // The enemy on 29 or 28 in the opening has overreached.
    r += 8;
  }
  // The statements about men beyond the fifth row (11 to 24), seldom there
  // before the ending, read only when one is.
  if (v.unW(entre(11, 24))) {
    if (phase < 2) {
      // A man sent to the enemy's third row this early is lost.
      if (v.unW(M(17, 18, 19))) r -= 38;
      // Occupying the centre at once costs tempo in the opening.
      if (phase == 0 && v.unW(M(22, 23))) r -= 12;
      // Three men or more sent to the rows 11 to 20 before the middle game is over: overextended.
      if (v.au_moins_W<3>(RANGEES_3_4)) r -= 20;
    }
    if (v.unW(M(22, 23, 24))) {
      // The centre triangle 22, 23, 27, 29 against 18, 12, 13 with 17 and 19 empty.
      if (v.W(M(22, 23, 27, 29)) && v.B(M(18, 12, 13)) && v.O(M(17, 19))) {
        if (v.W(28)) r += 25;
        else r += 15;
      }
      // A man on 22, 23 or 24 backed on both sides.
      if (v.W(M(22, 27, 28)) || v.W(M(23, 28, 29)) || v.W(M(24, 29, 30))) r += 5;
      // A man on 22, 23 or 24 with nothing behind it and a black man in front.
      if ((v.W(22) && v.O(M(27, 28)) && v.unB(M(17, 18))) || (v.W(23) && v.O(M(28, 29)) && v.unB(M(18, 19))) ||
          (v.W(24) && v.O(M(29, 30)) && v.unB(M(19, 20))))
        r -= 12;
      // Both centre squares 22 and 23 held with their supports.
      if (v.W(M(22, 23, 27, 28, 29)) && v.nonB(M(17, 18, 19))) r += 15;
    }
  }
  if (phase > 1) {
    // The right wing locked by two black men on 9 and 15 against 20, 24, 25.
    if (v.B(M(9, 15)) && v.W(M(20, 24, 25)) && v.O(M(19, 13, 14, 10, 5, 4))) {
      r -= 40;
      if (v.W(30)) {
        r -= 10;
        if (v.W(35)) r -= 10;
      }
      if (v.W(35)) r -= 8;
    }
    // A black man on 10 held from behind freezes 15 (its only square) and
    // with it 20; 25 behind them makes three men held by one.
    if (v.B(10) && v.X(4) && v.W(M(15, 20))) {
      r -= 10;
      if (v.W(25)) r -= 8;
    }
    // The edge column stopped by 20 with 14 held behind it: 25 can neither
    // move nor take.
    if (v.B(20) && v.X(14) && v.W(25)) {
      r -= 5;
      if (v.W(M(30, 35)) && v.X(24)) r -= 12;
    }
    // 24 wedged by 19 and 20 with 13 and 15 behind them: no move, no capture.
    if (v.B(M(19, 20, 13, 15)) && v.W(24)) {
      r -= 15;
      if (v.W(25)) r -= 10;
    }
    // The same lock turned on black: 24, 25 and 29 hold 20 and 15.
    if (v.W(M(24, 25, 29)) && v.B(M(20, 15))) {
      r += 12;
      if (v.B(10)) r += 8;
    }
    // 30 with 34 behind it holds the black edge man on 25.
    if (v.W(M(30, 34)) && v.B(25)) r += v.W(35) ? 7 : 5;
    // The right edge column left idle behind an empty 30 and 34.
    if (v.W(M(35, 40, 45)) && v.O(M(30, 34))) r -= 7;
  }
  // Every phase. The statements that need a man on 31, on 33 or on 28 are read
  // under the test of that square, which the first of them makes anyway and
  // which fails in about half the positions: the others are then skipped
  // without a test of their own.
  if (v.W(31)) {
    // 31: the left back defence, better with 36 or 37 behind it. The
    // statements that need a man on 36 as well are read under its test.
    if (v.W(36)) {
      if (v.W(37)) r += 4;
      // The right flank 31, 34, 36, 38, 40 against 27, 29, 22, 23 with 28, 32, 33 empty.
      if (v.W(M(34, 38, 40)) && v.B(M(27, 29, 22, 23)) && v.O(M(28, 32, 33))) r -= 30;
      // The left wing emptied (1, 2, 21, 22) with black on 7, 16, 18 against a full white left.
      if (v.W(M(27, 28, 32, 38)) && v.B(M(7, 16, 18)) && v.O(M(1, 2, 21, 22)) && v.X(26)) r += 20;
      // 36 and 31 behind an empty 21 facing 16: the left wing is held.
      if (v.O(21) && v.B(16)) {
        if (v.W(26)) r += 9;
        else r += 4;
      }
    } else if (v.O(M(36, 37))) {
      r -= 3;
    }
    // A solid middle: 31 to 34 held with two of 27, 28 and 29 in front.
    if (v.W(M(32, 33, 34)) && v.au_moins_W<2>(M(27, 28, 29))) r += 3;
    // The tension 27 against 22 held with both sides backed.
    if (v.W(M(27, 32)) && v.B(M(22, 17, 18))) r += 3;
  }
  if (v.W(33)) {
    // 33: the pivot of the right half, held with 38 and 39.
    if (v.W(M(38, 39))) r += 5;
    else if (v.O(M(38, 39))) r -= 4;
    // The right triangle 29, 33, 38.
    if (v.W(M(29, 38))) r += v.W(M(34, 39)) ? 10 : 5;
    // 30, 35, 33 against 24 and 19 with 23 empty and no black man on 25: the
    // black man on 24 hangs.
    if (v.W(M(30, 35)) && v.B(M(24, 19)) && v.O(23) && !v.B(25)) r += 35;
    // The centre held by a block of four with a man in front...
    if (v.W(M(27, 28, 32)) && v.unW(M(22, 23, 29))) r += 10;
  } else if (v.nonW(M(22, 23, 27, 28, 29, 32))) {
    // ... or abandoned.
    r -= 10;
  }
  // Likewise under a man on 28.
  if (v.W(28)) {
    // 28 against 23: the centre exchange is in the air; support from 32 and 33.
    if (v.B(23)) {
      if (v.W(M(32, 33))) r += 7;
      else if (v.O(32) || v.O(33)) r -= 8;
    }
    // The left centre block 27, 28, 32, 37, 38 with 22 empty.
    if (v.W(M(27, 32, 37, 38)) && v.O(22)) r += v.W(33) ? 12 : 8;
    // A hole behind the front men 27 and 28.
    if (v.W(27) && v.O(M(32, 33)) && v.unW(M(37, 38))) r -= 7;
  }
  // Two black men on 22 and 24 with 23 between them empty: the white centre is split.
  if (v.B(M(22, 24)) && v.O(23)) {
    if (v.W(M(28, 29))) r += 5;
    else r -= 10;
  }
  // 35 and 30 with 24 empty against 19 and 20: the right edge is under pressure.
  if (v.W(M(35, 30)) && v.O(24) && v.B(M(19, 20))) {
    if (v.W(29)) r += 2;
    else r -= 12;
  }
  // A man on 25 is out of play without 30 and 35 behind it.
  if (v.W(25)) {
    if (v.W(M(30, 35))) r += 3;
    else if (v.O(30)) r -= 7;
  } else if (v.B(25) && v.W(M(40, 45)) && v.O(M(30, 29))) {
    // 40 and 45 against 25 with 30 and 29 empty: the black edge man is stuck.
    r += 20;
  }
  // The statements that need a man on 26, read under its test; without one,
  // those that need the left wing bare of white men.
  if (v.W(26)) {
    // 26 against 21 and 17: the left edge is locked in black's favour.
    if (v.B(M(21, 17))) {
      if (v.W(M(31, 36))) r -= 5;
      else r -= 15;
    }
    // The left edge column 16, 21, 26 against 12: a chain with no back.
    if (v.W(M(16, 21)) && v.B(12)) r += v.W(31) ? 3 : -9;
    // Both edge columns manned: men out of play.
    if (v.W(M(36, 35, 45))) r -= 8;
  } else if (v.nonW(M(31, 36, 37, 41, 46, 47))) {
    // Without a fixed anchor: a wing left without any white man while the
    // enemy holds it.
    if (v.unB(M(21, 26, 27, 31, 32))) r -= 45;
    // One wing bare while the other holds four men or more: the left one
    // (bare, it leaves these squares bare too), ...
    if (v.nonW(AILE_GAUCHE) && v.au_moins_W<4>(AILE_DROITE)) r -= 9;
  }
  // ... or the right one (the two exclude each other).
  if (v.nonW(AILE_DROITE) && v.au_moins_W<4>(AILE_GAUCHE)) r -= 9;
  // The left corner 36, 41, 46 kept closed.
  if (v.W(M(36, 41, 46))) r += 2;
  // Black massed on white's left wing with few white men to meet it.
  if (v.au_moins_B<4>(M(16, 17, 21, 22, 26)) && !v.au_moins_W<3>(M(27, 31, 32, 36, 37))) r -= 15;
  // Space: three men or more on the rows 21 to 30 and no black man there.
  if (v.nonB(RANGEES_5_6) && v.au_moins_W<3>(RANGEES_5_6)) r += 7;
  // The back row, its statements read under the test of its middle square.
  if (v.W(48)) {
    // The back row guarded by its three middle men.
    if (v.O(M(46, 50)) && v.W(M(47, 49))) r += 4;
    // Undeveloped in the middle game: the back row untouched and two men still in front of it.
    if (phase > 0 && v.W(M(46, 47, 49, 50)) && v.au_moins_W<2>(M(41, 42, 43, 44, 45))) r -= 5;
    // The golden man on 48 kept in the middle game.
    if (phase > 0 && v.W(M(42, 43))) r += 2;
  } else {
    // No white man left on the back row while black still has men at home:
    // every runaway black man crowns.
    if (v.nonW(M(46, 47, 49, 50)) && v.au_moins_B<2>(M(1, 2, 3, 4, 5))) r -= 10;
    // The squares 42, 43 and 48 all empty: no man left to guard the centre of the back.
    if (phase > 0 && v.O(M(42, 43, 48))) r -= 4;
  }
  return r;
}

template <int phase>
int formations_phase(const Vue& v, const Vue& tournee) {
  return std::clamp(formations_blanches<phase>(VueF(v)) - formations_blanches<phase>(VueF(tournee)), -50, 50);
}

}  // namespace

inline int evaluer_formations_vue(const Vue& v, const Vue& tournee) {
  switch (etat_evaluation.phase_racine) {
    case 0: return formations_phase<0>(v, tournee);
    case 1: return formations_phase<1>(v, tournee);
    case 2: return formations_phase<2>(v, tournee);
    default: return formations_phase<3>(v, tournee);
  }
}

int16_t evaluer_formations(int camp) {
  const Vue v = vue_damier();
  const int r = evaluer_formations_vue(v, tourner(v));
  return static_cast<int16_t>(camp == 1 ? -r : r);
}
