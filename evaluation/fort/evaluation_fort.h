// The fort engine's static evaluation: a pure function of the position, so
// that every search thread may call it at once.
#pragma once
#include <string>

#include "engine/fort/position.h"

namespace fort {

// The score for the side to move, in 1/200 of a man (a man is 200).
int evaluer(const Position& p);

// Reads the weights from a text file (the tuning tool's output) in place of
// the built-in ones, before any search; false with the reason when the file
// does not fit, and the weights stay as they were.
bool charger_poids(const std::string& chemin, std::string& erreur);

}  // namespace fort
