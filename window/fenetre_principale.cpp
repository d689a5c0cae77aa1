// The main window's frame: start-up, the main loop, the path of a click, the
// play modes, the options, help, new game and quit.
#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QGroupBox>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <cstring>
#include <fstream>

#include "board/etat_global.h"
#include "board/fichiers.h"
#include "board/partie.h"
#include "board/plateau.h"
#include "board/texte.h"
#include "engine/generateur.h"
#include "engine/recherche.h"
#include "window/etat_fenetre.h"
#include "window/plateforme.h"
#include "window/tform1.h"

namespace {

// Null until the constructor runs; the destructor clears it only while it still points to the same
// window, so Form1() never returns a window that has been destroyed.
TForm1* form_principale = nullptr;

// The accented menu and label texts are UTF-8 literals, and QString::fromUtf8 decodes them as such
// rather than relying on a default codec.
QString u(const char* utf8) { return QString::fromUtf8(utf8); }

// Fills the 20-byte name buffer from a widget's text converted to CP1252, keeping at most 19
// bytes. The buffer is zeroed first, so the name always ends with a zero byte. For example, a
// 25-byte converted name keeps bytes 0 to 18, and byte 19 stays 0.
void copier_nom(char (&dest)[20], const QString& texte) {
  const std::string s = utf8_vers_cp1252(texte.toStdString());
  std::memset(dest, 0, sizeof dest);
  std::memcpy(dest, s.data(), std::min(s.size(), sizeof dest - 1));
}

// The inverse of copier_nom, used when a stored CP1252 name is put back on a label.
QString nom_affiche(const char* cp1252) { return QString::fromStdString(cp1252_vers_utf8(cp1252)); }

}  // namespace

// Gives the rest of the program access to the single main window. It is null before construction
// and after destruction.
TForm1* Form1() { return form_principale; }

// ---------------------------------------------------------------------------
// Small controls.

ZoneClient::ZoneClient(TForm1* f) : QWidget(f), form_(f) { setObjectName("ZoneClient"); }

// The background is always painted. The flat board image is drawn at the client's origin only
// while the menu bar is visible, and demarrer shows the menu bar when it hides the intro. Before
// that, nothing is drawn under the intro frame.
void ZoneClient::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().window());
  if (form_->menuBar()->isVisible()) p.drawImage(0, 0, form_->damier2d().toile());
}

// Only the left button counts. The widget-relative position is truncated to whole pixels, and clic
// then shifts it by the board's corner offset.
void ZoneClient::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  form_->clic(static_cast<int>(e->position().x()), static_cast<int>(e->position().y()));
}

// A raised, centred, filled label that acts as a push button through its sur_clic callback.
Panneau::Panneau(const QString& nom, const QString& texte, QWidget* parent) : QLabel(texte, parent) {
  setObjectName(nom);
  setFrameStyle(QFrame::Panel | QFrame::Raised);
  setLineWidth(2);
  setAlignment(Qt::AlignCenter);
  setAutoFillBackground(true);
}

// An empty std::function converts to false, so a panel with no callback ignores clicks.
void Panneau::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton && sur_clic) sur_clic();
}

// ---------------------------------------------------------------------------
// Building the window.

TForm1::TForm1() {
  // The window is registered before anything is built, so code that reaches Form1() during
  // construire already finds it.
  form_principale = this;
  setObjectName("Form1");
  setWindowTitle(u("Grivolat 3D Analyse"));
  construire();
  installer_fenetre(this);
}

// Undoes the constructor's two registrations in the reverse order.
TForm1::~TForm1() {
  installer_fenetre(nullptr);
  if (form_principale == this) form_principale = nullptr;
}

// Every action is stored under its object name in actions_. That name is the key that coche,
// cocher and activer use to find it. An empty key sequence leaves the action without a shortcut.
QAction* TForm1::ajouter_action(QMenu* m, const char* nom, const QString& texte, const QKeySequence& raccourci,
                                bool cochable, bool coche_) {
  QAction* a = m->addAction(texte);
  a->setObjectName(nom);
  if (!raccourci.isEmpty()) a->setShortcut(raccourci);
  a->setCheckable(cochable);
  a->setChecked(coche_);
  actions_.insert(nom, a);
  return a;
}

// With no parent menu, the menu goes on the menu bar. Its menu action is named after the menu with
// "_action" appended.
QMenu* TForm1::ajouter_menu(QMenu* parent, const char* nom, const QString& texte) {
  QMenu* m = parent ? parent->addMenu(texte) : menuBar()->addMenu(texte);
  m->setObjectName(nom);
  m->menuAction()->setObjectName(QString(nom) + "_action");
  menus_.insert(nom, m);
  return m;
}

// An unknown name reads as unchecked rather than failing.
bool TForm1::coche(const char* nom) const {
  const QAction* a = action(nom);
  return a && a->isChecked();
}

// A name with no matching action is ignored.
void TForm1::cocher(const char* nom, bool oui) {
  if (QAction* a = action(nom)) a->setChecked(oui);
}

// Actions are looked up before menus, so a name that exists as both only reaches the action. A
// menu is enabled or disabled through its menu action, which greys out the whole submenu.
void TForm1::activer(const char* nom, bool oui) {
  if (QAction* a = action(nom)) a->setEnabled(oui);
  else if (QMenu* m = menu(nom)) m->menuAction()->setEnabled(oui);
}

