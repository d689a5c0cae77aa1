// Games as plain text: the program's own export (names and result, a
// signature line, the game list four moves to a line) and the reader of text
// files written by itself or by other programs, several games per file.
// The reader looks at bytes the way the program always has, so files written
// by earlier versions read the same; PDN files have their own reader (pdn.h).
#pragma once
#include <string>
#include <vector>

// The reading buffer: only the first 64 010 bytes of a file are read.
constexpr size_t TAILLE_TAMPON_TEXTE = 64010;
// At most 250 half-moves are read from one game.
constexpr int MAX_COUPS_TEXTE = 250;

// The export of the game in the record up to the half-move shown: only full
// moves up to there; "%" and every other byte of the names as they are. CR LF.
std::string texte_partie(const std::string& blanc, const std::string& noir, int issue, int montre);

// The analysis export: lines 0 .. m-1 of the analysis list (m = last analysed
// half-move minus the half-move shown; none when m <= 0), CR LF.
std::string texte_analyse(const std::vector<std::string>& lignes, int m);

struct PartieTexte {
  std::string blanc, noir;       // at most 19 characters each
  std::vector<int> depart, arrivee;  // per half-move; 0 where a square was not recognised
};

// First pass: one line per game of the file, "%2d:" and its white name.
std::vector<std::string> lister_parties_texte(const std::string& contenu);
// Second pass: the names and half-moves of game g (from 0).
PartieTexte lire_partie_texte(const std::string& contenu, int g);

// Plays a game read from text on a new game from the start position: each
// half-move is the first legal move of the side to move with its two squares;
// one that names none is skipped. The record, the game list and damier_sauve
// follow; returns the half-moves played. premier_saute: the first half-move
// skipped (from 0), -1 when none was.
int rejouer_partie_texte(const PartieTexte& partie, int* premier_saute = nullptr);
