// The window's features with the « Fort » engine, on one thread and on two:
// the computer's answer and what the window shows of its search, a click that
// stops it, thinking on the human's time, a game analysis, and the events the
// window handles while the engine thinks. They hold for any move the engine
// chooses: its threads make its play vary from run to run.
#include <QTimer>
#include <algorithm>
#include <regex>
#include <set>

#include "engine/analyse.h"
#include "engine/fort/pilote_fort.h"
#include "engine/profil.h"
#include "outils_gui.h"
#include "window/analyse.h"

namespace {

// The fort engine on `threads` threads for the life of the object. Made once
// the window is built, which takes "reglages.ini"'s choice; the other tests
// find the classique engine on one thread again.
class MoteurFort {
 public:
  explicit MoteurFort(int threads) {
    profil_moteur = ProfilMoteur::fort;
    threads_moteur = threads;
  }
  ~MoteurFort() {
    profil_moteur = ProfilMoteur::classique;
    threads_moteur = 1;
  }
  MoteurFort(const MoteurFort&) = delete;
  MoteurFort& operator=(const MoteurFort&) = delete;
};

constexpr int THREADS[] = {1, 2};

void jouer(PartieGui& g, int de, int vers) {
  g.cliquer(de);
  if (piece_en_main) g.cliquer(vers);
}

std::string texte_coup(int de, int vers) { return std::string(TEXTE_CASE[de]) + "-" + TEXTE_CASE[vers]; }

// The moves of each side from the start; none of black's after 32-28 captures.
const std::set<std::string> OUVERTURES_BLANCHES = {"31-26", "31-27", "32-27", "32-28", "33-28",
                                                   "33-29", "34-29", "34-30", "35-30"};
const std::set<std::string> REPONSES_A_32_28 = {"16-21", "17-21", "17-22", "18-22", "18-23",
                                                "19-23", "19-24", "20-24", "20-25"};

// The fort engine's table, which PartieGui empties, holds the position with
// this side to move: the fort search went through it.
bool vu_par_fort(const uint8_t* damier, int camp) {
  fort::Table::Donnee d;
  return moteur_fort().table().sonder(fort::cle_position(fort::depuis_damier(damier, camp)), d);
}

std::vector<std::string> lignes(const QListWidget* l) {
  std::vector<std::string> t;
  for (int i = 0; i < l->count(); ++i) t.push_back(l->item(i)->text().toStdString());
  return t;
}

// The moves of the root-move list, each once.
std::set<std::string> coups_racine(const PartieGui& g) {
  std::set<std::string> c;
  for (const std::string& l : lignes(g.f->ListBox5)) EXPECT_TRUE(c.insert(l.substr(0, l.find(' '))).second) << l;
  return c;
}

// After the human's 32-28, the computer's answer: a legal move, recorded,
// listed, and on the board as the man's step from the position before. The
// fort engine searched the position.
void verifier_reponse_a_32_28(const PartieGui& g) {
  ASSERT_EQ(demi_coup, 2);
  EXPECT_EQ(nb_demi_coups, 2);
  EXPECT_EQ(ordinateur_joue, 0);
  EXPECT_EQ(trait, 0);
  const std::string reponse = texte_coup(Partie[2].de, Partie[2].vers);
  ASSERT_EQ(REPONSES_A_32_28.count(reponse), 1u) << reponse;
  ASSERT_EQ(g.f->ListBox1->count(), 1);
  EXPECT_EQ(g.ligne(0), " 1.32-28 " + reponse);
  uint8_t attendu[51];
  std::memcpy(attendu, Partie[1].damier, sizeof attendu);
  attendu[Partie[2].vers] = PION_NOIR;
  attendu[Partie[2].de] = VIDE;
  EXPECT_EQ(std::memcmp(Partie[2].damier + 1, attendu + 1, 50), 0);
  EXPECT_EQ(std::memcmp(damier_sauve + 1, attendu + 1, 50), 0);
  EXPECT_EQ(std::memcmp(Damier + 1, attendu + 1, 50), 0);
  EXPECT_EQ(g.f->Nbpionsnoirs->text().toStdString(), " 20");
  EXPECT_TRUE(vu_par_fort(Partie[1].damier, 1));
}

// The search that chose the answer is shown: its root moves and its output.
// The output shows the last whole iteration, whose principal variation, after
// the line of the move number, begins with the answer unless a stop let a
// later best move in.
void verifier_recherche_montree(const PartieGui& g, bool arretee) {
  EXPECT_EQ(coups_racine(g), REPONSES_A_32_28);
  const std::vector<std::string> sortie = lignes(g.f->ListBox2);
  ASSERT_FALSE(sortie.empty());
  EXPECT_EQ(sortie.front().rfind("Profondeur :", 0), 0u) << sortie.front();
  const auto coups = std::find_if(sortie.begin(), sortie.end(), [](const std::string& l) { return l.rfind("Coups :", 0) == 0; });
  ASSERT_NE(coups, sortie.end());
  ASSERT_NE(coups + 1, sortie.end());
  if (arretee) return;
  const std::string variante = std::string(TEXTE_CASE[Partie[2].de]) + " - " + TEXTE_CASE[Partie[2].vers];
  EXPECT_EQ(coups[1].rfind(variante, 0), 0u) << coups[1];
}

}  // namespace

