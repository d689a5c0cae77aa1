// Moving through the recorded game, the end of a game, draws and resignation.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "board/etat_global.h"
#include "board/joueurs.h"
#include "board/partie.h"
#include "board/plateau.h"
#include "board/texte.h"
#include "engine/generateur.h"
#include "engine/recherche.h"
#include "engine/scores.h"
#include "window/etat_fenetre.h"
#include "window/plateforme.h"
#include "window/tform1.h"

// Shows entry n of the record: the names on screen stay, the clocks and the
// position come from the entry.
void TForm1::charger_entree(uint8_t n) {
  annuler_saisie();
  demi_coup = n;
  std::memcpy(Partie[n].nom_blanc, nom_blanc, sizeof nom_blanc);
  std::memcpy(Partie[n].nom_noir, nom_noir, sizeof nom_noir);
  // The screen's names are copied into entry n first, so loading the entry keeps them.
  charger_demi_coup();
  // damier_sauve takes the loaded position, so later restores, such as in poser_clic or
  // inverser_joueurs1, start from what is shown.
  std::memcpy(damier_sauve, Damier, sizeof damier_sauve);
  sans_reflexion_adverse = 1;
  dernier_de = dernier_a = 0;
  placer_pions();
  compter_pions();
  afficher_pendules();
  relancer_references();
  // The running clock values restart from the entry's totals, so time counted before the jump does
  // not carry over.
  courant_blanc = pendule_blanc;
  courant_noir = pendule_noir;
}

// It goes back one entry and flips the side to move. For example, at demi_coup 5 entry 4 loads and
// the list selects row demi_coup_liste(4) / 2 - 1. At entry 0 nothing happens.
void TForm1::reprise() {
  apres_recherche([this] {
    if (demi_coup == 0) return;
    charger_entree(static_cast<uint8_t>(demi_coup - 1));
    trait = static_cast<uint8_t>(1 - trait);
    liste_partie_selectionner(demi_coup_liste(demi_coup) / 2 - 1);
    ordinateur_joue = 0;
  }, true);
}

void TForm1::avancer() {
  apres_recherche([this] {
    // Beyond the last recorded half-move nothing happens. Unlike reprise, stepping forward leaves
    // match mode.
    if (demi_coup >= nb_demi_coups) return;
    etat_match = 0;
    charger_entree(static_cast<uint8_t>(demi_coup + 1));
    trait = static_cast<uint8_t>(1 - trait);
    liste_partie_selectionner(demi_coup_liste(demi_coup) / 2 - 1);
    ordinateur_joue = 0;
  }, true);
}

void TForm1::revenir_debut() {
  apres_recherche([this] {
    etat_match = 0;
    charger_entree(0);
    // The side that moved first: white, unless a position read from PDN gave black the move.
    trait = static_cast<uint8_t>(trait_final ^ (nb_demi_coups & 1));
    liste_partie_selectionner(-1);
    ordinateur_joue = 0;
    // The clocks show zero at the start of the record.
    min_blanc = sec_blanc = min_noir = sec_noir = 0;
    afficher_pendules();
  }, true);
}

void TForm1::Aller_fin() {
  apres_recherche([this] {
    etat_match = 0;
    charger_entree(static_cast<uint8_t>(nb_demi_coups));
    trait = trait_final;
    const int n = demi_coup_liste(demi_coup);
    // The row rounds so odd and even counts share a line. n = 7 gives 7 / 2 - 0 = 3, and n = 8
    // gives 4 - 1 = 3.
    liste_partie_selectionner(n / 2 - (n % 2 == 0 ? 1 : 0));
    ordinateur_joue = 0;
  }, true);
}

// Negative rows, as sent for no selection, are ignored. Example: with decalage 0 and an even
// count, row 3 gives n = 6. With decalage 1, row 0 gives max(0, -1) = 0. An n past the record or
// the table is ignored too.
void TForm1::revenir_n(int ligne) {
  if (ligne < 0) return;
  // Counted as the list counts; the empty white cell of a game black began is its start.
  const int decalage = demi_coup_liste(0);
  const int n = std::max(0, (demi_coup_liste(demi_coup) % 2 == 0 ? 2 * ligne : 2 * ligne + 1) - decalage);
  if (n > nb_demi_coups || n >= NB_ENTREES_PARTIE) return;
  charger_entree(static_cast<uint8_t>(n));
  ordinateur_joue = 0;
}

