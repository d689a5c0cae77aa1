// The move record and the rules-level generator: the moves of one piece with
// the landing path of each capture, and the landing path of a chosen capture.
#pragma once
#include <cstdint>

// A side has at most 20 pieces, so no move captures more than 20.
constexpr int MAX_PRISES = 20;
// Room for the moves of one ply. Positions with many kings have more than 70
// moves; the lists are sized far beyond any real position and stop appending
// when full rather than write past their end.
constexpr int MAX_COUPS = 512;

struct Coup {
  uint8_t de;                    // from square
  uint8_t vers;                  // to square
  uint8_t nb_prises;             // pieces captured, 0 for an ordinary move
  uint8_t prises[MAX_PRISES];    // captured squares in jump order
  int16_t score;                 // ordering key of the engine, 0 here
};

// Capture count shared by every move of the current list; 0: ordinary moves.
inline uint8_t max_prises;
// Moves in the current list of the rules generator.
inline uint16_t nb_coups_legaux;

// Landing squares and jumped squares of each listed move, step k from 1.
inline uint8_t arrivees[MAX_COUPS][MAX_PRISES + 1];
inline uint8_t prises[MAX_COUPS][MAX_PRISES + 1];

// Working buffers of the capture searches, by capture depth. The king search
// parks its landing square one place beyond the last jumped piece.
inline uint8_t chemin_prises[70];
inline uint8_t chemin_arrivees[70];

// Legal moves of the piece on case_ for side camp (0 white, 1 black), from
// that piece alone, into the list of ply 1 and the path tables. Board unchanged.
int coups_piece(int case_, int camp);

// Writes into arrivees[0][1..max_prises] the landing squares of the capture
// starting on case_ that jumps the given squares in that order. Given its final
// square vers, a path that ends there is preferred: a king may jump the same
// pieces and land on several squares after the last. Always 1.
int decomposer_prise(int case_, const uint8_t* cases_prises, int vers = 0);