TEST(Fort, LOrdinateurRepondEtLaFenetreMontreSaRecherche) {
  for (int threads : THREADS) {
    SCOPED_TRACE(threads);
    PartieGui g;
    MoteurFort fort(threads);
    jouer(g, 32, 28);
    verifier_reponse_a_32_28(g);
    verifier_recherche_montree(g, false);
    // The computer's move is marked as with the classique engine.
    int x, y;
    Damier2D::coin_case(Partie[2].vers, x, y);
    EXPECT_EQ(g.f->damier2d().toile().pixelColor(x, y + 10), QColor(0, 255, 255));
  }
}

TEST(Fort, UnClicArreteSaRechercheEtIlJoue) {
  for (int threads : THREADS) {
    SCOPED_TRACE(threads);
    PartieGui g;
    MoteurFort fort(threads);
    g.declencher("N7longlong1");
    g.cliquer(32);
    QTest::mouseClick(g.f->zone(), Qt::LeftButton, {}, PartieGui::centre(28));
    bool pendant = false;
    QTimer::singleShot(300, [&] {
      pendant = ordinateur_joue == 1 && g.f->moteur_actif();
      QTest::mouseClick(g.f->zone(), Qt::LeftButton, {}, QPoint(9 + 25, 9 + 25));
    });
    EXPECT_TRUE(g.calme(ATTENTE_MAX_MS));
    EXPECT_TRUE(pendant);
    verifier_reponse_a_32_28(g);
    verifier_recherche_montree(g, true);
  }
}

