// The position set-up: the tab "Probleme" and its box "PLACEZ LES PIONS",
// the piece buttons, the clicks that place and erase, the three panels that
// set the computer's colour, the side to move and white's direction, and the
// tab lock while the computer thinks or in a match.
#include <QGroupBox>
#include <QPixmap>
#include <cstring>

#include "board/etat_global.h"
#include "board/fichiers.h"
#include "board/mise_en_place.h"
#include "board/partie.h"
#include "board/plateau.h"
#include "engine/generateur.h"
#include "engine/bibliotheque.h"
#include "evaluation/evaluation.h"
#include "window/etat_fenetre.h"
#include "window/tform1.h"

namespace {

// The piece buttons in their order, SpeedButton10..14, with their sample image.
struct BoutonPiece {
  const char* nom;
  int code;
  const char* image;
  const char* bulle;
};
constexpr BoutonPiece BOUTONS_PIECES[5] = {{"SpeedButton10", PION_BLANC, "b48.Bmp", "Pion blanc"},
                                           {"SpeedButton11", DAME_BLANCHE, "bd48.Bmp", "Dame blanche"},
                                           {"SpeedButton12", PION_NOIR, "n48.Bmp", "Pion noir"},
                                           {"SpeedButton13", DAME_NOIRE, "nd48.Bmp", "Dame noire"},
                                           {"SpeedButton14", VIDE, "v48.Bmp", "Effacer"}};

QPixmap image_piece(const char* nom) {
  return QPixmap(QString::fromStdString(chemin_programme(std::string("Images1d/") + nom)), "BMP");
}

}  // namespace

void TForm1::construire_mise_en_place() {
  // The group box and its three panels are part of the window's layout; the
  // rest of the box is laid here, under them.
  for (int i = 0; i < 5; ++i) {
    const BoutonPiece& b = BOUTONS_PIECES[i];
    auto* bouton_piece = new QToolButton(Probleme);
    bouton_piece->setObjectName(b.nom);
    bouton_piece->setToolTip(u(b.bulle));
    bouton_piece->setText(u(b.bulle));  // shown only without its image
    bouton_piece->setIcon(image_piece(b.image));
    bouton_piece->setGeometry(8 + 46 * i, 122, 42, 42);
    bouton_piece->setIconSize(QSize(36, 36));
    const int code = b.code;
    relier(bouton_piece, [this, code] { choisir_piece(code); });
    SpeedButtons_pieces[i] = bouton_piece;
  }
  Piontemoin = new QLabel(Probleme);
  Piontemoin->setObjectName("Piontemoin");
  Piontemoin->setGeometry(272, 118, 50, 50);
  Piontemoin->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  Piontemoin->setAlignment(Qt::AlignCenter);
  vider1 = bouton(Probleme, "vider1", "Vider le damier", QRect(8, 172, 158, 26),
                  [this] { apres_recherche([this] { vider(); }, true); });
  remplir1 = bouton(Probleme, "remplir1", "Remplir le damier", QRect(170, 172, 158, 26), [this] {
    apres_recherche([this] {
      remplir();
      std::memcpy(damier_sauve, Damier, sizeof damier_sauve);
      ListBox1->clear();
      placer_pions();
      compter_pions();
      afficher_eval_stat();
    }, true);
  });
  auto champ_eval = [this](const char* nom, int x) {
    auto* e = new QLineEdit(Probleme);
    e->setObjectName(nom);
    e->setGeometry(x, 204, 158, 24);
    e->setReadOnly(true);
    e->setContextMenuPolicy(Qt::NoContextMenu);
    return e;
  };
  Blancs = champ_eval("Blancs", 8);
  Noirs = champ_eval("Noirs", 170);
  Probleme->hide();

  QObject::connect(Onglet, &QTabWidget::currentChanged, this, [this](int index) { OngletChange(index); });
  onglet_precedent_ = Onglet->currentWidget();
  activer(Item::Installeruneposition1, true);
  relier(action(Item::Installeruneposition1), [this] { Installeruneposition1Click(); });
}

// ---------------------------------------------------------------------------
// Entering and leaving the set-up.

