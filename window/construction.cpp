// The window's fixed layout: the board area, the clock panels, the navigation
// buttons, the tabs, the panels that open over the board and the introduction.
#include <QGroupBox>
#include <QStyle>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "board/etat_global.h"
#include "board/fichiers.h"
#include "window/etat_fenetre.h"
#include "window/tform1.h"

namespace {
// Set by the constructor before anything is built, so the building code can already reach the
// window through Form1(); the destructor clears it only if it still points at the window being
// destroyed.
TForm1* form_principale = nullptr;
}  // namespace

// Null before the window is constructed and after it is destroyed.
TForm1* Form1() { return form_principale; }

// ---------------------------------------------------------------------------
// Small controls.

ZoneClient::ZoneClient(TForm1* f) : QWidget(f), form_(f) { setObjectName("ZoneClient"); }

// The board canvas is painted only while the menu bar is visible. The introduction hides the menu
// bar and demarrer shows it again, so no board is drawn under the introduction.
void ZoneClient::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().window());
  if (form_->menuBar()->isVisible()) p.drawImage(0, 0, form_->damier2d().toile());
}

// A press that a panel or control over the board leaves unhandled stops there:
// only a press on the client area itself is a click on the board.
void ZoneClient::childEvent(QChildEvent* e) {
  // The attribute goes on each direct widget child as it is added. A press that a child leaves
  // unhandled then stops at that child and never reaches ZoneClient::mousePressEvent. Presses on
  // grandchildren climb only as far as that child.
  if (e->added() && e->child()->isWidgetType())
    static_cast<QWidget*>(e->child())->setAttribute(Qt::WA_NoMousePropagation);
  QWidget::childEvent(e);
}

// Only the left button counts. The position is truncated to whole pixels in client-area
// coordinates, the same space the canvas is drawn in at (0, 0).
void ZoneClient::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  form_->clic(static_cast<int>(e->position().x()), static_cast<int>(e->position().y()));
}

// Raised, centred and filled with its own background so that it hides what lies under it on the
// board.
Panneau::Panneau(const QString& nom, const QString& texte, QWidget* parent) : QLabel(texte, parent) {
  setObjectName(nom);
  setFrameStyle(QFrame::Panel | QFrame::Raised);
  setLineWidth(2);
  setAlignment(Qt::AlignCenter);
  setAutoFillBackground(true);
}

// A panel with no sur_clic does nothing on a press. Because of ZoneClient::childEvent, the press
// still does not fall through to the board.
void Panneau::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton && sur_clic) sur_clic();
}

// ---------------------------------------------------------------------------
// Building the window.

TForm1::TForm1() {
  // Assigned first, so code run during construire() can already call Form1().
  form_principale = this;
  setObjectName("Form1");
  setWindowTitle(u("Grivolat 3D Analyse"));
  construire();
  installer_fenetre(this);
}

