// Game analysis: the recorded game is replayed backwards from the position
// shown to the first one; the search driver finds the best move of each
// position, which is compared with the move played. Each position with a next
// move gives one report line, marked "*" when the move played was much worse.
#pragma once
#include <cstdint>
#include <string>

#include "board/partie.h"

// The search score of each analysed position, for its side to move.
inline int16_t scores_analyse[NB_ENTREES_PARTIE];
// The earliest position analysed so far (the last one analysed).
inline int32_t premier_analyse;
// The side to move at dernier_coup_analyse, the first position analysed.
inline uint8_t trait_analyse;

// One position of the report.
struct LigneAnalyse {
  int demi_coup = 0;                 // the position analysed
  int joue_de = 0, joue_vers = 0;    // the move of the game from it
  int meilleur_de = 0, meilleur_vers = 0;
  int valeur_jouee = 0;              // printed values: hundredths of a man for the mover
  int valeur_meilleure = 0;
  int score = 0;                     // the search score s, 1/200 of a man, for the mover
  bool marque = false;               // the move played was much worse: "*"
  std::string rapport;               // the line of the analysis window
  std::string liste;                 // the line of the main window's list
};

// What the analysis reports as it goes; the window shows it, the command line
// prints it. The texts are Windows-1252.
class SuiviAnalyse {
 public:
  virtual ~SuiviAnalyse() = default;
  // The two header lines, in the order they are listed: "+100 ..." then "(...".
  virtual void entete(const std::string& legende, const std::string& consigne) { (void)legende; (void)consigne; }
  // Before each search, the clocks at zero; mode_analyse = 0 here ends the
  // analysis without that search.
  virtual void avant_recherche() {}
  // One position's report line (positions with a next move only).
  virtual void ligne(const LigneAnalyse& l) { (void)l; }
  // Another entry of the game is on the board (Damier, demi_coup).
  virtual void position() {}
};

// The two header lines in the interface language (langue).
void entete_analyse(std::string& legende, std::string& consigne);

// Both report lines of position n, whose game move is (de, vers), with g the
// score of the position after the move played (for the opponent) and s the
// search score for the mover; the mark's replies are the principal
// variation's second and third moves.
LigneAnalyse ligne_analyse(int n, int de, int vers, int g, int s, int meilleur_de, int meilleur_vers);

// The side to move at entry n of the record: the colour of the piece on the
// starting square of the game's next move, or, at the end of the recorded
// game, the opposite of the colour of the piece that made the last move.
int camp_entree(int n);

// Runs the analysis of the game recorded in Partie (nb_demi_coups) from the
// entry demi_coup back to entry 0, with the levels in force (temps_niveau);
// the window's stop flags reach it through the search: arret_recherche ends
// the current position's search ("Suivant"), mode_analyse = 0 ends the
// analysis after it ("Fin analyse"), abandon_recherche ends it at once without
// that position's line. Returns the positions analysed. The board
// ends on the entry demi_coup where the analysis stopped. Nothing happens when
// demi_coup is 0.
int analyser_partie(SuiviAnalyse& suivi);
