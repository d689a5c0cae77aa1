// State owned by the main window and its game flow. Fixed-size globals, like
// the core's, so that later features and the tests read them by name.
#pragma once
#include <cstdint>

#include "board/regles.h"

// Game flow.
inline int32_t clic_en_attente;          // a board click waits for the main loop
inline int32_t clic_x, clic_y;           // its position, in pixels from the board's corner
inline uint8_t sans_reflexion_adverse;   // no thinking on the opponent's time for this position
inline uint8_t quitter_boucle;           // the main loop ends and the program with it
inline uint8_t session_apprentissage;    // a learning session runs
inline uint8_t saisie_position;          // position set-up is on

// The 3D theme whose piece set is loaded (0 until one is chosen).
inline int8_t theme3d;

// Move entry, kept between clicks.
inline int16_t piece_en_main;            // code of the selected piece, 0 none
inline uint8_t chemin_clic[MAX_PRISES + 1];  // [0] selected square, [k] k-th landing square accepted
inline uint8_t nb_etapes;                // landing squares accepted
inline uint8_t marques[51];              // SANS_MARQUE, CASE_ETAPE or CASE_FINALE
constexpr uint8_t SANS_MARQUE = 0, CASE_ETAPE = 1, CASE_FINALE = 100;  // a candidate landing / final square
inline uint8_t ambigu;                   // the candidates differ at the current step

// Clocks: references (time of day in seconds) and running totals of the timer.
inline int32_t depart_blanc, depart_noir;
inline int32_t courant_blanc, courant_noir, courant_trait;
inline uint8_t niveau_index = 5;         // checked level item: 0-8, 11-17, 18 "Autre"
inline int32_t minutes_autre = 3;        // minutes of the custom time control

// Players of a match and their ratings.
inline int32_t cote_blanc = 1500, cote_noir = 1500;
inline int32_t indice_blanc, indice_noir;  // their lines of the players files

// The computer's last move, marked on the board until its next one.
inline uint8_t dernier_de, dernier_a;
// Piece total of the searched position by half-move, for the stagnation draw.
inline int32_t historique_materiel[256];
