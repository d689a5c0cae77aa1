// Opening books: one text file of opening lines per colour, consulted for the
// moves that continue the game played so far.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

inline uint8_t bibliotheques_actives = 1;

struct CoupsBibliotheque {
  int32_t nombre;
  int32_t de[20];
  int32_t vers[20];
};
inline CoupsBibliotheque coups_bibliotheque;

// The two books, each kept sorted so that lines with a common beginning are adjacent.
inline std::vector<std::string> livre_blancs, livre_noirs;

// Inserts a line at its sorted place.
void ajouter_ligne_livre(std::vector<std::string>& livre, const std::string& ligne);
// Reads a book file (CR LF or LF lines) into a sorted list; false when it cannot be read.
bool charger_livre(const std::string& chemin, std::vector<std::string>& livre);
// Writes a book file, one line per opening, CR LF.
bool sauver_livre(const std::string& chemin, const std::vector<std::string>& livre);
// Start-up: "Ouvert_b.ouv" and "Ouvert_n.ouv" from the program folder. A
// missing book is an empty one.
void charger_livres();

// Fills coups_bibliotheque with the moves of the book of the side to move that
// continue, in some line, exactly the game recorded up to demi_coup.
void consulter_bibliotheque();

// A line in the program's format: "%2d-%2d " per half-move, at most 42.
std::string ecrire_ligne_livre(const std::vector<std::pair<int, int>>& coups);