// The engine thinks from the start, while the human has the move: the window
// shows that search, its timers fire, the board turns over and back, and a
// click takes a man; the move made gets the computer's answer, after which the
// engine thinks on the human's time again.
TEST(Fort, LaReflexionSurLeTempsAdverse) {
  for (int threads : THREADS) {
    SCOPED_TRACE(threads);
    PartieGui g;
    MoteurFort fort(threads);
    g.f->cocher("Rflexionsurtempsadverse1", true);
    g.f->vider_calcul();
    g.f->vider_racine();
    int tics = 0;
    QTimer minuterie;
    QObject::connect(&minuterie, &QTimer::timeout, [&] { tics += reflexion_adverse; });
    minuterie.start(10);
    struct {
      int adverse = -1, tics = 0;
      bool actif = false, inverse = false, redresse = false;
      std::set<std::string> racine;
      std::string calcul;
    } vu;
    QTimer::singleShot(400, [&] {
      vu.adverse = reflexion_adverse;
      vu.actif = g.f->moteur_actif();
      vu.tics = tics;
      vu.racine = coups_racine(g);
      if (g.f->ListBox2->count() > 0) vu.calcul = g.f->ListBox2->item(0)->text().toStdString();
      g.declencher("Inverserdamier1");
      vu.inverse = damier_inverse == 1 && g.f->Bas_Haut->text().toStdString() == "Blancs:Haut->Bas";
      g.declencher("Inverserdamier1");
      vu.redresse = damier_inverse == 0 && g.f->Bas_Haut->text().toStdString() == "Blancs:Bas->Haut";
      QTest::mouseClick(g.f->zone(), Qt::LeftButton, {}, PartieGui::centre(32));
    });
    g.f->planifier_tour();
    EXPECT_TRUE(g.calme(ATTENTE_MAX_MS));
    EXPECT_EQ(vu.adverse, 1);
    EXPECT_TRUE(vu.actif);
    EXPECT_GE(vu.tics, 3);
    EXPECT_EQ(vu.racine, OUVERTURES_BLANCHES);
    EXPECT_EQ(vu.calcul.rfind("Profondeur :", 0), 0u) << vu.calcul;
    EXPECT_TRUE(vu.inverse);
    EXPECT_TRUE(vu.redresse);
    EXPECT_EQ(reflexion_adverse, 0);
    EXPECT_EQ(demi_coup, 0);
    EXPECT_TRUE(vu_par_fort(Partie[0].damier, 0));
    ASSERT_EQ(piece_en_main, PION_BLANC);

    // The search on the human's time that follows the answer is the last.
    bool reprise = false;
    QTimer guet;
    QObject::connect(&guet, &QTimer::timeout, [&] {
      if (demi_coup != 2 || reflexion_adverse != 1 || reprise) return;
      reprise = true;
      g.f->cocher("Rflexionsurtempsadverse1", false);
      g.f->pause();
    });
    guet.start(20);
    QTest::mouseClick(g.f->zone(), Qt::LeftButton, {}, PartieGui::centre(28));
    EXPECT_TRUE(g.calme(ATTENTE_MAX_MS));
    EXPECT_TRUE(reprise);
    verifier_reponse_a_32_28(g);
  }
}

