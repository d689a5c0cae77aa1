// Positions as PDN FEN text: "W:W31-50:B1-20", "B:W18,K46:BK5,19".
#pragma once
#include <cstdint>
#include <string>

struct Position {
  uint8_t cases[51] = {};  // [0] unused; piece codes of squares 1..50
  uint8_t camp = 0;        // side to move: 0 white, 1 black
};

// Reads a FEN. On failure returns false and says why in erreur.
bool lire_fen(const std::string& texte, Position& position, std::string& erreur);
// Writes a FEN with ranges folded ("W:W31-50:B1-20").
std::string ecrire_fen(const Position& position);

// Puts a position on the shared board (and its side to move in trait).
void poser_position(const Position& position);
// The position on the shared board, with trait as side to move.
Position position_courante();
