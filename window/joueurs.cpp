// The "Joueurs" menu: a new player with a starting rating, deleting a player,
// and renaming the two players of the game.
#include <QGroupBox>
#include <QMenu>
#include <cstring>

#include "board/etat_global.h"
#include "board/joueurs.h"
#include "board/partie.h"
#include "window/etat_fenetre.h"
#include "window/noms.h"
#include "window/tform1.h"

namespace {

// Makes a line edit owned by `parent` through Qt's parent ownership, so no caller deletes it; the
// objectName is what the caption tables and lookups by name find it by.
QLineEdit* champ(QWidget* parent, const char* nom, QRect r) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(nom);
  e->setGeometry(r);
  e->setContextMenuPolicy(Qt::NoContextMenu);  // a context menu runs its own event loop
  return e;
}

// The label is not returned: only its objectName reaches it later, which lets a caption table
// replace the text given here through `u`.
void etiquette(QWidget* parent, const char* nom, const char* texte, QRect r) {
  auto* l = new QLabel(u(texte), parent);
  l->setObjectName(nom);
  l->setGeometry(r);
}

}  // namespace

// Builds the three "Joueurs" actions and the three hidden panels they open; the panel pointers and
// fields stored here are those the click handlers below read, so it must run before any of them.
void TForm1::construire_joueurs() {
  QMenu* m = menu(Item::Joueurs1);
  QAction* inverser = action(Item::Inverserlesjoueurs1);
  // "Inverser les joueurs" stays between deleting a player and renaming the two.
  relier(ajouter_action(m, Item::Match21, u("Nouveau joueur")), [this] { Match21Click(); });
  relier(ajouter_action(m, Item::Effacerunjoueur1, u("Effacer un joueur")), [this] { Effacerunjoueur1Click(); });
  // The two new actions are first appended to the menu, then moved ahead of "Inverser les
  // joueurs"; "Changer les noms" is appended after it.
  m->insertAction(inverser, action(Item::Match21));
  m->insertAction(inverser, action(Item::Effacerunjoueur1));
  relier(ajouter_action(m, Item::Changerlesnoms1, u("Changer les noms")), [this] { Changerlesnoms1Click(); });

  Nouveau_joueur = panneau("Nouveau_joueur", QRect(60, 150, 400, 230));
  etiquette(Nouveau_joueur, "Label18", "Nom du joueur :", QRect(14, 14, 110, 24));
  Joueur = champ(Nouveau_joueur, "Joueur", QRect(126, 14, 260, 24));
  auto* capital = new QGroupBox(u("Capital points"), Nouveau_joueur);
  capital->setObjectName("RadioGroup3");
  capital->setGeometry(14, 48, 372, 120);
  K1600 = new QRadioButton(u("1600 (l'ordinateur vous laisse le double de son temps)"), capital);
  K1700 = new QRadioButton(u("1700 (l'ordinateur vous laisse voir sa réflexion)"), capital);
  K1800 = new QRadioButton(u("1800 (l'ordinateur ne fait pas de cadeau)"), capital);
  // Each radio button sits 30 pixels below the last: tops at 24, 54 and 84, each 26 high, inside
  // the 120-high group box.
  int y = 24;
  for (auto [b, nom] : {std::pair{K1600, "K1600"}, {K1700, "K1700"}, {K1800, "K1800"}}) {
    b->setObjectName(nom);
    b->setGeometry(10, y, 352, 26);
    y += 30;
  }
  // One rating is always checked from the start; BitBtn22Click also reads any other state as 1800.
  K1800->setChecked(true);
  BitBtn22 = bouton(Nouveau_joueur, "BitBtn22", "OK", QRect(90, 184, 100, 30), [this] { BitBtn22Click(); });
  BitBtn23 = bouton(Nouveau_joueur, "BitBtn23", "Annuler", QRect(210, 184, 100, 30), [this] {
    Nouveau_joueur->hide();
    placer_pions();
  });

  Efface_j = panneau("Efface_j", QRect(100, 100, 320, 320));
  etiquette(Efface_j, "Label19", "Joueur à effacer :", QRect(14, 12, 292, 22));
  ListBox15 = new QListWidget(Efface_j);
  ListBox15->setObjectName("ListBox15");
  ListBox15->setGeometry(14, 38, 292, 190);
  joueur_efface = champ(Efface_j, "joueur_efface", QRect(14, 234, 292, 24));
  joueur_efface->setReadOnly(true);
  // The row is -1 when the list is cleared or loses its current item; the read-only field then
  // keeps its last text.
  QObject::connect(ListBox15, &QListWidget::currentRowChanged, this, [this](int ligne) {
    if (ligne >= 0) joueur_efface->setText(ListBox15->item(ligne)->text());
  });
  BitBtn20 = bouton(Efface_j, "BitBtn20", "OK", QRect(50, 272, 100, 30), [this] { BitBtn20Click(); });
  BitBtn21 = bouton(Efface_j, "BitBtn21", "Annuler", QRect(170, 272, 100, 30), [this] {
    Efface_j->hide();
    placer_pions();
  });

  Joueurs = panneau("Joueurs", QRect(100, 180, 320, 130));
  etiquette(Joueurs, "Nom_blancs", "Blancs :", QRect(14, 14, 70, 24));
  Edit2 = champ(Joueurs, "Edit2", QRect(86, 14, 218, 24));
  etiquette(Joueurs, "Nom_noirs", "Noirs :", QRect(14, 46, 70, 24));
  Edit3 = champ(Joueurs, "Edit3", QRect(86, 46, 218, 24));
  OKjoueur = bouton(Joueurs, "OKjoueur", "OK", QRect(50, 84, 100, 30), [this] { OKjoueurClick(); });
  Cancel_joueurs = bouton(Joueurs, "Cancel_joueurs", "Annuler", QRect(170, 84, 100, 30), [this] { Joueurs->hide(); });
}