// Every handler attached through relier is followed by planifier_tour, so the main loop gets a
// turn to act on whatever the menu changed.
void TForm1::construire_menus() {
  auto relier = [this](QAction* a, std::function<void()> f) {
    QObject::connect(a, &QAction::triggered, this, [this, f] {
      f();
      planifier_tour();
    });
  };
  QMenu* m = ajouter_menu(nullptr, "Fichier1", u("&Fichier"));
  relier(ajouter_action(m, "Nouveau2", u("Nouveau"), QKeySequence("Ctrl+N")), [this] { Nouveau2Click(); });
  // A change of mode ends the thinking on the opponent's time, which would
  // otherwise go on until the next click.
  relier(ajouter_action(m, "Humaincontrehumain1", u("Humain contre humain"), QKeySequence("Ctrl+H"), true), [this] {
    // Only thinking on the opponent's time is stopped here; a search for the computer's own move
    // is left running.
    if (reflexion_adverse) arret_recherche = 1;
    Ordinateur();
  });
  relier(ajouter_action(m, "Ordinateurcontreordinateur1", u("Ordinateur contre ordinateur"), QKeySequence("Ctrl+C"), true),
         [this] {
           if (reflexion_adverse) arret_recherche = 1;
           Ordinateurcontreordinateur1Click();
         });
  m->addSeparator();
  // Game files, printing, set-up and text files come with their own features.
  for (auto [nom, texte, touche] : {std::tuple{"Sauver1", "Sauver", "Ctrl+S"}, {"Ouvrir1", "Ouvrir", "Ctrl+O"},
                                    {"Imprimer1", "Imprimer", ""}, {"Installeruneposition1", "Installer une position", "Ctrl+I"}})
    ajouter_action(m, nom, u(texte), QKeySequence(touche))->setEnabled(false);
  // Actions built with a handler stay enabled. The four file features above are created but
  // disabled.
  relier(ajouter_action(m, "Editerlimagefichierbmp1", u("Editer l'image (fichier Bitmap)"), QKeySequence("Ctrl+E")),
         [this] { Editerlimagefichierbmp1Click(); });
  m->addSeparator();
  relier(ajouter_action(m, "Quitter1", u("Quitter"), QKeySequence("Alt+X")), [this] { quitter(); });

  m = ajouter_menu(nullptr, "Edition1", u("&Edition"));
  relier(ajouter_action(m, "Reprendrecoups1", u("Reprendre coups"), QKeySequence("F1")), [this] { reprise(); });
  relier(ajouter_action(m, "Avancercoups1", u("Avancer coups"), QKeySequence("F2")), [this] { avancer(); });
  relier(ajouter_action(m, "Reveniraudbut1", u("Revenir au début"), QKeySequence("Ctrl+F1")), [this] { revenir_debut(); });
  relier(ajouter_action(m, "Allerlafin1", u("Aller à la fin"), QKeySequence("Ctrl+F2")), [this] { Aller_fin(); });

  m = ajouter_menu(nullptr, "Affichage1", u("&Affichage"));
  relier(ajouter_action(m, "Damier2D1", u("Damier 2D jaune"), {}, true), [this] { Damier2D1Click(); });
  // The table order sets the menu order, which differs from the item numbering. Only Damier3D1
  // starts checked. The entry with a null handler is created but hidden.
  const struct { const char* nom; const char* texte; void (TForm1::*choix)(); } vues[] = {
      {"Damier3D1", "Classique", &TForm1::Damier3D1Click},   {"Damier3D4", "Copacabana", &TForm1::Damier3D4Click},
      {"Damier3D2", "Nuit", &TForm1::Damier3D2Click},        {"Damier3D3", "Luxe", &TForm1::Damier3D3Click},
      {"Damier3D5", "Ipanema", &TForm1::Damier3D5Click},     {"Damier3D6", "Inferno", &TForm1::Damier3D6Click},
      {"Damier3D7", "Grand luxe", &TForm1::Damier3D7Click},  {"Damier3D9", "Nature morte à la règle du jeu", nullptr},
      {"Damier3D8", "Salvador da Bahia", &TForm1::Damier3D8Click}};
  // Each handler is captured as a member-function pointer and called on this when the item is
  // chosen.
  for (const auto& v : vues) {
    QAction* a = ajouter_action(m, v.nom, u(v.texte), {}, true, std::strcmp(v.nom, "Damier3D1") == 0);
    if (v.choix) {
      const auto choix = v.choix;
      relier(a, [this, choix] { (this->*choix)(); });
    } else {
      a->setVisible(false);
    }
  }
  m->addSeparator();
  relier(ajouter_action(m, "Inverserdamier1", u("Inverser damier"), QKeySequence("F3")), [this] { Inverser(); });

  m = ajouter_menu(nullptr, "Joueurs1", u("&Joueurs"));
  relier(ajouter_action(m, "Inverserlesjoueurs1", u("Inverser les joueurs"), QKeySequence("F4")), [this] { inverser_joueurs(); });

  // The level items pass indices 0 to 8 to choisir_niveau. Index 5 starts checked, matching the
  // choisir_niveau(5) call in Introduction.
  m = ajouter_menu(nullptr, "Niveau1", u("&Niveau"));
  const struct { const char* nom; const char* texte; int index; } niveaux[] = {
      {"Dbutant1", "0 : Néophyte", 0},   {"Niveau01", "1 : Débutant", 1},  {"Niveau02", "2 : Amateur", 2},
      {"Niveau03", "3 : Promotion", 3},  {"Niveau04", "4 : Honneur", 4},   {"Niveau05", "5 : Excellence", 5},
      {"Niveau06", "6 : Maître", 6},     {"Niveau07", "7 : Grand Maître", 7},
      {"Niveau081", "8 : Grand Maître International", 8}};
  for (const auto& n : niveaux) {
    const int index = n.index;
    relier(ajouter_action(m, n.nom, u(n.texte), {}, true, index == 5), [this, index] { choisir_niveau(index); });
  }
  QMenu* special = ajouter_menu(m, "XSpecial1", u("Spécial"));
  // The special time controls continue the index range at 11 to 17. "Autre" goes through its own
  // handler instead, because it needs the minutes panel.
  const struct { const char* nom; const char* texte; int index; } speciaux[] = {
      {"N150coupsen3mn1", "1: 50 coups en 3 mn", 11},  {"N250coupsen5mn1", "2: 50 coups en 5 mn", 12},
      {"N350coupsen10mn1", "3: 50 coups en 10 mn", 13}, {"N450coupsen30mn1", "4: 50 coups en 30 mn", 14},
      {"N550coupsen1h1", "5: 50 coups en 1 h", 15},     {"N650coupsen2h1", "6: 50 coups en 2 h", 16},
      {"N7longlong1", "7 : long, long", 17}};
  for (const auto& n : speciaux) {
    const int index = n.index;
    relier(ajouter_action(special, n.nom, u(n.texte), {}, true), [this, index] { choisir_niveau(index); });
  }
  relier(ajouter_action(special, "N8Autre1", u("Autre"), {}, true), [this] { N8Autre1Click(); });

  m = ajouter_menu(nullptr, "Ouvertures1", u("&Paramétrage"));
  // Items with no handler are only read through coche. For example, clic reads
  // "Arretrflexionparclicsouris1", and the move entry reads "Dcomposerlesprises1".
  ajouter_action(m, "Bibliothquesactives1", u("Bibliothèques actives"), {}, true, true);

  m = ajouter_menu(nullptr, "Analyse2", u("A&nalyse"));
  ajouter_action(m, "Dbuteruneanalyse1", u("Débuter une analyse"))->setEnabled(false);

  m = ajouter_menu(nullptr, "Options1", u("&Options"));
  relier(ajouter_action(m, "Numroterlescase1", u("Numéroter les cases"), {}, true), [this] { numerotation(); });
  relier(ajouter_action(m, "Pause1", u("Arrêt du calcul")), [this] { pause(); });
  relier(ajouter_action(m, "Pause2", u("Pause"), {}, true), [this] { Pause2Click(); });
  relier(ajouter_action(m, "Horlogeszro1", u("Horloges à zéro")), [this] { Horlogeszro1Click(); });
  m->addSeparator();
  // Unchecking this item while the engine thinks on the opponent's time stops that search.
  // Checking it starts nothing at once; the turn scheduled by relier decides whether to think.
  relier(ajouter_action(m, "Rflexionsurtempsadverse1", u("Réflexion sur temps adverse"), {}, true, true), [this] {
    if (reflexion_adverse && !coche("Rflexionsurtempsadverse1")) arret_recherche = 1;
  });
  ajouter_action(m, "Arretrflexionparclicsouris1", u("Arret réflexion par clic souris"), {}, true, true);
  ajouter_action(m, "Indicationdesmouvements1", u("Indication des mouvements"), {}, true, true);
  ajouter_action(m, "Dcomposerlesprises1", u("Décomposer les prises"), {}, true, true);
  QMenu* sons = ajouter_menu(m, "Sons1", u("Sons"));
  ajouter_action(sons, "Bipchaquecoup2", u("Bip à chaque coup"), {}, true, true);
  ajouter_action(sons, "Commentaires1", u("Autres"), {}, true, true);
  relier(ajouter_action(m, "Jeuenaveugle1", u("Jeu en aveugle"), {}, true), [this] { Jeuenaveugle1Click(); });

  m = ajouter_menu(nullptr, "Aide1", u("&Aide"));
  relier(ajouter_action(m, "Guide1", u("Documentation")), [this] { Guide1Click(); });
  relier(ajouter_action(m, "Rgles1", u("Règles")), [this] { Rgles1Click(); });
  // raise puts the about panel above its siblings, including the 3D view.
  relier(ajouter_action(m, "Apropos1", u("A propos")), [this] {
    Panel8->show();
    Panel8->raise();
  });
}

