// Game analysis in the window: the analysis window TForm4 with its report and
// score graph, the panel Panel17 and its list ListBox6, the end of an
// analysis, learning the final position (panel Learn), lesson files, and the
// learning sessions that chain games and analyses.
#include "window/analyse.h"

#include <QGroupBox>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "board/etat_global.h"
#include "board/fichiers.h"
#include "board/partie.h"
#include "board/plateau.h"
#include "board/texte.h"
#include "engine/analyse.h"
#include "engine/apprises.h"
#include "engine/recherche.h"
#include "engine/scores.h"
#include "window/etat_fenetre.h"
#include "window/tform1.h"

namespace {

// Engine text is single-byte; it reaches Qt through UTF-8.
QString texte(const std::string& cp1252) { return QString::fromStdString(cp1252_vers_utf8(cp1252)); }

// Scores are plotted within ±5 men; larger ones sit on the edge.
constexpr double BORNE_PIONS = 5;

}  // namespace

// ---------------------------------------------------------------------------
// The score graph.

GrapheAnalyse::GrapheAnalyse(QWidget* parent) : QWidget(parent) {
  setObjectName("Graphe");
  setMinimumHeight(120);
  setCursor(Qt::PointingHandCursor);
}

// An empty graph spans half-moves 0 to 1, which keeps the horizontal scale non-zero.
void GrapheAnalyse::vider() {
  points_.clear();
  premier_ = 0;
  dernier_ = 1;
  update();
}

void GrapheAnalyse::ajouter(int n, int s, int camp, bool marque) {
  // Scores arrive for the side to move and are turned to white's view: 300 for black (camp 1)
  // becomes -300, that is -1.5 men at 200 per man.
  const int blanc = camp == 0 ? s : -s;
  const bool decisif = est_decisif(blanc);
  // Decisive scores are pinned to the top or bottom edge instead of being scaled.
  const double pions = decisif ? (blanc > 0 ? BORNE_PIONS : -BORNE_PIONS)
                               : std::clamp(blanc / 200.0, -BORNE_PIONS, BORNE_PIONS);
  points_.push_back({n, pions, decisif, marque});
  // Sorting by half-move lets the polyline join points left to right in whatever order they
  // arrive; a second point for the same half-move is kept beside the first.
  std::sort(points_.begin(), points_.end(), [](const Point& a, const Point& b) { return a.demi_coup < b.demi_coup; });
  // The right edge always reaches one half-move past the latest point.
  dernier_ = std::max(dernier_, n + 1);
  update();
}

// Leaves 30 pixels on the left for the score labels and 20 below the area for move numbers.
QRectF GrapheAnalyse::zone() const { return QRectF(30, 8, width() - 40, height() - 28); }

QPointF GrapheAnalyse::position(const Point& p) const {
  const QRectF z = zone();
  // Half-moves from premier_ to dernier_ span the width; 0 men is the centre line and ±5 men the
  // top and bottom edges.
  const double x = z.left() + z.width() * (p.demi_coup - premier_) / std::max(1, dernier_ - premier_);
  const double y = z.center().y() - z.height() / 2 * p.pions / BORNE_PIONS;
  return {x, y};
}

// Only the horizontal distance counts; -1 when there is no point.
int GrapheAnalyse::demi_coup_en(int x) const {
  int meilleur = -1;
  double ecart = 1e9;
  for (const Point& p : points_) {
    const double e = std::abs(position(p).x() - x);
    if (e < ecart) {
      ecart = e;
      meilleur = p.demi_coup;
    }
  }
  return meilleur;
}

