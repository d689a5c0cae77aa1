/*
 * Owns the transposition table and the key tables that cle1 and cle2 are built from. The table is
 * a block of 12-byte entries plus a parallel array holding one check byte per slot. allouer_tables
 * must run first: it sizes the block from taille_table, clears the learned table and loads the
 * keys. redimensionner_table later swaps in a block of a new size and keeps the old one if that
 * fails. Each slot's byte is 0 when the slot is empty and empreinte(verrou, marque) otherwise;
 * lire_entree checks this and stocker_table restores it after each write.
 */
#include "engine/hachage.h"

#include <cstring>
#include <new>
#include <string>

#include "board/fichiers.h"
#include "board/partie.h"
#include "board/plateau.h"
#include "board/verifier.h"
#include "engine/apprises.h"
#include "engine/generateur.h"
#include "engine/hasard.h"

namespace {

// The size the current block was allocated for, so that a failed resize can go back to it.
int16_t taille_allouee = 100;
int8_t decalage_alloue = 2;

int taille_demandee() { return taille_table == 0 ? 100 : taille_table; }

// Allocates both arrays or neither: on a partial failure the one that succeeded is freed (delete[]
// of nullptr does nothing), and the caller's current block is untouched.
bool nouvelle_table(uint32_t n, EntreeHachage*& entrees, uint8_t*& empreintes) {
  entrees = new (std::nothrow) EntreeHachage[n];
  empreintes = new (std::nothrow) uint8_t[n];
  if (entrees == nullptr || empreintes == nullptr) {
    delete[] entrees;
    delete[] empreintes;
    return false;
  }
  // All zero means every slot is empty: type 0 in each entry and byte 0 beside it, as the slot
  // invariant requires.
  std::memset(entrees, 0, sizeof(EntreeHachage) * n);
  std::memset(empreintes, 0, n);
  return true;
}

void liberer_table() {
  delete[] TableHachage;
  delete[] EmpreintesTable;
  TableHachage = nullptr;
  EmpreintesTable = nullptr;
}

// One of the eight entry types, added to a root side (0 or 1).
bool type_connu(int type) {
  // Example: MINORANT_MIN stored with root side 1 gives 56, which matches as t + 1.
  for (int t : {EXACTE_MAX, MINORANT_MAX, MAJORANT_MAX, DECISIF_MAX, EXACTE_MIN, MAJORANT_MIN, MINORANT_MIN, DECISIF_MIN})
    if (type == t || type == t + 1) return true;
  return false;
}

void fixer_entrees(uint32_t n) {
  nb_entrees_table = n;
  // Example: n = 131000 gives ceil(2^64 / 131000). n = 0 gives 0, and every caller tests
  // nb_entrees_table before using a slot.
  inverse_entrees = n == 0 ? 0 : UINT64_MAX / n + 1;
}

[[noreturn]] void echec_allocation() { erreur_fatale("Erreur allocation Hash tables"); }

}  // namespace

void cles_par_defaut(int32_t (&cles)[2][NB_CLES]) {
  // splitmix64: every output bit depends on every bit of the counter.
  uint64_t x = 0x56454C554E4F5231ULL;
  for (int k = 0; k < 2; ++k)
    for (int i = 0; i < NB_CLES; ++i) {
      x += 0x9E3779B97F4A7C15ULL;
      uint64_t z = x;
      z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
      z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
      z ^= z >> 31;
      // Keeps the top 32 bits of each of the 510 outputs, K1 first; a fixed starting counter gives
      // the same tables every run.
      cles[k][i] = static_cast<int32_t>(static_cast<uint32_t>(z >> 32));
    }
}

bool poser_cles(const unsigned char* o, size_t taille) {
  // Bumped on both paths, because the defaults also replace whatever tables were there.
  ++version_cles;
  if (taille < sizeof cles_hachage) {
    // Half a file would pair good K1 values with garbage: take none of it.
    cles_par_defaut(cles_hachage);
    cles_du_fichier = 0;
    return false;
  }
  // Little-endian: the bytes 01 02 03 04 give 0x04030201. K1's 255 values come before K2's.
  for (int k = 0; k < 2; ++k)
    for (int i = 0; i < NB_CLES; ++i, o += 4)
      cles_hachage[k][i] = static_cast<int32_t>(static_cast<uint32_t>(o[0]) | static_cast<uint32_t>(o[1]) << 8 |
                                                static_cast<uint32_t>(o[2]) << 16 | static_cast<uint32_t>(o[3]) << 24);
  cles_du_fichier = 1;
  return true;
}

bool lire_cles() {
  std::string octets;
  // A missing file becomes an empty image, so poser_cles falls back to the built-in values.
  if (!lire_fichier(chemin_programme("hashkey51.dat"), octets)) octets.clear();
  return poser_cles(reinterpret_cast<const unsigned char*>(octets.data()), octets.size());
}