// Build order matters: widgets created later stack above earlier siblings. The timer is created
// here but only started by demarrer.
void TForm1::construire() {
  resize(880, 600);
  zone_ = new ZoneClient(this);
  setCentralWidget(zone_);
  dessin_.toile().fill(palette().window().color());
  construire_menus();

  QFont grand = font();
  grand.setPixelSize(22);
  grand.setBold(true);

  // Clock panels: black's at the top, white's at the bottom, beside their pieces.
  auto panneau_pendule = [&](const char* nom, int haut, QLabel*& nom_joueur, QLabel*& minutes, QLabel*& secondes,
                             QLabel*& compteur, const char* n_nom, const char* n_min, const char* n_sec,
                             const char* n_compteur, QPushButton*& abandon, const char* n_abandon) {
    // Both clock panels come from this one builder. Their child labels and buttons are handed back
    // through the reference parameters into the window's members.
    auto* p = new QFrame(zone_);
    p->setObjectName(nom);
    p->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    p->setGeometry(520, haut, 350, 80);
    nom_joueur = new QLabel(p);
    nom_joueur->setObjectName(n_nom);
    nom_joueur->setGeometry(8, 4, 180, 20);
    minutes = new QLabel("0", p);
    minutes->setObjectName(n_min);
    minutes->setFont(grand);
    minutes->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    minutes->setGeometry(8, 30, 60, 34);
    auto* deux_points = new QLabel(":", p);
    deux_points->setFont(grand);
    deux_points->setGeometry(70, 30, 10, 34);
    secondes = new QLabel("00", p);
    secondes->setObjectName(n_sec);
    secondes->setFont(grand);
    secondes->setGeometry(82, 30, 40, 34);
    auto* pions = new QLabel(u("Pièces :"), p);
    pions->setGeometry(210, 40, 60, 20);
    compteur = new QLabel(" 20", p);
    compteur->setObjectName(n_compteur);
    compteur->setFont(grand);
    compteur->setGeometry(270, 30, 60, 34);
    // The resign buttons stay hidden until etat_menus shows them for a match.
    abandon = new QPushButton(u("Abandonner"), p);
    abandon->setObjectName(n_abandon);
    abandon->setGeometry(262, 2, 84, 24);
    abandon->hide();
    QObject::connect(abandon, &QPushButton::clicked, this, [this] { AbandonClick(); });
    return p;
  };
  Panel6 = panneau_pendule("Panel6", 8, Nom_noir, minnoir, secnoir, Nbpionsnoirs, "Nom_noir", "minnoir", "secnoir",
                           "Nbpionsnoirs", Abandon2, "Abandon2");
  Panel7 = panneau_pendule("Panel7", 428, Nom_blanc, minblanc, secblanc, Nbpionsblancs, "Nom_blanc", "minblanc",
                           "secblanc", "Nbpionsblancs", Abandon1, "Abandon1");

  Panel11 = new Panneau("Panel11", u("Entraînement"), zone_);
  Panel11->setGeometry(520, 92, 100, 24);
  Proposernul = new Panneau("Proposernul", u("Proposer nul"), zone_);
  Proposernul->setGeometry(625, 92, 245, 24);
  // With abandon false, apres_recherche stops the search and queues the draw offer. The offer then
  // runs once the loop takes its next turn.
  Proposernul->sur_clic = [this] { apres_recherche([this] { ProposernulClick(); }, false); };

  // Navigation and orientation buttons.
  auto bouton = [&](const char* nom, const char* texte, const char* bulle, int x, std::function<void()> f) {
    // The five buttons sit on one row at y 120, 36 pixels apart from x 520. Each handler is
    // followed by a scheduled turn.
    auto* b = new QToolButton(zone_);
    b->setObjectName(nom);
    b->setText(u(texte));
    b->setToolTip(u(bulle));
    b->setGeometry(x, 120, 34, 26);
    QObject::connect(b, &QToolButton::clicked, this, [this, f] {
      f();
      planifier_tour();
    });
    return b;
  };
  SpeedButton4 = bouton("SpeedButton4", "|◀", "Revenir au début", 520, [this] { revenir_debut(); });
  SpeedButton1 = bouton("SpeedButton1", "◀", "Reculer d'un coup", 556, [this] { reprise(); });
  SpeedButton2 = bouton("SpeedButton2", "▶", "Avancer d'un coup", 592, [this] { avancer(); });
  SpeedButton5 = bouton("SpeedButton5", "▶|", "Aller à la fin", 628, [this] { Aller_fin(); });
  SpeedButton3 = bouton("SpeedButton3", "⇅", "Inverser le damier", 664, [this] { Inverser(); });
  // Hidden at start; etat_menus shows it whenever etat_match is non-zero.
  Abandon = new Panneau("Abandon", u("Abandonner"), zone_);
  Abandon->setGeometry(770, 120, 100, 26);
  Abandon->sur_clic = [this] { AbandonClick(); };
  Abandon->hide();

  // Tab pages: the game list, the engine's output, the set-up box.
  Onglet = new QTabWidget(zone_);
  Onglet->setObjectName("Onglet");
  Onglet->setGeometry(520, 150, 350, 274);
  Liste = new QWidget;
  Liste->setObjectName("Liste");
  ListBox1 = new QListWidget(Liste);
  ListBox1->setObjectName("ListBox1");
  ListBox1->setGeometry(4, 4, 336, 236);
  QFont fixe("DejaVu Sans Mono");
  fixe.setPixelSize(13);
  ListBox1->setFont(fixe);
  // The clicked row is passed to revenir_n. Because abandon is true, the running search is
  // abandoned instead of finishing with a move.
  QObject::connect(ListBox1, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* i) {
    const int ligne = ListBox1->row(i);
    apres_recherche([this, ligne] { revenir_n(ligne); }, true);
    planifier_tour();
  });
  Onglet->addTab(Liste, u("Coups joués"));

  Calcul = new QWidget;
  Calcul->setObjectName("Calcul");
  ListBox2 = new QListWidget(Calcul);
  ListBox2->setObjectName("ListBox2");
  ListBox2->setGeometry(4, 4, 190, 178);
  ListBox2->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  ListBox2->setFont(fixe);
  ListBox5 = new QListWidget(Calcul);
  ListBox5->setObjectName("ListBox5");
  ListBox5->setGeometry(198, 4, 142, 178);
  ListBox5->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  ListBox5->setFont(fixe);
  // Only asks the search to stop, through pause.
  Joue = new QPushButton(u("Arrêter le calcul"), Calcul);
  Joue->setObjectName("Joue");
  Joue->setGeometry(4, 186, 336, 26);
  QObject::connect(Joue, &QPushButton::clicked, this, [this] { pause(); });
  Button9 = new QPushButton(u("Editer meilleurs coups"), Calcul);
  Button9->setObjectName("Button9");
  Button9->setGeometry(4, 214, 336, 26);
  QObject::connect(Button9, &QPushButton::clicked, this, [this] { Best1Click(); });
  Onglet->addTab(Calcul, u("Calcul"));

  Probleme0 = new QWidget;
  Probleme0->setObjectName("Probleme0");
  auto* groupe = new QGroupBox(u("PLACEZ LES PIONS"), Probleme0);
  groupe->setObjectName("Probleme");
  groupe->setGeometry(4, 4, 336, 236);
  Probleme = groupe;
  Couleurordi = new Panneau("Couleurordi", u("Ordinateur noir"), groupe);
  Couleurordi->setGeometry(8, 24, 320, 26);
  // The three panels act only while a position is being set up.
  Couleurordi->sur_clic = [this] {
    if (saisie_position) apres_recherche([this] { Change_couleur(); }, true);
  };
  Couleurjoue = new Panneau("Couleurjoue", u("Joueur joue"), groupe);
  Couleurjoue->setGeometry(8, 56, 320, 26);
  Couleurjoue->sur_clic = [this] {
    if (saisie_position) apres_recherche([this] { Couleur_joue(); }, true);
  };
  Bas_Haut = new Panneau("Bas_Haut", u("Blancs:Bas->Haut"), groupe);
  Bas_Haut->setGeometry(8, 88, 320, 26);
  Bas_Haut->sur_clic = [this] {
    if (saisie_position) apres_recherche([this] { Change_dir(); }, true);
  };
  Onglet->addTab(Probleme0, u("Probleme"));

  // The 3D view covers the board, the clocks and the tabs when it is shown;
  // the labels and panels built after it stay above it.
  construire_vue3d();

  // Under the board: the capture reminder, the level-0 excuse, the refused draw.
  QFont gras = font();
  gras.setBold(true);
  // Bold red labels created hidden. Label29 to Label31 are shown together by montrer_labels_prise.
  auto etiquette = [&](const char* nom, const char* texte, int x, int y, int l) {
    auto* e = new QLabel(u(texte), zone_);
    e->setObjectName(nom);
    e->setGeometry(x, y, l, 18);
    e->setFont(gras);
    e->setStyleSheet("color: #c00000");
    e->hide();
    return e;
  };
  Label29 = etiquette("Label29", "Prise", 9, 514, 100);
  Label30 = etiquette("Label30", "majoritaire", 9, 531, 100);
  Label31 = etiquette("Label31", "obligatoire", 9, 548, 100);
  // Created hidden.
  Zut = new Panneau("Zut", u("Zut ! ce n'est pas cela que je voulais jouer."), zone_);
  Zut->setGeometry(110, 514, 400, 26);
  Zut->hide();
  // clic_plateau hides this panel on every board click.
  Nulrefus = new Panneau("Nulrefus", u("Nul refusé"), zone_);
  Nulrefus->setGeometry(110, 544, 160, 24);
  Nulrefus->sur_clic = [this] { apres_recherche([this] { ProposernulClick(); }, false); };
  Nulrefus->hide();

  construire_panneaux();
  construire_intro();

  // Every second the timer adds elapsed time through ajouter_temps.
  timer1_ = new QTimer(this);
  timer1_->setObjectName("Timer1");
  timer1_->setInterval(1000);
  QObject::connect(timer1_, &QTimer::timeout, this, [this] { ajouter_temps(); });
}

