// The evaluation parameter dialog TForm7 and the three items of the menu
// "Paramétrage" that edit, save and load the parameters. Values confirmed
// while the engine searches wait for its search to end, so that the search
// under way keeps the values it started with.
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <algorithm>

#include "board/fichiers.h"
#include "window/tform1.h"
#include "window/tform7.h"

namespace {

// Design positions: four tables a row, 196 pixels apart.
constexpr int X_TABLE[4] = {8, 204, 400, 596};
// These are per-row positions, indexed by the table row (0 or 1): the tempo text, the table frame
// (177 pixels high) and the legend. Row 1 sits 224 pixels below row 0.
constexpr int Y_TEMPO[2] = {32, 256}, Y_TABLES[2] = {48, 272}, Y_LEGENDES[2] = {224, 448};
// Indexed by the table number k: the first row holds the four phases, the second row the variants.
const char* const LEGENDES[8] = {"Début par défaut",          "Milieu par défaut",         "Préfinale par défaut",
                                 "Finale par défaut",         "Début variante type 1 : ", "Milieu variante type 1 : ",
                                 "Début variante type 2 : ", "Milieu variante type 2 : "};
// Object names of the eight table frames, indexed by k.
const char* const NOMS_TABLES[8] = {"parmetre1", "parametre2", "parametre3", "parametre4",
                                    "parametre5", "parametre6", "parametre7", "parametre8"};

// The form's own small font, whatever the desktop's.
QFont police_du_dialogue() {
  QFont f;
  f.setPixelSize(10);
  return f;
}

// With a width, the label is fixed at that width and 16 pixels high. Otherwise it is sized to its
// text, and callers read its width to place whatever follows it.
QLabel* texte(QWidget* parent, const char* t, int x, int y, int largeur = 0) {
  auto* l = new QLabel(u(t), parent);
  l->setFont(police_du_dialogue());
  l->move(x, y);
  if (largeur > 0) l->resize(largeur, 16);
  else l->adjustSize();
  return l;
}

}  // namespace

