// Counting the leaves of the move tree: the check of the generator against
// published counts, and its speed figure.
#pragma once
#include <cstdint>
#include <vector>

#include "board/regles.h"

struct OptionsPerft {
  bool unique = false;      // count once the moves with the same from, to and set of captures
  bool comptage_bloc = true;  // at the last ply count the list instead of making each move
};

// Leaves at depth (1..MAX_ETAGES - 1) from the board position with camp to move.
uint64_t perft(int depth, int camp, const OptionsPerft& options);

struct BrancheRacine {
  Coup coup;
  uint64_t feuilles;
};
// The same, move by move at the root.
std::vector<BrancheRacine> perft_detail(int depth, int camp, const OptionsPerft& options);

// True when move i of the list of ply p repeats an earlier move of that list
// (same from, to and set of captured squares).
bool coup_en_double(int p, int i);
