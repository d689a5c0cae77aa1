// Game state shared by the window and the engine. Flags are bytes holding 0 or 1.
// Each group names the layer that owns it; the others only read it or set the
// stop flags.
#pragma once
#include <cstdint>

// Main window and game flow.
inline uint8_t damier_sauve[51];     // the position to play from, copied back into Damier before use
inline uint8_t ordinateur_joue;      // the computer is to move
inline uint8_t forcer_ordinateur;    // the computer moves now whatever the colours

// Board and players.
inline uint8_t ordinateur_noir = 1;  // 1: the computer has black
inline uint8_t contre_ordinateur = 1;// 1: a human plays the computer; 0: two humans
inline uint8_t damier_inverse;       // 1: white starts at the top of the screen
inline uint8_t etat_match;           // 0 training, 1 match in progress, 5 match over

// Search control. Handlers that run inside a search talk to it only through these.
inline uint8_t arret_recherche;      // stop soon and play the best move found
inline uint8_t abandon_recherche;    // stop and discard the result
inline int16_t score_recherche;      // score of the last completed iteration
inline uint8_t reflexion_adverse;    // the search runs on the opponent's time

// Levels.
constexpr int32_t TEMPS_ILLIMITE = 32000;  // temps_niveau without a time limit
inline int32_t temps_niveau = 160;
inline int32_t temps_niveau_max = 178;

// Endgame databases read since the last reset.
inline uint8_t bases_chargees;

// Interface language: 0 French, 1 English, 2 Dutch, 3 Portuguese, 4 Spanish, 5 Italian.
inline uint8_t langue;
