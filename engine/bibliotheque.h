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
// Writes a book file, one line per opening, CR LF, beside the old one, which
// it replaces only once complete. False, with the reason in erreur, on failure.
bool sauver_livre(const std::string& chemin, const std::vector<std::string>& livre, std::string& erreur);
// Start-up: "Ouvert_b.ouv" and "Ouvert_n.ouv" from the program folder. A
// missing book is an empty one.
void charger_livres();

// Fills coups_bibliotheque with the moves of the book of the side to move that
// continue, in some line, exactly the game recorded up to demi_coup.
void consulter_bibliotheque();

// A line in the program's format: "%2d-%2d " per half-move, at most 42.
std::string ecrire_ligne_livre(const std::vector<std::pair<int, int>>& coups);

// The half-moves of a book line (from, to) as consulter_bibliotheque reads them.
std::vector<std::pair<int, int>> coups_ligne_livre(const std::string& ligne);
// The game recorded up to demi_coup as a book line (at most 42 half-moves).
std::string ligne_livre_partie();
// A line typed by hand must be a legal game from the start position. False,
// with erreur naming the first bad half-move, otherwise. Uses the engine's
// list of ply 1; the board and the side to move are left as they were.
bool verifier_ligne_livre(const std::string& ligne, std::string& erreur);

// Libraries: a name N.ovv in "Parametres" with its books N_b.ouv and N_n.ouv.
// The active books are always "Ouvert_b.ouv" and "Ouvert_n.ouv".
// N.ovv with ".ovv" appended unless it already ends so.
std::string nom_bibliotheque(const std::string& nom);
// The book of colour (0 white, 1 black) of the library N.ovv.
std::string livre_bibliotheque(const std::string& ovv, int couleur);
// Writes the library from the editor of colour: the lines of the analysis
// into N.ovv, that colour's book in memory, and the other colour's active book
// file (the book in memory when the file cannot be read). False, with erreur,
// at the first failure.
bool sauver_bibliotheque(const std::string& ovv, const std::vector<std::string>& analyse, int couleur,
                         std::string& erreur);
// Rewrites the active book file of colour from the book in memory.
bool sauver_livre_actif(int couleur, std::string& erreur);
// Makes the library N.ovv active: both its books replace the books in memory
// and the active files. When either cannot be read nothing changes.
bool changer_bibliotheque(const std::string& ovv, std::string& erreur);