void GrapheAnalyse::paintEvent(QPaintEvent*) {
  QPainter g(this);
  g.setRenderHint(QPainter::Antialiasing);
  g.fillRect(rect(), Qt::white);
  const QRectF z = zone();
  // One line per man, the zero line darker; white's advantage upwards.
  for (int m = -5; m <= 5; ++m) {
    const double y = z.center().y() - z.height() / 2 * m / BORNE_PIONS;
    g.setPen(QPen(m == 0 ? QColor(90, 90, 90) : QColor(225, 225, 225), 1));
    g.drawLine(QPointF(z.left(), y), QPointF(z.right(), y));
    // Only -5, 0 and +5 are labelled, with "+0" shown as "0".
    if (m % 5 == 0) {
      g.setPen(Qt::black);
      g.drawText(QRectF(0, y - 8, 26, 16), Qt::AlignRight | Qt::AlignVCenter, QString::asprintf("%+d", m).replace("+0", "0"));
    }
  }
  g.setPen(Qt::black);
  // A move number every ten half-moves: half-move n is move n/2 + 1, so 0 shows 1 and 10 shows 6.
  for (int n = premier_; n <= dernier_; n += 10) {
    const double x = z.left() + z.width() * (n - premier_) / std::max(1, dernier_ - premier_);
    g.drawText(QRectF(x - 15, z.bottom() + 2, 30, 16), Qt::AlignCenter, QString::number(n / 2 + 1));
  }
  if (points_.empty()) return;
  QPolygonF courbe;
  for (const Point& p : points_) courbe << position(p);
  g.setPen(QPen(QColor(30, 80, 200), 2));
  g.drawPolyline(courbe);
  // A marked point is drawn as a red circle even when decisive; other decisive points are black
  // squares, the rest small blue dots.
  for (const Point& p : points_) {
    const QPointF c = position(p);
    if (p.marque) {
      g.setPen(QPen(QColor(200, 0, 0), 2));
      g.setBrush(QColor(255, 80, 80));
      g.drawEllipse(c, 5, 5);
    } else if (p.decisif) {
      g.setPen(Qt::black);
      g.setBrush(Qt::black);
      g.drawRect(QRectF(c.x() - 3, c.y() - 3, 6, 6));
    } else {
      g.setPen(QColor(30, 80, 200));
      g.setBrush(QColor(30, 80, 200));
      g.drawEllipse(c, 2.5, 2.5);
    }
  }
}

void GrapheAnalyse::mousePressEvent(QMouseEvent* e) {
  // Only a left click acts, and only once sur_clic has been set.
  if (e->button() != Qt::LeftButton || !sur_clic) return;
  const int n = demi_coup_en(static_cast<int>(e->position().x()));
  if (n >= 0) sur_clic(n);
}

// The report list sits above the graph, with four buttons 158 pixels apart below; TForm1 connects
// their handlers.
TForm4::TForm4() {
  setObjectName("Form4");
  setWindowTitle(u("Analyse"));
  resize(640, 520);
  ListBox4 = new QListWidget(this);
  ListBox4->setObjectName("ListBox4");
  QFont fixe("DejaVu Sans Mono");
  fixe.setPixelSize(12);
  ListBox4->setFont(fixe);
  ListBox4->setGeometry(8, 8, 624, 250);
  Graphe = new GrapheAnalyse(this);
  Graphe->setGeometry(8, 266, 624, 200);
  const struct { QPushButton** b; const char* nom; const char* texte; } boutons[] = {
      {&BitBtn1, "BitBtn1", "Suivant"},
      {&BitBtn2, "BitBtn2", "Editer analyse"},
      {&BitBtn3, "BitBtn3", "Imprimer analyse"},
      {&BitBtn4, "BitBtn4", "Fin analyse"}};
  int x = 8;
  for (const auto& b : boutons) {
    *b.b = new QPushButton(u(b.texte), this);
    (*b.b)->setObjectName(b.nom);
    (*b.b)->setGeometry(x, 476, 150, 32);
    x += 158;
  }
}

// ---------------------------------------------------------------------------
// Building the controls, windows and menu items.

