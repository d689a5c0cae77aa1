// The human's move, click by click: the piece, then the landing squares as far
// as the move is not yet determined.
#include <cstring>

#include "board/etat_global.h"
#include "board/partie.h"
#include "board/plateau.h"
#include "engine/generateur.h"
#include "window/etat_fenetre.h"
#include "window/plateforme.h"
#include "window/tform1.h"

namespace {

constexpr uint32_t ROUGE = 0x0000FF, BLEU = 0xFF0000, FUCHSIA = 0xFF00FF;

int nb_lignes_piece;  // moves of the selected piece (path rows of coups_piece)

// Whether row n of the path tables follows the accepted landing squares 1..etapes.
bool suit_chemin(int n, int etapes) {
  for (int k = 1; k <= etapes; ++k)
    if (arrivees[n][k] != chemin_clic[k]) return false;
  return true;
}

}  // namespace

void TForm1::entree_coup(int s) {
  // 1. Dropping the selected piece.
  if (marques[s] == 0 && s == chemin_clic[0] && piece_en_main) {
    dessiner_case(s, piece_en_main);
    piece_en_main = 0;
    nb_etapes = 0;
    redessiner_vides();
    std::memset(marques, 0, sizeof marques);
    return;
  }
  // 2. Selecting a piece.
  if (!piece_en_main) {
    const int n = lister_coups(trait);
    montrer_labels_prise(max_prises > 0);
    case_depart = static_cast<uint8_t>(s);
    bool bouge = false;
    for (int i = 0; i < n; ++i)
      if (liste(1)[i].de == s) bouge = true;
    if (!bouge) return;
    nb_lignes_piece = coups_piece(s, trait);
    marquer_case(s, ROUGE);
    std::memset(chemin_clic, 0, sizeof chemin_clic);
    std::memset(marques, 0, sizeof marques);
    ambigu = 0;
    nb_etapes = 0;
    chemin_clic[0] = static_cast<uint8_t>(s);
    piece_en_main = Damier[s];
  }

  if (max_prises > 0) {
    // 3. Captures.
    if (nb_etapes > max_prises) return;
    if (marques[s] != 0) {
      ++nb_etapes;
      if (nb_etapes < max_prises) {
        if (marques[s] < 100) std::memset(marques, 0, sizeof marques);
        redessiner_vides();
      }
      chemin_clic[nb_etapes] = static_cast<uint8_t>(s);
    }
    int candidats[MAX_COUPS];
    int nb_candidats = 0;
    if (marques[s] < 100)
      for (int n = 0; n < nb_lignes_piece; ++n)
        if (suit_chemin(n, nb_etapes)) candidats[nb_candidats++] = n;
    ambigu = 0;
    if (marques[s] < 100 && nb_candidats > 0) {
      for (int k = nb_etapes + 1; k <= max_prises; ++k) {
        marques[arrivees[candidats[0]][k]] = 1;
        for (int j = 1; j < nb_candidats; ++j) {
          const uint8_t a = arrivees[candidats[j]][k], precedent = arrivees[candidats[j - 1]][k];
          if (a != precedent) {
            marques[a] = 1;
            marques[precedent] = 1;
            ambigu = 1;
          }
        }
        if (ambigu) {
          for (int q = 1; q <= 50; ++q)
            if (marques[q] != 0) marquer_case(q, BLEU);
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
              marques[fin] = 100;
              marquer_case(fin, FUCHSIA);
            }
          break;
        }
        const uint8_t forcee = arrivees[candidats[0]][k];
        ++nb_etapes;
        if (nb_etapes < max_prises) marques[forcee] = 0;
        chemin_clic[nb_etapes] = forcee;
        s = forcee;
      }
    }
    const bool complet = (nb_etapes >= max_prises && marques[s] != 0) || marques[s] == 100;
    if (!complet) return;
    if (marques[s] == 100) {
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
    if (max_prises > 1 && coche("Dcomposerlesprises1")) {
      dessiner_case(chemin_clic[0], VIDE);
      int64_t debut = plateforme::tic();
      for (int k = 1; k < max_prises; ++k) {
        debut = plateforme::tic();
        dessiner_case(chemin_clic[k], piece_en_main);
        zone_->repaint();
        plateforme::attendre_depuis(debut, 500);
        dessiner_case(chemin_clic[k], VIDE);
      }
      dessiner_case(s, piece_en_main);
      zone_->repaint();
      plateforme::attendre_depuis(debut, 1000);
    }
    finir_coup(s);
    return;
  }

  // 4. Ordinary moves.
  if (nb_etapes == 0) {
    nb_etapes = 1;
    for (int n = 0; n < nb_lignes_piece; ++n) marques[arrivees[n][1]] = 1;
    if (nb_lignes_piece > 1) {
      ambigu = 1;
      for (int n = 0; n < nb_lignes_piece; ++n) marquer_case(arrivees[n][1], FUCHSIA);
      return;
    }
    nb_etapes = 2;
    s = arrivees[0][1];
  }
  if (nb_etapes != 0 && marques[s] != 0) {
    Damier[chemin_clic[0]] = VIDE;
    finir_coup(s);
  }
}

void TForm1::finir_coup(int s) {
  uint8_t piece = static_cast<uint8_t>(piece_en_main);
  if ((s > 45 && piece == PION_NOIR) || (s < 6 && piece == PION_BLANC)) ++piece;
  Damier[s] = piece;
  dessiner_case(s, piece);
  redessiner_vides();
  std::memset(marques, 0, sizeof marques);
  piece_en_main = 0;
  nb_etapes = 0;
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
