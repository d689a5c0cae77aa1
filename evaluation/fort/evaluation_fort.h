// The fort engine's static evaluation: a pure function of the position and of
// weights set once before any search, so that every search thread may call it
// at once.
#pragma once
#include <string>
#include <string_view>

#include "engine/fort/position.h"
#include "evaluation/fort/termes_fort.h"

namespace fort {

// The score for the side to move, in 1/200 of a man (a man is 200).
int evaluer(const Position& p);
// The same with other weights (the tuning tool's).
int evaluer_avec(const Position& p, const Poids& w);

// Reads the weights from a text file (the tuning tool's output) in place of
// the built-in ones, before any search; false with the reason when the file
// does not fit, and the weights stay as they were.
bool charger_poids(const std::string& chemin, std::string& erreur);

// The weights file's format: one term a line, its name then its middle-game
// and endgame values; '#' starts a comment. Every term exactly once.
bool lire_poids(std::string_view texte, Poids& w, std::string& erreur);
std::string ecrire_poids(const Poids& w);
// Values beyond this are refused: the sums must stay far from the decisive scores.
inline constexpr int POIDS_MAX = 5000;

// The weights in use, and those the program was built with (evaluation/fort/poids.txt).
const Poids& poids_actuels();
const Poids& poids_integres();

}  // namespace fort