void TForm1::Installeruneposition1Click() {
  if (etat_match == 1) return;  // no set-up during a match
  apres_recherche([this] {
    Damier2D1Click();
    {
      const QSignalBlocker sans_bascule(Onglet);
      Onglet->setCurrentWidget(Probleme0);
    }
    onglet_precedent_ = Probleme0;
    bibliotheques_actives = 0;
    cocher(Item::Bibliothquesactives1, false);
    Entrerpositionclick();
  }, true);
}

void TForm1::OngletChange(int index) {
  QWidget* nouveau = Onglet->widget(index);
  QWidget* ancien = onglet_precedent_;
  // While the computer thinks, or in a match, the tabs of the game list and
  // of the engine's output are not left.
  const bool verrou = etat_match == 1 || (ordinateur_joue && moteur_actif());
  if (verrou && (ancien == Liste || ancien == Calcul) && nouveau != Liste && nouveau != Calcul) {
    const QSignalBlocker sans_bascule(Onglet);
    Onglet->setCurrentWidget(ancien);
    return;
  }
  onglet_precedent_ = nouveau;
  if (nouveau == Probleme0) {
    bibliotheques_actives = 0;
    cocher(Item::Bibliothquesactives1, false);
  }
  // Entering the tab starts the set-up, leaving it ends it.
  if ((nouveau == Probleme0) != (saisie_position != 0)) apres_recherche([this] { Entrerpositionclick(); }, true);
}

void TForm1::Entrerpositionclick() {
  annuler_saisie();
  arret_recherche = 1;
  std::memcpy(Damier, damier_sauve, sizeof damier_sauve);
  Damier[0] = BORD;
  afficher_eval_stat();
  if (saisie_position) {
    saisie_position = 0;
    Probleme->hide();
    if (coche(Item::Damier2D1)) {
      activer(Item::Ouvertures1, true);
      activer(Item::Numroterlescase1, true);
    }
  } else {
    Couleurordi->setText(texte_ordinateur_couleur());
    saisie_position = 1;
    Probleme->show();
    activer(Item::Ouvertures1, false);
  }
  if (ordinateur_joue) {
    // The computer was marked to move: it plays as soon as the loop turns.
    ordinateur_joue = 0;
    Couleurjoue->setText(u("Joueur joue"));
    {
      const QSignalBlocker sans_bascule(Onglet);
      Onglet->setCurrentWidget(Calcul);
    }
    onglet_precedent_ = Calcul;
    forcer_ordinateur = 1;
  }
  if (!saisie_position) {
    if (demi_coup == nb_demi_coups) trait_final = trait;
    // A side left without a move by the set-up has lost; the computer's turn
    // finds it by itself.
    if (!forcer_ordinateur && lister_coups(trait) == 0) fin_de_partie(0);
  }
}

// ---------------------------------------------------------------------------
// The box's controls.

void TForm1::choisir_piece(int code) {
  piece_a_poser = static_cast<int16_t>(code);
  for (const BoutonPiece& b : BOUTONS_PIECES)
    if (b.code == code) Piontemoin->setPixmap(image_piece(b.image));
}

void TForm1::poser_clic(int s) {
  std::memcpy(Damier, damier_sauve, sizeof damier_sauve);
  if (!poser_piece(s, piece_a_poser)) return;  // a refused piece is ignored, like any click that does not fit
  dessiner_case(s, Damier[s]);
  compter_pions();
  afficher_eval_stat();
}

void TForm1::vider() {
  vider_damier();
  for (int s = 1; s <= 50; ++s) dessiner_case(s, VIDE);
  compter_pions();
  afficher_eval_stat();
}

void TForm1::afficher_eval_stat() {
  compter_pieces();
  Blancs->setText(QString::asprintf("Eval stat blancs:%4d", evaluer_position(0) / 2));
  Noirs->setText(QString::asprintf("Eval stat noirs:%4d", evaluer_position(1) / 2));
}

void TForm1::Change_dir() {
  changer_direction();
  placer_pions();
}

void TForm1::Change_couleur() {
  ordinateur_noir = ordinateur_noir ? 0 : 1;
  trait = ordinateur_noir ? 0 : 1;
  Couleurordi->setText(texte_ordinateur_couleur());
}

void TForm1::Couleur_joue() {
  ordinateur_joue = ordinateur_joue ? 0 : 1;
  Couleurjoue->setText(ordinateur_joue ? u("Ordinateur joue") : u("Joueur joue"));
  trait = static_cast<uint8_t>(1 - trait);
}
