// The opening book editors Form2 (white) and Form3 (black), and the libraries:
// a name N.ovv in "Parametres" with its books N_b.ouv and N_n.ouv.
#include "window/ouvertures.h"

#include <QMenu>

#include "board/fichiers.h"
#include "board/texte.h"
#include "engine/bibliotheque.h"
#include "window/tform1.h"

// couleur 0 builds the white editor (object name Form2, white titles) and any other value builds
// the black one. Every control is a child of the group box Fiche_Ouvertures, so their geometries
// are relative to it.
TFormOuvertures::TFormOuvertures(int couleur_) : couleur(couleur_) {
  setObjectName(couleur == 0 ? "Form2" : "Form3");
  setWindowTitle(couleur == 0 ? "White" : "Black");
  resize(460, 430);
  Fiche_Ouvertures = new QGroupBox(couleur == 0 ? u("Ouvertures (Blancs)") : u("Ouvertures (Noirs)"), this);
  Fiche_Ouvertures->setObjectName("Fiche_Ouvertures");
  Fiche_Ouvertures->setGeometry(8, 8, 444, 414);
  Liste_Ouvertures = new QListWidget(Fiche_Ouvertures);
  Liste_Ouvertures->setObjectName("Liste_Ouvertures");
  QFont fixe("DejaVu Sans Mono");
  fixe.setPixelSize(12);
  Liste_Ouvertures->setFont(fixe);
  Liste_Ouvertures->setGeometry(8, 22, 428, 270);
  Nouvelle_Ouverture = new QLineEdit(Fiche_Ouvertures);
  Nouvelle_Ouverture->setObjectName("Nouvelle_Ouverture");
  Nouvelle_Ouverture->setFont(fixe);
  Nouvelle_Ouverture->setGeometry(8, 300, 428, 26);
  Nouvelle_Ouverture->setContextMenuPolicy(Qt::NoContextMenu);  // a context menu runs its own event loop
  // One entry per button: the member to fill, its object name, its label (passed through u()) and
  // its place. The first row holds two buttons 210 pixels wide, and the second row holds three
  // buttons 138 pixels wide.
  const struct { QPushButton** b; const char* nom; const char* texte; QRect r; } boutons[] = {
      {&Valide_Ouverture, "Valide_Ouverture", "Ajouter", QRect(8, 334, 210, 30)},
      {&Effacer, "Effacer", "Effacer", QRect(226, 334, 210, 30)},
      {&BitBtn1, "BitBtn1", "Enregistrer", QRect(8, 372, 138, 30)},
      {&BitBtn2, "BitBtn2", "Annuler", QRect(153, 372, 138, 30)},
      {&BitBtn3, "BitBtn3", "Fermer", QRect(298, 372, 138, 30)}};
  for (const auto& b : boutons) {
    *b.b = new QPushButton(u(b.texte), Fiche_Ouvertures);
    (*b.b)->setObjectName(b.nom);
    (*b.b)->setGeometry(b.r);
  }
}

// Returns a reference rather than a copy, so adding or erasing through it changes the white or
// black book in place.
std::vector<std::string>& TFormOuvertures::livre() const { return couleur == 0 ? livre_blancs : livre_noirs; }

std::string TFormOuvertures::fichier_actif() const { return chemin_programme(couleur == 0 ? "Ouvert_b.ouv" : "Ouvert_n.ouv"); }

// Rebuilds the list from scratch, so row i always shows line i of the book; Effacer relies on this
// to map the selected row to the line it erases.
void TFormOuvertures::montrer_livre() {
  Liste_Ouvertures->clear();
  for (const std::string& l : livre()) Liste_Ouvertures->addItem(QString::fromStdString(l));
}

// ---------------------------------------------------------------------------

