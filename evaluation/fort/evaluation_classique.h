// The classique evaluation, with the user's parameters, for the fort search:
// each search thread lays the position to judge on its own board and
// evaluation state (thread-local), so threads never meet.
#pragma once
#include <cstdint>

#include "engine/fort/position.h"

namespace fort {

class EvaluationClassique {
 public:
  // This thread's root: its side, the phase, the men table and the variant
  // flags, as the classique driver prepares them.
  void preparer(const Position& racine);
  // The score of p for its side to move; arrivee: the padded bit where the
  // last move landed (0: none), for the threat on the piece that just moved.
  int evaluer(const Position& p, int arrivee) const;

 private:
  // The kings' part of the table sum, in the root side's terms.
  int32_t somme_dames(const Position& p) const;
  int camp_racine_ = 0;
  // What a man adds on each padded bit, [white, black], in its owner's view:
  // the root's men table, its row from the back, its wing and the centre.
  struct Pion {
    uint8_t table, rang, zone, centre;
  };
  Pion pions_[2][64] = {};
};

}  // namespace fort
