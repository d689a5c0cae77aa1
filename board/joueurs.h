// The players and their ratings: "joueurs.dat" holds a name a line and
// "points.dat" the rating of the same line; line 0 is the program itself.
// Both are Windows-1252 text with CR LF ends, read leniently and always
// written together, so that they stay aligned line for line.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

constexpr const char* FICHIER_JOUEURS = "joueurs.dat";
constexpr const char* FICHIER_POINTS = "points.dat";
constexpr const char* NOM_PROGRAMME = "Grivolat";
constexpr const char* NOM_INCONNU = "Inconnu";   // a human without a line: rated 1500
constexpr int32_t COTE_PROGRAMME = 2050;
constexpr int32_t COTE_INCONNU = 1500;
// A rating has at most six digits; longer numbers are not ratings and stop there.
constexpr int32_t COTE_MAX = 999999;

struct TableJoueurs {
  std::vector<std::string> noms;    // one name a line, as in the file
  std::vector<std::string> points;  // the rating lines as written, same length as noms
  // False when a file exists but could not be read: the table then is not
  // its content and must not replace it.
  bool complete = true;

  size_t taille() const { return noms.size(); }
  // The rating on line k; a line that does not start with a number, or that
  // does not exist, counts 0.
  int32_t cote(int64_t k) const;
};

// The table the new-game pages show and a match result updates.
inline TableJoueurs table_joueurs;

// The lines of a text, without their CR LF (or LF) ends; a last line without
// an end counts, an empty text has none.
std::vector<std::string> lire_lignes(const std::string& contenu);
// Each line followed by CR LF.
std::string ecrire_lignes(const std::vector<std::string>& lignes);

// Leading blanks skipped, an optional sign, then decimal digits up to the first
// other character; 0 without digits. Bounded to +/- COTE_MAX.
int32_t lire_cote(const std::string& ligne);
// A new player's line: right-aligned on four characters.
std::string texte_cote_nouveau(int32_t cote);

// The table from the two files' contents: one player a name line, with its
// rating line or an empty one; rating lines without a name are dropped. Line 0
// is the program's, added when the names file has none.
TableJoueurs table_depuis(const std::string& noms, const std::string& points);

// Reads both files from the program folder. A missing or unreadable file is
// named in erreur and read as empty: the table always holds line 0.
bool charger_joueurs(TableJoueurs& t, std::string& erreur);
// Writes both files beside the old ones, then puts them in place. Refused
// when the table was loaded from a file that could not be read.
bool sauver_joueurs(const TableJoueurs& t, std::string& erreur);

// Appends a player (line ends and other control characters in the name become
// blanks, so that the files stay aligned).
void ajouter_joueur(TableJoueurs& t, const std::string& nom, int32_t cote);
// Deletes line k of both lists; line 0 and lines that do not exist are refused.
bool effacer_joueur(TableJoueurs& t, int64_t k);
// "Ramener Grivolat à 2050": line 0 of the ratings.
void ramener_programme(TableJoueurs& t);

// The players of a match: their lines and their ratings at its start.
struct DebutMatch {
  int32_t indice_blanc, indice_noir;
  int32_t cote_blanc, cote_noir;
};
// The human plays the colour the computer leaves. selection: the line chosen
// in the list, -1 for none; then the human's colour's line of the previous
// match, or when that is 0 the other colour's. A human named "Inconnu" is
// rated 1500 whatever the line.
DebutMatch debut_match(const TableJoueurs& t, bool ordinateur_noir, int64_t selection, const std::string& nom_humain,
                       int32_t ancien_blanc, int32_t ancien_noir);

// New ratings after a match: etat 0 black won, 1 draw, 2 white won (any other
// value leaves them). Integer arithmetic truncating toward zero as the program
// always counted; a rating of 0 divides as 1 and the results stay within
// +/- COTE_MAX, so that no rating read from a file can fail the computation.
struct Cotes {
  int32_t blanc, noir;
};
Cotes nouvelles_cotes(int etat, int32_t blanc, int32_t noir);

// Writes the ratings of a finished match on the players' lines (those that
// exist), in plain decimal; white's first, so black's wins when both are one
// line. False when neither line exists.
bool noter_match(TableJoueurs& t, int32_t indice_blanc, int32_t cote_blanc, int32_t indice_noir, int32_t cote_noir);
