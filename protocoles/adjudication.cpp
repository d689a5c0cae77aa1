/*
 * Decides a stopped game. If the side to move has no legal move, it loses. Otherwise the engine's
 * board is set to the position, its tables are loaded on the first call only, and one probe gives
 * the result, or a draw when there is no verdict.
 */
#include "protocoles/adjudication.h"

#include "board/etat_global.h"
#include "board/fen.h"
#include "board/plateau.h"
#include "engine/finales.h"
#include "engine/recherche.h"

Adjudication adjuger(const PlateauMatch& p) {
  Adjudication a;
  if (coups_legaux_match(p).empty()) {
    a.issue = p.camp == 0 ? Issue::gain_noir : Issue::gain_blanc;
    a.raison = p.camp == 0 ? "white cannot move" : "black cannot move";
    return a;
  }
  poser_position(position_de(p));
  fixer_camp_racine(p.camp);
  if (bases_chargees == 0) {
    bases_chargees = 1;
    charger_bases();
  }
  // At ply 1 the side to move is the root side: a positive score is its win.
  int16_t score = 0;
  if (!sonder_finales(1, score)) {
    a.raison = "no endgame verdict: draw";
    return a;
  }
  // The score is from the mover's side: a positive score with white to move, or a negative one
  // with black to move, means white wins.
  const bool blanc_gagne = (score > 0) == (p.camp == 0);
  if (score != 0) a.issue = blanc_gagne ? Issue::gain_blanc : Issue::gain_noir;
  a.raison = score == 0 ? "endgame verdict: draw" : std::string("endgame verdict: ") + (blanc_gagne ? "white" : "black") + " wins";
  return a;
}
