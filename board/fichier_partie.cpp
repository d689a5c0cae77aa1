/*
 * Saves and loads games as a byte image of fixed size: the Partie block copied raw, then the
 * half-move counts, the side to move and the settings at fixed offsets, integers as four
 * little-endian bytes. image_partie builds the image from the global game, clipping it to
 * MAX_DEMI_COUPS_FICHIER half-moves. charger_image_partie checks the counts and every stored
 * half-move in a local copy before it writes anything global, so a refused file leaves the current
 * game in place. ligne_partie and reconstruire_partie then rebuild the window's game list from
 * Partie.
 */
#include "board/fichier_partie.h"

#include <cstdio>
#include <cstring>

#include "board/etat_global.h"
#include "board/fenetre.h"
#include "board/fichiers.h"
#include "board/plateau.h"
#include "board/regles.h"

namespace {

void poser32(std::string& image, size_t offset, int32_t v) {
  const auto u = static_cast<uint32_t>(v);
  // Lowest byte first, whatever the host's byte order: 160 is written as A0 00 00 00.
  for (int k = 0; k < 4; ++k) image[offset + k] = static_cast<char>((u >> (8 * k)) & 0xFF);
}

int32_t lire32(const std::string& image, size_t offset) {
  uint32_t u = 0;
  // Each char goes through uint8_t first, so a byte above 127 is not sign-extended into the higher
  // bits.
  for (int k = 0; k < 4; ++k) u |= uint32_t{static_cast<uint8_t>(image[offset + k])} << (8 * k);
  return static_cast<int32_t>(u);
}

uint8_t octet(const std::string& image, size_t offset) { return static_cast<uint8_t>(image[offset]); }

bool niveau_connu(int n) { return (n >= 0 && n <= 8) || (n >= 11 && n <= 18); }
bool taille_connue(int t) {
  for (int v : {0, 1, 10, 50, 100, 200, 350, 700, 1000, 2000})
    if (t == v) return true;
  return false;
}

// Clocks beyond 99 hours are not a clock.
constexpr int32_t PENDULE_MAX = 99 * 3600 + 59 * 60 + 59;

}  // namespace

// Refuses codes above DAME_NOIRE, a white man on 1 to 5 or a black man on 46 to 50 (a man that
// should have been crowned), and more than 20 pieces of one side; an empty board passes.
bool position_jouable(const uint8_t cases[51], std::string& erreur) {
  int blancs = 0, noirs = 0;
  for (int s = 1; s <= 50; ++s) {
    const uint8_t c = cases[s];
    if (c > DAME_NOIRE) {
      erreur = "square " + std::to_string(s) + " holds piece code " + std::to_string(c);
      return false;
    }
    if ((c == PION_BLANC && s <= 5) || (c == PION_NOIR && s >= 46)) {
      erreur = "a man stands unpromoted on square " + std::to_string(s);
      return false;
    }
    blancs += est_blanc(c);
    noirs += est_noir(c);
  }
  if (blancs > 20 || noirs > 20) {
    erreur = "more than 20 pieces of one side";
    return false;
  }
  return true;
}

std::string image_partie(const ReglagesPartie& r, bool* tronque) {
  std::string image(TAILLE_FICHIER_PARTIE, '\0');
  std::memcpy(image.data(), Partie, TAILLE_BLOC_PARTIE);
  int nb = nb_demi_coups;
  int montre = demi_coup;
  int camp = trait;
  // Reports whether either count had to be clipped.
  if (tronque) *tronque = nb > MAX_DEMI_COUPS_FICHIER || montre > MAX_DEMI_COUPS_FICHIER;
  if (nb > MAX_DEMI_COUPS_FICHIER) nb = MAX_DEMI_COUPS_FICHIER;
  if (montre > MAX_DEMI_COUPS_FICHIER) {
    // The side to move alternates with each half-move left out.
    camp ^= (montre - MAX_DEMI_COUPS_FICHIER) & 1;
    montre = MAX_DEMI_COUPS_FICHIER;
  }
  // Byte 0 holds only the low eight bits of the count.
  image[0] = static_cast<char>(nb & 0xFF);
  poser32(image, OFFSET_MINUTES_AUTRE, r.minutes_autre);
  poser32(image, OFFSET_TAILLE_TABLE, static_cast<int16_t>(r.taille_table));
  image[OFFSET_LANGUE] = static_cast<char>(r.langue);
  image[OFFSET_NIVEAU] = static_cast<char>(r.niveau_index);
  poser32(image, OFFSET_TEMPS_NIVEAU, r.temps_niveau);
  poser32(image, OFFSET_TEMPS_NIVEAU_MAX, r.temps_niveau_max);
  image[OFFSET_DEMI_COUP] = static_cast<char>(montre);
  image[OFFSET_TRAIT] = static_cast<char>(camp);
  return image;
}