void TForm1::construire_etude() {
  // Panel17 starts hidden; lancer_analyse shows it only when the 3D view is not visible.
  Panel17 = new QFrame(zone_);
  Panel17->setObjectName("Panel17");
  Panel17->setFrameStyle(QFrame::Panel | QFrame::Raised);
  Panel17->setAutoFillBackground(true);
  Panel17->setGeometry(520, 150, 350, 274);
  Panel17->hide();
  ListBox6 = new QListWidget(Panel17);
  ListBox6->setObjectName("ListBox6");
  QFont fixe("DejaVu Sans Mono");
  fixe.setPixelSize(11);
  ListBox6->setFont(fixe);
  ListBox6->setGeometry(4, 4, 342, 204);
  // Button10 and BitBtn1 call pause, as does the menu item Arrtercettephase1.
  Button10 = bouton(Panel17, "Button10", "Suivant", QRect(4, 212, 170, 26), [this] { pause(); });
  Button11 = bouton(Panel17, "Button11", "Fin analyse", QRect(176, 212, 170, 26), [this] { fin_analyse(); });
  Button12 = bouton(Panel17, "Button12", "Editer", QRect(4, 242, 170, 26),
                    [this] { apres_recherche([this] { Button3Click(); }, false); });
  // Unlike Button11, Button13 also hides the panel after ending the analysis.
  Button13 = bouton(Panel17, "Button13", "Fin", QRect(176, 242, 170, 26), [this] {
    fin_analyse();
    Panel17->hide();
  });

  // The Learn panel asks whether to learn the final position; fin_analyse shows it outside a
  // session.
  Learn = new QFrame(zone_);
  Learn->setObjectName("Learn");
  Learn->setFrameStyle(QFrame::Panel | QFrame::Raised);
  Learn->setLineWidth(3);
  Learn->setAutoFillBackground(true);
  Learn->setGeometry(140, 210, 240, 90);
  Learn->hide();
  auto* question = new QLabel(u("Apprendre ?"), Learn);
  question->setObjectName("Learn_legende");
  question->setAlignment(Qt::AlignCenter);
  question->setGeometry(10, 8, 220, 24);
  Learn_yes = bouton(Learn, "Learn_yes", "Oui", QRect(20, 44, 90, 30),
                     [this] { apres_recherche([this] { Apprendreposition1Click(); }, true); });
  Learn_no = bouton(Learn, "Learn_no", "Non", QRect(130, 44, 90, 30), [this] { Learn_noClick(); });

  Form4 = new TForm4();
  // Form4 is a separate top-level window owned by this one.
  Form4->setParent(this, Qt::Window);
  relier(Form4->BitBtn1, [this] { pause(); });
  relier(Form4->BitBtn2, [this] { apres_recherche([this] { Button3Click(); }, false); });
  relier(Form4->BitBtn3, [this] { Button3aClick(); });
  relier(Form4->BitBtn4, [this] { fin_analyse(); });
  // A line of either list, or a point of the graph, shows its position.
  for (QListWidget* liste : {ListBox6, Form4->ListBox4})
    QObject::connect(liste, &QListWidget::itemClicked, this, [this, liste](QListWidgetItem* i) {
      ListBox4Click(liste->row(i));
      // Once the row's position is loaded, a turn of the main loop is scheduled.
      planifier_tour();
    });
  Form4->Graphe->sur_clic = [this](int n) {
    // Subtracting premier_analyse turns the graph's half-move into the row index that
    // ListBox4Click expects.
    ListBox4Click(n - premier_analyse);
    planifier_tour();
  };

  QMenu* analyse = menu(Item::Analyse2);
  // Starting an analysis is enabled here; the phase and end items are added disabled until one
  // runs.
  activer(Item::Dbuteruneanalyse1, true);
  relier(action(Item::Dbuteruneanalyse1), [this] { Analyser(); });
  relier(ajouter_action(analyse, Item::Arrtercettephase1, u("Arrêter cette phase")), [this] { pause(); });
  relier(ajouter_action(analyse, Item::Terminerlanalyse1, u("Terminer l'analyse")), [this] { fin_analyse(); });
  activer(Item::Arrtercettephase1, false);
  activer(Item::Terminerlanalyse1, false);
  QMenu* apprentissage = ajouter_menu(nullptr, Item::Apprentissage1, u("Appren&tissage"));
  // The learning menu is placed just before Options in the menu bar.
  menuBar()->insertMenu(menu(Item::Options1)->menuAction(), apprentissage);
  relier(ajouter_action(apprentissage, Item::Lancerunesession1, u("Lancer une session")),
         [this] { Lancerunesession1Click(); });
  relier(ajouter_action(apprentissage, Item::Arrterlasession1, u("Arrêter la session")),
         [this] { Arrterlasession1Click(); });
  activer(Item::Arrterlasession1, false);
  relier(ajouter_action(apprentissage, Item::Chargerdesleons1, u("Charger des leçons")),
         [this] { apres_recherche([this] { Chargerdesleons1Click(); }, true); });

  construire_ouvertures();
}

