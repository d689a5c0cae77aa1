// Adjudication of a game stopped before its end (a DamExchange game that
// reached the move count of its request): the endgame tables and the rule
// verdicts of the engine decide where they apply, otherwise a draw.
#pragma once
#include <string>

#include "protocoles/arbitre.h"

struct Adjudication {
  Issue issue = Issue::nulle;
  std::string raison;  // "endgame verdict: white wins", "no endgame verdict: draw"
};

// Uses the engine's board and tables: never while the engine searches.
Adjudication adjuger(const PlateauMatch& p);
