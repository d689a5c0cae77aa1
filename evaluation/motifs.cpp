// The shot catalogue for positions without kings: combinations of the side to
// move, counted in units (1 a minor chance, 10 a shot that usually wins
// material, 100 a decisive combination).
//
// Each shape is written once for white, with its squares given relative to
// an anchor man as (rows, columns) steps on the board seen from white (rows
// grow downwards, towards white's back row), and instantiated on the anchors
// listed. A square that falls off the board is never empty and never holds a
// man. Black's catalogue is white's read on the rotated board (s -> 51 - s,
// colours exchanged) plus three statements of its own.
#include <algorithm>
#include <array>

#include "evaluation/evaluation.h"
#include "evaluation/vue.h"

namespace {

// The square dr rows and dc columns away from a, 0 off the board.
constexpr int R(int a, int dr, int dc) { return case_en(rangee_case(a) + dr, colonne_case(a) + dc); }
constexpr uint64_t Q(int a, int dr, int dc) { return M(R(a, dr, dc)); }
// That square is on the board, on black's back row (white crowns there) or
// on the row in front of it.
constexpr bool couronne(int a, int dr, int dc) { return R(a, dr, dc) != 0 && rangee_case(R(a, dr, dc)) == 0; }
constexpr bool avant_couronne(int a, int dr, int dc) { return R(a, dr, dc) != 0 && rangee_case(R(a, dr, dc)) == 1; }

// Shot on 11 and 16 against 2.
int coup_11_16(const Vue& v) {
  if (!(v.W(M(11, 16)) && v.B(2) && v.O(7))) return 0;
  if (v.W(17) && !v.W(M(22, 21))) return 0;
  if (!(v.B(12) && v.X(1) && v.O(18))) return 0;
  if (v.B(13) && v.O(9)) return 10;
  if (v.B(22) && v.O(27)) return 10;
  if (v.B(23)) return v.O(29) ? 10 : 0;
  if (v.nonB(M(13, 22)) || v.X(M(13, 22))) return 1;
  return 0;
}

// A pair on a diagonal: a in front, b behind it (down-left for s = +1,
// down-right for s = -1). The front man steps to c, the black man on d must
// take it and lands on a, and b takes back through a to c, going on when a
// black man stands beyond. With d free of black men, the front man can step
// aside to c2 instead, taken from d2 onto a all the same. The square behind
// b must be white or off the board: empty, the black taker would go on
// through b; black, that man would take b instead. With trois that square is
// a third man of the diagonal (the shape of three), and the shot then counts
// in both shapes where both list the anchor: the third man makes it safer.
// No other white man next to a may have an empty square behind it. With
// lateral, only the sideways continuation from c counts (men near the edge).
// A man won counts 10, two men 20. Without cent, three men taken forwards
// count as material won, not as a decisive combination: the taker ends in its
// own half, far from the crowning row. Near black's back row the shot crowns:
// two for one ending on the back row, or one for one that leaves b on c in
// front of an empty crowning square. With trouvee, the anchor comes from its
// group's search (Paires::trouver), which has made the first test.
template <int a, int s, bool trois, bool lateral, bool cent = true, bool trouvee = false>
int paire(const Vue& v) {
  constexpr uint64_t hommes = Q(a, 0, 0) | Q(a, 1, -s) | (trois ? Q(a, 2, -2 * s) : 0);
  constexpr uint64_t c = Q(a, -1, s), d = Q(a, -2, 2 * s), e = Q(a, -2, 0), f = Q(a, -3, -s);
  constexpr uint64_t cote = Q(a, 0, 2 * s), derriere_cote = Q(a, 1, 3 * s);
  constexpr uint64_t c2 = Q(a, -1, -s), d2 = Q(a, -2, -2 * s), cote2 = Q(a, 0, -2 * s);
  if (!trouvee && !(v.W(hommes) && v.O(c) && v.unB(d | d2))) return 0;
  // Another black capture of the man given would spoil the shot; stepping
  // aside, the man left on c must also be safe when b stops there.
  const bool c_pris = (v.B(e) && v.O(cote)) || (v.B(cote) && v.O(e));
  const bool par_d = v.B(d);
  if (par_d ? c_pris : !(v.O(c2) && v.B(d2)) || (v.B(e) && v.O(cote2)) || (v.B(cote2) && v.O(e))) return 0;
  // The black taker must stop on a, and b must be safe.
  if (v.O(Q(a, 2, -2 * s)) || v.B(Q(a, 2, -2 * s))) return 0;
  if ((v.W(Q(a, 1, s)) && v.O(Q(a, 2, 2 * s))) || (v.W(c2) && v.O(d2))) return 0;
  // Near the edge: two for one sideways, else a mere exchange that leaves b
  // on c, a minor chance (a search finds material won there nearly three
  // times as often as where nothing is claimed).
  if (lateral) return v.B(cote) && v.O(derriere_cote) ? 10 : 1;
  if (v.B(e) && v.O(f)) {
    if constexpr (couronne(a, -3, -s)) return 100;
    // Two for one; a third black man beyond f makes it three, forwards
    // towards the crowning row or back towards white's side (two men won).
    constexpr uint64_t g1 = Q(a, -4, -2 * s), g2 = Q(a, -5, -3 * s), h1 = Q(a, -4, 0), h2 = Q(a, -5, s);
    if ((v.B(g1) && v.O(g2)) || (v.B(h1) && v.O(h2))) return cent ? 100 : 20;
    return par_d && v.B(d2) && v.O(Q(a, -1, -3 * s)) ? 20 : 10;
  }
  if (v.B(cote) && v.O(derriere_cote)) {
    // Two for one sideways; a third black man beyond makes it three.
    constexpr uint64_t m1 = Q(a, 0, 4 * s), m2 = Q(a, -1, 5 * s), n1 = Q(a, 2, 2 * s), n2 = Q(a, 3, s);
    constexpr uint64_t p1 = Q(a, 2, 4 * s), p2 = Q(a, 3, 5 * s);
    return (v.B(m1) && v.O(m2)) || (v.B(n1) && v.O(n2)) || (v.B(p1) && v.O(p2)) ? 20 : 10;
  }
  if (c_pris) return 0;
  // One for one, and the man on c crowns next move on an empty back-row
  // square: the black men that could take it there were ruled out above.
  if constexpr (avant_couronne(a, -1, s)) return par_d || v.O(d) || v.O(e) ? 100 : 0;
  // One for one, but the taker stands on c in front of a black man (stepping
  // aside, a mere exchange).
  return par_d && v.B(Q(a, -3, 3 * s)) ? 1 : 0;
}

// Two men (a and the man behind it towards -s columns) against two black men
// on the diagonal ahead, written for 21/26 against 17/12 (s = +1) and read
// with the columns reversed for the other diagonal (s = -1). The front man
// gives itself, a takes the two black men and a third beyond them. Without
// cent the taker ends two rows or more short of the crowning row, where the
// black back men hold it: the shot wins a man, it does not decide.
template <int a, int s, bool cent = true>
int contre_diagonale(const Vue& v) {
  constexpr int decisif = cent ? 100 : 10;
  auto q = [](int dr, int dc) { return Q(a, dr, s * dc); };
  // The two white and the two black men: found by Diagonales::trouver.
  // Support: no man in the way of the return capture is left hanging.
  const bool S = (!v.W(q(1, 3)) || v.W(q(2, 2))) && (!v.W(q(1, 5)) || v.W(q(2, 6))) &&
                 (!v.W(q(-1, 5)) || v.W(q(-2, 6)));
  auto cas_ab = [&]() {
    // (a) through 23, (b) through 22 (squares of the 21/26 instance).
    if (v.W(q(0, 4)) && v.O(q(-1, 3)) &&
        (v.X(q(-2, 4) | q(0, 2)) || v.nonB(q(-2, 4) | q(0, 2))))
      return S ? decisif : 0;
    if (v.W(q(0, 2)) && v.O(q(0, 4) | q(-1, 3))) {
      if (v.B(q(-2, 4)) && !(v.W(q(1, 1) | q(2, 0)) && (!v.W(q(1, 3)) || v.W(q(2, 4))))) return 0;
      return S ? decisif : 0;
    }
    return -1;
  };
  // 1. Black on 8 with 3 empty, 2. black on 7 with 1 empty, 3. white on 13
  // (only where the taker crowns: short of it, a search finds material won
  // hardly more often than where nothing is claimed), 4. the man that took 12 lost: the
  // first that gives a value.
  if ((v.B(q(-3, 3)) && v.O(q(-4, 4))) || (v.B(q(-3, 1)) && v.O(q(-4, 0)))) {
    const int r = cas_ab();
    if (r >= 0) return r;
  }
  if (cent && v.W(q(-2, 4)) && v.O(q(-4, 4) | q(-3, 3))) {
    if (v.B(q(-4, 2)) && !(v.W(q(-1, 5) | q(0, 6)) && (!v.W(q(-1, 3)) || v.W(q(0, 2))))) return 0;
    return v.W(q(-3, 5)) ? 0 : 100;
  }
  // 4. Nothing beyond 12 (7 and 8 free of black men): 23-18 12x23 21x12 is
  // one for one, but the black man left on 23 is lost, no black man on 13 or
  // 14 coming to fill the square behind it: to 29x18 where it stands, to
  // 33x22 if it steps to 28; or to 28x19 (32 behind 28), to 34x23 if it
  // steps to 29.
  if (v.W(q(0, 4)) && v.O(q(-1, 3)) && v.nonB(q(-3, 1) | q(-3, 3) | q(-2, 4)) && S) {
    if (v.W(q(1, 5) | q(2, 6) | q(2, 4)) && v.O(q(1, 3) | q(0, 2))) return 10;
    if (v.W(q(1, 3) | q(2, 6)) && v.X(q(2, 2)) && v.O(q(-1, 5) | q(1, 5)) && v.nonB(q(-2, 6))) return 10;
  }
  // No combination yet, but the black pair stays fixed in front of the two men.
  return v.O(q(-1, 3)) && v.W(q(1, 1)) && v.B(q(-3, 3)) ? 1 : 0;
}

// The long exchange: a with the man behind it against three black men on
// the diagonal ahead; the man on (-2, 4) offers itself and a takes two.
template <int a, int s>
int echange_long(const Vue& v) {
  auto q = [](int dr, int dc) { return Q(a, dr, s * dc); };
  // The men were found by Echanges::trouver; the empty squares are left.
  if (!v.O(q(-4, 0) | q(-4, 4) | q(-3, 3))) return 0;
  // A third black man beyond (-4, 0) is taken as well: two men won.
  if ((v.B(q(-5, -1)) && v.O(q(-6, -2))) || (v.B(q(-5, 1)) && v.O(q(-6, 2))) ||
      (v.B(q(-3, -1)) && v.O(q(-2, -2))))
    return 20;
  // The taker stops on (-4, 0): safe unless a black man can take it there.
  if (v.nonB(q(-5, 1) | q(-5, -1))) return 10;
  return 1;
}

// Edge shots: a on the edge column (s = +1: right edge, -1: left edge)
// against two black men on the diagonal ahead of it, written for 25 against
// 20 and 14. A man steps to 19, from 24 with 23 empty or from 23 itself, 14
// must take it onto 23, and 25 takes 20 to land on 14, going on over 9 or 10
// when a black man stands there: onto the crowning row from 25, so decisive
// there.
//
// The capture of 25 going on from 14 in the direction t (+1 over 9, -1 over
// 10), landing on L; arret tells whether black's taker stopped on 23 (else
// it took a second man).
template <int a, int s, int t>
int suite_bord(const Vue& v, bool arret) {
  auto q = [](int dr, int dc) { return Q(a, dr, -s * dc); };
  auto saut = [&](uint64_t x, uint64_t y) { return v.B(x) && v.O(y); };
  constexpr uint64_t devant = q(-5, 2 + 3 * t), tourne = q(-5, 2 + t), arriere = q(-3, 2 + 3 * t);
  constexpr uint64_t derriere_arriere = q(-2, 2 + 4 * t);
  // A third black man beside L, back towards white's side: two men won, and
  // from the crowning row the man passes on without crowning.
  const bool retour = saut(arriere, derriere_arriere);
  if constexpr (couronne(a, -4, -s * (2 + 2 * t))) return !retour ? 100 : arret ? 20 : 10;
  // A third black man ahead: onto the back row it decides (35 over 30, 19
  // and 9 to 4); otherwise two men won.
  if (saut(devant, q(-6, 2 + 4 * t)) || saut(tourne, q(-6, 2))) return couronne(a, -6, 0) ? 100 : 20;
  if (retour) return arret ? 20 : 10;
  // The man on L is taken back by a black man beside it (the square behind
  // it, the man just taken, is empty): two for two.
  if (v.B(devant) || saut(tourne, arriere) || saut(arriere, tourne)) return 0;
  // Safe on the row in front of the crowning row with a crowning square
  // free: it crowns next move (26 over 21 and 11 to 6 with 1 empty). If
  // black's taker went on, the exchange is even.
  if (!arret) return 0;
  if (avant_couronne(a, -4, -s * (2 + 2 * t)) && (v.O(devant) || v.O(tourne))) return 100;
  return 10;
}

template <int a, int s>
int tir_bord(const Vue& v) {
  auto q = [](int dr, int dc) { return Q(a, dr, -s * dc); };
  constexpr uint64_t f1 = q(0, 2), f2 = q(0, 4), pas = q(-1, 3), cote = q(-2, 4);
  if (!(v.W(q(0, 0)) && v.B(q(-1, 1) | q(-2, 2)) && v.O(pas))) return 0;
  const bool par_f1 = v.W(f1) && v.O(f2);
  if (!(par_f1 || v.W(f2))) return 0;
  if (v.W(f1) && v.O(q(-2, 0))) return 0;  // 24x15 is a capture at once, no shot
  // Another black capture of the man on 19: 13 onto 24 when 24 is empty, 24
  // onto 13; and with 24 white, 20 taking it onto 29.
  if ((v.B(cote) && (par_f1 || v.O(f1))) || (v.B(f1) && v.O(cote))) return 0;
  if (!par_f1 && v.W(f1) && v.O(q(1, 3))) return 0;
  auto saut = [&](uint64_t x, uint64_t y) { return v.B(x) && v.O(y); };
  // The taker stops on 23 unless a white man beside it (28, 29, 18) has an
  // empty square behind it.
  const bool arret = !((v.W(q(1, 5)) && v.O(q(2, 6))) || (v.W(q(1, 3)) && v.O(q(2, 2))) ||
                       (v.W(q(-1, 5)) && v.O(q(-2, 6))));
  const bool l1 = saut(q(-3, 3), q(-4, 4)), l2 = saut(q(-3, 1), q(-4, 0));
  if (l1 || l2) return std::max(l1 ? suite_bord<a, s, 1>(v, arret) : 0, l2 ? suite_bord<a, s, -1>(v, arret) : 0);
  // One for one, the man on 14 safe when neither 9 nor 10 holds a black man:
  // a minor chance.
  return arret && v.nonB(q(-3, 3) | q(-3, 1)) ? 1 : 0;
}

// 20/25 against 9 with 14 empty: 20-14 9x20 25x14, and on over 10 to the
// crowning square 5, or over 19 back to 23 (a man won). The black man on 10
// or 19 must not take the man on 14 instead, and 9 stops on 20 unless 24 is
// white with 29 empty.
int tir_20_25(const Vue& v) {
  if (!(v.W(M(20, 25)) && v.B(9) && v.O(14))) return 0;
  if ((v.B(10) && v.O(19)) || (v.B(19) && v.O(10))) return 0;
  const bool arret = !(v.W(24) && v.O(29));
  if (v.B(10) && v.O(5)) return 100;
  if (v.B(19) && v.O(23)) return arret ? 10 : 0;
  // One for one, the man on 14 safe unless 19 takes it back onto 9.
  return arret && !v.B(19) ? 1 : 0;
}

// Statements on single groups of squares. Each statement's tests come with
// the one that passes least often first (on game positions and on the
// search's leaves), so that the first test mostly fails, and predictably.
int autres(const Vue& v) {
  int a = 0;
  // 17/22/28 with 11 empty against 7, 2 empty: 17-11 7x16, then 22 goes through.
  if (v.W(M(17, 22, 28)) && v.O(M(11, 2)) && v.B(7)) a += v.O(M(12, 6)) ? 10 : 1;
  // 17/21 with 8 and 12 empty.
  if (v.W(M(17, 21)) && v.O(M(8, 12)) && v.B(7)) a += v.B(13) ? 10 : 1;
  // 22/27 with 13 and 18 empty, 27/31 with 22 and 18 empty: minor chances
  // only, with or without a black man behind (9, 13), no material is won.
  if (v.W(M(22, 27)) && v.O(M(13, 18)) && v.B(12)) a += 1;
  if (v.W(M(27, 31)) && v.O(M(22, 18)) && v.B(17)) a += 1;
  // 21/26 with 17 and 12 empty.
  if (v.W(M(21, 26)) && v.O(M(17, 12)) && v.B(16)) a += v.B(8) ? 10 : 1;
  // 19/23 with 13 and 18 empty.
  if (v.W(M(19, 23)) && v.O(M(13, 18)) && v.B(9)) a += v.B(12) ? 10 : 1;
  // 20/24 with 14 empty.
  if (v.W(M(20, 24)) && v.O(14) && v.B(9)) a += v.B(15) && v.O(3) ? 10 : 1;
  // 30/34 with 24 empty: a minor chance, 25 black or not.
  if (v.W(M(30, 34)) && v.O(24) && v.B(19)) a += 1;
  // Without a fixed anchor.
  // A man on the second row with its promotion squares free: a king next move.
  if (v.unW(M(6, 7, 8, 9, 10)) && v.O(M(1, 2, 3, 4, 5))) a += 10;
  // Black's back row left empty with a white man two rows from it.
  if (v.O(M(1, 2, 3, 4, 5)) && v.unW(M(11, 12, 13, 14, 15))) a += 1;
  // The black left edge men cut off: 6, 16 black with 11 empty and a white
  // man on 21; the right edge men likewise. A minor chance: nothing is won
  // at once.
  if (v.W(21) && v.B(M(6, 16)) && v.O(11)) a += 1;
  if (v.B(M(15, 25)) && v.O(20) && v.W(30)) a += 1;
  // A man on the third row with the two rows ahead free of black men.
  if (v.unW(M(11, 12, 13, 14, 15)) && v.O(M(6, 7, 8, 9, 10)) && v.nonB(M(1, 2, 3, 4, 5))) a += 10;
  // Black men on 22 and 23 open to a capture from 27, 28 and 29 with nothing
  // behind them (a capture at once: met where the search evaluates a
  // position with a capture pending, after a pruned move).
  if (v.W(M(27, 28, 29)) && v.B(M(22, 23)) && v.O(M(17, 18, 19))) a += 10;
  // The black centre pair 23/24 with holes behind.
  if (v.W(M(28, 29, 30)) && v.B(M(23, 24)) && v.O(M(18, 19, 20))) a += 10;
  // The black left pair 21/22 with holes behind.
  if (v.W(M(26, 27, 28)) && v.B(M(21, 22)) && v.O(M(16, 17, 18))) a += 10;
  // Many black men on the edges against a white centre.
  if (v.W(M(22, 23, 28)) && v.B(M(16, 26, 15, 25))) a += 1;
  return a;
}

// The squares of the view whose square (dr, dc) away holds a square of x,
// for the anchors where that square is on the board: one shift on the view's
// layout, as a diagonal step is one. Each group of instances first finds, for
// all its anchors at once, those where the shape's first test holds, and
// reads only these.
constexpr uint64_t depuis(uint64_t x, int dr, int dc) {
  const int k = (11 * dr + dc) / 2;
  return k >= 0 ? x >> k : x << -k;
}
constexpr bool sur_damier(int a, int dr, int dc) { return R(a, dr, dc) != 0; }
static_assert(depuis(M(12), 1, -1) == M(8) && depuis(M(23), -2, 2) == M(32) && depuis(M(19), 0, 2) == M(18));

// The statements of a group for the anchors found (the set bits of g): one
// call through a table per anchor, not one test per anchor of the group.
using Regle = int (*)(const Vue&);
template <Regle... R>
struct Groupe {
  template <int... A>
  static constexpr std::array<Regle, 64> table() {
    std::array<Regle, 64> t{};
    ((t[bit_case(A)] = R), ...);
    return t;
  }
};
inline int appliquer(const std::array<Regle, 64>& t, uint64_t g, const Vue& v) {
  int r = 0;
  for (; g; g &= g - 1) r += t[__builtin_ctzll(g)](v);
  return r;
}

// The anchors where paire<a, s> can give something once its first test
// holds: a black man on e with f empty, on the side square with the square
// behind it empty, or on d with one behind it. Elsewhere it gives nothing,
// save near the edge (lateral) and where c lies in front of the crowning row
// (the man there crowns next move): those anchors are always kept. Two thirds
// of the anchors found by the first test alone gave nothing, each after a
// call through a table. A square of a pair off the board may read another
// square's bit: that only lets an anchor through to its statement, which
// reads the board.
template <int s>
uint64_t paires_utiles(const Vue& v) {
  return (depuis(v.b, -2, 0) & depuis(v.v, -3, -s)) | (depuis(v.b, 0, 2 * s) & depuis(v.v, 1, 3 * s)) |
         (depuis(v.b, -2, 2 * s) & depuis(v.b, -3, 3 * s));
}

// A group of instances: trouver gives the anchors where the shape's first
// test holds, table the statement of each anchor.
template <int s, bool trois, bool lateral, bool cent, int... A>
struct Paires {
  static uint64_t trouver(const Vue& v) {
    constexpr uint64_t toujours = lateral ? ~uint64_t{0} : ((avant_couronne(A, -1, s) ? M(A) : 0) | ...);
    // The black taker stands on d = (-2, 2s), or on d2 = (-2, -2s) when the front man steps aside.
    constexpr auto ancres_vers = [](int dc) {
      return ((sur_damier(A, 1, -s) && sur_damier(A, -1, s) && sur_damier(A, -2, dc) &&
                       (!trois || sur_damier(A, 2, -2 * s))
                   ? M(A)
                   : 0) |
              ...);
    };
    constexpr uint64_t par_d = ancres_vers(2 * s), par_d2 = ancres_vers(-2 * s);
    return v.w & depuis(v.w, 1, -s) & (trois ? depuis(v.w, 2, -2 * s) : ~uint64_t{0}) & depuis(v.v, -1, s) &
           ((par_d & depuis(v.b, -2, 2 * s)) | (par_d2 & depuis(v.b, -2, -2 * s))) &
           (toujours | paires_utiles<s>(v));
  }
  static constexpr auto table = Groupe<&paire<A, s, trois, lateral, cent, true>...>::template table<A...>();
};
template <int s, bool cent, int... A>
struct Diagonales {
  static uint64_t trouver(const Vue& v) {
    constexpr uint64_t ancres =
        ((sur_damier(A, 1, -s) && sur_damier(A, -1, s) && sur_damier(A, -2, 2 * s) ? M(A) : 0) | ...);
    return ancres & v.w & depuis(v.w, 1, -s) & depuis(v.b, -1, s) & depuis(v.b, -2, 2 * s);
  }
  static constexpr auto table = Groupe<&contre_diagonale<A, s, cent>...>::template table<A...>();
};
template <int s, int... A>
struct Echanges {
  static uint64_t trouver(const Vue& v) {
    constexpr uint64_t ancres = ((sur_damier(A, 1, -s) && sur_damier(A, -1, s) && sur_damier(A, -2, 2 * s) &&
                                   sur_damier(A, -3, s) && sur_damier(A, -2, 4 * s) ? M(A) : 0) | ...);
    return ancres & v.w & depuis(v.w, 1, -s) & depuis(v.w, -2, 4 * s) & depuis(v.b, -1, s) &
           depuis(v.b, -2, 2 * s) & depuis(v.b, -3, s);
  }
  static constexpr auto table = Groupe<&echange_long<A, s>...>::template table<A...>();
};

// Every group's anchors found before any statement is called: the shifts of
// the view that the groups share are made once, and not again after each
// call.
template <class... G>
int groupes(const Vue& v) {
  const uint64_t g[] = {G::trouver(v)...};
  int r = 0, i = 0;
  ((r += appliquer(G::table, g[i++], v)), ...);
  return r;
}

// White's catalogue, white to move.
int catalogue_blanc(const Vue& v) {
  int a = coup_11_16(v);
  // The edge pairs: only 35 taking from 30 runs on to the crowning row; the
  // others are the last group of pairs.
  a += paire<30, -1, false, false>(v);
  a += groupes<Paires<1, false, false, true, 18, 28, 29, 32, 42, 23, 33, 43, 24, 34, 44>,
               Paires<1, false, true, true, 43, 44>,
               Paires<1, true, false, true, 17, 27, 37, 18, 28, 38, 19, 29, 39>,
               Paires<-1, true, false, true, 12, 22, 32, 13, 23, 33, 14, 24, 34, 27, 37, 18, 28, 38, 19, 29, 39>,
               Paires<-1, false, false, false, 42, 43, 44, 40>,
               // The takers from 31, 32 and 33, and on the other diagonal from 33, 34
               // and 38, stop on the third and fourth rows: a man won.
               Diagonales<1, true, 21, 22, 23, 27, 28>, Diagonales<1, false, 31, 32, 33>,
               Diagonales<-1, true, 23, 24, 28, 29, 30>, Diagonales<-1, false, 33, 34, 38>,
               // The long exchange with the rear man down-left (41/46, 42/47, 37/41,
               // 38/42, 43/48) and down-right (43/49, 44/50, 39/44, 40/45).
               Echanges<1, 41, 42, 37, 38, 43>, Echanges<-1, 43, 44, 39, 40>>(v);
  a += tir_bord<25, 1>(v) + tir_bord<35, 1>(v) + tir_bord<26, -1>(v) + tir_20_25(v);
  a += autres(v);
  return a;
}

// Black's own three statements, read on the rotated board (black as white):
// the pair shot on three more diagonals of its left wing, where black's
// formations lean more than white's.
int supplement_noir(const Vue& r) {
  return paire<22, 1, false, false>(r) + paire<27, 1, false, false>(r) + paire<37, 1, false, false>(r);
}

int projeter(int a) {
  if (a > 180) return 180;
  if (a >= 71) return 150;
  if (a >= 8) return a + 100;
  if (a >= 1) return std::min(10 * a + 80, 110);
  if (a == 0) return 0;
  if (a >= -7) return std::max(10 * a - 80, -110);
  if (a >= -70) return a - 100;
  if (a >= -180) return -150;
  return -180;
}

}  // namespace

int motifs_projection(int a) { return projeter(a); }
int motifs_catalogue_blanc(const Vue& v) { return catalogue_blanc(v); }
int motifs_supplement_noir(const Vue& tournee) { return supplement_noir(tournee); }

inline int evaluer_motifs_vue(const Vue& v, const Vue& tournee, bool blanc_trait) {
  const int a = blanc_trait ? catalogue_blanc(v) : -(catalogue_blanc(tournee) + supplement_noir(tournee));
  return projeter(a);
}

int16_t evaluer_motifs(int camp) {
  const Vue v = vue_damier();
  const int r = evaluer_motifs_vue(v, tourner(v), blanc_au_trait(camp, etage));
  return static_cast<int16_t>(camp == 1 ? -r : r);
}
