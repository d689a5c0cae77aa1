// The evaluation parameters the user can edit: phase thresholds, men tables,
// tempo weights and the squares that recognise two opening variants. The
// struct is the raw image of a ".par" file, so a file is read and written
// whole.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

constexpr int TAILLE_PARAMETRES = 894;

struct Parametres {
  // k: 0 opening, 1 middle game, 2 pre-ending, 3 ending (defaults), 4 and 5
  // opening and middle game of variant type 1, 6 and 7 those of type 2.
  uint8_t tables_pions[8][51];   // value of a man on each own-view square
  int8_t seuil_phase[3];         // T0, T1, T2 on the men count
  int8_t cases_blanches_v1[7];
  int8_t cases_blanches_v2[7];
  int8_t cases_noires_v1[7];
  int8_t cases_noires_v2[7];
  int8_t poids_tempo[8];         // per table k, in 1/200 of a man per tempo unit
  uint8_t reserve[447];          // never used; written back as last read
};
static_assert(sizeof(Parametres) == TAILLE_PARAMETRES);
static_assert(offsetof(Parametres, seuil_phase) == 408);
static_assert(offsetof(Parametres, cases_blanches_v1) == 411);
static_assert(offsetof(Parametres, cases_blanches_v2) == 418);
static_assert(offsetof(Parametres, cases_noires_v1) == 425);
static_assert(offsetof(Parametres, cases_noires_v2) == 432);
static_assert(offsetof(Parametres, poids_tempo) == 439);
static_assert(offsetof(Parametres, reserve) == 447);

// All zero until a file is loaded.
inline Parametres parametres;

// Reads up to 894 bytes of the file over the bytes of the last load and uses
// them as they are. A file that cannot be opened is reported in an "Erreur"
// box and changes nothing.
bool charger_parametres(const std::string& chemin);
// Writes the parameters, with the reserved half as the last load read it.
bool sauver_parametres(const std::string& chemin);
// The start-up load of "Parametres/defaut_dam.par" from the program folder.
void charger_parametres_defaut();