TForm1::~TForm1() {
  installer_fenetre(nullptr);
  if (form_principale == this) form_principale = nullptr;
}
// zone_ is created first because nearly every control below is parented to it and placed in its
// coordinates.
void TForm1::construire() {
  resize(880, 600);
  zone_ = new ZoneClient(this);
  setCentralWidget(zone_);
  // The canvas starts in the window colour, so painting it before any board is drawn shows no
  // garbage.
  dessin_.toile().fill(palette().window().color());
  construire_menus();
  construire_langues();

  QFont grand = font();
  grand.setPixelSize(22);
  grand.setBold(true);

  // Clock panels: black's at the top, white's at the bottom, beside their pieces.
  auto panneau_pendule = [&](const char* nom, int haut, QLabel*& nom_joueur, QLabel*& minutes, QLabel*& secondes,
                             QLabel*& compteur, const char* n_nom, const char* n_min, const char* n_sec,
                             const char* n_compteur, const char* n_pieces, QPushButton*& abandon,
                             const char* n_abandon) {
    // Each clock panel is 350 wide at x 520, ending at 870, the same right edge used by the mode
    // row, the button row and the tabs.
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
    pions->setObjectName(n_pieces);
    pions->setGeometry(210, 40, 60, 20);
    compteur = new QLabel(" 20", p);
    compteur->setObjectName(n_compteur);
    compteur->setFont(grand);
    compteur->setGeometry(270, 30, 60, 34);
    abandon = new QPushButton(u("Abandonner"), p);
    abandon->setObjectName(n_abandon);
    abandon->setGeometry(262, 2, 84, 24);
    // The per-player resign button starts hidden; the code that handles each game mode decides
    // when to show it.
    abandon->hide();
    QObject::connect(abandon, &QPushButton::clicked, this, [this] { AbandonClick(); });
    return p;
  };
  // Black's panel spans y 8 to 88 and white's spans 428 to 508, with the mode row, the buttons and
  // the tabs between them.
  Panel6 = panneau_pendule("Panel6", 8, Nom_noir, minnoir, secnoir, Nbpionsnoirs, "Nom_noir", "minnoir", "secnoir",
                           "Nbpionsnoirs", "Label32", Abandon2, "Abandon2");
  Panel7 = panneau_pendule("Panel7", 428, Nom_blanc, minblanc, secblanc, Nbpionsblancs, "Nom_blanc", "minblanc",
                           "secblanc", "Nbpionsblancs", "Label33", Abandon1, "Abandon1");

  // The mode panel is as wide as its longest caption in any language; the draw
  // panel takes the rest of the row.
  Panel11 = new Panneau("Panel11", u("Entraînement"), zone_);
  // The width is measured over every language up front, so switching language later never clips
  // the caption or moves the draw panel.
  int large11 = 0;
  for (int l = 0; l < NB_LANGUES; ++l)
    for (Message m : {Message::mode_entrainement, Message::mode_match, Message::mode_humains})
      large11 = std::max(large11, Panel11->fontMetrics().horizontalAdvance(u(texte(m, l))));
  // Frame on both sides plus 12 px of padding. For example, a longest caption of 100 px with a 2
  // px frame gives 116.
  large11 += 2 * Panel11->frameWidth() + 12;
  Panel11->setGeometry(520, 92, large11, 24);
  Proposernul = new Panneau("Proposernul", u("Proposer nul"), zone_);
  // Placed 5 px after the mode panel and sized to end at 870. With large11 = 116 it starts at 641
  // and is 229 wide.
  Proposernul->setGeometry(525 + large11, 92, 345 - large11, 24);
  // Passing false asks a running search to stop but not to abandon (apres_recherche sets only
  // arret_recherche). The offer runs once the engine returns, or at once when it is idle.
  Proposernul->sur_clic = [this] { apres_recherche([this] { ProposernulClick(); }, false); };

  // Navigation and orientation buttons.
  auto bouton = [&](const char* nom, const char* texte, const char* bulle, int x, std::function<void()> f) {
    auto* b = new QToolButton(zone_);
    b->setObjectName(nom);
    b->setText(u(texte));
    b->setToolTip(u(bulle));
    // Every navigation button sits on the row at y 120, 34 wide, spaced 36 apart: x 520, 556, 592,
    // 628 and 664.
    b->setGeometry(x, 120, 34, 26);
    relier(b, std::move(f));
    return b;
  };
  SpeedButton4 = bouton("SpeedButton4", "|◀", "Revenir au début", 520, [this] { revenir_debut(); });
  SpeedButton1 = bouton("SpeedButton1", "◀", "Reculer d'un coup", 556, [this] { reprise(); });
  SpeedButton2 = bouton("SpeedButton2", "▶", "Avancer d'un coup", 592, [this] { avancer(); });
  SpeedButton5 = bouton("SpeedButton5", "▶|", "Aller à la fin", 628, [this] { Aller_fin(); });
  SpeedButton3 = bouton("SpeedButton3", "⇅", "Inverser le damier", 664, [this] { Inverser(); });
  Abandon = new Panneau("Abandon", u("Abandonner"), zone_);
  // Right-aligned so it ends at 870, clear of the last navigation button, which ends at 698.
  Abandon->setGeometry(770, 120, 100, 26);
  Abandon->sur_clic = [this] { AbandonClick(); };
  Abandon->hide();

  construire_onglets();

  // The 3D view covers the board, the clocks and the tabs when it is shown;
  // the labels and panels built after it stay above it.
  construire_vue3d();

  // Under the board: the capture reminder, the level-0 excuse, the refused draw.
  QFont gras = font();
  gras.setBold(true);
  auto etiquette = [&](const char* nom, const char* texte, int x, int y, int l) {
    auto* e = new QLabel(u(texte), zone_);
    e->setObjectName(nom);
    e->setGeometry(x, y, l, 18);
    e->setFont(gras);
    e->setStyleSheet("color: #c00000");
    e->hide();
    return e;
  };
  // The three words stack 17 px apart (514, 531, 548) in the strip below the board, left of the
  // Zut and draw panels.
  Label29 = etiquette("Label29", "Prise", 9, 514, 100);
  Label30 = etiquette("Label30", "majoritaire", 9, 531, 100);
  Label31 = etiquette("Label31", "obligatoire", 9, 548, 100);
  Zut = new Panneau("Zut", u("Zut ! ce n'est pas cela que je voulais jouer."), zone_);
  Zut->setGeometry(110, 514, 400, 26);
  Zut->hide();
  Nulrefus = new Panneau("Nulrefus", u("Nul refusé"), zone_);
  Nulrefus->setGeometry(110, 544, 160, 24);
  // Clicking the refusal offers the draw again, through the same deferral as Proposernul.
  Nulrefus->sur_clic = [this] { apres_recherche([this] { ProposernulClick(); }, false); };
  Nulrefus->hide();
  // Over the board while the engine's tables and the pictures load.
  Patientez = new Panneau("Patientez", u("Patientez"), zone_);
  Patientez->setFont(grand);
  Patientez->setGeometry(150, 228, 220, 44);
  Patientez->hide();

  // These panels are created after the 3D view so that they lie above it among zone_'s children.
  // The introduction is built last and so covers everything.
  construire_panneaux();
  construire_etude();
  construire_problemes();
  construire_liste_textes();
  construire_nouvelle_partie();
  construire_mise_en_place();
  construire_joueurs();
  construire_parametres();
  construire_intro();

  timer1_ = new QTimer(this);
  timer1_->setObjectName("Timer1");
  // Fires once per second; demarrer starts it and terminer stops it. Each tick calls
  // ajouter_temps.
  timer1_->setInterval(1000);
  QObject::connect(timer1_, &QTimer::timeout, this, [this] { ajouter_temps(); });
}

