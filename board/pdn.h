// PDN 3.0, the Portable Draughts Notation of international draughts: tag
// pairs, numbered moves ("32-28", "28x19", "28x17x8"), comments in braces,
// variations in parentheses, a result, several games a file. Every move read
// is checked against the rules; the writer writes what other programs read.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "board/fen.h"
#include "board/regles.h"

struct JeuPdn {
  std::vector<std::pair<std::string, std::string>> etiquettes;  // the tag pairs, in order, Windows-1252
  std::string blanc, noir;   // from the White and Black tags, Windows-1252
  std::string resultat = "*";  // "2-0", "1-1", "0-2", "0-0" or "*"
  Position depart;           // the FEN tag's position, else the start position
  std::vector<Coup> coups;   // the legal moves read, in order
  std::string erreur;        // empty, or where and why reading the moves stopped
  int demi_coup_fautif = 0;  // the half-move (from 1) that could not be played, 0 when none
  std::string coup_fautif;   // its text
};

// A text that looks like PDN rather than the program's own text format.
bool est_pdn(const std::string& texte);
// Every game of a PDN text, UTF-8 or (when not valid UTF-8) Windows-1252 /
// Latin-1. A game whose moves stop early keeps the moves
// before and says where in erreur; the next game is read as usual.
std::vector<JeuPdn> lire_pdn(const std::string& texte);
// One game as PDN 3.0: the seven tags, GameType "20", the FEN when the game
// does not start from the start position, any other tags, then the moves
// (capture paths written out only where two captures share both ends) and the
// result. UTF-8, CR LF line ends, lines under 80 characters.
std::string ecrire_jeu_pdn(const JeuPdn& jeu);

// The game in the record, entries 0 .. nb_demi_coups, as a PDN game, each move
// found again among the legal moves. False when an entry is not reached from
// the one before by a legal move (a damaged or foreign file), with erreur.
bool jeu_depuis_partie(const std::string& blanc, const std::string& noir, int issue, JeuPdn& jeu,
                       std::string& erreur);
// Puts a game read from PDN into the record as a new game: names, result,
// start position and moves, with the game list and damier_sauve.
void charger_jeu_pdn(const JeuPdn& jeu);

// "2-0" -> 2, "1-1" -> 1, "0-2" -> 0, anything else 3 (the record's resultat).
int resultat_pdn(const std::string& texte);
const char* texte_resultat(int issue);

// The legal moves of a position by the engine's generator; the shared board,
// the side to move and the list of ply 1 are left as they were.
std::vector<Coup> coups_legaux_position(const Position& p);
// The position after a legal move of its side to move.
void jouer_sur(Position& p, const Coup& c);
