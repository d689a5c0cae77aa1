// The board as three square sets (white men, black men, empty squares), for
// the pattern terms: a pattern is a few masks tested at once, and the
// rotation s -> 51 - s with the colours exchanged turns a white pattern into
// its black twin without writing it twice.
#pragma once
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "board/plateau.h"

struct Vue {
  uint64_t w = 0, b = 0, v = 0;  // bit s for square s; square 0 (off the board) is never set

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
  bool W(int s) const { return (w >> s) & 1; }
  bool B(int s) const { return (b >> s) & 1; }
  bool O(int s) const { return (v >> s) & 1; }
  bool X(int s) const { return !O(s); }
};

// The mask of the squares given (an off-board 0 is a square that is never
// empty and never holds a man).
template <class... T>
constexpr uint64_t M(T... s) {
  return ((uint64_t{1} << s) | ...);
}

// Squares 1..50.
constexpr uint64_t CASES_JOUABLES = ((uint64_t{1} << 51) - 1) & ~uint64_t{1};

inline Vue vue_damier() {
  Vue r;
#if defined(__SSE2__)
  // Sixteen squares per comparison.
  alignas(16) uint8_t t[64] = {};
  std::memcpy(t, Damier, sizeof Damier);
  const __m128i blanc = _mm_set1_epi8(PION_BLANC), noir = _mm_set1_epi8(PION_NOIR), vide = _mm_setzero_si128();
  for (int k = 0; k < 4; ++k) {
    const __m128i x = _mm_load_si128(reinterpret_cast<const __m128i*>(t + 16 * k));
    r.w |= static_cast<uint64_t>(static_cast<uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, blanc)))) << (16 * k);
    r.b |= static_cast<uint64_t>(static_cast<uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, noir)))) << (16 * k);
    r.v |= static_cast<uint64_t>(static_cast<uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, vide)))) << (16 * k);
  }
  r.w &= CASES_JOUABLES;
  r.b &= CASES_JOUABLES;
  r.v &= CASES_JOUABLES;
#else
  for (int s = 1; s <= 50; ++s) {
    const uint64_t bit = uint64_t{1} << s;
    const uint8_t c = Damier[s];
    r.w |= c == PION_BLANC ? bit : 0;
    r.b |= c == PION_NOIR ? bit : 0;
    r.v |= c == VIDE ? bit : 0;
  }
#endif
  return r;
}

// Square s becomes 51 - s.
constexpr uint64_t tourner_masque(uint64_t x) {
  x = ((x >> 1) & 0x5555555555555555ULL) | ((x & 0x5555555555555555ULL) << 1);
  x = ((x >> 2) & 0x3333333333333333ULL) | ((x & 0x3333333333333333ULL) << 2);
  x = ((x >> 4) & 0x0F0F0F0F0F0F0F0FULL) | ((x & 0x0F0F0F0F0F0F0F0FULL) << 4);
  x = __builtin_bswap64(x);
  return x >> 12;  // bit s went to 63 - s
}
static_assert(tourner_masque(M(1, 50)) == M(50, 1) && tourner_masque(M(7)) == M(44));

// The board seen from the other side: black plays white's part.
inline Vue tourner(const Vue& x) { return Vue{tourner_masque(x.b), tourner_masque(x.w), tourner_masque(x.v)}; }

// White is to move when camp is white at an odd ply or black at an even ply.
inline bool blanc_au_trait(int camp, int etage_courant) { return (camp == 0) == ((etage_courant & 1) != 0); }

// The pattern terms on a view built once per evaluation and its rotation;
// results are for white.
int evaluer_percees_vue(const Vue& v, const Vue& tournee, bool blanc_trait);
int evaluer_formations_vue(const Vue& v, const Vue& tournee);
int evaluer_motifs_vue(const Vue& v, const Vue& tournee, bool blanc_trait);
int evaluer_securite_vue(const Vue& v);
// The mapping of the raw shot count to a score (not monotonic by design).
int motifs_projection(int a);
// White's raw shot count, white to move.
int motifs_catalogue_blanc(const Vue& v);
// Black's own statements of the shot catalogue (its raw count, on the rotated
// view): they are the only part of the evaluation that is not the mirror of
// white's.
int motifs_supplement_noir(const Vue& tournee);