// The tab pages: the game list, the engine's output, the set-up box.
void TForm1::construire_onglets() {
  Onglet = new QTabWidget(zone_);
  Onglet->setObjectName("Onglet");
  // The tabs span y 150 to 424, which fits between the navigation row and white's clock panel at
  // 428.
  Onglet->setGeometry(520, 150, 350, 274);
  Liste = new QWidget;
  Liste->setObjectName("Liste");
  ListBox1 = new QListWidget(Liste);
  ListBox1->setObjectName("ListBox1");
  ListBox1->setGeometry(4, 4, 336, 236);
  // A fixed-width font keeps the columns of the move list and the engine output aligned.
  QFont fixe("DejaVu Sans Mono");
  fixe.setPixelSize(13);
  ListBox1->setFont(fixe);
  QObject::connect(ListBox1, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* i) {
    const int ligne = ListBox1->row(i);
    // The jump is deferred and abandons any running search. The row index is captured at click
    // time. A second schedule from the line below is absorbed, because planifier_tour returns
    // while a turn is already planned.
    apres_recherche([this, ligne] { revenir_n(ligne); }, true);
    planifier_tour();
  });
  Onglet->addTab(Liste, u("Coups joués"));

  Calcul = new QWidget;
  Calcul->setObjectName("Calcul");
  ListBox2 = new QListWidget(Calcul);
  ListBox2->setObjectName("ListBox2");
  ListBox2->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  ListBox2->setFont(fixe);
  ListBox5 = new QListWidget(Calcul);
  ListBox5->setObjectName("ListBox5");
  ListBox5->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  ListBox5->setFont(fixe);
  // The root-move list is as wide as its longest line, the engine's output
  // takes the rest: neither cuts its lines short.
  const int marges = 2 * (ListBox5->frameWidth() + style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, ListBox5) + 1);
  // The width comes from the sample line. ListBox2 then takes what is left with a 4 px gap. If
  // large5 is 150, ListBox2 runs from x 4 to 186 and ListBox5 from 190 to 340.
  const int large5 = QFontMetrics(fixe).horizontalAdvance(u("50x45 : -16000 ?<---")) + marges;
  ListBox2->setGeometry(4, 4, 332 - large5, 178);
  ListBox5->setGeometry(340 - large5, 4, large5, 178);
  Joue = new QPushButton(u("Arrêter le calcul"), Calcul);
  Joue->setObjectName("Joue");
  Joue->setGeometry(4, 186, 336, 26);
  // Calls pause() directly rather than through apres_recherche, so it runs while the search is
  // still active.
  QObject::connect(Joue, &QPushButton::clicked, this, [this] { pause(); });
  Button9 = new QPushButton(u("Editer coups"), Calcul);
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
    // Each panel's change is deferred and abandons the search, so the engine never sees a
    // half-changed set-up.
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
}

// Creates, names and places the button, then hands f to relier for the click.
QPushButton* TForm1::bouton(QWidget* parent, const char* nom, const char* texte, QRect r, std::function<void()> f) {
  auto* b = new QPushButton(u(texte), parent);
  b->setObjectName(nom);
  b->setGeometry(r);
  relier(b, std::move(f));
  return b;
}