void TForm1::construire_ouvertures() {
  // Colour 0 is white (Form2) and 1 is black (Form3).
  Form2 = new TFormOuvertures(0);
  Form3 = new TFormOuvertures(1);
  for (TFormOuvertures* e : {Form2, Form3}) {
    // The main window owns both editors, but Qt::Window keeps each one a separate top-level
    // window.
    e->setParent(this, Qt::Window);
    // Adding checks the line with the engine's move generator: not during a search.
    relier(e->Valide_Ouverture, [this, e] { apres_recherche([this, e] { Valide_OuvertureClick(e); }, true); });
    // Clicking a line copies it into the edit field, where it can be changed and added again.
    QObject::connect(e->Liste_Ouvertures, &QListWidget::itemClicked, this,
                     [e](QListWidgetItem* i) { e->Nouvelle_Ouverture->setText(i->text()); });
    // The field is always cleared. A line is erased only if the current row is within the book;
    // with no selection, currentRow is -1 and only the field is cleared. For example, row 2 of a
    // five-line book erases the third line and redraws the list.
    relier(e->Effacer, [e] {
      e->Nouvelle_Ouverture->clear();
      const int i = e->Liste_Ouvertures->currentRow();
      if (i < 0 || i >= static_cast<int>(e->livre().size())) return;
      e->livre().erase(e->livre().begin() + i);
      e->montrer_livre();
    });
    relier(e->BitBtn1, [this, e] { apres_recherche([this, e] { enregistrer_bibliotheque(e); }, false); });
    // Annuler throws away the edits in memory by reloading the active file. If loading fails, it
    // warns with the file's path, but it still redraws the list and closes both editors.
    relier(e->BitBtn2, [this, e] {
      if (!charger_livre(e->fichier_actif(), e->livre()))
        avertir(Message::titre_erreur, Message::ouverture_impossible, QString::fromStdString(e->fichier_actif()));
      e->montrer_livre();
      placer_pions();
      fermer_editeurs();
    });
    // The edits stay in the book the engine plays from, until the editor is
    // opened again; no file changes.
    relier(e->BitBtn3, [this] { fermer_editeurs(); });
  }
  QMenu* m = menu(Item::Ouvertures1);
  relier(ajouter_action(m, Item::Ouverturespourlesblancs1, u("Ouvertures pour les blancs")),
         [this] { Ouverturespourlesblancs1Click(); });
  relier(ajouter_action(m, Item::Ouverturespourlesnoirs1, u("Ouvertures pour les noirs")),
         [this] { Ouverturespourlesnoirs1Click(); });
  relier(ajouter_action(m, Item::Changerbibliothqueouvertures1, u("Changer bibliothèque ouvertures")),
         [this] { apres_recherche([this] { Changerbibliothqueouvertures1Click(); }, true); });
}

// Both editors' fields start from the line that ligne_livre_partie builds, so the current game can
// be added as an opening.
void TForm1::Nouvelle_ouv() {
  const QString ligne = QString::fromStdString(ligne_livre_partie());
  Form2->Nouvelle_Ouverture->setText(ligne);
  Form3->Nouvelle_Ouverture->setText(ligne);
}

// The group box is shown first because enregistrer_bibliotheque hides it before its file dialog.
// The book is then reloaded from disk, which replaces any edits left in memory before the window
// is raised.
void TForm1::ouvrir_editeur(TFormOuvertures* e) {
  Nouvelle_ouv();
  e->Fiche_Ouvertures->show();
  // The editor shows the active book as it is on disk.
  if (!charger_livre(e->fichier_actif(), e->livre()))
    avertir(Message::titre_erreur, Message::ouverture_impossible, QString::fromStdString(e->fichier_actif()));
  e->montrer_livre();
  e->show();
  e->raise();
}

void TForm1::Ouverturespourlesblancs1Click() { ouvrir_editeur(Form2); }
void TForm1::Ouverturespourlesnoirs1Click() { ouvrir_editeur(Form3); }

// A refused line shows the reason that verifier_ligne_livre gives and leaves the book unchanged.
void TForm1::Valide_OuvertureClick(TFormOuvertures* e) {
  const std::string ligne = e->Nouvelle_Ouverture->text().toStdString();
  std::string erreur;
  if (!verifier_ligne_livre(ligne, erreur)) {
    avertir(Message::titre_erreur, Message::ligne_refusee, QString::fromStdString(erreur));
    return;
  }
  ajouter_ligne_livre(e->livre(), ligne);
  e->montrer_livre();
}

// The group box stays hidden while the file dialog is open. An empty name means the dialog was
// cancelled: nothing is written and the editors close. The library is written with the lines of
// ListBox6, converted to cp1252, and the editor's colour. Because of ||, the active book is saved
// only if the library was saved, and either failure gives one warning with erreur.
void TForm1::enregistrer_bibliotheque(TFormOuvertures* e) {
  e->Fiche_Ouvertures->hide();
  const QString nom = fichier_parametres(true, e->BitBtn1->text(), u(Message::filtre_ouvertures), "ovv");
  if (!nom.isEmpty()) {
    std::vector<std::string> analyse;
    for (int i = 0; i < ListBox6->count(); ++i) analyse.push_back(utf8_vers_cp1252(ListBox6->item(i)->text().toStdString()));
    std::string erreur;
    if (!sauver_bibliotheque(nom_bibliotheque(nom.toStdString()), analyse, e->couleur, erreur) ||
        !sauver_livre_actif(e->couleur, erreur))
      avertir(Message::titre_erreur, Message::ouverture_impossible, QString::fromStdString(erreur));
  }
  fermer_editeurs();
}

// Hides both editors, whichever is open, and brings the main window back to the front.
void TForm1::fermer_editeurs() {
  Form2->hide();
  Form3->hide();
  show();
  raise();
}

// A cancelled dialog changes nothing. On failure a warning is shown, but both lists are still
// redrawn from whatever books are in memory after the call.
void TForm1::Changerbibliothqueouvertures1Click() {
  const QString nom = fichier_parametres(false, action(Item::Changerbibliothqueouvertures1)->text(),
                                         u(Message::filtre_ouvertures), "ovv");
  if (nom.isEmpty()) return;
  std::string erreur;
  if (!changer_bibliotheque(nom_bibliotheque(nom.toStdString()), erreur))
    avertir(Message::titre_erreur, Message::ouverture_impossible, QString::fromStdString(erreur));
  Form2->montrer_livre();
  Form3->montrer_livre();
}
