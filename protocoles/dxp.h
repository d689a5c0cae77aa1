// DamExchange (DXP) messages: 1 to 127 ASCII characters, the first one the
// type, fixed-width fields. Pure functions; the socket side is in reseau.h.
#pragma once
#include <string>
#include <vector>

#include "protocoles/arbitre.h"

struct MessageDxp {
  char type = 0;             // 'R' 'A' 'M' 'E' 'C' 'B' 'K'
  std::string nom;           // R: initiator, A: follower (trailing blanks removed)
  char couleur_suiveur = 'W';// R: 'W' or 'Z', the colour the follower plays
  int minutes = 0;           // R: thinking time of each player for the whole game
  int coups = 0;             // R: moves of the whole game, 0 no limit
  bool depart_normal = true; // R: 'A' the start position, else 'B' and plateau
  PlateauMatch plateau;
  int code = 0;              // A, K: acceptance code; E: reason
  int arret = 0;             // E: 1 when no further game is wanted
  int secondes = 0;          // M: time spent on the move
  int de = 0, vers = 0;      // M
  std::vector<int> prises;   // M: captured squares in any order
  std::string texte;         // C
  int numero = 0;            // B: move number
  char couleur = 'W';        // B: side to move, 'W' or 'Z'
};

// Reads one message (without its zero byte). False with a reason when its
// length, characters or fields are wrong; a move is not checked against a position.
bool lire_message_dxp(const std::string& texte, MessageDxp& m, std::string& erreur);
// Writes a message; fields out of range are clamped to their width.
std::string ecrire_message_dxp(const MessageDxp& m);

// The legal move of p that a MOVE message names.
bool coup_dxp(const MessageDxp& m, const PlateauMatch& p, CoupMatch& coup, std::string& erreur);
MessageDxp message_coup(const CoupMatch& c, int secondes);