// A raised panel over the board, hidden until its feature shows it.
QFrame* TForm1::panneau(const char* nom, QRect r) {
  // Thicker frame than Panneau (3 px against 2). It starts hidden, and the feature that owns it
  // shows it.
  auto* f = new QFrame(zone_);
  f->setObjectName(nom);
  f->setFrameStyle(QFrame::Panel | QFrame::Raised);
  f->setLineWidth(3);
  f->setAutoFillBackground(true);
  f->setGeometry(r);
  f->hide();
  return f;
}

void TForm1::construire_panneaux() {
  // The computer's draw offer.
  Match_nul = panneau("Match_nul", QRect(110, 190, 300, 120));
  Label13 = new QLabel(u("Grivolat propose le match nul"), Match_nul);
  Label13->setObjectName("Label13");
  Label13->setAlignment(Qt::AlignCenter);
  Label13->setGeometry(10, 10, 280, 24);
  auto* ok_nul = new QLabel(u("Appuyez sur OK pour accepter"), Match_nul);
  ok_nul->setObjectName("Accepter_nul");
  ok_nul->setAlignment(Qt::AlignCenter);
  ok_nul->setGeometry(10, 36, 280, 24);
  // Accepting is deferred until the engine stops; Annuler runs at once.
  BitBtn14 = bouton(Match_nul, "BitBtn14", "OK", QRect(40, 76, 100, 30),
                    [this] { apres_recherche([this] { BitBtn14Click(); }, false); });
  Annul_nul = bouton(Match_nul, "Annul_nul", "Annuler", QRect(160, 76, 100, 30), [this] { Annul_nulClick(); });

  // The end of a game.
  fin_de_parties = panneau("fin_de_parties", QRect(60, 170, 400, 160));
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
  // OK only hides the panel; the finished game is left as it is.
  BitBtn13 = bouton(fin_de_parties, "BitBtn13", "OK", QRect(150, 114, 100, 30), [this] { fin_de_parties->hide(); });

  // "Autre": the custom time control, its labels as wide as their longest text in any language.
  Panel9 = panneau("Panel9", QRect(120, 200, 280, 100));
  auto* trente = new QLabel(u("30 coups en : "), Panel9);
  trente->setObjectName("Trente_coups");
  auto* minutes = new QLabel(u("minutes"), Panel9);
  minutes->setObjectName("Minutes");
  int large_trente = 0, large_minutes = 0;
  for (int l = 0; l < NB_LANGUES; ++l) {
    // Both labels are measured with trente's font metrics, for every language, so the edit field
    // and the minutes label never overlap.
    const QFontMetrics m = trente->fontMetrics();
    large_trente = std::max(large_trente, m.horizontalAdvance(u(texte(Message::autre_coups, l))));
    large_minutes = std::max(large_minutes, m.horizontalAdvance(u(texte(Message::autre_minutes, l))));
  }
  trente->setGeometry(14, 16, large_trente + 4, 24);
  Nbminutes = new QLineEdit("3", Panel9);
  Nbminutes->setObjectName("Nbminutes");
  // Sits 2 px after the widest "30 coups en" text, and the minutes label sits 8 px after the
  // field.
  Nbminutes->setGeometry(trente->geometry().right() + 2, 16, 60, 24);
  Nbminutes->setContextMenuPolicy(Qt::NoContextMenu);  // a context menu runs its own event loop
  minutes->setGeometry(Nbminutes->geometry().right() + 8, 16, large_minutes + 4, 24);
  // The panel grows past 280 only when the measured row needs it, leaving 14 px on the right.
  Panel9->resize(std::max(280, minutes->geometry().right() + 14), 100);
  // Centres two 100-wide buttons with a 20 gap (220 in all). At width 280, gauche is 30, so the
  // buttons sit at 30 and 150.
  const int gauche = (Panel9->width() - 220) / 2;
  BitBtn24 = bouton(Panel9, "BitBtn24", "OK", QRect(gauche, 56, 100, 30), [this] { BitBtn24Click(); });
  BitBtn25 = bouton(Panel9, "BitBtn25", "Annuler", QRect(gauche + 120, 56, 100, 30), [this] { BitBtn25Click(); });

  // About.
  Panel8 = panneau("Panel8", QRect(80, 140, 360, 210));
  auto* apropos = new QLabel(u("<h2>GRIVOLAT 3D</h2><p>Version 7.00</p><p>Jeu de dames international, "
                               "10 × 10.</p><p>Velunor : programme et interface Qt.</p>"),
                             Panel8);
  apropos->setObjectName("Apropos_texte");
  apropos->setAlignment(Qt::AlignCenter);
  apropos->setGeometry(10, 10, 340, 140);
  BitBtn6 = bouton(Panel8, "BitBtn6", "OK", QRect(130, 164, 100, 30), [this] {
    Panel8->hide();
    // Closing About also calls placer_pions(), unlike the other panels, which only hide.
    placer_pions();
  });
}

