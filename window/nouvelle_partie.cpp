// A new game: the page control "Nouvelle_partie" with its training, rated
// match and two-human pages, the players' lists they show, and the reset the
// three share.
#include <QLabel>
#include <cstring>

#include "board/etat_global.h"
#include "board/joueurs.h"
#include "board/partie.h"
#include "board/plateau.h"
#include "window/etat_fenetre.h"
#include "window/noms.h"
#include "window/tform1.h"

namespace {

// The page is the list's parent, so the page owns it.
QListWidget* liste(QWidget* page, const char* nom, QRect r) {
  auto* l = new QListWidget(page);
  l->setObjectName(nom);
  l->setGeometry(r);
  return l;
}

// The text goes through u before it is shown.
QLineEdit* champ_nom(QWidget* page, const char* nom, const char* texte, QRect r) {
  auto* e = new QLineEdit(u(texte), page);
  e->setObjectName(nom);
  e->setGeometry(r);
  e->setContextMenuPolicy(Qt::NoContextMenu);  // a context menu runs its own event loop
  return e;
}

QLabel* etiquette(QWidget* page, const char* texte, QRect r) {
  auto* l = new QLabel(u(texte), page);
  l->setGeometry(r);
  return l;
}

// Radio buttons with the same parent exclude each other, so each page's "blanc" and "noir" choices
// form one group.
QRadioButton* choix(QWidget* page, const char* nom, const char* texte, QRect r) {
  auto* b = new QRadioButton(u(texte), page);
  b->setObjectName(nom);
  b->setGeometry(r);
  return b;
}

}  // namespace