// Each frame starts hidden. Each button handler is followed by a scheduled turn, just like the
// menu handlers.
void TForm1::construire_panneaux() {
  auto cadre = [&](const char* nom, QRect r) {
    auto* f = new QFrame(zone_);
    f->setObjectName(nom);
    f->setFrameStyle(QFrame::Panel | QFrame::Raised);
    f->setLineWidth(3);
    f->setAutoFillBackground(true);
    f->setGeometry(r);
    f->hide();
    return f;
  };
  auto bouton = [&](QWidget* parent, const char* nom, const char* texte, QRect r, std::function<void()> f) {
    auto* b = new QPushButton(u(texte), parent);
    b->setObjectName(nom);
    b->setGeometry(r);
    QObject::connect(b, &QPushButton::clicked, this, [this, f] {
      f();
      planifier_tour();
    });
    return b;
  };

  // The computer's draw offer.
  Match_nul = cadre("Match_nul", QRect(110, 190, 300, 120));
  Label13 = new QLabel(u("Grivolat propose le match nul"), Match_nul);
  Label13->setObjectName("Label13");
  Label13->setAlignment(Qt::AlignCenter);
  Label13->setGeometry(10, 10, 280, 24);
  auto* ok_nul = new QLabel(u("Appuyez sur OK pour accepter"), Match_nul);
  ok_nul->setAlignment(Qt::AlignCenter);
  ok_nul->setGeometry(10, 36, 280, 24);
  // Accepting the draw waits for the search through apres_recherche, while cancelling only acts on
  // the dialog.
  BitBtn14 = bouton(Match_nul, "BitBtn14", "OK", QRect(40, 76, 100, 30),
                    [this] { apres_recherche([this] { BitBtn14Click(); }, false); });
  Annul_nul = bouton(Match_nul, "Annul_nul", "Annuler", QRect(160, 76, 100, 30), [this] { Annul_nulClick(); });

  // The end of a game.
  fin_de_parties = cadre("fin_de_parties", QRect(60, 170, 400, 160));
  qui_gagne = new QLabel(fin_de_parties);
  qui_gagne->setObjectName("qui_gagne");
  QFont grand = font();
  grand.setPixelSize(18);
  grand.setBold(true);
  qui_gagne->setFont(grand);
  qui_gagne->setAlignment(Qt::AlignCenter);
  qui_gagne->setGeometry(10, 12, 380, 34);
  Resultat_noir = new QLabel(fin_de_parties);
  Resultat_noir->setObjectName("Resultat_noir");
  Resultat_noir->setGeometry(20, 54, 360, 22);
  Resultat_blanc = new QLabel(fin_de_parties);
  Resultat_blanc->setObjectName("Resultat_blanc");
  Resultat_blanc->setGeometry(20, 78, 360, 22);
  BitBtn13 = bouton(fin_de_parties, "BitBtn13", "OK", QRect(150, 114, 100, 30), [this] { fin_de_parties->hide(); });

  // "Autre": the custom time control.
  Panel9 = cadre("Panel9", QRect(120, 200, 280, 100));
  auto* trente = new QLabel(u("30 coups en : "), Panel9);
  trente->setGeometry(14, 16, 100, 24);
  // quitter reads this field and keeps it only when it parses as a positive integer.
  Nbminutes = new QLineEdit("3", Panel9);
  Nbminutes->setObjectName("Nbminutes");
  Nbminutes->setGeometry(116, 16, 60, 24);
  Nbminutes->setContextMenuPolicy(Qt::NoContextMenu);  // a context menu runs its own event loop
  auto* minutes = new QLabel(u("minutes"), Panel9);
  minutes->setGeometry(184, 16, 80, 24);
  BitBtn24 = bouton(Panel9, "BitBtn24", "OK", QRect(30, 56, 100, 30), [this] { BitBtn24Click(); });
  BitBtn25 = bouton(Panel9, "BitBtn25", "Annuler", QRect(150, 56, 100, 30), [this] { BitBtn25Click(); });

  // About.
  Panel8 = cadre("Panel8", QRect(80, 140, 360, 210));
  auto* apropos = new QLabel(u("<h2>GRIVOLAT 3D</h2><p>Version 7.00</p><p>Jeu de dames international, "
                               "10 × 10.</p><p>Velunor : programme et interface Qt.</p>"),
                             Panel8);
  apropos->setAlignment(Qt::AlignCenter);
  apropos->setGeometry(10, 10, 340, 140);
  // After the about box closes, placer_pions draws the pieces again.
  BitBtn6 = bouton(Panel8, "BitBtn6", "OK", QRect(130, 164, 100, 30), [this] {
    Panel8->hide();
    placer_pions();
  });

  // New game: a training game or a game between two humans.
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
  // By default the computer plays black.
  Grivolat_noir->setChecked(true);
  // Starting a new game abandons any search before BitBtn15Click resets the board.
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

// A frame covering the whole 880×600 client area. It stays on top until demarrer hides it and
// shows the menu bar, which is hidden at its end.
void TForm1::construire_intro() {
  auto* intro = new QFrame(zone_);
  intro->setObjectName("Intro");
  intro->setAutoFillBackground(true);
  intro->setGeometry(0, 0, 880, 600);
  Intro = intro;
  QFont titre = font();
  titre.setPixelSize(40);
  titre.setBold(true);
  auto* t = new QLabel(u("GRIVOLAT 3D"), intro);
  t->setObjectName("Label1");
  t->setFont(titre);
  t->setAlignment(Qt::AlignCenter);
  t->setGeometry(0, 24, 880, 56);
  auto* v = new QLabel(u("Version 7.00"), intro);
  v->setObjectName("Label2");
  v->setAlignment(Qt::AlignCenter);
  v->setGeometry(0, 84, 880, 20);

  // Languages: only French has its texts so far; every button selects it.
  const struct { const char* nom; const char* texte; } langues[] = {
      {"Button5", "Français"}, {"Button6", "English"}, {"Button7", "Nederlands"},
      {"Button8", "Portugues"}, {"Button2", "Español"}, {"Button1A", "Italiano"}};
  // Six buttons 96 pixels wide, 102 pixels apart from x 140; the last one spans x 650 to 746.
  int x = 140;
  for (const auto& l : langues) {
    auto* b = new QPushButton(u(l.texte), intro);
    b->setObjectName(l.nom);
    b->setGeometry(x, 124, 96, 28);
    QObject::connect(b, &QPushButton::clicked, this, [this] {
      langue = 0;
      setWindowTitle(u("Grivolat 3D, le jeu"));
    });
    x += 102;
  }

  // Boards: the flat board and the eight 3D themes.
  const struct { const char* nom; const char* texte; } themes[] = {
      {"SpeedButton6", "Damier 2D"},  {"SpeedButton7", "Classique"},  {"SpeedButton8", "Nuit"},
      {"SpeedButton9", "Luxe"},       {"SpeedButton15", "Copacabana"}, {"SpeedButton16", "Ipanema"},
      {"SpeedButton17", "Inferno"},   {"SpeedButton18", "Grand luxe"}, {"SpeedButton19", "Salvador da Bahia"}};
  // Button 0, the flat board, is a large bold button centred at (340, 180). The other eight fill a
  // grid of four columns, 182 pixels apart, and two rows from y 240, 44 pixels apart. For example,
  // i = 5 gives (5-1)%4 = 0 and (5-1)/4 = 1, which is x 80, y 284; i = 8 gives x 80 + 3×182 = 626
  // on that same row.
  int i = 0;
  for (const auto& th : themes) {
    auto* b = new QPushButton(u(th.texte), intro);
    b->setObjectName(th.nom);
    b->setGeometry(i == 0 ? 340 : 80 + ((i - 1) % 4) * 182, i == 0 ? 180 : 240 + ((i - 1) / 4) * 44, i == 0 ? 200 : 170, i == 0 ? 44 : 36);
    if (i == 0) {
      QFont f = b->font();
      f.setBold(true);
      f.setPixelSize(16);
      b->setFont(f);
    }
    // The button index is the theme passed to demarrer: 0 is the flat board, and 1 to 8 are the 3D
    // themes in button order.
    const int theme = i;
    QObject::connect(b, &QPushButton::clicked, this, [this, theme] { demarrer(theme); });
    ++i;
  }
  auto* notes = new QLabel(u("Choisissez la langue, puis le damier.\n"
                             "Pour les damiers 3D, l'écran doit faire au moins 880 × 600 points.\n\n"
                             "Programme de jeu de dames international : prise majoritaire obligatoire,\n"
                             "dames volantes, les pions prennent en arrière."),
                           intro);
  notes->setAlignment(Qt::AlignCenter);
  notes->setGeometry(0, 360, 880, 110);
  auto* credits = new QLabel(u("Interface Qt : l'équipe Velunor"), intro);
  credits->setObjectName("Label3");
  credits->setAlignment(Qt::AlignCenter);
  credits->setGeometry(0, 520, 880, 20);
  menuBar()->hide();
}

// ---------------------------------------------------------------------------
// Start-up.

void TForm1::showEvent(QShowEvent* e) {
  // The base class handles the show first, and FormActivate runs only on the first show, not on
  // later ones.
  QMainWindow::showEvent(e);
  if (!active_une_fois_) {
    active_une_fois_ = true;
    FormActivate();
  }
}

void TForm1::FormActivate() {
  // The interface language travels in "last50.dam" (byte 27 484), written when
  // the program is quit. A first start has no such file and says nothing about
  // it. Only the French texts exist so far, so the byte is not applied yet.
  std::string contenu;
  // When the file is missing or too short, langue is left as it is.
  if (lire_fichier(chemin_programme("last50.dam"), contenu) && contenu.size() > 27484) langue = 0;
}

// Resets the game, the players, the clocks and the move entry to the state a first start needs.
// demarrer calls it before choosing the board.
void TForm1::Introduction() {
  quitter_boucle = 0;
  resultat = 3;
  // The engine's tables, books, learned positions, parameters and endgame
  // databases, once: a second theme chosen later keeps them.
  static bool moteur_pret = false;
  // The static flag keeps the engine set up by the first call, so only that first call pays for
  // initialiser_moteur.
  if (!moteur_pret) initialiser_moteur();
  moteur_pret = true;
  QString manquant;
  // Images load only once. On failure, the name of the missing file is reported through message,
  // which waits for the loop if the engine is busy.
  if (!dessin_.images_chargees() && !dessin_.charger_images(manquant))
    message("Erreur", utf8_vers_cp1252("Impossible d'ouvrir ce fichier : " + manquant.toStdString()));
  Panel10->show();
  theme3d = 0;  // no piece set is loaded yet
  verifier_themes();
  remplir();
  // Turns rebuild Damier from damier_sauve, so the saved copy must hold the freshly filled board.
  std::memcpy(damier_sauve, Damier, sizeof damier_sauve);
  relancer_references();
  // Defaults: level 5, the human moves first, and the computer plays black under its own name.
  choisir_niveau(5);
  ordinateur_joue = 0;
  contre_ordinateur = 1;
  ordinateur_noir = 1;
  Couleurordi->setText(u("Ordinateur noir"));
  std::strcpy(nom_noir, "Grivolat");
  std::strcpy(nom_blanc, "Inconnu");
  Nom_noir->setText(nom_affiche(nom_noir));
  Nom_blanc->setText(nom_affiche(nom_blanc));
  enregistrer_demi_coup();
  Onglet->setCurrentWidget(Liste);
  saisie_position = 0;
  reflexion_adverse = 0;
  piece_en_main = 0;
  nb_etapes = 0;
  std::memset(marques, 0, sizeof marques);
  sans_reflexion_adverse = 0;
  compter_pions();
  afficher_pendules();
}

// Ignored once the loop runs. A theme outside 0 to 8 falls back to the flat board.
void TForm1::demarrer(int theme) {
  if (boucle_lancee_) return;
  Introduction();
  Intro->hide();
  menuBar()->show();
  if (theme < 0 || theme > 8) theme = 0;
  static const char* const items[9] = {"Damier2D1", "Damier3D1", "Damier3D2", "Damier3D3", "Damier3D4",
                                       "Damier3D5", "Damier3D6", "Damier3D7", "Damier3D8"};
  // Themes 0 to 2 always load the 3D data and select their board. From 3 on, a theme is used only
  // when its menu item exists and is enabled.
  if (theme <= 2) {
    charge3d();
    if (theme == 0) Damier2D1Click();
    else choisir_theme3d(theme);
  } else if (QAction* a = action(items[theme]); a && a->isEnabled()) {
    choisir_theme3d(theme);
  } else {
    // A theme whose board picture is missing opens Classique.
    charge3d();
    Damier3D1Click();
  }
  // Only a 3D start brings back the last game.
  if (theme > 0) restaurer_derniere_partie();
  timer1_->start();
  // boucle_lancee_ must be true before planifier_tour, which returns early without it. A click
  // left over from the intro is dropped.
  boucle_lancee_ = true;
  clic_en_attente = 0;
  abandon_recherche = 0;
  planifier_tour();
}

// ---------------------------------------------------------------------------
// The main loop. Its turns run from the event loop: a turn is scheduled
// whenever something may have given it work (a click, a menu, the computer's
// move), so nothing runs while the human thinks unless thinking on the
// opponent's time is on.

void TForm1::planifier_tour() {
  // The tour_planifie_ flag keeps at most one turn queued, however many events ask for one. The
  // zero-delay single shot runs the turn after the events already pending. The flag is cleared
  // before tour_boucle, so the turn can schedule the next one.
  if (!boucle_lancee_ || tour_planifie_ || termine_) return;
  tour_planifie_ = true;
  QTimer::singleShot(0, this, [this] {
    tour_planifie_ = false;
    tour_boucle();
  });
}

// Any non-zero etat_match shows the match label and the resign buttons. Only etat_match == 1 locks
// the listed menus and the set-up box. In that state the level menu stays open only up to
// half-move 10.
void TForm1::etat_menus() {
  if (etat_match != 0) {
    Panel11->setText(u("Match"));
    Abandon->show();
    Abandon1->show();
    Abandon2->show();
  } else {
    if (!coche("Humaincontrehumain1")) Panel11->setText(u("Entraînement"));
    Abandon->hide();
    Abandon1->hide();
    Abandon2->hide();
  }
  const bool libre = etat_match != 1;
  for (const char* nom : {"Fichier1", "Joueurs1", "Analyse2", "Ouvertures1", "Rflexionsurtempsadverse1",
                          "Horlogeszro1", "Pause1", "Reprendrecoups1", "Avancercoups1", "Reveniraudbut1",
                          "Allerlafin1", "Arretrflexionparclicsouris1"})
    activer(nom, libre);
  Probleme->setEnabled(libre);
  activer("Niveau1", libre || demi_coup <= 10);
  activer("Edition1", true);
  Proposernul->setEnabled(true);
}

// dans_tour_ stops a nested turn. Events processed during a search could otherwise re-enter the
// loop. A turn proceeds in this order: the computer's move or thinking on the opponent's time,
// then deferred actions, then a pending click, then deferred messages, then rescheduling.
void TForm1::tour_boucle() {
  if (dans_tour_ || quitter_boucle || termine_ || !boucle_lancee_) return;
  dans_tour_ = true;
  ++tours_;
  // A forced move, or computer against computer, both hand the move to the computer for this turn.
  if (forcer_ordinateur) ordinateur_joue = 1;
  if (ordinateur_joue) montrer_labels_prise(false);
  if (coche("Ordinateurcontreordinateur1")) ordinateur_joue = 1;
  etat_menus();
  Nbcoups3d->setText(u("Coups : ") + QString::number(demi_coup / 2 + 1));
  const bool deux_humains = coche("Humaincontrehumain1");
  bool encore = false;
  if (!saisie_position) {
    if ((ordinateur_joue && !deux_humains) || forcer_ordinateur) {
      // The computer starts from the saved position, which drops any half-entered human move still
      // drawn in Damier.
      std::memcpy(Damier, damier_sauve, sizeof damier_sauve);
      reflexion_adverse = 0;
      forcer_ordinateur = 0;
      jouer_ordinateur();
      // Clearing the flag lets the next human turn think once on the opponent's time again.
      deja_reflechi_ = false;
      encore = true;
    } else {
      // Clears a stop request left by an earlier click or menu, so the search started below is not
      // cut short at once.
      arret_recherche = 0;
      if (deux_humains) std::memcpy(damier_sauve, Damier, sizeof damier_sauve);
      // The search on the opponent's time runs at most once per human turn, because deja_reflechi_
      // blocks repeats. It is also skipped when a click is already waiting.
      if (coche("Rflexionsurtempsadverse1") && !deux_humains && !sans_reflexion_adverse && !mode_analyse &&
          !deja_reflechi_ && !clic_en_attente) {
        reflexion_adverse = 1;
        std::memcpy(Damier, damier_sauve, sizeof damier_sauve);
        damier_sauve[0] = BORD;
        abandon_recherche = 0;
        ++en_recherche_;
        reflechir(trait);
        --en_recherche_;
        derniere_recherche_adverse_ = true;
        reflexion_adverse = 0;
        // The search works on Damier, so the saved position is copied back before the human's
        // click is processed.
        std::memcpy(Damier, damier_sauve, sizeof damier_sauve);
        deja_reflechi_ = true;
      }
    }
  }
  forcer_ordinateur = 0;
  // A quit requested during the search ends the program before any queued action or click is run.
  if (quitter_boucle) {
    dans_tour_ = false;
    terminer();
    return;
  }
  // Deferred actions run only now that no search is in progress. executer_differes then clears
  // abandon_recherche for the next search.
  executer_differes();
  // The click comes after the computer's move or the thinking it stopped. clic set
  // arret_recherche, so that search has already returned.
  if (clic_en_attente) {
    clic_en_attente = 0;
    clic_plateau(clic_x, clic_y);
    encore = true;
  }
  dans_tour_ = false;
  if (quitter_boucle) {
    terminer();
    return;
  }
  // These messages were held back while the turn or the engine ran; dans_tour_ is now false, so
  // message shows them directly.
  for (const auto& [titre, texte] : messages_differes_) message(titre, texte);
  messages_differes_.clear();
  // A human turn with nothing waiting does not reschedule. The loop then stays idle until a click
  // or menu schedules it again.
  if (encore || ordinateur_joue || forcer_ordinateur || clic_en_attente || !differes_.empty() ||
      coche("Ordinateurcontreordinateur1"))
    planifier_tour();
}

// When the engine is idle and no turn is running, f runs at once. Otherwise the search is told to
// stop, abandoned too when asked, and f is queued for executer_differes. The explicit schedule
// covers the case where a turn is running but no search, as no search will return to trigger one.
void TForm1::apres_recherche(std::function<void()> f, bool abandon) {
  if (!moteur_actif() && !dans_tour_) {
    f();
    planifier_tour();
    return;
  }
  arret_recherche = 1;
  if (abandon) abandon_recherche = 1;
  differes_.push_back(std::move(f));
  if (!moteur_actif()) planifier_tour();
}

// Queued actions run in the order they were queued. Each one is moved out and erased before it
// runs, so an action that queues another sees it run in this same loop.
void TForm1::executer_differes() {
  while (!differes_.empty()) {
    auto f = std::move(differes_.front());
    differes_.erase(differes_.begin());
    f();
  }
  abandon_recherche = 0;
}

// ---------------------------------------------------------------------------
// Clicks.

void TForm1::clic(int x, int y) {
  // Clicks are dropped before start-up and while the computer plays a match. While the computer
  // plays outside a match, they are dropped unless a click is allowed to stop its thinking.
  if (!boucle_lancee_) return;
  if (ordinateur_joue && etat_match != 0) return;
  if (ordinateur_joue && !coche("Arretrflexionparclicsouris1")) return;
  // The click is only stored here; tour_boucle hands it to clic_plateau once the search has
  // stopped.
  clic_x = x - 9;  // the board's own pixels: its corner is at (9, 9)
  clic_y = y - 9;
  clic_en_attente = 1;
  arret_recherche = 1;
  // Any click made while the set-up tab is not shown ends position set-up.
  if (Onglet->currentWidget() != Probleme0) saisie_position = 0;
  planifier_tour();
}

// The board has 50-pixel squares, and each row holds five playable squares. Example: x 110, y 60
// gives colonne 2 and rangee 1, so s = 1 + 5 + 1 = 7; with the board turned over, 51 - 7 = 44. x
// 160, y 60 also gives 7, but (3+1) is even, so it is a light square and is ignored.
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
  // Except between two humans, the saved position replaces Damier before the entry step. Squares
  // drawn empty during a partial capture are therefore restored.
  if (!coche("Humaincontrehumain1")) std::memcpy(Damier, damier_sauve, sizeof damier_sauve);
  arret_recherche = 1;
  // A click on a paused board restarts the clock from fresh references and clears the Pause check
  // mark.
  if (!timer1_->isActive()) {
    relancer_references();
    timer1_->start();
    cocher("Pause2", false);
  }
  entree_coup(s);
}