// etat ends as 0 (black wins), 1 (draw), 2 (white wins) or 3 (undecided): a side without a move
// has lost, and a type of 1, 4, 5 or 6 overrides that. The early return at etat_match 5 keeps an
// ended match from being scored twice.
void TForm1::fin_de_partie(int type) {
  if (etat_match == 5) return;
  int etat = 3;
  if (lister_coups(0) == 0) etat = 0;
  else if (lister_coups(1) == 0) etat = 2;
  const bool sons = coche(Item::Commentaires1);
  if (etat == 0 || etat == 2) {
    if (etat_match != 0) {
      qui_gagne->setText((etat == 2 ? Nom_blanc->text() : Nom_noir->text()) + u(Message::fin_gagne));
    } else if (coche(Item::Humaincontrehumain1) || coche(Item::Ordinateurcontreordinateur1)) {
      // With no human, or one on each side, the winner is named by colour.
      qui_gagne->setText(etat == 2 ? u(Message::fin_gain_blancs) : u(Message::fin_gain_noirs));
    } else {
      const int camp_ordinateur = ordinateur_noir ? 0 : 2;  // the etat value of a computer win
      if (etat != camp_ordinateur) {
        qui_gagne->setText(u(Message::fin_bravo));
        if (sons) plateforme::jouer_son("gagne.wav");
      } else {
        qui_gagne->setText(u(Message::fin_desole));
        if (sons) plateforme::jouer_son("Perdu.wav");
      }
    }
  }
  const int cote_ordinateur = ordinateur_noir ? 0 : 2;
  // Types 4 and 6 give the win to the computer's colour, and type 5 to the other side. With the
  // computer on black that is 0, 0 and 2. These texts replace any set above.
  switch (type) {
    case 1:
      qui_gagne->setText(u(Message::fin_nul));
      etat = 1;
      break;
    case 4:
      qui_gagne->setText(u(Message::fin_temps_grivolat));
      if (sons) plateforme::jouer_son("Perdu.wav");
      etat = cote_ordinateur;
      break;
    case 5:
      qui_gagne->setText(u(Message::fin_temps_vous));
      if (sons) plateforme::jouer_son("gagne.wav");
      etat = 2 - cote_ordinateur;
      break;
    case 6:
      qui_gagne->setText(u(Message::fin_abandon));
      if (sons) plateforme::jouer_son("Perdu.wav");
      etat = cote_ordinateur;
      break;
    default:
      break;
  }
  // No clock runs on after the end; a click on the board to go on starts them
  // again from their committed totals.
  timer1_->stop();
  // Outside a learning session the end panel is shown over the board.
  if (!session_apprentissage) {
    fin_de_parties->show();
    fin_de_parties->raise();
  }
  if (etat_match == 0) {
    Resultat_noir->clear();
    Resultat_blanc->clear();
  } else {
    // 5 is set before the ratings change, so a second call returns at the top.
    etat_match = 5;
    const Cotes c = nouvelles_cotes(etat, cote_blanc, cote_noir);
    const auto passe = [](int avant, int apres) {
      return u(Message::cote_passe).arg(QString::asprintf("%4d", avant), QString::asprintf("%4d", apres));
    };
    Resultat_noir->setText(Nom_noir->text() + passe(cote_noir, c.noir));
    Resultat_blanc->setText(Nom_blanc->text() + passe(cote_blanc, c.blanc));
    cote_blanc = c.blanc;
    cote_noir = c.noir;
    // The players' files are written only when noter_match reports a change.
    if (noter_match(table_joueurs, indice_blanc, c.blanc, indice_noir, c.noir)) sauver_table_joueurs();
  }
  for (Item i : {Item::Fichier1, Item::Edition1, Item::Joueurs1, Item::Niveau1, Item::Ouvertures1,
                 Item::Numroterlescase1, Item::Analyse2, Item::Reprendrecoups1, Item::Avancercoups1,
                 Item::Reveniraudbut1, Item::Allerlafin1, Item::Arretrflexionparclicsouris1})
    activer(i, true);
  Probleme->setEnabled(true);
  // Between two computers a learning session goes on with Analyser; otherwise the mode is
  // unchecked.
  if (coche(Item::Ordinateurcontreordinateur1)) {
    if (session_apprentissage) Analyser();
    else cocher(Item::Ordinateurcontreordinateur1, false);
  }
  // resultat keeps etat until Nouveau2Click puts it back to 3.
  resultat = etat;
}

void TForm1::ProposernulClick() {
  compter_pieces();
  // The offer is accepted only under 20 pieces and when the last score does not favour the
  // program. A normal search must score at most 0, while a search on the opponent's time must
  // score at least 0. For example, 18 pieces and a normal score of -5 are accepted, but +5 is
  // refused.
  const bool accepte = pieces_sur_damier() < 20 && ((derniere_recherche_adverse_ && score_recherche >= 0) ||
                                       (!derniere_recherche_adverse_ && score_recherche <= 0));
  if (accepte) {
    Nulrefus->hide();
    fin_de_partie(1);
  } else {
    Nulrefus->show();
    Nulrefus->raise();
  }
}

// The computer offers a draw only when all of these hold: at most 4 pieces, at least one king,
// more than 20 half-moves, and a score that is not decisive.
void TForm1::proposer_nul_ordinateur() {
  // Between two computers nobody would answer the offer.
  bool propose = !coche(Item::Ordinateurcontreordinateur1) && pieces_sur_damier() <= 4 &&
                 nb_par_code[DAME_BLANCHE] + nb_par_code[DAME_NOIRE] > 0 && demi_coup > 20 && !est_decisif(score_recherche);
  // No capture may have been made in the last 20 entries. At demi_coup 25 that means entries 6 to
  // 25; the e >= 0 test skips indices below the start.
  for (int e = demi_coup - 19; propose && e <= demi_coup; ++e)
    if (e >= 0 && Partie[e].nb_prises != 0) propose = false;
  Match_nul->setVisible(propose);
  if (propose) Match_nul->raise();
}

// This accepts the computer's draw offer.
void TForm1::BitBtn14Click() {
  Match_nul->hide();
  fin_de_partie(1);
}

void TForm1::Annul_nulClick() { Match_nul->hide(); }

// fin_de_partie runs while etat_match still holds the match, so a resignation is scored; only then
// is match mode left.
void TForm1::AbandonClick() {
  apres_recherche([this] {
    fin_de_partie(6);
    etat_match = 0;
    ordinateur_joue = 0;
  }, true);
}