// White's 33-28 gives a man away (black's only move is 23x32). The analysis
// at a short level gives a line per move of the game, in its order, each
// naming the move played and the engine's best with their values; a line is
// marked "*", on the graph too and with the replies that follow, exactly when
// the move played is worth half a man less than the best, as the positions'
// scores say. The man given away is marked, the forced capture is not.
TEST(Fort, UneAnalyseDePartie) {
  const std::regex forme(R"(^(\*?) ?(\d+) (Blancs|Noirs ): (\d\d)-(\d\d); score: *(-?\d+) ; meilleur: (\d\d)-(\d\d); score: *(-?\d+)(.*)$)");
  const std::regex repliques(R"(^ ->\( \d+-\d+ \d+-\d+ \.\.\.\.\)$)");
  for (int threads : THREADS) {
    SCOPED_TRACE(threads);
    PartieGui g;
    MoteurFort fort(threads);
    g.poser_position("W:W33,34,43,48,49:B1,2,3,23");
    jouer(g, 33, 28);
    jouer(g, 34, 30);
    ASSERT_EQ(demi_coup, 4);
    g.declencher("Niveau02");
    g.declencher("Dbuteruneanalyse1");
    EXPECT_TRUE(g.calme(ATTENTE_MAX_MS));
    EXPECT_FALSE(g.f->analyse_en_cours());
    EXPECT_EQ(mode_analyse, 0);
    EXPECT_EQ(demi_coup, 0);
    EXPECT_TRUE(vu_par_fort(Partie[0].damier, 0));

    QListWidget* l6 = g.f->ListBox6;
    QListWidget* l4 = g.f->Form4->ListBox4;
    const auto& points = g.f->Form4->Graphe->points();
    ASSERT_EQ(l6->count(), 4);
    ASSERT_EQ(l4->count(), 6);
    ASSERT_EQ(points.size(), 4u);
    EXPECT_EQ(l4->item(4)->text().toStdString().rfind("+100 gagne un pion ; -100 perd un pion ;", 0), 0u);
    EXPECT_EQ(l4->item(5)->text().toStdString().rfind("(ne pas prendre en compte", 0), 0u);
    for (int n = 0; n < 4; ++n) {
      SCOPED_TRACE(n);
      const std::string t = l6->item(n)->text().toStdString();
      std::smatch m;
      ASSERT_TRUE(std::regex_match(t, m, forme)) << t;
      const std::string joue = texte_coup(Partie[n + 1].de, Partie[n + 1].vers);
      const std::string meilleur = m[7].str() + "-" + m[8].str();
      EXPECT_EQ(std::stoi(m[2].str()), n / 2 + 1);
      EXPECT_EQ(m[3].str(), n % 2 == 0 ? "Blancs" : "Noirs ");
      EXPECT_EQ(m[4].str() + "-" + m[5].str(), joue);
      const int s = scores_analyse[n];
      const int g_ = meilleur == joue ? -s : scores_analyse[n + 1];
      EXPECT_EQ(std::stoi(m[9].str()), s / 2);
      EXPECT_EQ(std::stoi(m[6].str()), -g_ / 2);
      const bool marque = std::abs(s + g_) > 100 && std::abs(s - g_) < 60000;
      EXPECT_EQ(m[1].str() == "*", marque) << t;
      EXPECT_EQ(std::regex_match(m[10].str(), repliques), marque) << t;
      EXPECT_EQ(points[n].marque, marque);
      EXPECT_EQ(points[n].demi_coup, n);
      const std::string rapport = l4->item(n)->text().toStdString();
      EXPECT_EQ(rapport.rfind("*", 0) == 0, marque) << rapport;
      EXPECT_NE(rapport.find("joué : " + joue), std::string::npos) << rapport;
    }
    EXPECT_EQ(l6->item(0)->text().front(), '*');
    EXPECT_NE(l6->item(1)->text().front(), '*');
    EXPECT_EQ(scores_analyse[1], -scores_analyse[2]);
    EXPECT_TRUE(g.f->Form4->isVisible());
    EXPECT_TRUE(g.f->Panel17->isVisible());
    EXPECT_FALSE(g.f->action("Dbuteruneanalyse1")->isEnabled());
  }
}

// While the computer thinks on two threads for more than a second, a
// repeating timer keeps firing, the clock follows and an item of "Options"
// works; a stop then has it play at once.
TEST(Fort, LaFenetreResteVivantePendantSaRecherche) {
  PartieGui g;
  MoteurFort fort(2);
  g.declencher("N7longlong1");
  g.cliquer(32);
  QElapsedTimer recherche;
  struct {
    int tics = 0, numeros = -1;
    int32_t pendule = -1;
  } vu;
  int tics = 0;
  bool arrete = false;
  QTimer minuterie;
  QObject::connect(&minuterie, &QTimer::timeout, [&] {
    if (arrete || ordinateur_joue != 1 || !g.f->moteur_actif()) return;
    if (!recherche.isValid()) recherche.start();
    ++tics;
    if (recherche.elapsed() < 1200) return;
    arrete = true;
    vu.tics = tics;
    vu.pendule = pendule_noir;
    g.declencher("Numroterlescase1");
    vu.numeros = numeros_cases;
    g.declencher("Numroterlescase1");
    g.f->pause();
  });
  minuterie.start(10);
  QTest::mouseClick(g.f->zone(), Qt::LeftButton, {}, PartieGui::centre(28));
  EXPECT_TRUE(g.calme(ATTENTE_MAX_MS));
  minuterie.stop();
  ASSERT_TRUE(arrete);
  EXPECT_GE(vu.tics, 5);  // of about 120
  EXPECT_GE(vu.pendule, 1);
  EXPECT_EQ(vu.numeros, 1);
  EXPECT_EQ(numeros_cases, 0);
  verifier_reponse_a_32_28(g);
  verifier_recherche_montree(g, true);
}
