// Game files (".dam"): the raw image of the game record, 27 542 bytes, with a
// few settings tucked into its last two entries, then the half-move shown and
// the side to move. The same format holds saved games, the problem collection
// and "last50.dam".
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "board/partie.h"

constexpr size_t TAILLE_FICHIER_PARTIE = 27542;
constexpr size_t TAILLE_BLOC_PARTIE = sizeof(Partie);
// Entries 253 and 254 carry the settings, so a file holds at most 252 half-moves.
constexpr int MAX_DEMI_COUPS_FICHIER = 252;

constexpr size_t OFFSET_MINUTES_AUTRE = 253 * sizeof(EntreePartie) + offsetof(EntreePartie, pendule_blanc);
constexpr size_t OFFSET_TAILLE_TABLE = 253 * sizeof(EntreePartie) + offsetof(EntreePartie, pendule_noir);
constexpr size_t OFFSET_LANGUE = 254 * sizeof(EntreePartie) + offsetof(EntreePartie, de);
constexpr size_t OFFSET_NIVEAU = 254 * sizeof(EntreePartie) + offsetof(EntreePartie, vers);
constexpr size_t OFFSET_TEMPS_NIVEAU = 254 * sizeof(EntreePartie) + offsetof(EntreePartie, pendule_blanc);
constexpr size_t OFFSET_TEMPS_NIVEAU_MAX = 254 * sizeof(EntreePartie) + offsetof(EntreePartie, pendule_noir);
constexpr size_t OFFSET_DEMI_COUP = TAILLE_BLOC_PARTIE;
constexpr size_t OFFSET_TRAIT = TAILLE_BLOC_PARTIE + 1;
static_assert(TAILLE_BLOC_PARTIE == 27540 && TAILLE_FICHIER_PARTIE == TAILLE_BLOC_PARTIE + 2);
static_assert(OFFSET_MINUTES_AUTRE == 27380 && OFFSET_TAILLE_TABLE == 27384);
static_assert(OFFSET_LANGUE == 27484 && OFFSET_NIVEAU == 27485);
static_assert(OFFSET_TEMPS_NIVEAU == 27488 && OFFSET_TEMPS_NIVEAU_MAX == 27492);

// The settings a game file carries. A file whose level times are 0 (written
// without settings) reads as these defaults.
struct ReglagesPartie {
  int32_t minutes_autre = 3;
  int32_t taille_table = 100;  // the transposition-table size value, 16 bits in use
  uint8_t langue = 0;
  uint8_t niveau_index = 5;
  int32_t temps_niveau = 160;
  int32_t temps_niveau_max = 178;
};

// The file image of the game in memory (Partie, nb_demi_coups, demi_coup,
// trait) with these settings. A game beyond 252 half-moves keeps its first
// 252; tronque says so.
std::string image_partie(const ReglagesPartie& reglages, bool* tronque = nullptr);

// Checks a file image and, when it is sound, puts it into the game record:
// Partie, nb_demi_coups (from byte 0 of entry 0, which becomes the border
// again, and at least demi_coup), demi_coup and trait. Settings out of their
// ranges fall back to the defaults one by one. A damaged image (wrong size,
// counts beyond the record, a side to move other than 0/1, piece codes or
// squares out of range, a position the rules cannot play from) changes
// nothing and says why in erreur.
bool charger_image_partie(const std::string& image, ReglagesPartie& reglages, std::string& erreur);

// Writes the file nom beside the old one and replaces it only once complete.
bool ecrire_partie(const std::string& nom, const ReglagesPartie& reglages, std::string& erreur,
                   bool* tronque = nullptr);
// Reads the file nom into the game record (see charger_image_partie).
bool lire_partie(const std::string& nom, ReglagesPartie& reglages, std::string& erreur);

// The game list line of full move k (from 0) of the record, in the window's
// formats: "%2d.%s%s%s %s%s%s", or "%2d.%s%s%s " when black has not replied
// within nb half-moves; " ... " stands for the white move of a game that
// black began.
std::string ligne_partie(int k, int nb);

// The rebuilding after a load: the position of demi_coup on the board and in
// damier_sauve, the game list rewritten up to nb_demi_coups, the pieces counted.
void reconstruire_partie();

// A position the rules and the engine can play from: codes 0-4, at most 20
// pieces a side, no man on its promotion row.
bool position_jouable(const uint8_t cases[51], std::string& erreur);