QString TForm1::fichier_parametres(bool sauver, const QString& titre, const QString& filtre, const QString& extension) {
  const QString dossier = QString::fromStdString(chemin_programme("Parametres"));
  // The file dialog opens in the program's Parametres folder.
  return choisir_fichier({sauver, titre, dossier, filtre, extension});
}

// ---------------------------------------------------------------------------
// The analysis.

namespace {

// Shows the analysis as it goes: both lists, the graph, the board, the clocks.
class SuiviFenetre : public SuiviAnalyse {
 public:
  explicit SuiviFenetre(TForm1& f) : f_(f) {}
  void entete(const std::string& legende, const std::string& consigne) override {
    // The instructions go to the bottom and the caption to the top; later lines are inserted at
    // row 0, so the newest line shows first.
    f_.Form4->ListBox4->addItem(texte(consigne));
    f_.Form4->ListBox4->insertItem(0, texte(legende));
  }
  void avant_recherche() override {
    // While the program is quitting, mode_analyse is cleared before each search and each shown
    // position.
    if (quitter_boucle) mode_analyse = 0;
    f_.Horlogeszro1Click();
    f_.compter_pions();
  }
  void ligne(const LigneAnalyse& l) override {
    f_.Form4->ListBox4->insertItem(0, texte(l.rapport));
    f_.ListBox6->insertItem(0, texte(l.liste));
    // camp_entree gives the half-move's side to move, which the graph needs to turn the score to
    // white's view.
    f_.Form4->Graphe->ajouter(l.demi_coup, l.score, camp_entree(l.demi_coup), l.marque);
  }
  void position() override {
    if (quitter_boucle) mode_analyse = 0;
    f_.placer_pions();
    f_.compter_pions();
  }

 private:
  TForm1& f_;
};

}  // namespace

void TForm1::Analyser() {
  // Nothing to analyse before the first half-move, and never two analyses at once; the start waits
  // for any search in progress.
  if (en_analyse_ || demi_coup == 0) return;
  apres_recherche([this] { lancer_analyse(); }, true);
}

