// The engine the computer plays with, « Fort » or « Classique », and the
// threads of the fort engine's search: items of "Options", kept in
// "reglages.ini" beside "last50.dam" so that the next start plays the same.
#include <QMenu>
#include <iterator>

#include "board/fichiers.h"
#include "board/reglages.h"
#include "engine/profil.h"
#include "window/tform1.h"

static_assert(std::size(ITEMS_THREADS) == THREADS_MAX);

namespace {

std::string chemin_reglages() { return chemin_programme(FICHIER_REGLAGES); }

}  // namespace

void TForm1::construire_menu_moteur(QMenu* parent) {
  reglages_ = charger_reglages(chemin_reglages());
  // No search runs while the window is built: the engine takes the file's choice now.
  profil_moteur = reglages_.moteur;
  threads_moteur = reglages_.threads;

  parent->addSeparator();
  relier(ajouter_action(parent, Item::MoteurFort1, u("Moteur Fort"), {}, true),
         [this] { choisir_moteur(ProfilMoteur::fort); });
  relier(ajouter_action(parent, Item::MoteurClassique1, u("Moteur Classique"), {}, true),
         [this] { choisir_moteur(ProfilMoteur::classique); });
  QMenu* m = ajouter_menu(parent, Item::Threads1, u("Threads"));
  for (int n = 1; n <= THREADS_MAX; ++n)
    relier(ajouter_action(m, ITEMS_THREADS[n - 1], QString::number(n), {}, true), [this, n] { choisir_threads(n); });
  cocher_reglages();
}

void TForm1::choisir_moteur(ProfilMoteur p) {
  Reglages r = reglages_;
  r.moteur = p;
  changer_reglages(r);
}

void TForm1::choisir_threads(int n) {
  Reglages r = reglages_;
  r.threads = n;
  changer_reglages(r);
}

void TForm1::cocher_reglages() {
  cocher(Item::MoteurFort1, reglages_.moteur == ProfilMoteur::fort);
  cocher(Item::MoteurClassique1, reglages_.moteur == ProfilMoteur::classique);
  for (int n = 1; n <= THREADS_MAX; ++n) cocher(ITEMS_THREADS[n - 1], reglages_.threads == n);
}

void TForm1::changer_reglages(const Reglages& r) {
  // The click has toggled its item, the checked one included: the marks show the choice.
  const bool change = !(r == reglages_);
  reglages_ = r;
  cocher_reglages();
  if (!change) return;
  // Written at once rather than with the engine's change: a quit during the
  // search ends the program before the deferred handlers run.
  std::string erreur;
  const std::string chemin = chemin_reglages();
  if (!sauver_reglages(chemin, reglages_, erreur))
    avertir(Message::titre_erreur, Message::ecriture_impossible, QString::fromStdString(chemin));
  // The search reads the engine and its threads as it starts; they never change under it.
  apres_recherche([this] {
    profil_moteur = reglages_.moteur;
    threads_moteur = reglages_.threads;
  }, false);
}
