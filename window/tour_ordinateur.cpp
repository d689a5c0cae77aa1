// The computer's turn: the search, the level-0 replacement, the draw offer,
// the move shown with its blinking and capture path, recorded, and the turn
// handed back.
#include <QApplication>
#include <cstring>

#include "board/etat_global.h"
#include "board/partie.h"
#include "board/plateau.h"
#include "engine/generateur.h"
#include "engine/recherche.h"
#include "engine/scores.h"
#include "window/etat_fenetre.h"
#include "window/plateforme.h"
#include "window/tform1.h"

namespace {

const Item ITEMS_VERROUILLES[] = {Item::Nouveau2, Item::Humaincontrehumain1, Item::Sauver1,  Item::Ouvrir1,
                                  Item::Imprimer1, Item::Quitter1,           Item::Edition1, Item::Joueurs1,
                                  Item::Ouvertures1, Item::Analyse2};

// Raises a flag for the life of a scope, so that every way out lowers it.
class DrapeauLeve {
 public:
  explicit DrapeauLeve(bool& drapeau) : drapeau_(drapeau) { drapeau_ = true; }
  ~DrapeauLeve() { drapeau_ = false; }
  DrapeauLeve(const DrapeauLeve&) = delete;
  DrapeauLeve& operator=(const DrapeauLeve&) = delete;

 private:
  bool& drapeau_;
};

}  // namespace

// Makes the computer's move on the board as the user sees it: the piece blinks
// on its square, goes along its capture path, the captured pieces go and it
// lands, promoted on the far row.
void TForm1::montrer_coup_ordinateur(const Coup& c) {
  const int f = c.de, t = c.vers;
  uint8_t p = Damier[f];
  const bool decomposer = c.nb_prises > 1 && coche(Item::Dcomposerlesprises1);
  uint8_t chemin[MAX_PRISES + 1] = {};
  if (decomposer) {
    decomposer_prise(f, c.prises, t);
    std::memcpy(chemin, arrivees[0], sizeof chemin);
  }
  Damier[f] = VIDE;
  for (int k = 0; k < 10 && !quitter_boucle; ++k) {
    plateforme::attendre_depuis(plateforme::tic(), 10);
    dessiner_case(f, p);
    traiter_messages();
    plateforme::attendre_depuis(plateforme::tic(), 10);
    dessiner_case(f, VIDE);
    traiter_messages();
  }
  dessiner_case(f, VIDE);
  if (decomposer) montrer_chemin_prise(chemin, c.nb_prises, p, t);
  for (int k = 0; k < c.nb_prises; ++k) {
    Damier[c.prises[k]] = VIDE;
    dessiner_case(c.prises[k], VIDE);
  }
  if (sur_rangee_promotion(p, t)) ++p;
  dessiner_case(t, p);
  Damier[t] = p;
}

