/*
 * Keeps the game record in step with the board. Each half-move's position, move, clocks and names
 * are copied into Partie at index demi_coup and read back when the shown entry changes. After a
 * move, noter_demi_coup turns the side, advances demi_coup and records the entry. It then has
 * afficher_coup write the move into the window's list by full-move line and colour column. remplir
 * and partie_depuis_position start a record afresh, each writing entry 0.
 */
#include "board/partie.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "board/etat_global.h"
#include "board/fen.h"
#include "board/fenetre.h"
#include "board/langues.h"
#include "board/plateau.h"
#include "board/regles.h"
#include "board/texte.h"

namespace {

// Copies at most 19 bytes and zero-fills the rest, so the name is always terminated and no stale
// bytes reach the record's file image.
void copier_nom(char (&dest)[20], const char* source) {
  const size_t n = strnlen(source, sizeof dest - 1);
  std::memcpy(dest, source, n);
  std::memset(dest + n, 0, sizeof dest - n);
}

// Splits the committed totals for display: 125 seconds gives 2 minutes and 5 seconds.
void regler_affichage_pendules() {
  min_blanc = pendule_blanc / 60;
  sec_blanc = pendule_blanc % 60;
  min_noir = pendule_noir / 60;
  sec_noir = pendule_noir % 60;
}

}  // namespace

void mettre_pendule(int32_t secondes) {
  if (reflexion_adverse) return;
  (trait == 0 ? pendule_blanc : pendule_noir) = secondes;
  regler_affichage_pendules();
  fenetre().afficher_pendules();
}

void enregistrer_demi_coup() {
  if (demi_coup >= NB_ENTREES_PARTIE) return;
  EntreePartie& e = Partie[demi_coup];
  std::memcpy(e.damier + 1, Damier + 1, NB_CASES);
  e.nb_prises = max_prises;
  e.de = case_depart;
  e.vers = case_arrivee;
  e.pendule_blanc = pendule_blanc;
  e.pendule_noir = pendule_noir;
  copier_nom(e.nom_blanc, nom_blanc);
  copier_nom(e.nom_noir, nom_noir);
  e.ordinateur_noir = ordinateur_noir;
}

void charger_demi_coup() {
  if (demi_coup >= NB_ENTREES_PARTIE) return;
  const EntreePartie& e = Partie[demi_coup];
  std::memcpy(Damier + 1, e.damier + 1, NB_CASES);
  // Square 0 is not part of the copy, so it is set again and a step off the board still meets
  // BORD.
  Damier[0] = BORD;
  pendule_blanc = e.pendule_blanc;
  pendule_noir = e.pendule_noir;
  regler_affichage_pendules();
  ordinateur_noir = e.ordinateur_noir;
  // A record read from a file may lack the terminating zero.
  static_assert(sizeof e.nom_blanc == sizeof e.nom_noir);
  char nom[sizeof e.nom_blanc + 1];
  std::memcpy(nom, e.nom_blanc, sizeof e.nom_blanc);
  nom[sizeof e.nom_blanc] = '\0';
  copier_nom(nom_blanc, nom);
  std::memcpy(nom, e.nom_noir, sizeof e.nom_noir);
  copier_nom(nom_noir, nom);
}

bool noirs_commencent() {
  // The piece that made the first half-move stands on its final square.
  const EntreePartie& e = Partie[1];
  return nb_demi_coups >= 1 && e.vers >= 1 && e.vers <= NB_CASES && est_noir(e.damier[e.vers]);
}

void afficher_coup(int arrivee) {
  InterfaceFenetre& f = fenetre();
  if (demi_coup == 1) f.liste_partie_vider();
  const char* sep = max_prises > 0 ? "x" : "-";
  const int n = demi_coup_liste(demi_coup);
  char ligne[64];
  int rang;
  if (n % 2 == 1) {
    rang = n / 2;
    std::snprintf(ligne, sizeof ligne, "%2d.%s%s%s ", rang + 1, TEXTE_CASE[case_depart], sep, TEXTE_CASE[arrivee]);
  } else {
    // An even n is a black half-move closing line n / 2 - 1, with its white cell rebuilt from the
    // entry before. When black made the game's first half-move (demi_coup 1, n = 2), that cell is
    // CASE_BLANCHE_VIDE. The % 51 keeps a stored square inside TEXTE_CASE.
    rang = n / 2 - 1;
    char blanc[8];
    if (demi_coup >= 2) {
      const EntreePartie& e = Partie[demi_coup - 1];
      std::snprintf(blanc, sizeof blanc, "%s%s%s", TEXTE_CASE[e.de % 51], e.nb_prises ? "x" : "-",
                    TEXTE_CASE[e.vers % 51]);
    } else {
      std::snprintf(blanc, sizeof blanc, "%s", CASE_BLANCHE_VIDE);
    }
    std::snprintf(ligne, sizeof ligne, "%2d.%s %s%s%s", rang + 1, blanc, TEXTE_CASE[case_depart], sep,
                  TEXTE_CASE[arrivee]);
  }
  f.liste_partie_ecrire(rang, ligne);
  f.liste_partie_selectionner(rang);
  // Lines after this one show half-moves no longer in the record, so they are dropped.
  f.liste_partie_tronquer(rang + 1);
}

bool noter_demi_coup() {
  // Checked before anything changes, so a full record leaves the side to move as it was.
  if (demi_coup + 1 >= NB_ENTREES_PARTIE) return false;
  trait = static_cast<uint8_t>(1 - trait);
  trait_final = trait;
  ++demi_coup;
  // Recording from an earlier entry cuts the record there, and later entries can no longer be
  // reached.
  nb_demi_coups = demi_coup;
  enregistrer_demi_coup();
  afficher_coup(case_arrivee);
  return true;
}

void remplir() {
  position_depart();
  damier_inverse = 0;
  demi_coup = 0;
  nb_demi_coups = 0;
  pendule_blanc = pendule_noir = 0;
  regler_affichage_pendules();
  trait = 0;
  trait_final = 0;
  case_depart = case_arrivee = 0;
  max_prises = 0;
  ordinateur_joue = 0;
  etat_match = 0;
  enregistrer_demi_coup();
  bases_chargees = 0;
  fenetre().afficher_orientation(utf8_vers_cp1252(texte(Message::bas_haut_monte, langue)));
  fenetre().replacer_pendules();
}

void partie_depuis_position(const Position& p) {
  poser_position(p);
  demi_coup = 0;
  nb_demi_coups = 0;
  pendule_blanc = pendule_noir = 0;
  // Every entry is zeroed first, so nothing of an earlier game survives beside the new entry 0.
  std::memset(Partie, 0, sizeof Partie);
  std::memcpy(Partie[0].damier, Damier, sizeof Partie[0].damier);
  score_recherche = 0;
}
