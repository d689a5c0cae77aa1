// The fort engine behind the classique driver's interface: the same root
// list, books, time rules, stop flags, engine output and window events.
#pragma once
#include <cstdint>

#include "engine/fort/recherche_fort.h"

// The program's fort engine, whose table lasts from one move to the next.
fort::Moteur& moteur_fort();

// The search of reflechir once the root list of ply 1 holds n_racine moves
// and neither the books nor a single move decided: the index of the chosen
// move in that list, as reflechir returns it.
uint8_t reflechir_fort(int camp, int n_racine);
