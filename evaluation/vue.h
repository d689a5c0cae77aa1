// The board as three square sets (white men, black men, empty squares), for
// the pattern terms: a pattern is a few masks tested at once, and the
// rotation s -> 51 - s with the colours exchanged turns a white pattern into
// its black twin without writing it twice.
//
// Square s is bit s + (s - 1) / 10, that is (11 row + column + 1) / 2 with
// rows and columns 0..9 from white's top left: a spare bit after every two
// rows, never set, makes the distance in bits between two squares depend only
// on their distance in rows and columns. A diagonal step is then one shift
// wherever the square stands (up-left -6, up-right -5, down-left +5,
// down-right +6), a step off the board lands on a spare bit or outside bits
// 1..54, and the rotation is a reversal of bits 0..55.
#pragma once
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "board/plateau.h"

// The bit of square s; square 0 (off the board) is bit 0, never set.
constexpr int bit_case(int s) { return s + (s - 1) / 10; }
static_assert(bit_case(case_en(3, 0)) == (11 * 3 + 0 + 1) / 2 && bit_case(case_en(8, 5)) == (11 * 8 + 5 + 1) / 2 &&
              bit_case(0) == 0);

struct Vue {
  uint64_t w = 0, b = 0, v = 0;  // bit_case(s) for square s

  // Every square of m holds a white man / a black man / nothing / something.
  bool W(uint64_t m) const { return (w & m) == m; }
  bool B(uint64_t m) const { return (b & m) == m; }
  bool O(uint64_t m) const { return (v & m) == m; }
  bool X(uint64_t m) const { return (v & m) == 0; }
  // No square of m holds a black man / a white man.
  bool nonB(uint64_t m) const { return (b & m) == 0; }
  bool nonW(uint64_t m) const { return (w & m) == 0; }
  // Some square of m holds a white man / a black man.
  bool unW(uint64_t m) const { return (w & m) != 0; }
  bool unB(uint64_t m) const { return (b & m) != 0; }
  // Square by square, for readability of single tests.
  bool W(int s) const { return (w >> bit_case(s)) & 1; }
  bool B(int s) const { return (b >> bit_case(s)) & 1; }
  bool O(int s) const { return (v >> bit_case(s)) & 1; }
  bool X(int s) const { return !O(s); }
};

// The mask of the squares given (an off-board 0 is a square that is never
// empty and never holds a man).
template <class... T>
constexpr uint64_t M(T... s) {
  return ((uint64_t{1} << bit_case(s)) | ...);
}

// Squares bas..haut.
constexpr uint64_t entre(int bas, int haut) {
  uint64_t m = 0;
  for (int s = bas; s <= haut; ++s) m |= M(s);
  return m;
}
constexpr uint64_t CASES_JOUABLES = entre(1, 50);

// Bit s moved to bit_case(s): each group of ten squares from 11 on one bit
// further up than the group before it (adding a number's high bits to it
// shifts them up by one).
constexpr uint64_t etaler(uint64_t x) {
  for (int k = 1; k <= 4; ++k) x += x & ~((uint64_t{1} << (11 * k)) - 1);
  return x;
}
static_assert(etaler(uint64_t{1} << 11) == M(11) && etaler(uint64_t{1} << 50) == M(50) &&
              etaler(((uint64_t{1} << 51) - 1) & ~uint64_t{1}) == CASES_JOUABLES);

// Without kings on the board, the empty squares are those that hold no man:
// SANS_DAMES skips reading them.
template <bool SANS_DAMES = false>
inline Vue vue_damier() {
  uint64_t w = 0, b = 0, v = 0;
#if defined(__SSE2__)
  // Sixteen squares per comparison, read from the board as they lie (the
  // last reading, 35-50, overlaps the one before), then spread out.
  const __m128i blanc = _mm_set1_epi8(PION_BLANC), noir = _mm_set1_epi8(PION_NOIR), vide = _mm_setzero_si128();
  for (int debut : {1, 17, 33, 35}) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Damier + debut));
    w |= static_cast<uint64_t>(static_cast<uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, blanc)))) << debut;
    b |= static_cast<uint64_t>(static_cast<uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, noir)))) << debut;
    if (!SANS_DAMES)
      v |= static_cast<uint64_t>(static_cast<uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, vide)))) << debut;
  }
#else
  for (int s = 1; s <= 50; ++s) {
    const uint64_t bit = uint64_t{1} << s;
    const uint8_t c = Damier[s];
    w |= c == PION_BLANC ? bit : 0;
    b |= c == PION_NOIR ? bit : 0;
    v |= c == VIDE ? bit : 0;
  }
#endif
  w = etaler(w);
  b = etaler(b);
  return Vue{w, b, SANS_DAMES ? CASES_JOUABLES & ~(w | b) : etaler(v)};
}

