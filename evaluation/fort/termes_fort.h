// The terms of the fort evaluation: each a count from one side's view, scored
// by a middle-game and an endgame weight. The evaluation and the tuning tool
// both walk the terms through parcourir_termes, so that the weights the tool
// fits are the ones the search sees.
#pragma once
#include <array>
#include <cstdint>

#include "engine/fort/position.h"

namespace fort {

enum Terme : int {
  T_PION,             // men: the unit, 200 in both phases
  T_DAME,             // kings
  T_TRAIT,            // having the move
  T_MOBILITE,         // free forward steps of the men
  T_BLOQUES,          // men with no free forward step
  T_AILES,            // |men on the left half - men on the right half|
  T_APPUI,            // men whose two rear squares are held (or off the board)
  T_AVANT_POSTE,      // a man on 22-24, 27-29 held from behind
  T_GARDE_MENACEE,    // back-row men while an opponent's man is two rows from crowning
  T_ECHAPPE,          // men no opponent's man can stop, the opponent having no king
  T_ECHAPPE_RANGS,    // rows such men still have to go
  T_DAME_DIAGONALE,   // kings on the long diagonal 46-5
  T_DAME_DOUBLE,      // kings on the double-corner diagonals 1-45 and 6-50
  T_DAMES_SEULES,     // kings against none
  T_CASE,             // a man on square 6 .. 50 (white's view; black's on 51 - s)
  NB_TERMES = T_CASE + 45
};

// Pieces on the board at the middle-game end of the scale; fewer is the
// endgame's weights more.
inline constexpr int PHASE_MAX = 40;

struct Poids {
  std::array<int32_t, NB_TERMES> mg{}, eg{};
  bool operator==(const Poids&) const = default;
};

// The term's name in the weights file.
const char* nom_terme(int t);

namespace geometrie {

constexpr int rang(int s) { return (s - 1) / 5; }  // 0 on 1-5
constexpr int colonne(int s) { return rang(s) % 2 == 0 ? 2 * ((s - 1) % 5) + 1 : 2 * ((s - 1) % 5); }
constexpr int absolu(int x) { return x < 0 ? -x : x; }

template <class F>
constexpr uint64_t masque(F&& garder) {
  uint64_t m = 0;
  for (int s = 1; s <= 50; ++s)
    if (garder(s)) m |= MASQUE_CASE[s];
  return m;
}

inline constexpr uint64_t HORS = ~CASES;
inline constexpr uint64_t GAUCHE = masque([](int s) { return colonne(s) <= 4; });
inline constexpr uint64_t DROITE = masque([](int s) { return colonne(s) >= 5; });
inline constexpr uint64_t RANG_ARRIERE = masque([](int s) { return s >= 46; });
inline constexpr uint64_t AVANT_POSTES = masque([](int s) { return (s >= 22 && s <= 24) || (s >= 27 && s <= 29); });
// Where an opponent's man is at most two rows from crowning.
inline constexpr uint64_t MENACE = masque([](int s) { return s >= 36 && s <= 45; });
inline constexpr uint64_t GRANDE_DIAGONALE = masque([](int s) { return colonne(s) + rang(s) == 9; });
inline constexpr uint64_t DOUBLES = masque([](int s) { return colonne(s) - rang(s) == 1 || rang(s) - colonne(s) == 1; });

// Squares ahead of a man within its reach, row by row: an opponent's man
// outside it walks down no faster than the cone widens, so it never gets in.
inline constexpr auto CONE = [] {
  std::array<uint64_t, 64> t{};
  for (int s = 6; s <= 50; ++s)
    for (int u = 1; u < s; ++u)
      if (rang(u) < rang(s) && absolu(colonne(u) - colonne(s)) <= rang(s) - rang(u)) t[BIT_CASE[s]] |= MASQUE_CASE[u];
  return t;
}();

// The opposite side's view: square s becomes 51 - s, and bit b becomes 55 - b.
inline uint64_t miroir(uint64_t m) {
  m = __builtin_bswap64(m);
  m = ((m >> 4) & 0x0F0F0F0F0F0F0F0FULL) | ((m & 0x0F0F0F0F0F0F0F0FULL) << 4);
  m = ((m >> 2) & 0x3333333333333333ULL) | ((m & 0x3333333333333333ULL) << 2);
  m = ((m >> 1) & 0x5555555555555555ULL) | ((m & 0x5555555555555555ULL) << 1);
  return m >> 8;
}

inline int compter(uint64_t m) { return __builtin_popcountll(m); }

}  // namespace geometrie

inline int phase(const Position& p) {
  const int n = geometrie::compter(p.blancs | p.noirs);
  return n < PHASE_MAX ? n : PHASE_MAX;
}

// The terms of one side seen as white (moving up), each handed to v with the
// count times signe.
template <class V>
inline void termes_cote(uint64_t nous, uint64_t eux, uint64_t dames, int signe, V& v) {
  using namespace geometrie;
  const uint64_t pions = nous & ~dames, nos_dames = nous & dames;
  const uint64_t leurs_pions = eux & ~dames, leurs_dames = eux & dames;
  const uint64_t vides = CASES & ~(nous | eux);
  v(T_PION, signe * compter(pions));
  if (nos_dames) {
    v(T_DAME, signe * compter(nos_dames));
    v(T_DAME_DIAGONALE, signe * compter(nos_dames & GRANDE_DIAGONALE));
    v(T_DAME_DOUBLE, signe * compter(nos_dames & DOUBLES));
    if (!leurs_dames) v(T_DAMES_SEULES, signe);
  }
  int echappes = 0, rangs = 0;
  for (uint64_t b = pions; b; b &= b - 1) {
    const int i = __builtin_ctzll(b);
    const int s = CASE_BIT[i];
    v(T_CASE + s - 6, signe);
    if (!leurs_dames && !(CONE[i] & eux)) {
      ++echappes;
      rangs += rang(s);
    }
  }
  if (echappes) {
    v(T_ECHAPPE, signe * echappes);
    v(T_ECHAPPE_RANGS, signe * rangs);
  }
  const uint64_t libre_gauche = pions & (vides << 6), libre_droite = pions & (vides << 5);
  v(T_MOBILITE, signe * (compter(libre_gauche) + compter(libre_droite)));
  v(T_BLOQUES, signe * compter(pions & ~(libre_gauche | libre_droite)));
  v(T_AILES, signe * absolu(compter(pions & GAUCHE) - compter(pions & DROITE)));
  const uint64_t tenus = (nous | HORS) >> 5 & (nous | HORS) >> 6;
  v(T_APPUI, signe * compter(pions & ~RANG_ARRIERE & tenus));
  v(T_AVANT_POSTE, signe * compter(pions & AVANT_POSTES & tenus));
  if (leurs_pions & MENACE) v(T_GARDE_MENACEE, signe * compter(pions & RANG_ARRIERE));
}

// Every term of the position from white's view (white's counts minus black's).
template <class V>
inline void parcourir_termes(const Position& p, V& v) {
  using geometrie::miroir;
  v(T_TRAIT, p.trait == 0 ? 1 : -1);
  termes_cote(p.blancs, p.noirs, p.dames, 1, v);
  termes_cote(miroir(p.noirs), miroir(p.blancs), miroir(p.dames), -1, v);
}

}  // namespace fort