void allouer_tables() {
  const uint32_t n = static_cast<uint32_t>(taille_demandee()) * ENTREES_PAR_UNITE;
  // The old block is freed before the new one is requested; if the request fails, the program
  // ends.
  liberer_table();
  if (!nouvelle_table(n, TableHachage, EmpreintesTable)) echec_allocation();
  fixer_entrees(n);
  taille_allouee = static_cast<int16_t>(taille_demandee());
  decalage_alloue = decalage_table;
  std::memset(TableApprise, 0, sizeof TableApprise);
  lire_cles();
}

void redimensionner_table() {
  const uint32_t n = static_cast<uint32_t>(taille_demandee()) * ENTREES_PAR_UNITE;
  EntreeHachage* entrees;
  uint8_t* empreintes;
  // The new block is requested while the old one is still held, so a failure leaves the current
  // table usable.
  if (!nouvelle_table(n, entrees, empreintes)) {
    // Keep playing with the table we have rather than with none.
    taille_table = taille_allouee;
    decalage_table = decalage_alloue;
    return;
  }
  liberer_table();
  TableHachage = entrees;
  EmpreintesTable = empreintes;
  fixer_entrees(n);
  taille_allouee = static_cast<int16_t>(taille_demandee());
  decalage_alloue = decalage_table;
  // Redraws K1 for squares 0..50 and codes 1..4, each value below n. K2, the value stored in slots
  // and compared, is left unchanged.
  for (int s = 0; s <= 50; ++s)
    for (int code = 1; code <= 4; ++code)
      cles_hachage[0][50 * code + s] = static_cast<int32_t>(hasard31() % n);
  // Lets actualiser_apports see that the per-square keys it copied are out of date.
  ++version_cles;
}

void vider_table() {
  // Only the type is cleared; the other fields behind type 0 are never read, because lire_entree
  // stops there.
  for (uint32_t i = 0; i < nb_entrees_table; ++i) TableHachage[i].type = 0;
  // With no block, EmpreintesTable may be null, so the byte array is cleared only when entries
  // exist.
  if (nb_entrees_table != 0) std::memset(EmpreintesTable, 0, nb_entrees_table);
}

void liberer_tables() {
  liberer_table();
  fixer_entrees(0);
}

void calculer_cles() {
  cle1 = cle2 = 0;
  // Rebuilt from scratch as the XOR of every piece's keys; empty squares and codes above
  // DAME_NOIRE add nothing.
  for (int s = 1; s <= 50; ++s)
    if (Damier[s] != VIDE && Damier[s] <= DAME_NOIRE) basculer_cles(Damier[s], s);
}

const EntreeHachage* lire_entree(uint32_t i, int p) {
  // Truncated to 8 bits, as stored. An entry is returned only when its lock and marque both match
  // and its age is at least the current profondeur + demi_coup.
  const uint8_t marque = static_cast<uint8_t>(p + demi_coup);
  const EntreeHachage& e = TableHachage[i];
  VELUNOR_VERIFIER(EmpreintesTable[i] == (e.type == 0 ? 0 : empreinte(e.verrou, e.marque)), "a slot's byte that does not sum up its entry");
  if (e.type == 0 || e.verrou != cle2) return nullptr;
  if (e.marque != marque) return nullptr;
  if (e.age < profondeur + demi_coup) return nullptr;
  return &e;
}

void stocker_table(uint32_t i, int16_t score, int p, uint8_t type, uint8_t de, uint8_t vers) {
  VELUNOR_VERIFIER(type_connu(type), "an entry type that is not one of the eight added to a root side");
  if (nb_entrees_table == 0) return;
  VELUNOR_VERIFIER(i == emplacement_table(cle1), "an entry stored in another position's slot");
  EntreeHachage& e = TableHachage[i];
  const int age = profondeur + demi_coup;
  const uint8_t marque = static_cast<uint8_t>(p + demi_coup);
  // Replaces when any of these holds: the slot is empty; a decisive result meets a non-decisive
  // one; the same type arrives from a smaller marque; the stored non-decisive entry is older; a
  // stored bound is met at its own age, or by an exact result one age lower; or the two ages lie
  // more than 16 apart. Example: age 26 against a stored 8 is beyond 8 + 16, so it replaces.
  const bool ecraser =
      e.type == 0 ||
      (type_decisif(type) && !type_decisif(e.type)) ||
      (type == e.type && marque < e.marque) ||
      (!type_decisif(e.type) && age > e.age) ||
      (!type_decisif(e.type) && !type_exact(e.type) && (age == e.age || (age == e.age - 1 && type_exact(type)))) ||
      age < e.age - 16 || age > e.age + 16;
  // The age must fit in a byte, and positions with three pieces or fewer are never stored.
  if (!ecraser || age >= 255 || age < 0 || pieces_sur_damier() <= 3) return;
  e.verrou = cle2;
  e.score = score;
  e.de = de;
  e.vers = vers;
  e.type = type;
  e.marque = marque;
  e.age = static_cast<uint8_t>(age);
  // Written last, so the slot's byte matches the entry's new lock and marque.
  EmpreintesTable[i] = empreinte(cle2, marque);
}