// Square s becomes 51 - s: bit p becomes bit 55 - p.
constexpr uint64_t tourner_masque(uint64_t x) {
  x = ((x >> 1) & 0x5555555555555555ULL) | ((x & 0x5555555555555555ULL) << 1);
  x = ((x >> 2) & 0x3333333333333333ULL) | ((x & 0x3333333333333333ULL) << 2);
  x = ((x >> 4) & 0x0F0F0F0F0F0F0F0FULL) | ((x & 0x0F0F0F0F0F0F0F0FULL) << 4);
  x = __builtin_bswap64(x);
  return x >> 8;  // bit p went to 63 - p
}
static_assert(tourner_masque(M(1, 50)) == M(50, 1) && tourner_masque(M(7, 11)) == M(44, 40) &&
              tourner_masque(CASES_JOUABLES) == CASES_JOUABLES);

// Two masks turned at once, one in each half of a vector register: the same
// steps as tourner_masque, the byte reversal done on 16-bit words.
inline void tourner_deux(uint64_t a, uint64_t b, uint64_t& ta, uint64_t& tb) {
#if defined(__SSE2__)
  __m128i x = _mm_set_epi64x(static_cast<long long>(b), static_cast<long long>(a));
  const __m128i m1 = _mm_set1_epi8(0x55), m2 = _mm_set1_epi8(0x33), m4 = _mm_set1_epi8(0x0F);
  x = _mm_or_si128(_mm_and_si128(_mm_srli_epi64(x, 1), m1), _mm_slli_epi64(_mm_and_si128(x, m1), 1));
  x = _mm_or_si128(_mm_and_si128(_mm_srli_epi64(x, 2), m2), _mm_slli_epi64(_mm_and_si128(x, m2), 2));
  x = _mm_or_si128(_mm_and_si128(_mm_srli_epi64(x, 4), m4), _mm_slli_epi64(_mm_and_si128(x, m4), 4));
  // Bytes reversed within each half: words reversed, then the two bytes of each word.
  x = _mm_shufflehi_epi16(_mm_shufflelo_epi16(x, 0x1B), 0x1B);
  x = _mm_srli_epi64(_mm_or_si128(_mm_srli_epi16(x, 8), _mm_slli_epi16(x, 8)), 8);
  ta = static_cast<uint64_t>(_mm_cvtsi128_si64(x));
  tb = static_cast<uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(x, x)));
#else
  ta = tourner_masque(a);
  tb = tourner_masque(b);
#endif
}

// The board seen from the other side: black plays white's part.
template <bool SANS_DAMES = false>
inline Vue tourner(const Vue& x) {
  uint64_t w, b;
  tourner_deux(x.b, x.w, w, b);
  return Vue{w, b, SANS_DAMES ? CASES_JOUABLES & ~(w | b) : tourner_masque(x.v)};
}

// White is to move when camp is white (0) at an odd ply or black (1) at an even ply.
inline bool blanc_au_trait(int camp, int etage_courant) { return ((camp ^ etage_courant) & 1) != 0; }

// The pattern terms on a view built once per evaluation and its rotation;
// results are for white. Inlined into the evaluation, whose files form one
// compilation unit (evaluation/CMakeLists.txt): the calls and the saving of
// registers around them cost as much as many of the tests inside.
[[gnu::always_inline]] inline int evaluer_percees_vue(const Vue& v, const Vue& tournee, bool blanc_trait);
[[gnu::always_inline]] inline int evaluer_formations_vue(const Vue& v, const Vue& tournee);
[[gnu::always_inline]] inline int evaluer_motifs_vue(const Vue& v, const Vue& tournee, bool blanc_trait);
[[gnu::always_inline]] inline int evaluer_securite_vue(const Vue& v, const Vue& tournee);
int avant_postes_presents(const Vue& v, const Vue& tournee, bool blanc_trait);
// Outposts are seldom on the board: their anchor (a man on 24 with 30 empty,
// on either side) is tested here, without a call.
inline int evaluer_avant_postes_vue(const Vue& v, const Vue& tournee, bool blanc_trait) {
  if ((v.W(24) && v.O(30)) || (tournee.W(24) && tournee.O(30))) return avant_postes_presents(v, tournee, blanc_trait);
  return 0;
}
// The mapping of the raw shot count to a score (not monotonic by design).
int motifs_projection(int a);
// White's raw shot count, white to move.
int motifs_catalogue_blanc(const Vue& v);
// Black's own statements of the shot catalogue (its raw count, on the rotated
// view): they are the only part of the evaluation that is not the mirror of
// white's.
int motifs_supplement_noir(const Vue& tournee);
