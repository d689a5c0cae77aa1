// "Taille des tables de transposition": eight sizes of the transposition
// table, each also setting how deep in the tree the search uses it.
#include <QMenu>

#include "engine/hachage.h"
#include "window/tform1.h"

namespace {

// The rank in TAILLES_TABLE of a size value; -1 for none. Old game files
// write the smallest size as 1.
int rang_taille(int valeur) {
  if (valeur == 1) valeur = TAILLES_TABLE[0].taille;
  for (int k = 0; k < 8; ++k)
    if (TAILLES_TABLE[k].taille == valeur) return k;
  return -1;
}

}  // namespace

void TForm1::construire_menu_tables(QMenu* parent) {
  QMenu* m = ajouter_menu(parent, Item::Tailledestablesdetransposition1, u("Taille des tables de transposition"));
  for (int k = 0; k < 8; ++k)
    relier(ajouter_action(m, ITEMS_TAILLES_TABLE[k], u(TAILLES_TABLE[k].legende), {}, true, rang_taille(taille_table) == k),
           [this, k] { choisir_taille_table(k); });
}

void TForm1::choisir_taille_table(int rang) {
  // The click has already toggled the item; the marks follow the size in use.
  cocher(ITEMS_TAILLES_TABLE[rang], rang_taille(taille_table) == rang);
  // The search reads the table it is given: it is replaced only once no search runs.
  apres_recherche([this, rang] {
    taille_table = TAILLES_TABLE[rang].taille;
    decalage_table = TAILLES_TABLE[rang].decalage;
    patienter(true);
    redimensionner_table();
    patienter(false);
    // A size that cannot be had leaves the old one, and its mark.
    for (int k = 0; k < 8; ++k) cocher(ITEMS_TAILLES_TABLE[k], rang_taille(taille_table) == k);
  }, false);
}

void TForm1::appliquer_taille_table(int valeur) {
  if (valeur == 0) valeur = 100;
  const int rang = rang_taille(valeur);
  if (rang < 0 || TAILLES_TABLE[rang].taille == taille_table) return;
  choisir_taille_table(rang);
}
