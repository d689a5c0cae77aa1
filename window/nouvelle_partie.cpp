// A new game: the page control "Nouvelle_partie" with its training and
// two-human pages, the reset both share, and the set-up box's three panels.
#include <QMenuBar>
#include <cstring>

#include "board/etat_global.h"
#include "board/partie.h"
#include "board/plateau.h"
#include "board/texte.h"
#include "window/etat_fenetre.h"
#include "window/tform1.h"

namespace {

void copier_nom(char (&dest)[20], const QString& texte) {
  const std::string s = utf8_vers_cp1252(texte.toStdString());
  std::memset(dest, 0, sizeof dest);
  std::memcpy(dest, s.data(), std::min(s.size(), sizeof dest - 1));
}

QString nom_affiche(const char* cp1252) { return QString::fromStdString(cp1252_vers_utf8(cp1252)); }

}  // namespace

// The new-game page control: a training game or a game between two humans.
void TForm1::construire_nouvelle_partie() {
  Nouvelle_partie = new QTabWidget(zone_);
  Nouvelle_partie->setObjectName("Nouvelle_partie");
  Nouvelle_partie->setGeometry(60, 130, 400, 240);
  Nouvelle_partie->setAutoFillBackground(true);
  Nouvelle_partie->hide();
  auto* entrainement = new QWidget;
  entrainement->setObjectName("Entrainement");
  auto* l0 = new QLabel(u("Votre nom :"), entrainement);
  l0->setGeometry(14, 14, 100, 24);
  Joueur0 = new QLineEdit(u("Mister X"), entrainement);
  Joueur0->setObjectName("Joueur0");
  Joueur0->setGeometry(120, 14, 200, 24);
  Joueur0->setContextMenuPolicy(Qt::NoContextMenu);
  auto* l1 = new QLabel(u("Couleur de l'ordinateur :"), entrainement);
  l1->setGeometry(14, 52, 200, 24);
  Grivolat_blanc = new QRadioButton(u("blanc"), entrainement);
  Grivolat_blanc->setObjectName("Grivolat_blanc");
  Grivolat_blanc->setGeometry(40, 80, 100, 24);
  Grivolat_noir = new QRadioButton(u("noir"), entrainement);
  Grivolat_noir->setObjectName("Grivolat_noir");
  Grivolat_noir->setGeometry(160, 80, 100, 24);
  Grivolat_noir->setChecked(true);
  BitBtn15 = bouton(entrainement, "BitBtn15", "OK", QRect(60, 150, 110, 30),
                    [this] { apres_recherche([this] { BitBtn15Click(); }, true); });
  Annule_nouveau = bouton(entrainement, "Annule_nouveau", "Annuler", QRect(210, 150, 110, 30),
                          [this] { Nouvelle_partie->hide(); });
  Nouvelle_partie->addTab(entrainement, u("Entrainement"));
  auto* humains = new QWidget;
  humains->setObjectName("Humain");
  auto* l2 = new QLabel(u("Blancs :"), humains);
  l2->setGeometry(14, 14, 80, 24);
  Joueur2 = new QLineEdit(humains);
  Joueur2->setObjectName("Joueur2");
  Joueur2->setGeometry(100, 14, 200, 24);
  Joueur2->setContextMenuPolicy(Qt::NoContextMenu);
  auto* l3 = new QLabel(u("Noirs :"), humains);
  l3->setGeometry(14, 48, 80, 24);
  Joueur3 = new QLineEdit(humains);
  Joueur3->setObjectName("Joueur3");
  Joueur3->setGeometry(100, 48, 200, 24);
  Joueur3->setContextMenuPolicy(Qt::NoContextMenu);
  BitBtn17 = bouton(humains, "BitBtn17", "OK", QRect(60, 150, 110, 30),
                    [this] { apres_recherche([this] { BitBtn17Click(); }, true); });
  BitBtn19 = bouton(humains, "BitBtn19", "Annuler", QRect(210, 150, 110, 30), [this] { Nouvelle_partie->hide(); });
  Nouvelle_partie->addTab(humains, u("Humain contre humain"));
}


