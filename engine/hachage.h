// The transposition table and the two position keys. cle1 picks the slot, cle2
// is stored in it and compared. The keys ignore the side to move: an entry's
// type says which side stored it and from which kind of node.
#pragma once
#include <cstddef>
#include <cstdint>

#include "board/partie.h"

// Key tables K1 = cles_hachage[0], K2 = cles_hachage[1], indexed by
// 50 x piece code + square (codes 1..4, squares 1..50).
constexpr int NB_CLES = 255;
inline int32_t cles_hachage[2][NB_CLES];
// 1 when the key tables came from "hashkey51.dat", 0 when the file was missing
// or short and the built-in values (the same ones the build writes into it) serve.
inline uint8_t cles_du_fichier;

inline uint32_t cle1, cle2;
// Counts the changes of the key tables (a file read, a resize), for the
// tables made from them.
inline uint32_t version_cles;

// Entry types, added to the camp_racine of the storing search.
enum : uint8_t {
  EXACTE_MAX = 1,
  MINORANT_MAX = 3,
  MAJORANT_MAX = 5,
  DECISIF_MAX = 100,
  EXACTE_MIN = 51,
  MAJORANT_MIN = 53,
  MINORANT_MIN = 55,
  DECISIF_MIN = 150,
};
// The exact entries that are not decisive, stored by either root side (1, 2, 51, 52).
constexpr bool type_exact(int type) {
  return type == EXACTE_MAX || type == EXACTE_MAX + 1 || type == EXACTE_MIN || type == EXACTE_MIN + 1;
}
// Decisive entries, beyond +-30000, kept as exact.
constexpr bool type_decisif(int type) { return type >= DECISIF_MAX; }

struct EntreeHachage {
  uint32_t verrou;   // cle2 of the stored position
  int16_t score;     // for the root side of the storing search
  uint8_t de, vers;  // best move, 0 when none
  uint8_t type;      // 0 empty, else camp_racine + one of the types above
  uint8_t marque;    // ply + demi_coup at store time
  uint8_t age;       // profondeur + demi_coup at store time
};
static_assert(sizeof(EntreeHachage) == 12, "entries are 12 bytes");

constexpr int ENTREES_PAR_UNITE = 1310;
inline int16_t taille_table = 100;    // in units of 1310 entries; 0 reads as 100
inline int8_t decalage_table = 2;     // plies beyond which the search leaves the table alone
inline EntreeHachage* TableHachage;
inline uint32_t nb_entrees_table;     // entries of the block actually allocated
// 2^64 / nb_entrees_table rounded up: the slot of a key, its remainder by the
// number of entries, comes from two multiplications instead of a division.
inline uint64_t inverse_entrees;

// The slot of a key: cle % nb_entrees_table, exact for every 32-bit key.
inline uint32_t emplacement_table(uint32_t cle) {
  __extension__ using u128 = unsigned __int128;
  const uint64_t bas = inverse_entrees * cle;
  return static_cast<uint32_t>((static_cast<u128>(bas) * nb_entrees_table) >> 64);
}

// The entries and, beside them, one byte per slot: 0 for an empty slot,
// else empreinte() of its entry's key and marque. A look-up reads that byte
// first: most find nothing, and the bytes, twelve times fewer than the
// entries, stay in the processor's caches where the entries do not.
inline uint8_t* EmpreintesTable;

inline uint8_t empreinte(uint32_t verrou, uint8_t marque) {
  const uint8_t v = static_cast<uint8_t>((verrou >> 24) ^ marque);
  return static_cast<uint8_t>(v | (v == 0));
}

// Starts fetching the entry of slot i, for a node that will likely store its
// result there once its moves are searched. A plain asm statement: the
// compiler may drop the prefetch builtin.
inline void anticiper_entree(uint32_t i) {
  if (nb_entrees_table == 0) return;
  const EntreeHachage* e = &TableHachage[i];
  // An entry of 12 bytes may straddle two cache lines: its first and last
  // bytes give both.
  const uint8_t* fin = reinterpret_cast<const uint8_t*>(e) + sizeof *e - 1;
#if defined(__x86_64__) || defined(__i386__)
  asm volatile("prefetcht0 %0\n\tprefetcht0 %1" : : "m"(*e), "m"(*fin));
#else
  __builtin_prefetch(e);
  __builtin_prefetch(fin);
#endif
}

// The sizes offered to the user: menu caption, taille_table, decalage_table.
struct TailleTable {
  const char* legende;
  int16_t taille;
  int8_t decalage;
};
inline constexpr TailleTable TAILLES_TABLE[8] = {
    {"0 Mo", 10, -4},  {"0,7 Mo", 50, 0},  {"1,5Mo", 100, 2},  {"3Mo", 200, 2},
    {"5Mo", 350, 2},   {"10Mo", 700, 4},   {"15Mo", 1000, 6},  {"25Mo", 2000, 8},
};

// Start-up: the transposition table (empty) and the learned table (zero), then
// the key tables from "hashkey51.dat". A failed allocation ends the program.
void allouer_tables();
// After taille_table and decalage_table were set: a new empty table and new K1
// values. If the new size cannot be had, the old table and size stay.
void redimensionner_table();
void vider_table();
void liberer_tables();
void calculer_cles();

// The entry of the position in its slot i, for the node at ply p, when the
// slot's byte matches.
const EntreeHachage* lire_entree(uint32_t i, int p);
// The entry of the position for the node at ply p, or nullptr. The search
// gives the slot it computed once for its node; inline, for most look-ups end
// on the slot's byte.
inline const EntreeHachage* sonder_table(uint32_t i, int p) {
  if (nb_entrees_table == 0 || EmpreintesTable[i] != empreinte(cle2, static_cast<uint8_t>(p + demi_coup))) return nullptr;
  return lire_entree(i, p);
}
inline const EntreeHachage* sonder_table(int p) { return sonder_table(emplacement_table(cle1), p); }
// The position's result into its slot i, as the replacement rules allow.
void stocker_table(uint32_t i, int16_t score, int p, uint8_t type, uint8_t de, uint8_t vers);
inline void stocker_table(int16_t score, int p, uint8_t type, uint8_t de, uint8_t vers) {
  stocker_table(emplacement_table(cle1), score, p, type, de, vers);
}

// The values written into "hashkey51.dat" by the build: a fixed seed, so every
// build gives the same file. Also the fall-back when that file is unusable.
void cles_par_defaut(int32_t (&cles)[2][NB_CLES]);
// Reads the key tables from "hashkey51.dat" (2040 bytes, little-endian; K1 then
// K2); false, with the built-in values installed, when it is missing or short.
bool lire_cles();
// The same from a file image; its first 2040 bytes are used.
bool poser_cles(const unsigned char* octets, size_t taille);

// The make-move's upkeep: a piece of this code appears on or leaves square s.
inline void basculer_cles(int code, int s) {
  cle1 ^= static_cast<uint32_t>(cles_hachage[0][50 * code + s]);
  cle2 ^= static_cast<uint32_t>(cles_hachage[1][50 * code + s]);
}