void TForm1::montrer_labels_prise(bool oui) {
  Label29->setVisible(oui);
  Label30->setVisible(oui);
  Label31->setVisible(oui);
}

// ---------------------------------------------------------------------------
// Play modes and options.

QString TForm1::texte_ordinateur_couleur() const {
  // The computer's colour is shown by ordinateur_noir: 1 means black.
  return ordinateur_noir ? u("Ordinateur noir") : u("Ordinateur blanc");
}

void TForm1::Ordinateur() {
  // Each call flips between playing the computer and two humans, and the check mark follows the
  // new value. The panel text changes only when entering two-human play; leaving it is left to
  // etat_menus, which sets the text back.
  contre_ordinateur = contre_ordinateur ? 0 : 1;
  cocher("Humaincontrehumain1", contre_ordinateur == 0);
  if (contre_ordinateur == 0) Panel11->setText(u("Humain contre humain"));
}

void TForm1::Ordinateurcontreordinateur1Click() {
  // Acts only when the item has just been checked; unchecking it leaves the mode flags unchanged.
  if (coche("Ordinateurcontreordinateur1")) {
    cocher("Humaincontrehumain1", false);
    contre_ordinateur = 1;
  }
}

void TForm1::inverser_joueurs() {
  // Swapping sides resets the entry state, so it waits until the search is abandoned.
  apres_recherche([this] { inverser_joueurs1(); }, true);
}