void TForm1::lancer_analyse() {
  // Checked again, as waiting for the search lets these change, including a request to quit.
  if (en_analyse_ || demi_coup == 0 || quitter_boucle) return;
  // The level is kept to be restored after a session, which raises it to at least niveau_session
  // for the analysis.
  const int32_t niveau = temps_niveau;
  Learn->hide();
  Form4->show();
  Form4->raise();
  arret_recherche = 1;
  if (session_apprentissage) temps_niveau = std::max(temps_niveau, niveau_session);
  etat_match = 0;
  reflexion_adverse = 0;
  ordinateur_joue = 0;
  annuler_saisie();
  // Pondering is turned off for the analysis; terminer_analyse restores its earlier check state.
  reflexion_avant_analyse = coche(Item::Rflexionsurtempsadverse1);
  cocher(Item::Rflexionsurtempsadverse1, false);
  activer(Item::Dbuteruneanalyse1, false);
  activer(Item::Arrtercettephase1, true);
  activer(Item::Terminerlanalyse1, true);
  ListBox6->clear();
  Form4->ListBox4->clear();
  Form4->Graphe->vider();
  // The panel sits where the flat board's tabs are; the 3D view has the window only.
  Panel17->setVisible(!vue3d_visible());
  Panel17->raise();
  // Exporting waits for the end: it would stop the position being searched.
  Button12->setEnabled(false);
  Form4->BitBtn2->setEnabled(false);
  Form4->BitBtn3->setEnabled(false);

  // The analysis runs like a search: handlers that would change the game
  // wait for its end, and no turn of the main loop starts inside it.
  en_analyse_ = true;
  // The earlier value is saved so that, when called from inside a turn, this neither ends the
  // program nor schedules a turn; the outer turn does both.
  const bool dans_un_tour = dans_tour_;
  dans_tour_ = true;
  ++en_recherche_;
  SuiviFenetre suivi(*this);
  // Returns only when the analysis is over, calling back suivi for each header, search, line and
  // position on the way.
  analyser_partie(suivi);
  --en_recherche_;
  dans_tour_ = dans_un_tour;
  en_analyse_ = false;
  abandon_recherche = 0;
  Button12->setEnabled(true);
  Form4->BitBtn2->setEnabled(true);
  Form4->BitBtn3->setEnabled(true);
  // The board as the analysis leaves it becomes the saved board.
  std::memcpy(damier_sauve, Damier, sizeof damier_sauve);
  placer_pions();
  compter_pions();
  afficher_pendules();
  // A quit asked for during the analysis ends the program here, unless an outer turn will.
  if (quitter_boucle) {
    if (!dans_un_tour) terminer();
    return;
  }
  // In a session the level is restored and the session goes on: the position is learned and a new
  // game begins.
  if (session_apprentissage) {
    temps_niveau = niveau;
    fin_session_analyse();
  }
  if (!dans_un_tour) planifier_tour();
}

void TForm1::terminer_analyse() {
  mode_analyse = 0;
  cocher(Item::Rflexionsurtempsadverse1, reflexion_avant_analyse);
  activer(Item::Dbuteruneanalyse1, true);
  activer(Item::Arrtercettephase1, false);
  activer(Item::Terminerlanalyse1, false);
  arret_recherche = 1;
}

void TForm1::fin_analyse() {
  // Whether the analysis is still running decides the side to move below.
  const bool pendant = en_analyse_;
  terminer_analyse();
  // The side to move: during the analysis the loop still steps back to the
  // position before the one shown, whose side is the opposite of the piece
  // that moves next here; once it has ended, the shown position's own.
  const int camp = camp_entree(demi_coup);
  // For example, camp_entree giving white (0) while running makes black (1) the side to move.
  trait = static_cast<uint8_t>(pendant ? 1 - camp : camp);
  ordinateur_noir = trait;
  Form4->hide();
  // Outside a session the Learn question appears; in a session fin_session_analyse learns without
  // asking.
  if (!session_apprentissage) {
    Learn->show();
    Learn->raise();
    return;
  }
  // In a session the analysis itself goes on to the next game once it ends.
  Learn->hide();
}

void TForm1::ListBox4Click(int ligne) {
  if (ligne < 0 || ligne >= ListBox6->count()) return;  // the header lines show no position
  // A clicked line ends the analysis first, then loads its position once any search has stopped.
  fin_analyse();
  apres_recherche([this, ligne] {
    // Row 0 is half-move premier_analyse; a row past the game or past the table of entries is
    // ignored.
    const int n = ligne + premier_analyse;
    if (n > nb_demi_coups || n >= NB_ENTREES_PARTIE) return;
    charger_entree(static_cast<uint8_t>(n));
    // The side alternates from trait_analyse at dernier_coup_analyse: with 30 and n = 27 the
    // distance is odd, so the other side moves.
    trait = (dernier_coup_analyse - n) % 2 == 0 ? trait_analyse : static_cast<uint8_t>(1 - trait_analyse);
    ordinateur_joue = 0;
  }, false);
}