bool charger_image_partie(const std::string& image, ReglagesPartie& reglages, std::string& erreur) {
  if (image.size() != TAILLE_FICHIER_PARTIE) {
    erreur = "a game file has " + std::to_string(TAILLE_FICHIER_PARTIE) + " bytes, this one " +
             std::to_string(image.size());
    return false;
  }
  int nb = octet(image, 0);
  const int montre = octet(image, OFFSET_DEMI_COUP);
  const int camp = octet(image, OFFSET_TRAIT);
  if (nb > MAX_DEMI_COUPS_FICHIER || montre > MAX_DEMI_COUPS_FICHIER) {
    erreur = "half-move counts " + std::to_string(nb) + "/" + std::to_string(montre) + " beyond the " +
             std::to_string(MAX_DEMI_COUPS_FICHIER) + " a file holds";
    return false;
  }
  if (camp > 1) {
    erreur = "side to move " + std::to_string(camp) + " is neither 0 nor 1";
    return false;
  }
  // A shown half-move past the count raises the count, so every entry up to the shown one is
  // checked and kept.
  if (nb < montre) nb = montre;
  EntreePartie entrees[NB_ENTREES_PARTIE];
  // A local copy, so the checks below run before Partie is touched.
  std::memcpy(entrees, image.data(), TAILLE_BLOC_PARTIE);
  // Entries 0 to nb inclusive are checked.
  for (int k = 0; k <= nb; ++k) {
    const EntreePartie& e = entrees[k];
    std::string pourquoi;
    if (!position_jouable(e.damier, pourquoi)) {
      erreur = "half-move " + std::to_string(k) + ": " + pourquoi;
      return false;
    }
    if (e.de > 50 || e.vers > 50 || e.nb_prises > MAX_PRISES) {
      erreur = "half-move " + std::to_string(k) + ": move squares or capture count out of range";
      return false;
    }
    // The upper bound is 99*3600 + 59*60 + 59 = 359999.
    if (e.pendule_blanc < 0 || e.pendule_noir < 0 || e.pendule_blanc > PENDULE_MAX || e.pendule_noir > PENDULE_MAX) {
      erreur = "half-move " + std::to_string(k) + ": clock out of range";
      return false;
    }
    if (e.ordinateur_noir > 1) {
      erreur = "half-move " + std::to_string(k) + ": computer's colour out of range";
      return false;
    }
  }

  ReglagesPartie r;
  const int32_t temps = lire32(image, OFFSET_TEMPS_NIVEAU), temps_max = lire32(image, OFFSET_TEMPS_NIVEAU_MAX);
  // Settings are read only when both level times are positive; otherwise all of them keep
  // ReglagesPartie's defaults, and each later field is kept only when it is in its known range.
  if (temps > 0 && temps_max > 0) {
    r.temps_niveau = temps;
    r.temps_niveau_max = temps_max;
    const int32_t minutes = lire32(image, OFFSET_MINUTES_AUTRE);
    if (minutes >= 1 && minutes <= 999) r.minutes_autre = minutes;
    const int32_t taille = lire32(image, OFFSET_TAILLE_TABLE);
    if (taille_connue(taille)) r.taille_table = taille;
    if (octet(image, OFFSET_LANGUE) <= 5) r.langue = octet(image, OFFSET_LANGUE);
    if (niveau_connu(octet(image, OFFSET_NIVEAU))) r.niveau_index = octet(image, OFFSET_NIVEAU);
  }

  std::memcpy(Partie, entrees, TAILLE_BLOC_PARTIE);
  // The raw block holds whatever the file had in [0]; it is set to BORD, as poser_position does
  // for Damier[0].
  Partie[0].damier[0] = BORD;
  nb_demi_coups = nb;
  demi_coup = static_cast<uint8_t>(montre);
  trait = static_cast<uint8_t>(camp);
  // The side flips once per half-move after the shown one: shown 10, count 13, side 0 give 0 ^ (3
  // & 1) = 1.
  trait_final = static_cast<uint8_t>(camp ^ ((nb - montre) & 1));
  reglages = r;
  return true;
}

bool ecrire_partie(const std::string& nom, const ReglagesPartie& reglages, std::string& erreur, bool* tronque) {
  return ecrire_fichier(nom, image_partie(reglages, tronque), erreur);
}

bool lire_partie(const std::string& nom, ReglagesPartie& reglages, std::string& erreur) {
  std::string image;
  if (!lire_fichier(nom, image)) {
    erreur = "cannot open " + nom;
    return false;
  }
  return charger_image_partie(image, reglages, erreur);
}

std::string ligne_partie(int k, int nb) {
  const auto coup = [](const EntreePartie& e) {
    // "x" when the move captured pieces, "-" otherwise.
    return std::string(TEXTE_CASE[e.de]) + (e.nb_prises ? "x" : "-") + TEXTE_CASE[e.vers];
  };
  char debut[16];
  std::snprintf(debut, sizeof debut, "%2d.", k + 1);
  // Half-move numbers of the line's white and black cells.
  const int blanc = 2 * k + 1 - (noirs_commencent() ? 1 : 0), noir = blanc + 1;
  std::string ligne = debut + (blanc >= 1 ? coup(Partie[blanc]) : std::string(CASE_BLANCHE_VIDE)) + " ";
  // The black cell stays empty while that half-move has not been played.
  if (noir <= nb) ligne += coup(Partie[noir]);
  return ligne;
}

void reconstruire_partie() {
  charger_demi_coup();
  // The board left by charger_demi_coup is kept as the position to play from.
  std::memcpy(damier_sauve, Damier, sizeof damier_sauve);
  InterfaceFenetre& f = fenetre();
  f.liste_partie_vider();
  // Two half-moves per line, rounded up: 7 list half-moves give 4 lines, and the last one is
  // selected.
  const int lignes = (demi_coup_liste(nb_demi_coups) + 1) / 2;
  for (int k = 0; k < lignes; ++k) f.liste_partie_ecrire(k, ligne_partie(k, nb_demi_coups));
  if (lignes > 0) f.liste_partie_selectionner(lignes - 1);
  // The piece counts are recomputed from the loaded board before the pieces are drawn.
  compter_pieces();
  f.placer_pions();
}