// Raising after showing puts the panel above its sibling widgets.
void TForm1::montrer_panneau(QWidget* p) {
  p->show();
  p->raise();
}

void TForm1::Match21Click() {
  charger_listes_joueurs();
  montrer_panneau(Nouveau_joueur);
  Joueur->setFocus();
}

// An empty name does nothing and leaves the panel open with its text.
void TForm1::BitBtn22Click() {
  const QString nom = Joueur->text();
  if (nom.isEmpty()) return;
  // The files as they are now, the new player after them.
  std::string erreur;
  // The player files are read again just before adding, so the new player is added to their
  // present content rather than to the list shown when the panel opened.
  charger_joueurs(table_joueurs, erreur);
  ajouter_joueur(table_joueurs, vers_cp1252(nom), K1600->isChecked() ? 1600 : K1700->isChecked() ? 1700 : 1800);
  Nouveau_joueur->hide();
  Joueur->clear();
  sauver_table_joueurs();
  placer_pions();
}

void TForm1::Effacerunjoueur1Click() {
  charger_listes_joueurs();
  joueur_efface->clear();
  montrer_panneau(Efface_j);
}

void TForm1::BitBtn20Click() {
  // Row 0 is never deleted, and no selection (-1) also does nothing; in both cases the panel stays
  // open.
  const int k = ListBox15->currentRow();
  if (k > 0) {
    Efface_j->hide();
    std::string erreur;
    charger_joueurs(table_joueurs, erreur);
    if (effacer_joueur(table_joueurs, k)) {
      sauver_table_joueurs();
      // The lines of the last match follow their players; a deleted one falls back to line 0.
      for (int32_t* indice : {&indice_blanc, &indice_noir})
        *indice = *indice == k ? 0 : *indice > k ? *indice - 1 : *indice;
    } else {
      afficher_listes_joueurs();  // the files changed: the list shows them as they are
    }
  }
  // Runs on every path, whether or not a player was deleted.
  placer_pions();
}

void TForm1::Changerlesnoms1Click() {
  Edit2->setText(Nom_blanc->text());
  Edit3->setText(Nom_noir->text());
  montrer_panneau(Joueurs);
}

void TForm1::OKjoueurClick() {
  Joueurs->hide();
  copier_nom(nom_blanc, Edit2->text());
  copier_nom(nom_noir, Edit3->text());
  afficher_noms();
  // The names reach the current entry of Partie only while demi_coup is a valid index; `memcpy`
  // copies all of `sizeof nom_blanc` bytes, so the entry's name fields must be at least that long.
  if (demi_coup < NB_ENTREES_PARTIE) {
    std::memcpy(Partie[demi_coup].nom_blanc, nom_blanc, sizeof nom_blanc);
    std::memcpy(Partie[demi_coup].nom_noir, nom_noir, sizeof nom_noir);
  }
}