void TForm1::Button3Click() {
  const QString nom = choisir_fichier(
      {true, Form4->BitBtn2->text(), QString::fromStdString(repertoire_programme), u(Message::filtre_analyse), "txt"});
  if (nom.isEmpty()) return;
  const QListWidget* liste = Form4->ListBox4;
  // Only the first dernier_coup_analyse - demi_coup lines are written, capped at the list's
  // length; when that is not positive the file is empty.
  const int m = std::min(dernier_coup_analyse - demi_coup, liste->count());
  std::string contenu;
  // Lines go back to single-byte text, each ended by CR LF.
  for (int i = 0; i < m; ++i) contenu += utf8_vers_cp1252(liste->item(i)->text().toStdString()) + "\r\n";
  std::string erreur;
  if (!ecrire_fichier(nom.toStdString(), contenu, erreur))
    avertir(Message::titre_erreur, Message::ouverture_impossible, QString::fromStdString(erreur));
}

// ---------------------------------------------------------------------------
// Learning the final position, and lessons.

void TForm1::Learn_noClick() { Learn->hide(); }

void TForm1::Apprendreposition1Click() {
  Learn->hide();
  // The board is reset and the game list selected whatever preparer_lecon returns; only learning
  // depends on it.
  const bool apprendre = preparer_lecon();
  trait = static_cast<uint8_t>(camp_entree(demi_coup));
  std::memcpy(damier_sauve, Damier, sizeof damier_sauve);
  annuler_saisie();
  placer_pions();
  compter_pions();
  const int n = demi_coup_liste(demi_coup);
  // Row n/2, one less when n is even: n = 7 and n = 8 both select row 3.
  liste_partie_selectionner(n / 2 - (n % 2 == 0 ? 1 : 0));
  if (!apprendre) return;
  // A session learns with no question, into its own lesson file.
  const QString nom = session_apprentissage
                          ? QString::fromStdString(chemin_programme("Parametres/session.dal"))
                          : fichier_parametres(true, u(Message::apprendre), u(Message::filtre_lecons), "dal");
  // A cancelled dialog learns nothing.
  if (nom.isEmpty()) return;
  preparer_lecon();  // the keys again: the dialog let other events run
  // The lesson stores the analysis score of the current half-move.
  enregistrer_lecon(nom.toStdString(), scores_analyse[demi_coup]);
}

void TForm1::Chargerdesleons1Click() {
  const QString nom =
      fichier_parametres(false, action(Item::Chargerdesleons1)->text(), u(Message::filtre_lecons), "dal");
  if (!nom.isEmpty()) lire_lecons(nom.toStdString());
}

// ---------------------------------------------------------------------------
// Learning sessions: computer against computer, each game analysed and its
// final position learned, then the next game, with no question asked.

void TForm1::Lancerunesession1Click() {
  // A session forces computer against computer at a level of at least niveau_session; while it
  // runs, only stopping is enabled in the menu.
  session_apprentissage = 1;
  temps_niveau = std::max(temps_niveau, niveau_session);
  cocher(Item::Ordinateurcontreordinateur1, true);
  Ordinateurcontreordinateur1Click();
  activer(Item::Arrterlasession1, true);
  activer(Item::Lancerunesession1, false);
}

void TForm1::Arrterlasession1Click() {
  // Computer against computer is unchecked here without calling its handler.
  session_apprentissage = 0;
  cocher(Item::Ordinateurcontreordinateur1, false);
  activer(Item::Arrterlasession1, false);
  activer(Item::Lancerunesession1, true);
}

// Runs at the end of each session analysis: ends it, learns the final position into the session
// file, hides the analysis panels and starts the next game with the computer to move.
void TForm1::fin_session_analyse() {
  terminer_analyse();
  // Apprendreposition1Click also sets the side to move and the board from the analysed game;
  // commencer_partie and poser_depart then replace them.
  Apprendreposition1Click();
  Form4->hide();
  Panel17->hide();
  Learn->hide();
  commencer_partie();
  poser_depart();
  std::memcpy(damier_sauve, Damier, sizeof damier_sauve);
  placer_pions();
  compter_pions();
  cocher(Item::Ordinateurcontreordinateur1, true);
  ordinateur_joue = 1;
  ++parties_session_;
}