// The three pages sit in a fixed order: training 0, match 1, humans 2. Nouveau2Click opens the
// dialog at page 0. It stays hidden until then.
void TForm1::construire_nouvelle_partie() {
  Nouvelle_partie = new QTabWidget(zone_);
  Nouvelle_partie->setObjectName("Nouvelle_partie");
  Nouvelle_partie->setGeometry(24, 96, 472, 292);
  Nouvelle_partie->setAutoFillBackground(true);
  Nouvelle_partie->hide();
  // Clicking a player copies the name into the page's field.
  auto relier_nom = [this](QListWidget* l, QLineEdit* e) {
    // Clearing a list reports row -1, which is ignored, so a cleared list leaves the name field
    // alone.
    QObject::connect(l, &QListWidget::currentRowChanged, this, [l, e](int ligne) {
      if (ligne >= 0) e->setText(l->item(ligne)->text());
    });
  };

  // The page is created without a parent; addTab hands it to the tab widget.
  auto* entrainement = new QWidget;
  entrainement->setObjectName("Entrainement");
  etiquette(entrainement, "Votre nom :", QRect(10, 12, 96, 24))->setObjectName("Label14");
  Joueur0 = champ_nom(entrainement, "Joueur0", "Mister X", QRect(110, 12, 200, 24));
  ListBox8 = liste(entrainement, "ListBox8", QRect(10, 44, 200, 200));
  relier_nom(ListBox8, Joueur0);
  etiquette(entrainement, "Couleur de l'ordinateur :", QRect(234, 44, 200, 24))->setObjectName("RadioGroup2");
  Grivolat_blanc = choix(entrainement, "Grivolat_blanc", "blanc", QRect(250, 72, 100, 24));
  Grivolat_noir = choix(entrainement, "Grivolat_noir", "noir", QRect(250, 98, 100, 24));
  Grivolat_noir->setChecked(true);
  // Each OK button waits for the search through apres_recherche; each Annuler button only hides
  // the dialog and redraws the pieces.
  BitBtn15 = bouton(entrainement, "BitBtn15", "OK", QRect(234, 214, 104, 30),
                    [this] { apres_recherche([this] { BitBtn15Click(); }, true); });
  Annule_nouveau = bouton(entrainement, "Annule_nouveau", "Annuler", QRect(346, 214, 104, 30), [this] {
    Nouvelle_partie->hide();
    placer_pions();
  });
  Nouvelle_partie->addTab(entrainement, u("Entrainement"));

  auto* match = new QWidget;
  match->setObjectName("Match1");
  etiquette(match, "Votre nom :", QRect(10, 12, 96, 24))->setObjectName("Label15");
  Joueur1 = champ_nom(match, "Joueur1", "Mister X", QRect(110, 12, 200, 24));
  ListBox9 = liste(match, "ListBox9", QRect(10, 44, 176, 200));
  ListBox14 = liste(match, "ListBox14", QRect(188, 44, 56, 200));
  // Row i of the points list comes from entry i of table_joueurs.points, beside the name in
  // ListBox9; it cannot be selected, so a click lands on the names.
  ListBox14->setSelectionMode(QAbstractItemView::NoSelection);
  relier_nom(ListBox9, Joueur1);
  etiquette(match, "Couleur de l'ordinateur :", QRect(256, 44, 200, 24))->setObjectName("Choixcouleur1");
  Grivolat_blanc1 = choix(match, "Grivolat_blanc1", "blanc", QRect(272, 72, 100, 24));
  Grivolat_noir1 = choix(match, "Grivolat_noir1", "noir", QRect(272, 98, 100, 24));
  Grivolat_noir1->setChecked(true);
  RamenerGrivolat = bouton(match, "RamenerGrivolat", "Ramener Grivolat à 2050", QRect(256, 140, 194, 30),
                           [this] { RamenerGrivolatClick(); });
  BitBtn16 = bouton(match, "BitBtn16", "OK", QRect(256, 214, 94, 30),
                    [this] { apres_recherche([this] { BitBtn16Click(); }, true); });
  BitBtn18 = bouton(match, "BitBtn18", "Annuler", QRect(356, 214, 94, 30), [this] {
    Nouvelle_partie->hide();
    placer_pions();
  });
  Nouvelle_partie->addTab(match, u("Match "));

  auto* humains = new QWidget;
  humains->setObjectName("Humain");
  etiquette(humains, "Blancs :", QRect(10, 12, 60, 24))->setObjectName("Label16");
  Joueur2 = champ_nom(humains, "Joueur2", "", QRect(70, 12, 150, 24));
  etiquette(humains, "Noirs :", QRect(236, 12, 60, 24))->setObjectName("Label17");
  Joueur3 = champ_nom(humains, "Joueur3", "", QRect(296, 12, 150, 24));
  ListBox10 = liste(humains, "ListBox10", QRect(10, 44, 156, 164));
  ListBox12 = liste(humains, "ListBox12", QRect(168, 44, 52, 164));
  ListBox11 = liste(humains, "ListBox11", QRect(236, 44, 156, 164));
  ListBox13 = liste(humains, "ListBox13", QRect(394, 44, 52, 164));
  for (QListWidget* l : {ListBox12, ListBox13}) l->setSelectionMode(QAbstractItemView::NoSelection);
  relier_nom(ListBox10, Joueur2);
  relier_nom(ListBox11, Joueur3);
  BitBtn17 = bouton(humains, "BitBtn17", "OK", QRect(236, 214, 104, 30),
                    [this] { apres_recherche([this] { BitBtn17Click(); }, true); });
  BitBtn19 = bouton(humains, "BitBtn19", "Annuler", QRect(346, 214, 104, 30), [this] {
    Nouvelle_partie->hide();
    placer_pions();
  });
  Nouvelle_partie->addTab(humains, u("Humain contre humain"));
}

// Any search is stopped and resultat returns to 3, the undecided value fin_de_partie uses. The
// lists are reloaded each time, so ratings written by the last match show.
void TForm1::Nouveau2Click() {
  arret_recherche = 1;
  resultat = 3;
  if (saisie_position) {
    // The set-up ends without handing the move to the computer: a game starts.
    saisie_position = 0;
    Probleme->hide();
    ordinateur_joue = 0;
  }
  Panel13->hide();
  Panel14->hide();
  charger_listes_joueurs();
  Nouvelle_partie->setCurrentIndex(0);
  Nouvelle_partie->show();
  Nouvelle_partie->raise();
}