// Ends any match, gives the computer the other colour and drops a piece in hand. It hands the move
// to the computer, so the next turn makes it play from damier_sauve.
void TForm1::inverser_joueurs1() {
  etat_match = 0;
  ordinateur_noir = ordinateur_noir ? 0 : 1;
  Couleurordi->setText(texte_ordinateur_couleur());
  std::memcpy(Damier, damier_sauve, sizeof damier_sauve);
  piece_en_main = 0;
  nb_etapes = 0;
  ordinateur_joue = 1;
}

// Only requests a stop; the search ends at its next check of the flag.
void TForm1::pause() { arret_recherche = 1; }

void TForm1::Best1Click() {
  // Binary mode keeps the explicit "\r\n" line ends unchanged. Each engine output line is written
  // in CP1252.
  std::ofstream f(chemin_programme("Bestmove.txt"), std::ios::binary);
  if (!f) {
    message("Erreur", "Impossible d'ouvrir ce fichier");
    return;
  }
  for (int i = 0; i < ListBox2->count(); ++i) f << utf8_vers_cp1252(ListBox2->item(i)->text().toStdString()) << "\r\n";
}

void TForm1::Guide1Click() {
  static const char* const fichiers[6] = {"Grivolat.hlp", "Grivolat_e.hlp", "Grivolat_nl.hlp",
                                          "Grivolat_p.hlp", "Grivolat_es.hlp", "Grivolat_e.hlp"};
  // A language index of 6 or more falls back to the first file.
  if (!plateforme::ouvrir_aide(fichiers[langue < 6 ? langue : 0])) message("Erreur", "Impossible d'ouvrir ce fichier");
}

