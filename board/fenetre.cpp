/*
 * Keeps the display the core talks to, by default a FenetreMemoire, and the row writing of that
 * recording display.
 */
#include "board/fenetre.h"

namespace {
FenetreMemoire fenetre_par_defaut;
InterfaceFenetre* fenetre_active = &fenetre_par_defaut;

void ecrire_rang(std::vector<std::string>& lignes, int rang, const std::string& ligne) {
  // A negative row is ignored.
  if (rang < 0) return;
  if (static_cast<size_t>(rang) < lignes.size()) lignes[rang] = ligne;
  else lignes.push_back(ligne);  // a row beyond the end is appended, as a list box does
}
}  // namespace

void FenetreMemoire::ligne_racine(int rang, const std::string& ligne) { ecrire_rang(racine, rang, ligne); }
void FenetreMemoire::liste_partie_ecrire(int rang, const std::string& ligne) { ecrire_rang(liste_partie, rang, ligne); }
void FenetreMemoire::liste_partie_tronquer(int nb_lignes) {
  // Only shortens: a negative count, or one at or beyond the current size, changes nothing.
  if (nb_lignes >= 0 && static_cast<size_t>(nb_lignes) < liste_partie.size()) liste_partie.resize(nb_lignes);
}

InterfaceFenetre& fenetre() { return *fenetre_active; }
// Null falls back to the default, so fenetre() never dereferences null.
void installer_fenetre(InterfaceFenetre* f) { fenetre_active = f ? f : &fenetre_par_defaut; }