// ---------------------------------------------------------------------------
// The players' lists. A file that cannot be read is said, and the pages open
// with what could be read: at least the program's own line.

void TForm1::charger_listes_joueurs() {
  // On failure the missing files' names are shown, and the lists are still filled with what was
  // read.
  std::string manquants;
  if (!charger_joueurs(table_joueurs, manquants))
    avertir(Message::titre_erreur, Message::ouverture_impossible, depuis_cp1252(manquants));
  afficher_listes_joueurs();
}

// Signals of the name lists are blocked while refilling, so currentRowChanged does not copy a name
// into a field. The points lists have no handler connected here.
void TForm1::afficher_listes_joueurs() {
  QStringList noms, points;
  for (const std::string& n : table_joueurs.noms) noms << depuis_cp1252(n);
  for (const std::string& p : table_joueurs.points) points << depuis_cp1252(p);
  for (QListWidget* l : {ListBox8, ListBox9, ListBox10, ListBox11, ListBox15}) {
    const QSignalBlocker sans_copie(l);
    l->clear();
    l->addItems(noms);
  }
  for (QListWidget* l : {ListBox12, ListBox13, ListBox14}) {
    l->clear();
    l->addItems(points);
  }
}

// Even after a failed write, the lists are refreshed from the table in memory.
void TForm1::sauver_table_joueurs() {
  std::string erreur;
  if (!sauver_joueurs(table_joueurs, erreur))
    avertir(Message::titre_erreur, Message::ouverture_impossible, u(FICHIER_JOUEURS) + ", " + u(FICHIER_POINTS));
  afficher_listes_joueurs();
}

// Row 0 of each points list is the program's own line and shows COTE_PROGRAMME at once. Clearing
// Joueur1 keeps the match from starting until a name is chosen again, since BitBtn16Click returns
// on an empty name.
void TForm1::RamenerGrivolatClick() {
  // Written at the next match result, not now.
  ramener_programme(table_joueurs);
  for (QListWidget* l : {ListBox12, ListBox13, ListBox14})
    if (l->count() > 0) l->item(0)->setText(QString::number(COTE_PROGRAMME));
  Joueur1->clear();
}

// ---------------------------------------------------------------------------
// Starting the game.

void TForm1::afficher_noms() {
  Nom_noir->setText(depuis_cp1252(nom_noir));
  Nom_blanc->setText(depuis_cp1252(nom_blanc));
  afficher_pendules();  // the 3D clocks carry the names too
}

// This reset is shared by the three pages. The board is filled as "Remplir le damier" does, the
// clocks are zeroed, and the timer starts again unless Pause is checked. Match mode is left here;
// BitBtn16Click sets it again afterwards.
void TForm1::commencer_partie() {
  Nouvelle_partie->hide();
  ListBox1->clear();
  remplir();
  Horlogeszro1Click();
  if (!coche(Item::Pause2)) timer1_->start();  // the last game's end stopped them
  etat_match = 0;
  cocher(Item::Arretrflexionparclicsouris1, true);
  activer(Item::Arretrflexionparclicsouris1, true);
  fin_de_parties->hide();
  Match_nul->hide();
}

// This runs last in each OK handler, after the names and sides are set, so the names shown are the
// final ones. damier_sauve then holds the position after any inversion.
void TForm1::poser_depart() {
  afficher_noms();
  enregistrer_demi_coup();
  annuler_saisie();
  dernier_de = dernier_a = 0;
  sans_reflexion_adverse = 0;
  deja_reflechi_ = false;
  std::memcpy(damier_sauve, Damier, sizeof damier_sauve);
  placer_pions();
  compter_pions();
}