void TForm1::Rgles1Click() {
  static const char* const fichiers[6] = {"Rgrivolat_f.hlp", "Rgrivolat_e.hlp", "Rgrivolat_nl.hlp",
                                          "Rgrivolat_p.hlp", "Rgrivolat_e.hlp", "Rgrivolat_e.hlp"};
  if (!plateforme::ouvrir_aide(fichiers[langue < 6 ? langue : 0])) message("Erreur", "Impossible d'ouvrir ce fichier");
}

// Only stops the search and opens the dialog; the game itself is reset by the dialog's OK.
void TForm1::Nouveau2Click() {
  arret_recherche = 1;
  resultat = 3;
  saisie_position = 0;
  Nouvelle_partie->setCurrentIndex(0);
  Nouvelle_partie->show();
  Nouvelle_partie->raise();
}

// Order matters when the computer takes white: damier_sauve is taken, the board is turned over,
// and then inverser_joueurs1 toggles ordinateur_noir from 1 to 0 and gives the computer the first
// move.
void TForm1::BitBtn15Click() {
  Nouvelle_partie->hide();
  ListBox1->clear();
  remplir();
  Horlogeszro1Click();
  contre_ordinateur = 1;
  etat_match = 0;
  cocher("Arretrflexionparclicsouris1", true);
  cocher("Humaincontrehumain1", false);
  cocher("Ordinateurcontreordinateur1", false);
  fin_de_parties->hide();
  Match_nul->hide();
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
  // One particular player name, entered while the computer is black, turns on computer against
  // computer.
  if (std::strcmp(nom_noir, "Grivolat") == 0 && joueur == "Tolvesk") cocher("Ordinateurcontreordinateur1", true);
  Nom_noir->setText(nom_affiche(nom_noir));
  Nom_blanc->setText(nom_affiche(nom_blanc));
  enregistrer_demi_coup();
  piece_en_main = 0;
  nb_etapes = 0;
  std::memset(marques, 0, sizeof marques);
  dernier_de = dernier_a = 0;
  sans_reflexion_adverse = 0;
  deja_reflechi_ = false;
  // The board is saved again after any turn-over, so the first turn starts from the position as
  // now shown.
  std::memcpy(damier_sauve, Damier, sizeof damier_sauve);
  placer_pions();
  compter_pions();
}