TForm7::TForm7(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName("Form7");
  setWindowTitle(u("Paramètres"));
  resize(798, 566);
  // One panel covers the whole form. Its style sheet takes the padding out of every line edit
  // inside, so the small fields have room for their digits.
  parametre0 = new QWidget(this);
  parametre0->setObjectName("parametre0");
  parametre0->setGeometry(0, 0, 798, 566);
  parametre0->setStyleSheet("QLineEdit { padding: 0px; }");

  // The top line: the phase thresholds, each between its texts.
  const char* const avant_seuil[3] = {"Début de partie : + de", "Milieu de parties : + de ", "Préfinale : + de "};
  // Positions are computed from the measured widths of the labels. Each threshold field starts 4
  // pixels after its text, "pièces" comes 32 pixels later (a 28-pixel field plus 4), and the next
  // group starts 24 pixels after that. For example, a label at x 8 that is 120 wide puts the field
  // at 132 and "pièces" at 164.
  int x_seuil[3];
  int x = 8;
  for (int i = 0; i < 3; ++i) {
    const QLabel* l = texte(parametre0, avant_seuil[i], x, 10);
    x_seuil[i] = l->x() + l->width() + 4;
    const QLabel* pieces = texte(parametre0, "pièces", x_seuil[i] + 32, 10);
    x = pieces->x() + pieces->width() + 24;
  }
  texte(parametre0, "Finale : (le reste)", x, 10);

  QWidget* tables[8];
  int x_tempo = 0;  // the tempo field after its text
  // Table k goes in row k/4 and column k%4. For example, k 5 goes in row 1 at x 204.
  for (int k = 0; k < 8; ++k) {
    const int ligne = k / 4, x_table = X_TABLE[k % 4];
    auto* p = new QFrame(parametre0);
    p->setObjectName(NOMS_TABLES[k]);
    p->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    p->setGeometry(x_table, Y_TABLES[ligne], 177, 177);
    tables[k] = p;
    const QLabel* tempo = texte(parametre0, "Temps d'avance =", x_table, Y_TEMPO[ligne] + 1);
    // Each pass overwrites x_tempo, but every tempo label has the same text and font, so the last
    // width serves all eight. It is used below as the tempo field's offset, with the 24-pixel
    // field followed by "/200 de pion" 26 pixels after the offset.
    x_tempo = tempo->width() + 2;
    texte(parametre0, "/200 de pion", x_table + x_tempo + 26, Y_TEMPO[ligne] + 1);
    texte(parametre0, LEGENDES[k], x_table, Y_LEGENDES[ligne], 190);
  }
  texte(parametre0, "Toutes les valeurs des tableaux sont en  1/200ème de pion", 220, 240);
  texte(parametre0, "Variante type 1 si 8 des 14 conditions  ci après sont vérifiées :", 8, 466);
  texte(parametre0, "Variante type 2 si 8 des 14 conditions  ci après sont vérifiées :", 400, 466);
  const QLabel* blanches = texte(parametre0, "cases possiblement blanches", 8, 488);
  texte(parametre0, "cases possiblement noires", 8, 512);
  // The first block of square fields starts at 180 at least, or past the "cases possiblement
  // blanches" label if that is wider. The second block starts at 400 at least, or 220 pixels (7
  // fields 30 apart, plus 10) after the first.
  const int x_variante1 = std::max(180, blanches->x() + blanches->width() + 8);
  const int x_cases[2] = {x_variante1, std::max(400, x_variante1 + 7 * 30 + 10)};

  QFont petite("MS Serif");
  petite.setPixelSize(8);
  // Each descriptor gets exactly one line edit. champs_ keeps the pairs in descriptor order for
  // remplir, relire and champ.
  for (const ChampParametre& c : champs_parametres()) {
    QWidget* conteneur = parametre0;
    QRect r;
    switch (c.sorte) {
      case SorteChamp::seuil:
        // rang selects one of the three measured threshold positions.
        r = QRect(x_seuil[c.rang], 8, 28, 18);
        break;
      case SorteChamp::tempo:
        // groupe is the table number: groupe % 4 gives the column and groupe / 4 the row.
        r = QRect(X_TABLE[c.groupe % 4] + x_tempo, Y_TEMPO[c.groupe / 4], 24, 16);
        break;
      case SorteChamp::table: {
        // Laid like the board seen by white: rows 16 pixels apart, five
        // squares a row 32 apart, the rows of 1-5, 11-15... 16 to the right.
        const int rangee = (c.rang - 1) / 5, colonne = (c.rang - 1) % 5;
        // rang counts from 1. For example, rang 1 gives x 20, y 4; rang 6 gives x 4, y 20; rang 7
        // gives x 36, y 20.
        conteneur = tables[c.groupe];
        r = QRect(4 + 32 * colonne + (rangee % 2 == 0 ? 16 : 0), 4 + 16 * rangee, 17, 18);
        break;
      }
      case SorteChamp::cases_blanches:
      case SorteChamp::cases_noires:
        // groupe 1 or 2 selects the block. rang steps 30 pixels to the right, and the
        // white-squares row is at 486, the black-squares row at 510.
        r = QRect(x_cases[c.groupe - 1] + 30 * c.rang, c.sorte == SorteChamp::cases_blanches ? 486 : 510, 26, 20);
        break;
    }
    auto* e = new QLineEdit(conteneur);
    e->setObjectName(QString::fromStdString(c.nom));
    e->setGeometry(r);
    e->setContextMenuPolicy(Qt::NoContextMenu);  // a context menu runs its own event loop
    e->setFont(c.sorte == SorteChamp::table ? petite : police_du_dialogue());
    e->setTextMargins(0, 0, 0, 0);
    champs_.emplace_back(&c, e);
  }
  // The phase thresholds as the design shows them before the first filling.
  const char* const seuils[3][2] = {{"phase0_bas", "31"}, {"phase1_bas", "23"}, {"phase2_bas", "11"}};
  // champ returns nullptr for an unknown name, so these three names must be among the descriptors'
  // names.
  for (const auto& [nom, valeur] : seuils) champ(nom)->setText(valeur);

  parametrecancel = new QPushButton(u("Annuler"), parametre0);
  parametrecancel->setObjectName("parametrecancel");
  parametrecancel->setGeometry(648, 516, 65, 41);
  parametreOK = new QPushButton(u("OK"), parametre0);
  parametreOK->setObjectName("parametreOK");
  parametreOK->setGeometry(724, 516, 65, 41);
}

void TForm7::remplir(const Parametres& p) {
  for (const auto& [c, e] : champs_) e->setText(QString::fromStdString(texte_champ(p, *c)));
}

void TForm7::relire(Parametres& p) const {
  // Each field's text is handed to relire_champ, which writes into p. Only p changes, so the form
  // stays const.
  for (const auto& [c, e] : champs_) relire_champ(p, *c, e->text().toStdString());
}