void TForm1::jouer_ordinateur() {
  const DrapeauLeve pendant_le_tour(dans_tour_ordinateur_);
  const bool ordi_contre_ordi = coche(Item::Ordinateurcontreordinateur1);
  // The marks of the previous computer move go.
  if (dernier_de && dernier_a) {
    dessiner_case(dernier_de, Damier[dernier_de]);
    dessiner_case(dernier_a, Damier[dernier_a]);
  }
  reflexion_adverse = 0;
  case_arrivee = 0;
  compter_pions();
  controle_temps();
  ordinateur_joue = 1;
  // The menus that would change the game are locked while it thinks.
  for (Item item : ITEMS_VERROUILLES) activer(item, false);
  // Between two computers "Fichier" stays open on the item that ends their
  // game, and on it alone: the mode may have been chosen while no item was
  // turned off (during the thinking on the human's time).
  if (ordi_contre_ordi) reduire_fichier(true);
  else activer(Item::Fichier1, false);
  Probleme->setEnabled(false);
  Proposernul->setEnabled(false);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  ordinateur_noir = trait == 1 ? 1 : 0;
  Couleurordi->setText(texte_ordinateur_couleur());

  abandon_recherche = 0;
  ++en_recherche_;
  int i = reflechir(trait);
  --en_recherche_;
  derniere_recherche_adverse_ = false;
  const bool unique = i == COUP_UNIQUE;
  if (unique) i = 0;

  for (Item item : {Item::Nouveau2, Item::Humaincontrehumain1, Item::Sauver1, Item::Ouvrir1, Item::Imprimer1,
                    Item::Quitter1, Item::Edition1, Item::Ouvertures1, Item::Numroterlescase1})
    activer(item, true);
  // Between the computers' moves "Fichier" stays open on the item that ends
  // their game, so that the mode can always be left.
  activer(Item::Fichier1, etat_match != 1);
  reduire_fichier(coche(Item::Ordinateurcontreordinateur1));
  activer(Item::Joueurs1, etat_match != 1);
  activer(Item::Analyse2, etat_match != 1);
  Probleme->setEnabled(etat_match != 1);
  Proposernul->setEnabled(true);
  QApplication::restoreOverrideCursor();

  if (quitter_boucle) return;
  if (abandon_recherche) {
    // The search was dropped for a handler that changes the game (navigation,
    // new game, resignation); it runs right after this turn. The computer stays
    // marked to move unless that handler decides otherwise.
    std::memcpy(Damier, damier_sauve, sizeof damier_sauve);
    return;
  }

  // At the lowest level the computer spoils its advantage.
  if (!unique && i < AUCUN_COUP) {
    const int siens = pieces_du_camp(trait), autres = pieces_du_camp(1 - trait);
    const int avant = i;
    if (coche(Item::Dbutant1) && siens > autres && nb_coups[1] > 1) i = 1;
    Zut->setVisible(i != avant);
    if (i != avant) Zut->raise();
  } else {
    Zut->hide();
  }
  proposer_nul_ordinateur();
  const int pieces_cherchees = pieces_sur_damier();

  if (i < AUCUN_COUP && i < nb_coups[1]) {
    const Coup c = liste(1)[i];
    const int f = c.de, t = c.vers;
    montrer_coup_ordinateur(c);
    controle_temps();
    max_prises = c.nb_prises;
    case_depart = static_cast<uint8_t>(f);
    case_arrivee = static_cast<uint8_t>(t);
    if (!noter_demi_coup()) {
      // The record is full: the game cannot go on, and is drawn.
      std::memcpy(Damier, damier_sauve, sizeof damier_sauve);
      placer_pions();
      ordinateur_joue = 0;
      fin_de_partie(1);
      return;
    }
    marquer_case(t, marque::ARRIVEE_ORDINATEUR);
    marquer_case(f, marque::DEPART_ORDINATEUR);
    dernier_de = static_cast<uint8_t>(f);
    dernier_a = static_cast<uint8_t>(t);
    relancer_reference(trait);
    ordinateur_joue = 0;
  }

  std::memcpy(damier_sauve, Damier, sizeof damier_sauve);
  compter_pions();
  sans_reflexion_adverse = 0;
  nb_coups_legaux = static_cast<uint16_t>(lister_coups(trait));
  if (max_prises > 2) sans_reflexion_adverse = 1;
  ordinateur_joue = 0;
  if (nb_coups_legaux == 0) {
    fin_de_partie(2);
    // A game already scored leaves the mode on; the computers must not go on
    // trying to move in a finished game.
    cocher(Item::Ordinateurcontreordinateur1, false);
  }
  historique_materiel[demi_coup] = pieces_cherchees;
  if (coche(Item::Bipchaquecoup2)) plateforme::jouer_son("son.wav");
  if (ordi_contre_ordi && demi_coup > 250 && historique_materiel[demi_coup] == historique_materiel[demi_coup - 60] &&
      score_recherche > -20000 && score_recherche < 20000)
    fin_de_partie(1);
}
