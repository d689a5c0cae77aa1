// Setting up a position by hand: what a click may put on a square, and the
// set-up's changes to the board, its saved copy and the game record.
//
// A set-up position may hold what no game reaches: a side without a piece
// (the side to move then has no move and has lost), men kept from their
// promotion by the colours given, more than one king... Two things are
// refused, because they are not positions of the game and the rules would not
// stay within their bounds: a man on its own promotion row (it would already
// be a king) and a 21st piece of one side (no capture may take more than 20).
#pragma once
#include <cstdint>

constexpr int MAX_PIECES_CAMP = 20;

inline int16_t piece_a_poser;  // the code a set-up click lays; 0 erases

// The code a set-up click may lay on s of board b, or false when refused.
bool pose_permise(const uint8_t* b, int s, int code);
// Lays code on s (0 erases) on Damier, the saved board and the record's entry
// for the current half-move; leaves match mode and recounts the pieces.
// False, with nothing changed, when refused or s is not a square.
bool poser_piece(int s, int code);
// Empties squares 1..50 of the board, its saved copy and the current entry.
void vider_damier();
// Reverses white's direction: the flag toggles and square i takes what stood
// on 51 - i, so the picture stays while the pieces' way is turned.
void changer_direction();