// After trimming, empty or identical names are rejected silently and the dialog stays open.
void TForm1::BitBtn17Click() {
  const QString blanc = Joueur2->text().trimmed(), noir = Joueur3->text().trimmed();
  if (blanc.isEmpty() || noir.isEmpty() || blanc == noir) return;
  Nouvelle_partie->hide();
  ListBox1->clear();
  cocher("Humaincontrehumain1", true);
  cocher("Ordinateurcontreordinateur1", false);
  contre_ordinateur = 0;
  etat_match = 0;
  cocher("Arretrflexionparclicsouris1", true);
  remplir();
  Horlogeszro1Click();
  fin_de_parties->hide();
  Match_nul->hide();
  copier_nom(nom_blanc, blanc);
  copier_nom(nom_noir, noir);
  Nom_noir->setText(nom_affiche(nom_noir));
  Nom_blanc->setText(nom_affiche(nom_blanc));
  Panel11->setText(u("Humain contre humain"));
  enregistrer_demi_coup();
  piece_en_main = 0;
  nb_etapes = 0;
  std::memset(marques, 0, sizeof marques);
  dernier_de = dernier_a = 0;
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
  Bas_Haut->setText(damier_inverse ? u("Blancs:Haut->Bas") : u("Blancs:Bas->Haut"));
  placer_pions();
}

void TForm1::Change_couleur() {
  // The current side is read from the panel text, not from ordinateur_noir. When the computer
  // plays black, white (trait 0) is to move.
  if (Couleurordi->text() == u("Ordinateur blanc")) {
    Couleurordi->setText(u("Ordinateur noir"));
    ordinateur_noir = 1;
    trait = 0;
  } else {
    Couleurordi->setText(u("Ordinateur blanc"));
    ordinateur_noir = 0;
    trait = 1;
  }
}

// Each press swaps who moves next, as well as whether the computer plays.
void TForm1::Couleur_joue() {
  if (Couleurjoue->text() == u("Ordinateur joue")) {
    Couleurjoue->setText(u("Joueur joue"));
    ordinateur_joue = 0;
  } else {
    Couleurjoue->setText(u("Ordinateur joue"));
    ordinateur_joue = 1;
  }
  trait = static_cast<uint8_t>(1 - trait);
}

// ---------------------------------------------------------------------------
// Quitting.

void TForm1::quitter() {
  // A field holding "abc" or "0" keeps the previous custom minutes.
  arret_recherche = 1;
  bool ok = false;
  const int m = Nbminutes->text().toInt(&ok);
  if (ok && m > 0) minutes_autre = m;
  // "last50.dam" is written here once game files exist.
  quitter_boucle = 1;
  // If a search or a turn is running, terminer is left to tour_boucle, which checks quitter_boucle
  // after the search returns.
  if (!moteur_actif() && !dans_tour_) terminer();
}

// Like quitter, but the search is also abandoned rather than allowed to play a move, and the
// minutes field is not read.
void TForm1::exiter() {
  arret_recherche = 1;
  abandon_recherche = 1;
  quitter_boucle = 1;
  if (!moteur_actif() && !dans_tour_) terminer();
}

// A close is accepted only after terminer has run; every other close is refused and turned into an
// exit request. During a match (etat_match == 1) the close is refused outright.
void TForm1::closeEvent(QCloseEvent* e) {
  if (termine_) {
    e->accept();
    return;
  }
  e->ignore();
  if (etat_match == 1) return;  // a match is left by resigning
  exiter();
}

// termine_ makes a second call harmless, and it also keeps planifier_tour and tour_boucle from
// starting new turns.
void TForm1::terminer() {
  if (termine_) return;
  termine_ = true;
  timer1_->stop();
  hide();
  QApplication::quit();
}

// ---------------------------------------------------------------------------
// Messages from the core and the features.

void TForm1::message(const std::string& titre, const std::string& texte) {
  // No modal box while the engine runs: it would start a second event loop
  // inside the search.
  if (moteur_actif() || dans_tour_) {
    messages_differes_.emplace_back(titre, texte);
    return;
  }
  // When this environment variable is set, messages are dropped instead of shown.
  if (qEnvironmentVariableIsSet("VELUNOR_SANS_BOITE")) return;
  // Core texts are CP1252 and are converted to UTF-8 for the box.
  QMessageBox::warning(this, QString::fromStdString(cp1252_vers_utf8(titre)),
                       QString::fromStdString(cp1252_vers_utf8(texte)));
}

// Processes every pending event. A click arriving this way only sets flags in clic; dans_tour_ and
// the deferred queue stop it from running a turn inside the search.
void TForm1::traiter_messages() { QCoreApplication::processEvents(QEventLoop::AllEvents); }
