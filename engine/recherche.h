// State of the alpha-beta search shared by its make-move and its nodes. Scores
// are for camp_racine; the node type says who moves.
#pragma once
#include <cstdint>

#include "engine/generateur.h"
#include "engine/scores.h"

inline thread_local uint8_t camp_racine, camp_adverse;  // 0 white, 1 black
inline thread_local uint8_t codes_racine[4];            // root man, opponent man, root king, opponent king
inline uint8_t prises_chemin[MAX_ETAGES + 2];  // capture positions on the path to each ply
inline int32_t ajustement_racine;          // 0, -1 or -2 for the root move being searched
inline int16_t prolongation;               // promotion extension: 2, then 1, then 0
inline uint8_t coups_calmes;               // consecutive positions without capture
inline int32_t bilan_materiel;             // material won by the root side since the root
inline int32_t avance_camp, avance_adverse;

inline uint32_t noeuds, noeuds_controle;   // positions visited; max nodes since the last time check
inline int32_t eval_racine;                // static evaluation of the root
inline uint8_t meilleur_racine, meilleur_iteration;
inline int32_t instabilite;

// Game analysis context.
inline uint8_t mode_analyse;
inline int32_t dernier_coup_analyse;
inline int16_t score_coup_partie;

// Time state of one search, in seconds.
inline int32_t temps_utilise;   // the side's game clock when the move began
inline int32_t temps_depart;    // clock reading that corresponds to a zero on the side's game clock
inline int32_t temps_ecoule;
inline int32_t temps_cible;     // budget of this move
inline int32_t temps_max;
inline int32_t temps_limite;    // hard limit on the side's total clock

int16_t chercher_max(int16_t alpha, int16_t beta, int p);
int16_t chercher_min(int16_t alpha, int16_t beta, int p);
void noter_variante(const Coup& coup, int p);
// Refreshes the engine output: depth, nodes, time, speed, score, principal variation.
void afficher_recherche(int16_t score);
// The time check of the nodes: may set arret_recherche.
void controle_recherche();

// Some learned position has a score: set by the driver for each search, so
// that a table without knowledge costs the search nothing.
inline bool apprises_utiles = true;

// Deepest iteration of the driver (30 in play; the command line may ask for less).
inline int32_t profondeur_limite = 30;

// Loads what the engine reads at start-up: key tables and transposition table,
// opening books, learned positions, evaluation parameters, endgame databases.
void initialiser_moteur();

// Forgets what one search leaves to the next (transposition table, root
// ordering, last score), so that the next search starts as the first.
void oublier_recherches();

// Day of the month x 86400 + seconds of the day, from the system clock.
int32_t horloge_secondes();

// Chooses the computer's move for camp in the position on the board: AUCUN_COUP
// when there is no move or a side has no piece, COUP_UNIQUE for a single legal
// move (entry 0 of the list of ply 1), otherwise the index of the move in the
// list of ply 1.
uint8_t reflechir(int camp);

// Sets the root side for the make-move's material count.
void fixer_camp_racine(int camp);