void TForm1::construire_intro() {
  auto* intro = new QFrame(zone_);
  intro->setObjectName("Intro");
  intro->setAutoFillBackground(true);
  // Covers the whole 880×600 client area. Being built last, it lies above every other child until
  // demarrer hides it.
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
  QFont gras_intro = font();
  gras_intro.setBold(true);
  auto* v = new QLabel(u("Version 7.00"), intro);
  v->setObjectName("Label2");
  v->setAlignment(Qt::AlignCenter);
  v->setGeometry(0, 84, 880, 20);

  // Languages: each button sets the language and re-labels the window.
  const struct { const char* nom; const char* texte; } langues[] = {
      {"Button5", "Français"}, {"Button6", "English"}, {"Button7", "Nederlands"},
      {"Button8", "Portugues"}, {"Button2", "Español"}, {"Button1A", "Italiano"}};
  int x = 140;
  // Buttons step 102 px from x 140, ending at 746. The table index l is what bouton_langue
  // receives, so the order of the table decides which language each button selects.
  for (int l = 0; l < 6; ++l) {
    auto* b = new QPushButton(u(langues[l].texte), intro);
    b->setObjectName(langues[l].nom);
    b->setGeometry(x, 124, 96, 28);
    QObject::connect(b, &QPushButton::clicked, this, [this, l] { bouton_langue(l); });
    x += 102;
  }

  // Boards: the flat board and the eight 3D themes.
  const struct { const char* nom; const char* texte; } themes[] = {
      {"SpeedButton6", "Damier 2D"},  {"SpeedButton7", "Classique"},  {"SpeedButton8", "Nuit"},
      {"SpeedButton9", "Luxe"},       {"SpeedButton15", "Copacabana"}, {"SpeedButton16", "Ipanema"},
      {"SpeedButton17", "Inferno"},   {"SpeedButton18", "Grand luxe"}, {"SpeedButton19", "Salvador da Bahia"}};
  int i = 0;
  for (const auto& th : themes) {
    auto* b = new QPushButton(u(th.texte), intro);
    b->setObjectName(th.nom);
    // Index 0, the flat board, is a large button centred at 340, 180. Themes 1 to 8 fill four
    // columns 182 apart on two rows 44 apart. For example, i = 5 gives column 0 and row 1, which
    // is x 80, y 284.
    b->setGeometry(i == 0 ? 340 : 80 + ((i - 1) % 4) * 182, i == 0 ? 180 : 240 + ((i - 1) / 4) * 44, i == 0 ? 200 : 170, i == 0 ? 44 : 36);
    if (i == 0) {
      QFont f = b->font();
      f.setBold(true);
      f.setPixelSize(16);
      b->setFont(f);
    }
    // The index is passed as the theme to demarrer, which treats 0 as the flat board and 1 and 2
    // as themes that always load. Higher values are used only if their view item is enabled, so
    // the table order must match that numbering.
    const int theme = i;
    QObject::connect(b, &QPushButton::clicked, this, [this, theme] { demarrer(theme); });
    ++i;
  }
  // The advice, the screen notes and the credits: their texts come with the language.
  auto ligne = [&](const char* nom, int y, int h) {
    auto* l = new QLabel(intro);
    l->setObjectName(nom);
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    l->setGeometry(20, y, 840, h);
    return l;
  };
  ligne("Consigne", 336, 20)->setFont(gras_intro);
  ligne("Jeu", 358, 20);
  const char* const ecran[6] = {"Ecran1", "Ecran2", "Ecran3", "Ecran4", "Ecran5", "Ecran6"};
  // Six screen notes, 18 px apart from y 392, then three credit lines from y 522.
  for (int k = 0; k < 6; ++k) ligne(ecran[k], 392 + 18 * k, 18);
  const char* const credits[3] = {"Label3", "Label4", "Label5"};
  for (int k = 0; k < 3; ++k) ligne(credits[k], 522 + 18 * k, 18);
  // Hidden until demarrer shows it. While it is hidden, ZoneClient does not paint the board
  // canvas.
  menuBar()->hide();
}

