// Runaway men: men near promotion with free squares ahead. Each statement is
// written for a white man; the black statements are the same ones read on the
// rotated board (s -> 51 - s, colours exchanged) and subtracted.
#include <algorithm>

#include "evaluation/evaluation.h"
#include "evaluation/vue.h"

namespace {

// A man on the second row: forward squares a and b, back squares c and d,
// bonus squares x (b empty, a occupied) and y (a empty, b occupied).
int second_rang(const Vue& v, bool trait, int s, int a, int b, int c, int d, int x, int y) {
  if (!v.W(s)) return 0;
  if (v.O(a) && v.O(b)) return trait || !(v.B(c) || v.B(d)) ? 75 : 0;
  int r = 0;
  if (v.O(b)) {
    if (v.X(d) && !v.B(c)) {
      if (s == 10 || v.X(x)) r += 35;
      if (trait || (s == 10 && v.O(9))) r += 40;
    }
  } else if (v.O(a)) {
    if (v.X(c) && !v.B(d)) {
      if (v.X(y)) r += 35;
      if (trait) r += 40;
    }
  }
  return r;
}

// The nineteen statements for white; trait: white is to move.
// Inlined in both calls below: the call costs more than the tests that usually fail.
[[gnu::always_inline]] inline int percees_blanches(const Vue& v, bool trait) {
  int r = 0;
  // 1-14 need a man on the rows 2 to 4 (6 to 20), rare before the ending.
  // Each row read only when one of its men stands there: in the ending one
  // or two advanced men are the rule.
  if (v.unW(entre(6, 10))) {
    // 1. On 6 nothing can take the man: only square 1 must be free.
    if (v.W(6) && v.O(1)) r += 75;
    // 2-5. The second row.
    r += second_rang(v, trait, 7, 1, 2, 11, 12, 18, 17);
    r += second_rang(v, trait, 8, 2, 3, 12, 13, 19, 18);
    r += second_rang(v, trait, 9, 3, 4, 13, 14, 20, 19);
    r += second_rang(v, trait, 10, 4, 5, 14, 15, 0, 19);
  }
  if (v.unW(entre(11, 15))) {
    // 6. On 11: along the edge through 6, or through 7; stuck between two black men.
    if (v.W(11)) {
      const bool pris = (v.B(7) && v.O(16)) || (v.B(16) && v.O(7));
      if (v.O(M(6, 1)) && (trait || !pris)) r += 35;
      else if (v.O(M(7, 1, 2)) && (trait || v.nonB(M(12, 8)))) r += 25;
      else if (trait && v.O(7) && (v.O(1) || v.O(2))) r += 30;
      else if (v.B(M(6, 7))) r -= 25;
    }
    // 7-8. On 12 and 13: both lanes free, one lane with the move; blocked.
    if (v.W(12)) {
      if (v.O(M(7, 8, 1, 2, 3))) r += 25;
      else if (trait && ((v.O(7) && v.O(M(1, 2))) || (v.O(8) && v.O(M(2, 3))))) r += 20;
      else if (v.B(M(7, 8))) r -= 25;
    }
    if (v.W(13)) {
      if (v.O(M(8, 9, 2, 3, 4))) r += 25;
      else if (trait && ((v.O(8) && v.O(M(2, 3))) || (v.O(9) && v.O(M(3, 4))))) r += 20;
      else if (v.B(M(8, 9))) r -= 25;
    }
    // 9. On 14: the right corner is the shortest road.
    if (v.W(14)) {
      if (v.O(M(9, 10, 3, 4, 5))) r += 50;
      else if (v.O(M(10, 4, 5))) r += trait ? 40 : 25;
      else if (trait && v.O(M(9, 3, 4))) r += 20;
      else if (v.B(M(9, 10))) r -= 25;
    }
    // 10. On 15: one road only, through 10.
    if (v.W(15) && v.O(10)) {
      if (v.O(M(4, 5))) r += 30;
      else if (v.O(4) || v.O(5)) r += trait ? 20 : 10;
    }
  }
  if (v.unW(entre(16, 20))) {
    // 11. On 16 with the left edge open.
    if (v.W(16) && v.O(M(1, 6, 7, 11))) {
      if (v.O(2) && !v.B(12)) r += 25;
      else if (trait) r += 15;
      else r += 10;
    }
    // 12. On 17 with the left lane open.
    if (v.W(17) && v.O(M(1, 2, 7, 11, 12))) {
      if (v.O(M(6, 8, 3))) r += 50;
      else if (v.O(6)) r += 25;
      else if (trait) r += 15;
      else r += 5;
    }
    // 13. On 19 with everything ahead free.
    if (v.W(19) && v.O(M(13, 14, 8, 9, 10, 3, 4))) r += trait ? 15 : 10;
    // 14. On 20: two lanes or the edge lane.
    if (v.W(20)) {
      if (v.O(M(14, 15, 9, 10, 4, 5))) r += 35;
      else if (v.O(M(15, 10, 4, 5))) r += 25;
    }
  }
  // 15-19 all need square 10 free of black men, seldom so before the ending,
  // and a white man on one of the squares they read.
  if (v.B(10) || v.nonW(M(9, 10, 14, 15, 19, 20, 24, 25, 30))) return r;
  // 15. On 24 with the right side cleared.
  if (v.W(24) && v.O(M(9, 10, 14, 19, 20))) {
    if (v.O(M(3, 4, 5)) && v.nonB(M(15, 25))) r += 35;
    else if (trait) r += 8;
    else r += 5;
  }
  // 16. On 25 with the whole right edge cleared.
  if (v.W(25) && v.O(M(9, 10, 14, 19, 20, 15, 5, 4)) && !v.B(24)) r += trait ? 35 : 10;
  // 17. The right edge lane open: the nearest man to use it.
  if (v.O(M(4, 5, 10, 15))) {
    if (v.W(20)) r += 15;
    else if (v.W(25)) r += 12;
    else if (v.W(24) && v.O(20)) r += 10;
    else if (v.W(30) && v.O(M(25, 20))) r += 5;
  }
  // 18. The right corner without any black man.
  constexpr uint64_t coin = M(4, 5, 9, 10, 14, 15, 19, 20, 25);
  if (v.nonB(coin)) {
    if (v.unW(M(9, 10, 14, 15))) r += 60;
    else if (v.unW(M(19, 20))) r += 30;
    else if (v.W(25)) r += 20;
  }
  // 19. Two men on the edge behind an open lane.
  if (v.O(M(4, 5, 10, 19)) && v.W(M(20, 25))) r += trait ? 20 : 10;
  return r;
}

}  // namespace

inline int evaluer_percees_vue(const Vue& v, const Vue& tournee, bool blanc_trait) {
  int r = percees_blanches(v, blanc_trait) - percees_blanches(tournee, !blanc_trait);
  r = std::clamp(2 * r, -120, 120);
  if (blanc_trait && r > 0) r += r / 2;
  if (!blanc_trait && r < 0) r += r / 2;
  return r;
}

int16_t evaluer_percees(int camp) {
  const Vue v = vue_damier();
  const int r = evaluer_percees_vue(v, tourner(v), blanc_au_trait(camp, etage));
  return static_cast<int16_t>(camp == 1 ? -r : r);
}
