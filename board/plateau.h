// The board, its squares, neighbours and notation. Every other layer reads and
// writes positions through these globals.
#pragma once
#include <array>
#include <cstdint>

// Piece codes. Codes of 3 and above are black, even codes are kings, and a man
// is promoted by adding 1 to its code.
enum : uint8_t {
  VIDE = 0,
  PION_BLANC = 1,
  DAME_BLANCHE = 2,
  PION_NOIR = 3,
  DAME_NOIRE = 4,
  BORD = 10,
  PRIS = 15,
};

// Diagonal directions; the opposite of d is 3 - d.
enum : uint8_t { HAUT_GAUCHE = 0, HAUT_DROITE = 1, BAS_GAUCHE = 2, BAS_DROITE = 3 };

constexpr int NB_CASES = 50;

// Damier[0] holds BORD so that a step off the board (neighbour 0) always meets
// an obstacle; 1..50 hold the piece codes. The board and its counts, with the
// evaluation's state, are each thread's own: the fort engine's threads lay
// their positions there to evaluate them, and the program's thread sees its
// board as ever.
inline thread_local uint8_t Damier[51];
inline uint8_t trait;                 // side to move: 0 white, 1 black
inline thread_local uint8_t nb_par_code[5];  // indexed by piece code 1..4; [0] unused

constexpr int rangee_case(int s) { return (s - 1) / 5; }
constexpr int colonne_case(int s) {
  return rangee_case(s) % 2 == 0 ? 2 * ((s - 1) % 5) + 1 : 2 * ((s - 1) % 5);
}
// The square at (row, column), or 0 when that cell is light or off the board.
constexpr int case_en(int rangee, int colonne) {
  if (rangee < 0 || rangee > 9 || colonne < 0 || colonne > 9 || (rangee + colonne) % 2 == 0) return 0;
  return rangee * 5 + colonne / 2 + 1;
}

namespace detail {
constexpr std::array<std::array<uint8_t, 51>, 4> calculer_voisins() {
  constexpr int pas_rangee[4] = {-1, -1, 1, 1};
  constexpr int pas_colonne[4] = {-1, 1, -1, 1};
  std::array<std::array<uint8_t, 51>, 4> v{};
  for (int d = 0; d < 4; ++d)
    for (int s = 1; s <= 50; ++s)
      v[d][s] = static_cast<uint8_t>(case_en(rangee_case(s) + pas_rangee[d], colonne_case(s) + pas_colonne[d]));
  return v;
}
}  // namespace detail

// VOISINS[d][s]: the neighbour of s in direction d, 0 off the board.
inline constexpr auto VOISINS = detail::calculer_voisins();

// "01".."50"; square 0 is "0".
extern const char* const TEXTE_CASE[51];

constexpr bool est_blanc(uint8_t code) { return code == PION_BLANC || code == DAME_BLANCHE; }
constexpr bool est_noir(uint8_t code) { return code == PION_NOIR || code == DAME_NOIRE; }
constexpr bool est_dame(uint8_t code) { return code == DAME_BLANCHE || code == DAME_NOIRE; }
// A man of this code on s stands on its promotion row: 1-5 for white, 46-50 for black.
constexpr bool sur_rangee_promotion(int code, int s) {
  return (code == PION_BLANC && s <= 5) || (code == PION_NOIR && s >= 46);
}

// Pieces of one side (0 white, 1 black), and of both, as nb_par_code counts them.
inline int pieces_du_camp(int camp) {
  return camp == 0 ? nb_par_code[PION_BLANC] + nb_par_code[DAME_BLANCHE] : nb_par_code[PION_NOIR] + nb_par_code[DAME_NOIRE];
}
inline int pieces_sur_damier() { return pieces_du_camp(0) + pieces_du_camp(1); }

// The start position, white to move.
void position_depart();
// Recounts nb_par_code from Damier.
void compter_pieces();