// Linear search in descriptor order: the first matching name wins, and nullptr means there is no
// such field.
QLineEdit* TForm7::champ(const std::string& nom) const {
  for (const auto& [c, e] : champs_)
    if (c->nom == nom) return e;
  return nullptr;
}

// ---------------------------------------------------------------------------
// The menu items.

void TForm1::construire_parametres() {
  // OK reads the values back. Annuler only hides the form, and the next opening refills the
  // fields, so unconfirmed edits are lost.
  Form7 = new TForm7(this);
  QObject::connect(Form7->parametreOK, &QPushButton::clicked, this, [this] { parametreOKClick(); });
  QObject::connect(Form7->parametrecancel, &QPushButton::clicked, Form7, &QWidget::hide);
  // While confirmed values wait for the engine, this timer retries appliquer_parametres every 100
  // ms.
  attente_parametres_ = new QTimer(this);
  attente_parametres_->setInterval(100);
  QObject::connect(attente_parametres_, &QTimer::timeout, this, [this] { appliquer_parametres(); });

  QMenu* m = menu(Item::Ouvertures1);
  relier(ajouter_action(m, Item::Changerlesparamtres1, u("Modifier les paramètres")),
         [this] { Changerlesparamtres1Click(); });
  // The file dialogs have their own event loop: they wait for the search to stop.
  relier(ajouter_action(m, Item::Sauverlesparamtres1, u("Sauver les paramètres")),
         [this] { apres_recherche([this] { Sauverlesparamtres1Click(); }, true); });
  relier(ajouter_action(m, Item::Chargerdesparamtres1, u("Charger des paramètres")),
         [this] { apres_recherche([this] { Chargerdesparamtres1Click(); }, true); });
  // One dialog serves both save and load. It opens in the program's Parametres folder, saving
  // accepts a new name while loading requires an existing file, and ".par" is added when no suffix
  // is typed. It returns an empty string when cancelled or when nothing is selected.
  demander_fichier_par = [this](bool sauver) {
    QFileDialog d(this, action(sauver ? Item::Sauverlesparamtres1 : Item::Chargerdesparamtres1)->text(),
                  QString::fromStdString(chemin_programme("Parametres")));
    d.setAcceptMode(sauver ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    d.setFileMode(sauver ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    d.setNameFilter(u(Message::filtre_parametres));
    d.setDefaultSuffix("par");
    d.selectFile("*.par");
    return d.exec() == QDialog::Accepted && !d.selectedFiles().isEmpty() ? d.selectedFiles().first() : QString();
  };
}

void TForm1::Changerlesparamtres1Click() {
  Form7->showMaximized();
  Form7->raise();
  // Pending values take priority, so reopening the form before a search ends shows what was
  // confirmed rather than what the engine still uses.
  Form7->remplir(parametres_attente_ ? *parametres_attente_ : parametres);
}

void TForm1::parametreOKClick() {
  Form7->hide();
  // Reads the fields over a copy of the newest values and stores the result as pending. It is
  // applied at once if the engine is idle.
  Parametres p = parametres_attente_ ? *parametres_attente_ : parametres;
  Form7->relire(p);
  parametres_attente_ = p;
  appliquer_parametres();
}

void TForm1::appliquer_parametres() {
  // While values are pending and the engine is active, the timer is (re)started and its timeout
  // calls back here. Otherwise the timer stops and any pending values replace parametres. With
  // nothing pending, it only stops the timer.
  if (parametres_attente_ && moteur_actif()) {
    attente_parametres_->start();
    return;
  }
  attente_parametres_->stop();
  if (parametres_attente_) parametres = *parametres_attente_;
  parametres_attente_.reset();
}

void TForm1::Sauverlesparamtres1Click() {
  // With the engine idle, this moves any pending values into parametres before the file dialog
  // opens.
  appliquer_parametres();
  const QString fichier = demander_fichier_par(true);
  if (!fichier.isEmpty()) sauver_parametres(fichier.toStdString());
}

void TForm1::Chargerdesparamtres1Click() {
  // With the engine idle, this clears any pending copy first, so no older confirmed values are
  // left waiting to be applied after the load.
  appliquer_parametres();
  const QString fichier = demander_fichier_par(false);
  if (!fichier.isEmpty()) charger_parametres(fichier.toStdString());
}