// With the computer on black, the program's name goes to black and the human's to white. With the
// computer on white, the names are swapped, the board is turned and inverser_joueurs1 flips
// ordinateur_noir to 0 and marks the computer to move first. damier_sauve is copied first because
// inverser_joueurs1 restores Damier from it.
void TForm1::placer_joueurs(bool ordinateur_noir_, const QString& humain) {
  contre_ordinateur = 1;
  cocher(Item::Humaincontrehumain1, false);
  cocher(Item::Ordinateurcontreordinateur1, false);
  Zut->hide();
  if (ordinateur_noir_) {
    std::strcpy(nom_noir, NOM_PROGRAMME);
    copier_nom(nom_blanc, humain);
    ordinateur_noir = 1;
    Couleurordi->setText(texte_ordinateur_couleur());
  } else {
    std::strcpy(nom_blanc, NOM_PROGRAMME);
    copier_nom(nom_noir, humain);
    ordinateur_noir = 1;  // inverser_joueurs1 hands white to the computer
    std::memcpy(damier_sauve, Damier, sizeof damier_sauve);
    Inverser();
    inverser_joueurs1();
  }
}

void TForm1::BitBtn15Click() {
  commencer_partie();
  const QString joueur = Joueur0->text();
  placer_joueurs(Grivolat_noir->isChecked(), joueur);
  // The human name "Tolvesk" with the computer on black checks computer against computer.
  if (std::strcmp(nom_noir, NOM_PROGRAMME) == 0 && joueur == "Tolvesk") cocher(Item::Ordinateurcontreordinateur1, true);
  poser_depart();
}

void TForm1::BitBtn16Click() {
  const QString joueur = Joueur1->text();
  // An empty name does nothing and the dialog stays open.
  if (joueur.isEmpty()) return;
  commencer_partie();
  const bool noir = Grivolat_noir1->isChecked();
  // debut_match takes the selected row and the typed name. Its indices and ratings are stored
  // after placer_joueurs, which may call inverser_joueurs1.
  const DebutMatch m =
      debut_match(table_joueurs, noir, ListBox9->currentRow(), vers_cp1252(joueur), indice_blanc, indice_noir);
  placer_joueurs(noir, joueur);
  // After the swap of sides, which leaves match mode: this game is the match.
  etat_match = 1;
  cocher(Item::Arretrflexionparclicsouris1, false);
  activer(Item::Arretrflexionparclicsouris1, false);  // a click does not stop the computer in a match
  indice_blanc = m.indice_blanc;
  indice_noir = m.indice_noir;
  cote_blanc = m.cote_blanc;
  cote_noir = m.cote_noir;
  // When both sides carry the program's name, the game becomes computer against computer and is no
  // rated match.
  if (std::strcmp(nom_blanc, NOM_PROGRAMME) == 0 && std::strcmp(nom_noir, NOM_PROGRAMME) == 0) {
    cocher(Item::Ordinateurcontreordinateur1, true);
    etat_match = 0;
    cocher(Item::Arretrflexionparclicsouris1, true);
    activer(Item::Arretrflexionparclicsouris1, true);
  }
  poser_depart();
}

void TForm1::BitBtn17Click() {
  // Names are trimmed before the checks. An empty or identical pair, or row 0, the program's own
  // line, leaves the dialog open. A row of -1 passes, so typed names that are in no list are
  // allowed.
  const QString blanc = Joueur2->text().trimmed(), noir = Joueur3->text().trimmed();
  // The program's own line is no human player.
  if (blanc.isEmpty() || noir.isEmpty() || blanc == noir || ListBox10->currentRow() == 0 || ListBox11->currentRow() == 0)
    return;
  commencer_partie();
  cocher(Item::Humaincontrehumain1, true);
  cocher(Item::Ordinateurcontreordinateur1, false);
  contre_ordinateur = 0;
  copier_nom(nom_blanc, blanc);
  copier_nom(nom_noir, noir);
  Panel11->setText(u(Message::mode_humains));
  poser_depart();
}
