// Learned positions: values established by a game analysis, which the search
// takes as known. One record per slot; a decided record is never replaced.
// "dam.dat" and the lesson files ".dal" are the raw image of the table.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

struct EntreeApprise {
  int32_t verrou;       // cle2 of the position
  int16_t score;        // for the side to move; 0: no knowledge
  uint8_t reserve[2];   // kept as they stand
};
static_assert(sizeof(EntreeApprise) == 8, "records are 8 bytes");

constexpr int NB_APPRISES = 131071;
inline EntreeApprise TableApprise[NB_APPRISES];

// Start-up: the table from "dam.dat". Missing: no knowledge (all zero); short:
// the whole records it holds, the rest zero.
void charger_apprises();
// The record of the position of cle1 (already raised by 1 when white is to
// move) and cle2, or nullptr.
const EntreeApprise* chercher_apprise();
// Stores the position of cle1/cle2 with score, unless its slot holds a decided
// record, then writes the whole table to nom, beside the old file, which it
// replaces only once complete. An error box when nom cannot be written.
void enregistrer_lecon(const std::string& nom, int16_t score);
// Learning the final position of a game: the last entry of the record goes on
// the board (demi_coup = nb_demi_coups) with its keys as the table files them
// (cle1 + 1 when white is to move). True when it may be learned: more than 20
// half-moves, and material (3 a man, 1 a king) differing by less than 3.
bool preparer_lecon();
// Replaces the table with the lesson file nom, as far as it goes; an error box
// when it cannot be opened.
void lire_lecons(const std::string& nom);

// Lays whole records of a table image over TableApprise from the first slot;
// a trailing partial record is ignored. Returns the records laid.
size_t poser_apprises(const unsigned char* octets, size_t taille);
