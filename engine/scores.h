// The search's scores and special values. Scores are signed 16-bit, in 1/200
// of a man, always for the side the operation names (in the search, the root
// side); the user is shown half of them.
#pragma once
#include <cstdint>

// The bounds of the full search window, and the score of a side without
// pieces or moves before the ply is taken off.
constexpr int16_t BORNE_SCORE = 32000;
// Beyond +-30000 a position is decided.
constexpr int16_t SEUIL_DECISIF = 30000;
// What the endgame rules give a won position. Scores at or beyond +-31000 are
// the won and lost positions of the search: it neither re-searches them nor
// narrows its window around them, and the evaluation does not scale them.
constexpr int16_t SCORE_GAGNE = 31000;
// Kings against men (dame_contre_pions), for the winning side; no ply correction.
constexpr int16_t SCORE_DAMES_CONTRE_PIONS = 31001;
// Analysis: the score of a position with a single legal move, which is not searched.
constexpr int16_t SCORE_COUP_UNIQUE = 32001;

// A position decided at ply p (1 = root): nearer wins score higher.
constexpr int16_t gain_en(int p) { return static_cast<int16_t>(BORNE_SCORE - p); }
constexpr int16_t perte_en(int p) { return static_cast<int16_t>(p - BORNE_SCORE); }

constexpr bool est_gain(int s) { return s > SEUIL_DECISIF; }
constexpr bool est_perte(int s) { return s < -SEUIL_DECISIF; }
constexpr bool est_decisif(int s) { return est_gain(s) || est_perte(s); }
// Strictly between the won and lost scores.
constexpr bool hors_gain_perte(int s) { return -SCORE_GAGNE < s && s < SCORE_GAGNE; }

// What reflechir returns besides the index of the chosen move in the list of ply 1.
constexpr uint8_t AUCUN_COUP = 100;   // no legal move, or a side without pieces
constexpr uint8_t COUP_UNIQUE = 254;  // a single legal move: entry 0 of the list of ply 1
