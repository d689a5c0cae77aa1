// State of the alpha-beta search shared by its make-move and its nodes. Scores
// are for camp_racine; the node type says who moves.
#pragma once
#include <cstdint>

#include "engine/generateur.h"

inline uint8_t camp_racine, camp_adverse;  // 0 white, 1 black
inline uint8_t codes_racine[4];            // root man, opponent man, root king, opponent king
inline uint8_t prises_chemin[MAX_ETAGES + 2];  // capture positions on the path to each ply
inline int32_t ajustement_racine;          // 0, -1 or -2 for the root move being searched
inline int16_t prolongation;               // promotion extension: 2, then 1, then 0
inline uint8_t coups_calmes;               // consecutive positions without capture
inline int32_t bilan_materiel;             // material won by the root side since the root
inline int32_t avance_camp, avance_adverse;

// Sets the root side for the make-move's material count.
void fixer_camp_racine(int camp);
