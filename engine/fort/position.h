// The fort engine's position: three square sets and the side to move, held by
// value, so that each search thread owns its boards and nothing is shared.
// Square s is bit s + (s - 1) / 10, the padded layout of the classique
// engine's masks: a diagonal step is one shift wherever the square stands
// (up-left -6, up-right -5, down-left +5, down-right +6) and a step off the
// board lands on a bit that is never a square.
#pragma once
#include <cstdint>

#include "engine/generateur.h"

namespace fort {

inline constexpr uint64_t CASES = [] {
  uint64_t m = 0;
  for (int s = 1; s <= 50; ++s) m |= MASQUE_CASE[s];
  return m;
}();
// Rows where a man is crowned: white's 1-5, black's 46-50.
inline constexpr uint64_t PROMOTION[2] = {
    MASQUE_CASE[1] | MASQUE_CASE[2] | MASQUE_CASE[3] | MASQUE_CASE[4] | MASQUE_CASE[5],
    MASQUE_CASE[46] | MASQUE_CASE[47] | MASQUE_CASE[48] | MASQUE_CASE[49] | MASQUE_CASE[50]};

// A step of one square in direction d (HAUT_GAUCHE .. BAS_DROITE) of every bit
// of m; steps off the board are dropped.
inline constexpr int PAS[4] = {6, 5, 5, 6};
inline uint64_t decaler(uint64_t m, int d) { return (d < 2 ? m >> PAS[d] : m << PAS[d]) & CASES; }
inline int voisin(int bit, int d) { return d < 2 ? bit - PAS[d] : bit + PAS[d]; }

// Bits set in m. Without the processor's instruction in the build, a few
// shifts and one multiplication beat the library call the builtin becomes.
inline int compter_bits(uint64_t m) {
#if defined(__POPCNT__)
  return __builtin_popcountll(m);
#else
  m -= (m >> 1) & 0x5555555555555555ull;
  m = (m & 0x3333333333333333ull) + ((m >> 2) & 0x3333333333333333ull);
  m = (m + (m >> 4)) & 0x0F0F0F0F0F0F0F0Full;
  return static_cast<int>((m * 0x0101010101010101ull) >> 56);
#endif
}

struct Position {
  uint64_t blancs = 0, noirs = 0, dames = 0;
  uint8_t trait = 0;  // 0 white to move, 1 black

  uint64_t camp(int c) const { return c == 0 ? blancs : noirs; }
  uint64_t vides() const { return CASES & ~(blancs | noirs); }
  uint64_t pions(int c) const { return camp(c) & ~dames; }
  uint64_t dames_de(int c) const { return camp(c) & dames; }
  bool operator==(const Position&) const = default;
};

// A move: bits of its squares, the captured pieces as a set. Two capture
// paths that jump the same pieces between the same squares are one move.
// No member initialisers: a list's unused slots are never written.
struct Coup {
  uint64_t pris;
  uint8_t de, vers;  // padded bits
  uint8_t nb_pris;
  bool operator==(const Coup&) const = default;
  int case_de() const { return CASE_BIT[de]; }
  int case_vers() const { return CASE_BIT[vers]; }
};

// Far more than any position has: a side has at most 20 pieces, and
// identical capture paths are merged.
constexpr int MAX_COUPS_FORT = 320;
struct Liste {
  Coup coups[MAX_COUPS_FORT];
  int n = 0;
  int prises = 0;  // pieces each move captures; 0 for ordinary moves
};

// The board of the classique engine's layout (codes 1..4 on squares 1..50).
Position depuis_damier(const uint8_t* damier, int trait);
void vers_damier(const Position& p, uint8_t* damier);

// Every legal move of the side to move: the majority captures when there are
// any, otherwise the ordinary moves. Returns their count.
int generer(const Position& p, Liste& l);
// The pieces of the side to move that can make a first jump: none when it
// has no capture.
uint64_t preneurs(const Position& p);
// The same as generer when preneurs(p) was asked already.
int generer(const Position& p, Liste& l, uint64_t preneurs);
// The side to move has a capture.
inline bool a_prise(const Position& p) { return preneurs(p) != 0; }
// The position after c, the other side to move.
Position jouer(const Position& p, const Coup& c);

// The move in classique notation, "32-28" or "27x38".
void texte_coup(const Coup& c, char (&t)[8]);

}  // namespace fort