void TForm1::Nouveau2Click() {
  arret_recherche = 1;
  resultat = 3;
  saisie_position = 0;
  Panel13->hide();
  Panel14->hide();
  Nouvelle_partie->setCurrentIndex(0);
  Nouvelle_partie->show();
  Nouvelle_partie->raise();
}

void TForm1::afficher_noms() {
  Nom_noir->setText(nom_affiche(nom_noir));
  Nom_blanc->setText(nom_affiche(nom_blanc));
}

void TForm1::commencer_partie() {
  Nouvelle_partie->hide();
  ListBox1->clear();
  remplir();
  Horlogeszro1Click();
  if (!coche(Item::Pause2)) timer1_->start();  // the last game's end stopped them
  etat_match = 0;
  cocher(Item::Arretrflexionparclicsouris1, true);
  fin_de_parties->hide();
  Match_nul->hide();
}

void TForm1::poser_depart() {
  afficher_noms();
  enregistrer_demi_coup();
  annuler_saisie();
  dernier_de = dernier_a = 0;
}

void TForm1::BitBtn15Click() {
  commencer_partie();
  contre_ordinateur = 1;
  cocher(Item::Humaincontrehumain1, false);
  cocher(Item::Ordinateurcontreordinateur1, false);
  Zut->hide();
  const QString joueur = Joueur0->text();
  if (Grivolat_noir->isChecked()) {
    std::strcpy(nom_noir, "Grivolat");
    copier_nom(nom_blanc, joueur);
    ordinateur_noir = 1;
    Couleurordi->setText(texte_ordinateur_couleur());
  } else {
    std::strcpy(nom_blanc, "Grivolat");
    copier_nom(nom_noir, joueur);
    ordinateur_noir = 1;  // inverser_joueurs1 hands white to the computer
    std::memcpy(damier_sauve, Damier, sizeof damier_sauve);
    Inverser();
    inverser_joueurs1();
  }
  if (std::strcmp(nom_noir, "Grivolat") == 0 && joueur == "Tolvesk") cocher(Item::Ordinateurcontreordinateur1, true);
  poser_depart();
  sans_reflexion_adverse = 0;
  deja_reflechi_ = false;
  std::memcpy(damier_sauve, Damier, sizeof damier_sauve);
  placer_pions();
  compter_pions();
}

void TForm1::BitBtn17Click() {
  const QString blanc = Joueur2->text().trimmed(), noir = Joueur3->text().trimmed();
  if (blanc.isEmpty() || noir.isEmpty() || blanc == noir) return;
  commencer_partie();
  cocher(Item::Humaincontrehumain1, true);
  cocher(Item::Ordinateurcontreordinateur1, false);
  contre_ordinateur = 0;
  copier_nom(nom_blanc, blanc);
  copier_nom(nom_noir, noir);
  Panel11->setText(u(Message::mode_humains));
  poser_depart();
  std::memcpy(damier_sauve, Damier, sizeof damier_sauve);
  placer_pions();
  compter_pions();
}

// The set-up box's three panels.
void TForm1::Change_dir() {
  damier_inverse = damier_inverse ? 0 : 1;
  uint8_t copie[51];
  std::memcpy(copie, Damier, sizeof copie);
  for (int i = 1; i <= 50; ++i) Damier[i] = copie[51 - i];
  std::memcpy(damier_sauve, Damier, sizeof damier_sauve);
  Bas_Haut->setText(u(texte_etat(PanneauDouble::Bas_Haut, damier_inverse, langue)));
  placer_pions();
}

void TForm1::Change_couleur() {
  ordinateur_noir = ordinateur_noir ? 0 : 1;
  trait = ordinateur_noir ? 0 : 1;
  Couleurordi->setText(texte_ordinateur_couleur());
}

void TForm1::Couleur_joue() {
  ordinateur_joue = ordinateur_joue ? 0 : 1;
  Couleurjoue->setText(u(texte_etat(PanneauDouble::Couleurjoue, ordinateur_joue, langue)));
  trait = static_cast<uint8_t>(1 - trait);
}
