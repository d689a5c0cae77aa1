// Endgame knowledge for positions with few pieces: eighteen solved tables read
// from ".bid" files, four rule verdicts for four-piece balances without a table,
// and the rule for kings against men. Every verdict is a score for camp_racine.
//
// A table byte v is the result for T, the side to move: v > 0 T wins, v < 0 T
// loses, 0 draw; |v| is the number of plies to the end of the game (the
// position where the loser has no move or no piece). A position in which T has
// no legal move is over already and would be 0 plies from its end; it is stored
// as -1, the loss one ply away, so that it keeps its sign. No other position is
// -1: a loss that needs a move is at least 2 plies from its end.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "board/plateau.h"
#include "engine/generateur.h"

// The tables, in the order of loading.
enum TableFinale : uint8_t {
  DOD, POD, DOP, POP, DDOD, DODD, DDOP, PODD, PDOD, DOPD, PDOP, POPD, PPOD, DOPP, PPOP, POPP, DDDOD, DODDD,
  NB_TABLES_FINALES
};

struct DescriptionBase {
  const char* nom;
  int32_t taille;                                    // bytes of the file
  uint8_t pions_t, dames_t, pions_o, dames_o;        // material of T (to move) and O
};

inline constexpr DescriptionBase BASES[NB_TABLES_FINALES] = {
    {"dod.bid", 2550, 0, 1, 0, 1},      {"pod.bid", 2550, 1, 0, 0, 1},
    {"dop.bid", 2550, 0, 1, 1, 0},      {"pop.bid", 2550, 1, 0, 1, 0},
    {"ddod.bid", 62000, 0, 2, 0, 1},    {"dodd.bid", 62000, 0, 1, 0, 2},
    {"ddop.bid", 62000, 0, 2, 1, 0},    {"podd.bid", 62000, 1, 0, 0, 2},
    {"pdod.bid", 127500, 1, 1, 0, 1},   {"dopd.bid", 127500, 0, 1, 1, 1},
    {"pdop.bid", 127500, 1, 1, 1, 0},   {"popd.bid", 127500, 1, 0, 1, 1},
    {"ppod.bid", 62000, 2, 0, 0, 1},    {"dopp.bid", 62000, 0, 1, 2, 0},
    {"ppop.bid", 62000, 2, 0, 1, 0},    {"popp.bid", 62000, 1, 0, 2, 0},
    {"dddod.bid", 980000, 0, 3, 0, 1},  {"doddd.bid", 980000, 0, 1, 0, 3},
};

constexpr int32_t debut_base(int t) {
  int32_t d = 0;
  for (int i = 0; i < t; ++i) d += BASES[i].taille;
  return d;
}
constexpr int32_t TAILLE_BASES = debut_base(NB_TABLES_FINALES);
static_assert(TAILLE_BASES == 2976200);

// The eighteen tables one after another, in the order above.
inline int8_t BaseFinales[TAILLE_BASES];
// 1 for a table read whole. A table that could not be read gives no verdict:
// left at zero it would call every position of its material a draw.
inline uint8_t base_lue[NB_TABLES_FINALES];

inline int8_t* table_finale(int t) { return BaseFinales + debut_base(t); }
// Men-free tables use the real squares; the others turn the board when black is to move.
constexpr bool base_avec_pions(int t) { return BASES[t].pions_t + BASES[t].pions_o > 0; }
// The table of the same material with the other side to move.
int table_inverse(int t);
// The table of a material (men and kings of T, then of O), or -1.
int table_materiel(int pions_t, int dames_t, int pions_o, int dames_o);

// Diagonal numbers: two squares share a diagonal exactly when one number agrees.
namespace detail {
constexpr std::array<int8_t, 51> diagonales(bool montante) {
  std::array<int8_t, 51> d{};
  for (int s = 1; s <= 50; ++s) {
    const int r = rangee_case(s), c = colonne_case(s);
    d[s] = static_cast<int8_t>(montante ? (c + r + 1) / 2 : (c - r + 11) / 2);
  }
  return d;
}
}  // namespace detail
inline constexpr auto DIAG_DESCENDANTE = detail::diagonales(false);  // 1..10, top left to bottom right
inline constexpr auto DIAG_MONTANTE = detail::diagonales(true);      // 1..9, bottom left to top right

// Two like pieces a < b: 0..1224; three a < b < c: 0..19599.
constexpr int paire(int a, int b) { return (b - 1) * (b - 2) / 2 + (a - 1); }
constexpr int triple(int a, int b, int c) { return (c - 1) * (c - 2) * (c - 3) / 6 + paire(a, b); }

// Positions in the frame of a table: T's pieces carry the white codes and move
// up the board, O's the black ones. The byte of table t for such a board, or
// -1 when the board does not hold exactly the table's material.
int32_t indice_cadre(int t, const uint8_t* cadre);
// The same from the squares of each code (cases[code][0..n[code]-1], increasing).
int32_t indice_groupes(int t, const int (&cases)[5][3], const int (&n)[5]);
// The position of byte i of table t in that frame (cadre[1..50]); false for a
// byte that belongs to no position (a square 0, two pieces on one square, the
// pair files' unused tail, or a man on its own promotion row).
bool position_base(int t, int32_t i, uint8_t* cadre);

// The byte of table t for the position of m with side camp to move, square
// case_exclue (0: none) left out; false without a usable table. Reads only
// the tables, so any thread may ask.
bool octet_base(int t, int camp, int case_exclue, int8_t& v, const Masques& m);

// Lays a file image over table t; false (and the table gives no verdict) when
// it is shorter than the table.
bool poser_base(int t, const unsigned char* octets, size_t taille);
// Reads the eighteen files from the program folder.
void charger_bases();

// The score for T to move at ply p of a table byte.
int16_t score_octet(int8_t v, int p);
// The score for camp_racine of the position on Damier at ply p, from table t
// (which must hold its material). 0 when the table was not read.
int16_t lire_base(int t, int p);
// The verdict at ply p (2..34) for the position on Damier; false: none.
bool sonder_finales(int p, int16_t& score);
// The same with the masks of the position on Damier, which the search carries.
bool sonder_finales(int p, int16_t& score, const Masques& m);

// Won, drawn and lost positions of table t for its side to move, and its
// longest win in plies; bytes that belong to no position are not counted.
struct BilanBase {
  long gagnes = 0, nuls = 0, perdus = 0;
  int plus_long_gain = 0;
};
BilanBase bilan_base(int t);
// Kings against men: DAMES_GAGNENT (white wins, couleur 0) or -DAMES_GAGNENT
// (black wins, couleur 1) when a rule applies, else 0. n: men of the side
// without a king. The search turns it into SCORE_DAMES_CONTRE_PIONS.
constexpr int32_t DAMES_GAGNENT = 30000;
int32_t dame_contre_pions(int n, int couleur);
int32_t dame_contre_pions(int n, int couleur, const Masques& m);
