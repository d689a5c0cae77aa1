/*
 * Loads, looks up, updates and saves TableApprise, the learned-position table, stored on disk as
 * consecutive 8-byte little-endian records: the lock, the score and two bytes kept as read.
 * Lookups and stores pick the slot as cle1 modulo the table size and compare or write cle2 as the
 * lock. preparer_lecon places the final position and sets the keys that enregistrer_lecon then
 * files, so it has to run first. Both loaders lay records through poser_apprises.
 */
#include "engine/apprises.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "board/fenetre.h"
#include "board/fichiers.h"
#include "board/partie.h"
#include "board/plateau.h"
#include "engine/hachage.h"
#include "engine/scores.h"

namespace {

void erreur_fichier() { fenetre().message("Erreur", "Impossible d'ouvrir ce fichier"); }

int32_t lire32(const unsigned char* o) {
  return static_cast<int32_t>(static_cast<uint32_t>(o[0]) | static_cast<uint32_t>(o[1]) << 8 |
                              static_cast<uint32_t>(o[2]) << 16 | static_cast<uint32_t>(o[3]) << 24);
}

void ecrire32(unsigned char* o, int32_t v) {
  const auto u = static_cast<uint32_t>(v);
  for (int k = 0; k < 4; ++k) o[k] = static_cast<unsigned char>(u >> (8 * k));
}

}  // namespace

size_t poser_apprises(const unsigned char* octets, size_t taille) {
  // A record cut in the middle would pair a lock with a score it never had.
  const size_t n = std::min(taille / sizeof(EntreeApprise), static_cast<size_t>(NB_APPRISES));
  // Fields are decoded byte by byte, so the file layout does not depend on the host's byte order.
  for (size_t i = 0; i < n; ++i, octets += 8) {
    EntreeApprise& e = TableApprise[i];
    e.verrou = lire32(octets);
    // Passing through uint16_t keeps the score's sign.
    e.score = static_cast<int16_t>(static_cast<uint16_t>(octets[4] | octets[5] << 8));
    e.reserve[0] = octets[6];
    e.reserve[1] = octets[7];
  }
  return n;
}

void charger_apprises() {
  // Cleared first, so slots that a missing or short file does not reach hold no knowledge.
  std::memset(TableApprise, 0, sizeof TableApprise);
  std::string octets;
  if (lire_fichier(chemin_programme("dam.dat"), octets))
    poser_apprises(reinterpret_cast<const unsigned char*>(octets.data()), octets.size());
}

const EntreeApprise* chercher_apprise() {
  // One slot per cle1 residue with no probing: another position in the same slot fails the cle2
  // check and gives nullptr.
  const EntreeApprise& e = TableApprise[cle1 % NB_APPRISES];
  return e.verrou == static_cast<int32_t>(cle2) ? &e : nullptr;
}

void enregistrer_lecon(const std::string& nom, int16_t score) {
  EntreeApprise& e = TableApprise[cle1 % NB_APPRISES];
  // A record whose score is at or beyond SEUIL_DECISIF in either direction is kept, and the table
  // is written all the same.
  if (e.score > -SEUIL_DECISIF && e.score < SEUIL_DECISIF) {
    e.verrou = static_cast<int32_t>(cle2);
    e.score = score;
  }
  std::string image(sizeof TableApprise, '\0');
  auto* o = reinterpret_cast<unsigned char*>(image.data());
  for (const EntreeApprise& r : TableApprise) {
    ecrire32(o, r.verrou);
    o[4] = static_cast<unsigned char>(static_cast<uint16_t>(r.score));
    o[5] = static_cast<unsigned char>(static_cast<uint16_t>(r.score) >> 8);
    o[6] = r.reserve[0];
    o[7] = r.reserve[1];
    o += 8;
  }
  // Beside the old lesson, which stays whole if the write fails.
  std::string erreur;
  if (!ecrire_fichier(nom, image, erreur)) erreur_fichier();
}

bool preparer_lecon() {
  // The clamp keeps the index inside Partie, even for a negative count.
  demi_coup = static_cast<uint8_t>(std::clamp(nb_demi_coups, 0, NB_ENTREES_PARTIE - 1));
  Damier[0] = BORD;
  std::memcpy(Damier + 1, Partie[demi_coup].damier + 1, 50);
  compter_pieces();
  calculer_cles();
  // A black piece made the last move: white is to move.
  const int fin = Partie[demi_coup].vers;
  if (demi_coup > 0 && fin >= 1 && fin <= 50 && est_noir(Damier[fin])) ++cle1;
  const int blancs = 3 * nb_par_code[PION_BLANC] + nb_par_code[DAME_BLANCHE];
  const int noirs = 3 * nb_par_code[PION_NOIR] + nb_par_code[DAME_NOIRE];
  // With 10 white men and a king (31) against 9 black men (27), 31 - 3 is not below 27, so the
  // position is refused.
  return blancs + 3 > noirs && blancs - 3 < noirs && demi_coup > 20;
}

void lire_lecons(const std::string& nom) {
  std::FILE* f = std::fopen(nom.c_str(), "rb");
  if (f == nullptr) {
    erreur_fichier();
    return;
  }
  // Static, so the table-sized buffer is not placed on the stack; at most one table's worth is
  // read.
  static unsigned char image[sizeof TableApprise];
  const size_t lus = std::fread(image, 1, sizeof image, f);
  std::fclose(f);
  poser_apprises(image, lus);
}
