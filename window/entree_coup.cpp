// Clicks on the flat board and the human's move, click by click: the piece,
// then the landing squares as far as the move is not yet determined.
#include <cstring>

#include "board/etat_global.h"
#include "board/partie.h"
#include "board/plateau.h"
#include "engine/generateur.h"
#include "window/etat_fenetre.h"
#include "window/plateforme.h"
#include "window/tform1.h"

namespace {

int nb_lignes_piece;  // moves of the selected piece (path rows of coups_piece)

// Whether row n of the path tables follows the accepted landing squares 1..etapes.
bool suit_chemin(int n, int etapes) {
  for (int k = 1; k <= etapes; ++k)
    if (arrivees[n][k] != chemin_clic[k]) return false;
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// A click on the flat board, stored for the main loop, which hands it to the
// move entry.

void TForm1::clic(int x, int y) {
  if (!boucle_lancee_) return;
  if (ordinateur_joue && etat_match != 0) return;
  Learn->hide();
  if (en_analyse_) return;  // the board belongs to the analysis until it ends
  if (ordinateur_joue && !coche(Item::Arretrflexionparclicsouris1)) return;
  clic_x = x - 9;  // the board's own pixels: its corner is at (9, 9)
  clic_y = y - 9;
  clic_en_attente = 1;
  arret_recherche = 1;
  if (Onglet->currentWidget() != Probleme0) saisie_position = 0;
  planifier_tour();
}

void TForm1::clic_plateau(int x, int y) {
  Nulrefus->hide();
  if (!piece_en_main) compter_pions();
  if (ordinateur_joue && !saisie_position) return;
  if (x < 0 || y < 0) return;
  Damier[0] = BORD;
  const int colonne = x / 50, rangee = y / 50;
  int s = colonne / 2 + rangee * 5 + 1;
  if (damier_inverse) s = 51 - s;
  if (s < 1 || s > 50) return;
  if (aveugle_ && theme_coche() != 0) charger_fond(theme_coche());
  if ((colonne + rangee) % 2 == 0 || colonne >= 10 || rangee >= 10) return;
  if (saisie_position) {
    poser_clic(s);
    return;
  }
  if (!coche(Item::Humaincontrehumain1)) std::memcpy(Damier, damier_sauve, sizeof damier_sauve);
  arret_recherche = 1;
  if (!timer1_->isActive()) {
    relancer_references();
    timer1_->start();
    cocher(Item::Pause2, false);
  }
  entree_coup(s);
}

void TForm1::montrer_labels_prise(bool oui) {
  Label29->setVisible(oui);
  Label30->setVisible(oui);
  Label31->setVisible(oui);
}

// ---------------------------------------------------------------------------
// The move entry.

void TForm1::annuler_saisie() {
  piece_en_main = 0;
  nb_etapes = 0;
  std::memset(marques, 0, sizeof marques);
}

void TForm1::montrer_chemin_prise(const uint8_t* chemin, int nb_prises, int piece, int t) {
  int64_t debut = plateforme::tic();
  for (int k = 1; k < nb_prises; ++k) {
    debut = plateforme::tic();
    dessiner_case(chemin[k], piece);
    zone_->repaint();
    plateforme::attendre_depuis(debut, 500);
    dessiner_case(chemin[k], VIDE);
  }
  dessiner_case(t, piece);
  zone_->repaint();
  plateforme::attendre_depuis(debut, 1000);
}

void TForm1::entree_coup(int s) {
  // A second click on the selected piece drops it.
  if (marques[s] == SANS_MARQUE && s == chemin_clic[0] && piece_en_main) {
    dessiner_case(s, piece_en_main);
    annuler_saisie();
    redessiner_vides();
    return;
  }
  // The first click selects a piece that has a legal move.
  if (!piece_en_main) {
    const int n = lister_coups(trait);
    montrer_labels_prise(max_prises > 0);
    case_depart = static_cast<uint8_t>(s);
    bool bouge = false;
    for (int i = 0; i < n; ++i)
      if (liste(1)[i].de == s) bouge = true;
    if (!bouge) return;
    nb_lignes_piece = coups_piece(s, trait);
    marquer_case(s, marque::PIECE_CHOISIE);
    std::memset(chemin_clic, 0, sizeof chemin_clic);
    std::memset(marques, 0, sizeof marques);
    ambigu = 0;
    nb_etapes = 0;
    chemin_clic[0] = static_cast<uint8_t>(s);
    piece_en_main = Damier[s];
  }

  if (max_prises > 0) {
    // Captures: each click accepts a landing square; the forced ones follow by themselves.
    if (nb_etapes > max_prises) return;
    if (marques[s] != SANS_MARQUE) {
      ++nb_etapes;
      if (nb_etapes < max_prises) {
        if (marques[s] < CASE_FINALE) std::memset(marques, 0, sizeof marques);
        redessiner_vides();
      }
      chemin_clic[nb_etapes] = static_cast<uint8_t>(s);
    }
    int candidats[MAX_COUPS];
    int nb_candidats = 0;
    if (marques[s] < CASE_FINALE)
      for (int n = 0; n < nb_lignes_piece; ++n)
        if (suit_chemin(n, nb_etapes)) candidats[nb_candidats++] = n;
    ambigu = 0;
    if (marques[s] < CASE_FINALE && nb_candidats > 0) {
      for (int k = nb_etapes + 1; k <= max_prises; ++k) {
        marques[arrivees[candidats[0]][k]] = CASE_ETAPE;
        for (int j = 1; j < nb_candidats; ++j) {
          const uint8_t a = arrivees[candidats[j]][k], precedent = arrivees[candidats[j - 1]][k];
          if (a != precedent) {
            marques[a] = CASE_ETAPE;
            marques[precedent] = CASE_ETAPE;
            ambigu = 1;
          }
        }
        if (ambigu) {
          for (int q = 1; q <= 50; ++q)
            if (marques[q] != SANS_MARQUE) marquer_case(q, marque::ETAPE);
          bool finales_distinctes = true;
          for (int a = 0; a < nb_candidats && finales_distinctes; ++a)
            for (int b = a + 1; b < nb_candidats; ++b)
              if (arrivees[candidats[a]][max_prises] == arrivees[candidats[b]][max_prises]) {
                finales_distinctes = false;
                break;
              }
          if (finales_distinctes)
            for (int a = 0; a < nb_candidats; ++a) {
              const uint8_t fin = arrivees[candidats[a]][max_prises];
              marques[fin] = CASE_FINALE;
              marquer_case(fin, marque::ARRIVEE);
            }
          break;
        }
        const uint8_t forcee = arrivees[candidats[0]][k];
        ++nb_etapes;
        if (nb_etapes < max_prises) marques[forcee] = SANS_MARQUE;
        chemin_clic[nb_etapes] = forcee;
        s = forcee;
      }
    }
    const bool complet = (nb_etapes >= max_prises && marques[s] != SANS_MARQUE) || marques[s] == CASE_FINALE;
    if (!complet) return;
    if (marques[s] == CASE_FINALE) {
      for (int n = 0; n < nb_lignes_piece; ++n)
        if (arrivees[n][max_prises] == s && suit_chemin(n, nb_etapes - 1)) {
          std::memcpy(&chemin_clic[1], &arrivees[n][1], max_prises);
          break;
        }
      nb_etapes = max_prises;
    }
    Damier[chemin_clic[0]] = VIDE;
    for (int n = 0; n < nb_lignes_piece; ++n)
      if (suit_chemin(n, max_prises)) {
        for (int k = 1; k <= max_prises; ++k) Damier[prises[n][k]] = VIDE;
        break;
      }
    if (max_prises > 1 && coche(Item::Dcomposerlesprises1)) {
      dessiner_case(chemin_clic[0], VIDE);
      montrer_chemin_prise(chemin_clic, max_prises, piece_en_main, s);
    }
    finir_coup(s);
    return;
  }

  // Ordinary moves: a single destination is played at once, several are offered.
  if (nb_etapes == 0) {
    nb_etapes = 1;
    for (int n = 0; n < nb_lignes_piece; ++n) marques[arrivees[n][1]] = CASE_ETAPE;
    if (nb_lignes_piece > 1) {
      ambigu = 1;
      for (int n = 0; n < nb_lignes_piece; ++n) marquer_case(arrivees[n][1], marque::ARRIVEE);
      return;
    }
    nb_etapes = 2;
    s = arrivees[0][1];
  }
  if (nb_etapes != 0 && marques[s] != SANS_MARQUE) {
    Damier[chemin_clic[0]] = VIDE;
    finir_coup(s);
  }
}

void TForm1::finir_coup(int s) {
  uint8_t piece = static_cast<uint8_t>(piece_en_main);
  if (sur_rangee_promotion(piece, s)) ++piece;
  Damier[s] = piece;
  dessiner_case(s, piece);
  redessiner_vides();
  annuler_saisie();
  const int camp = trait;
  case_arrivee = static_cast<uint8_t>(s);
  if (timer1_->isActive()) ajouter_temps();  // the running total up to this second
  valider_coup_humain(camp);
  if (!noter_demi_coup()) {
    // The record is full: the move is taken back and the game drawn.
    std::memcpy(Damier, damier_sauve, sizeof damier_sauve);
    placer_pions();
    fin_de_partie(1);
    return;
  }
  std::memcpy(damier_sauve, Damier, sizeof damier_sauve);
  if (contre_ordinateur) {
    ordinateur_joue = 1;
    std::memcpy(damier_sauve, Damier, sizeof damier_sauve);
    planifier_tour();
  } else {
    relancer_reference(trait);
    compter_pions();
    if (lister_coups(trait) == 0) fin_de_partie(0);
  }
}
