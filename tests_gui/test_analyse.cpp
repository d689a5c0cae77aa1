// Study with the engine through the menus: the analysis of a game with its
// report, marks, graph and clicks; learning; sessions; the book editors.
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <filesystem>
#include <fstream>

#include "board/fichiers.h"
#include "engine/analyse.h"
#include "engine/apprises.h"
#include "outils_gui.h"
#include "window/analyse.h"
#include "window/ouvertures.h"

namespace {

void jouer(PartieGui& g, int de, int vers) {
  g.cliquer(de);
  if (piece_en_main) g.cliquer(vers);
}

// The computer (black) answers at level 1; white gives a man away with 33-28.
void partie_avec_bevue(PartieGui& g) {
  g.poser_position("W:W33,34,43,48,49:B1,2,3,23");
  jouer(g, 33, 28);  // black's only move is 23x32
  jouer(g, 34, 30);
  ASSERT_EQ(demi_coup, 4);
}

std::string ligne(QListWidget* l, int i) { return i < l->count() ? l->item(i)->text().toStdString() : ""; }

// Runs f from the event loop after ms, while the test is blocked in an analysis.
void plus_tard(int ms, std::function<void()> f) { QTimer::singleShot(ms, std::move(f)); }

}  // namespace

TEST(Analyse, UnePartieAnalyseeParLesMenus) {
  PartieGui g;
  partie_avec_bevue(g);
  g.declencher("Dbuteruneanalyse1");
  g.calme();
  EXPECT_FALSE(g.f->analyse_en_cours());
  EXPECT_EQ(mode_analyse, 0);
  EXPECT_TRUE(g.f->Form4->isVisible());
  EXPECT_TRUE(g.f->Panel17->isVisible());
  EXPECT_FALSE(g.f->action("Dbuteruneanalyse1")->isEnabled());
  EXPECT_TRUE(g.f->action("Terminerlanalyse1")->isEnabled());

  // One line a position with a next move, in the order of the game; the
  // report ends with its two header lines.
  QListWidget* l6 = g.f->ListBox6;
  QListWidget* l4 = g.f->Form4->ListBox4;
  ASSERT_EQ(l6->count(), 4);
  ASSERT_EQ(l4->count(), 6);
  EXPECT_EQ(ligne(l6, 0).rfind("* 1 Blancs: 33-28; score: ", 0), 0u) << ligne(l6, 0);
  EXPECT_NE(ligne(l6, 0).find(" ->( "), std::string::npos);
  EXPECT_EQ(ligne(l4, 0).rfind("* 1 Blanc: joué : 33-28; score : ", 0), 0u) << ligne(l4, 0);
  EXPECT_EQ(ligne(l6, 1).rfind(" 1 Noirs : 23-32; score: ", 0), 0u) << ligne(l6, 1);
  EXPECT_EQ(ligne(l6, 1).find('*'), std::string::npos);
  EXPECT_NE(ligne(l6, 2).find(" 2 Blancs: 34-30;"), std::string::npos) << ligne(l6, 2);
  EXPECT_EQ(ligne(l4, 4).rfind("+100 gagne un pion ; -100 perd un pion ;", 0), 0u);
  EXPECT_EQ(ligne(l4, 5).rfind("(ne pas prendre en compte", 0), 0u);
  // The forced capture has one value for both moves; the scores are kept.
  for (int n = 0; n < 4; ++n) EXPECT_NE(scores_analyse[n], 0) << n;
  EXPECT_EQ(scores_analyse[1], -scores_analyse[2]);
  EXPECT_EQ(demi_coup, 0);

  // The graph: a point a line, the mistake marked, white's view.
  const auto& points = g.f->Form4->Graphe->points();
  ASSERT_EQ(points.size(), 4u);
  EXPECT_TRUE(points[0].marque);
  EXPECT_FALSE(points[1].marque);
  EXPECT_GT(points[0].pions, points[2].pions);  // white was better before the mistake

  // A click on the line of the position after the capture shows it, white to move.
  QTest::mouseClick(l6->viewport(), Qt::LeftButton, {}, l6->visualItemRect(l6->item(2)).center());
  g.calme();
  EXPECT_EQ(demi_coup, 2);
  EXPECT_EQ(trait, 0);
  EXPECT_EQ(std::memcmp(damier_sauve + 1, Partie[2].damier + 1, 50), 0);
  EXPECT_FALSE(g.f->Form4->isVisible());
  EXPECT_TRUE(g.f->Learn->isVisible());
  EXPECT_TRUE(g.f->action("Dbuteruneanalyse1")->isEnabled());
  // A point of the graph does the same.
  GrapheAnalyse* graphe = g.f->Form4->Graphe;
  QTest::mouseClick(graphe, Qt::LeftButton, {}, graphe->position(points[1]).toPoint());
  g.calme();
  EXPECT_EQ(demi_coup, 1);
  EXPECT_EQ(trait, 1);
  // "Non" to learning: nothing more.
  QTest::mouseClick(g.f->Learn_no, Qt::LeftButton);
  EXPECT_FALSE(g.f->Learn->isVisible());
}

TEST(Analyse, SuivantEtFinAnalyseAgissentVite) {
  PartieGui g;
  partie_avec_bevue(g);
  g.declencher("N7longlong1");  // a position would take minutes
  QElapsedTimer t;
  t.start();
  int lignes_apres_suivant = -1;
  // "Suivant" twice: the first search, then the last position's.
  plus_tard(300, [&] { QTest::mouseClick(g.f->Form4->BitBtn1, Qt::LeftButton); });
  plus_tard(700, [&] { QTest::mouseClick(g.f->Button10, Qt::LeftButton); });
  plus_tard(1500, [&] {
    lignes_apres_suivant = g.f->ListBox6->count();
    QTest::mouseClick(g.f->Button11, Qt::LeftButton);  // "Fin analyse"
  });
  g.declencher("Dbuteruneanalyse1");
  const qint64 duree = t.elapsed();
  g.calme();
  EXPECT_LT(duree, 4000);
  EXPECT_GE(lignes_apres_suivant, 0);
  EXPECT_EQ(mode_analyse, 0);
  EXPECT_FALSE(g.f->analyse_en_cours());
  // Positions 4 (no line) and 3 at least were searched; the board is before the last.
  EXPECT_EQ(g.f->ListBox6->count(), 4 - demi_coup - 1);
  EXPECT_EQ(std::memcmp(damier_sauve + 1, Partie[demi_coup].damier + 1, 50), 0);
  EXPECT_TRUE(g.f->Learn->isVisible());
}

TEST(Analyse, ReculerPendantUneAnalyseLaTermine) {
  PartieGui g;
  partie_avec_bevue(g);
  g.declencher("N7longlong1");
  QElapsedTimer t;
  t.start();
  plus_tard(300, [&] { QTest::mouseClick(g.f->SpeedButton1, Qt::LeftButton); });
  g.declencher("Dbuteruneanalyse1");
  g.calme();
  EXPECT_LT(t.elapsed(), 4000);
  EXPECT_EQ(mode_analyse, 0);
  EXPECT_EQ(g.f->ListBox6->count(), 0);
  EXPECT_EQ(demi_coup, 3);  // the analysis left the board on its first position, then one back
  EXPECT_EQ(std::memcmp(damier_sauve + 1, Partie[3].damier + 1, 50), 0);
}

TEST(Analyse, FermerPendantUneAnalyse) {
  PartieGui g;
  partie_avec_bevue(g);
  g.declencher("N7longlong1");
  QElapsedTimer t;
  t.start();
  plus_tard(300, [&] { g.f->close(); });
  g.declencher("Dbuteruneanalyse1");
  while (g.f->isVisible() && t.elapsed() < ATTENTE_MAX_MS) {
    QApplication::processEvents();
    QThread::msleep(2);
  }
  EXPECT_LT(t.elapsed(), 4000);
  EXPECT_FALSE(g.f->isVisible());
  EXPECT_EQ(mode_analyse, 0);
  quitter_boucle = 0;
}

TEST(Apprentissage, AnnulerNEcritRienEtUnePartieCourteNEstPasProposee) {
  PartieGui g;
  partie_avec_bevue(g);
  g.declencher("Dbuteruneanalyse1");
  g.calme();
  QTest::mouseClick(g.f->Button13, Qt::LeftButton);  // "Fin"
  g.calme();
  ASSERT_TRUE(g.f->Learn->isVisible());
  int questions = 0;
  g.f->demander_fichier = [&](const DemandeFichier&) {
    ++questions;
    return QString();
  };
  QTest::mouseClick(g.f->Learn_yes, Qt::LeftButton);
  g.calme();
  EXPECT_EQ(questions, 0);  // four half-moves are not enough to learn from
  EXPECT_EQ(demi_coup, 4);  // the board went to the end of the game
  EXPECT_FALSE(g.f->Learn->isVisible());

  // A long balanced game asks for a name; cancelling writes nothing.
  nb_demi_coups = 22;
  std::memcpy(Partie[22].damier, Partie[4].damier, sizeof Partie[22].damier);
  Partie[22].vers = Partie[4].vers;
  g.f->Learn->show();
  const auto avant = std::filesystem::directory_iterator(chemin_programme("Parametres"));
  const size_t fichiers = std::distance(avant, std::filesystem::directory_iterator());
  QTest::mouseClick(g.f->Learn_yes, Qt::LeftButton);
  g.calme();
  EXPECT_EQ(questions, 1);
  EXPECT_EQ(static_cast<size_t>(std::distance(std::filesystem::directory_iterator(chemin_programme("Parametres")),
                                              std::filesystem::directory_iterator())),
            fichiers);
}

TEST(Apprentissage, ApprendrePuisChargerLaLecon) {
  PartieGui g;
  partie_avec_bevue(g);
  nb_demi_coups = 22;  // long enough, and the material stays within 3 points
  std::memcpy(Partie[22].damier, Partie[4].damier, sizeof Partie[22].damier);
  Partie[22].vers = Partie[4].vers;
  Partie[22].damier[1] = DAME_NOIRE;
  scores_analyse[22] = 321;
  QTemporaryDir dossier;
  const QString lecon = dossier.filePath("lecon.dal");
  g.f->demander_fichier = [&](const DemandeFichier& d) {
    EXPECT_EQ(d.dossier.toStdString(), chemin_programme("Parametres"));
    EXPECT_EQ(d.suffixe, "dal");
    EXPECT_TRUE(d.filtre.contains("*.dal"));
    return d.sauver || QFile::exists(lecon) ? lecon : QString();
  };
  std::memset(TableApprise, 0, sizeof TableApprise);
  g.f->Apprendreposition1Click();
  ASSERT_TRUE(QFile::exists(lecon));
  ASSERT_NE(chercher_apprise(), nullptr);
  std::memset(TableApprise, 0, sizeof TableApprise);
  g.declencher("Chargerdesleons1");
  g.calme();
  ASSERT_NE(chercher_apprise(), nullptr);
  EXPECT_EQ(chercher_apprise()->score, 321);
  std::memset(TableApprise, 0, sizeof TableApprise);
}

TEST(Apprentissage, UneSessionJoueDeuxPartiesSansQuestion) {
  PartieGui g;
  g.f->niveau_session = 1;
  g.poser_position("W:W28,48:B22");  // a first game of one move
  int questions = 0;
  g.f->demander_fichier = [&](const DemandeFichier&) {
    ++questions;
    return QString();
  };
  const auto lecon = std::filesystem::path(chemin_programme("Parametres")) / "session.dal";
  const bool lecon_avant = std::filesystem::exists(lecon);
  g.declencher("Lancerunesession1");
  EXPECT_TRUE(g.f->coche("Ordinateurcontreordinateur1"));
  EXPECT_FALSE(g.f->action("Lancerunesession1")->isEnabled());
  QElapsedTimer t;
  t.start();
  while (g.f->parties_session() < 2 && t.elapsed() < 240000) {
    QApplication::processEvents();
    QThread::msleep(2);
  }
  EXPECT_GE(g.f->parties_session(), 2);
  EXPECT_EQ(questions, 0);
  EXPECT_FALSE(g.f->fin_de_parties->isVisible());
  EXPECT_FALSE(g.f->Learn->isVisible());
  g.declencher("Arrterlasession1");
  g.calme(ATTENTE_MAX_MS);
  EXPECT_EQ(session_apprentissage, 0);
  EXPECT_TRUE(g.f->action("Dbuteruneanalyse1")->isEnabled());
  EXPECT_FALSE(g.f->coche("Ordinateurcontreordinateur1"));
  EXPECT_TRUE(g.f->action("Lancerunesession1")->isEnabled());
  if (!lecon_avant) std::filesystem::remove(lecon);
}

// The books of a folder of their own, for the life of the object.
struct DossierLivres {
  QTemporaryDir dossier;
  std::string ancien = repertoire_programme;
  std::vector<std::string> blancs = livre_blancs, noirs = livre_noirs;
  DossierLivres() {
    const std::string d = dossier.path().toStdString();
    std::filesystem::create_directory(d + "/Parametres");
    std::ofstream(d + "/Ouvert_b.ouv", std::ios::binary) << "32-28 18-23 \r\n";
    std::ofstream(d + "/Ouvert_n.ouv", std::ios::binary) << "32-28 17-22 \r\n";
    repertoire_programme = d;
  }
  ~DossierLivres() {
    repertoire_programme = ancien;
    livre_blancs = blancs;
    livre_noirs = noirs;
  }
  std::string lu(const std::string& nom) const {
    std::string c;
    lire_fichier(dossier.filePath(QString::fromStdString(nom)).toStdString(), c);
    return c;
  }
};

TEST(Ouvertures, AjouterEffacerEnregistrerUneBibliotheque) {
  PartieGui g;
  jouer(g, 32, 28);
  ASSERT_EQ(demi_coup, 2);
  DossierLivres d;
  g.declencher("Ouverturespourlesblancs1");
  TFormOuvertures* e = g.f->Form2;
  ASSERT_TRUE(e->isVisible());
  EXPECT_EQ(e->windowTitle(), "White");
  EXPECT_EQ(e->Liste_Ouvertures->count(), 1);
  const std::string ligne_partie = e->Nouvelle_Ouverture->text().toStdString();
  EXPECT_EQ(ligne_partie.substr(0, 6), "32-28 ");
  EXPECT_EQ(g.f->Form3->Nouvelle_Ouverture->text().toStdString(), ligne_partie);

  // A line that is not a legal game is refused.
  e->Nouvelle_Ouverture->setText("32-28 19-23 28-22");
  QTest::mouseClick(e->Valide_Ouverture, Qt::LeftButton);
  g.calme();
  EXPECT_EQ(e->Liste_Ouvertures->count(), 1);
  EXPECT_NE(g.f->dernier_message.find("28-22 (demi-coup 3"), std::string::npos) << g.f->dernier_message;
  // The game's own line goes in at its sorted place, then out again.
  e->Nouvelle_Ouverture->setText(QString::fromStdString(ligne_partie));
  QTest::mouseClick(e->Valide_Ouverture, Qt::LeftButton);
  g.calme();
  ASSERT_EQ(e->Liste_Ouvertures->count(), 2);
  EXPECT_EQ(livre_blancs.size(), 2u);
  e->Nouvelle_Ouverture->setText("32-28 19-23 28x19 14x23");
  QTest::mouseClick(e->Valide_Ouverture, Qt::LeftButton);
  g.calme();
  ASSERT_EQ(e->Liste_Ouvertures->count(), 3);
  QTest::mouseClick(e->Liste_Ouvertures->viewport(), Qt::LeftButton, {},
                    e->Liste_Ouvertures->visualItemRect(e->Liste_Ouvertures->item(2)).center());
  EXPECT_EQ(e->Nouvelle_Ouverture->text().toStdString(), livre_blancs[2]);
  QTest::mouseClick(e->Effacer, Qt::LeftButton);
  EXPECT_TRUE(e->Nouvelle_Ouverture->text().isEmpty());
  EXPECT_EQ(e->Liste_Ouvertures->count(), 2);

  // "Enregistrer": the library T in "Parametres", and the active white book.
  g.f->demander_fichier = [&](const DemandeFichier& f) {
    EXPECT_TRUE(f.sauver);
    EXPECT_TRUE(f.filtre.contains("*.ovv"));
    return f.dossier + "/T";
  };
  QTest::mouseClick(e->BitBtn1, Qt::LeftButton);
  g.calme();
  EXPECT_FALSE(e->isVisible());
  EXPECT_TRUE(std::filesystem::exists(d.dossier.filePath("Parametres/T.ovv").toStdString()));
  const std::string blancs = livre_blancs[0] + "\r\n" + livre_blancs[1] + "\r\n";
  EXPECT_EQ(d.lu("Parametres/T_b.ouv"), blancs);
  EXPECT_EQ(d.lu("Parametres/T_n.ouv"), "32-28 17-22 \r\n");
  EXPECT_EQ(d.lu("Ouvert_b.ouv"), blancs);
  EXPECT_EQ(d.lu("Ouvert_n.ouv"), "32-28 17-22 \r\n");

  // Cancel: the edits are lost, the book is the file's again.
  g.declencher("Ouverturespourlesnoirs1");
  TFormOuvertures* n = g.f->Form3;
  n->Nouvelle_Ouverture->setText("31-27 16-21");
  QTest::mouseClick(n->Valide_Ouverture, Qt::LeftButton);
  g.calme();
  EXPECT_EQ(livre_noirs.size(), 2u);
  QTest::mouseClick(n->BitBtn2, Qt::LeftButton);
  g.calme();
  EXPECT_FALSE(n->isVisible());
  EXPECT_EQ(livre_noirs, std::vector<std::string>({"32-28 17-22 "}));
  // "Fermer": the engine plays from the edited book; no file changes.
  g.declencher("Ouverturespourlesnoirs1");
  n->Nouvelle_Ouverture->setText("31-27 16-21");
  QTest::mouseClick(n->Valide_Ouverture, Qt::LeftButton);
  g.calme();
  QTest::mouseClick(n->BitBtn3, Qt::LeftButton);
  EXPECT_FALSE(n->isVisible());
  EXPECT_FALSE(g.f->Form2->isVisible());
  EXPECT_EQ(livre_noirs.size(), 2u);
  EXPECT_EQ(d.lu("Ouvert_n.ouv"), "32-28 17-22 \r\n");

  // Another library becomes the active one; a cancelled choice changes nothing.
  std::ofstream(d.dossier.filePath("Parametres/U.ovv").toStdString()) << "";
  std::ofstream(d.dossier.filePath("Parametres/U_b.ouv").toStdString(), std::ios::binary) << "34-29 \r\n";
  std::ofstream(d.dossier.filePath("Parametres/U_n.ouv").toStdString(), std::ios::binary) << "34-29 19-23 \r\n";
  g.f->demander_fichier = [](const DemandeFichier&) { return QString(); };
  g.declencher("Changerbibliothqueouvertures1");
  g.calme();
  EXPECT_EQ(d.lu("Ouvert_b.ouv"), blancs);
  g.f->demander_fichier = [&](const DemandeFichier& f) {
    EXPECT_FALSE(f.sauver);
    return f.dossier + "/U.ovv";
  };
  g.declencher("Changerbibliothqueouvertures1");
  g.calme();
  EXPECT_EQ(livre_blancs, std::vector<std::string>({"34-29 "}));
  EXPECT_EQ(d.lu("Ouvert_b.ouv"), "34-29 \r\n");
  EXPECT_EQ(d.lu("Ouvert_n.ouv"), "34-29 19-23 \r\n");
}

// Not a check: pictures of a real game's analysis for a person to look at,
// when VELUNOR_CAPTURES names a folder; VELUNOR_CAPTURES_PAUSE keeps the
// windows on screen that many milliseconds for a screenshot of the display.
TEST(Capture, AnalyseDUnePartie) {
  const QString dossier = qEnvironmentVariable("VELUNOR_CAPTURES");
  if (dossier.isEmpty()) GTEST_SKIP();
  QDir().mkpath(dossier);
  PartieGui g;
  g.declencher("Ordinateurcontreordinateur1");
  QElapsedTimer t;
  t.start();
  while (demi_coup < 60 && resultat == 3 && t.elapsed() < ATTENTE_MAX_MS) {
    QApplication::processEvents();
    QThread::msleep(2);
  }
  g.declencher("Ordinateurcontreordinateur1");
  g.calme();
  g.declencher("Niveau02");
  g.declencher("Dbuteruneanalyse1");
  g.calme();
  g.f->grab().save(dossier + "/analyse_fenetre.png");
  g.f->Form4->grab().save(dossier + "/analyse_graphe.png");
  const int pause = qEnvironmentVariableIntValue("VELUNOR_CAPTURES_PAUSE");
  auto attendre = [pause] {
    QElapsedTimer minuteur;
    minuteur.start();
    while (minuteur.elapsed() < pause) {
      QApplication::processEvents();
      QThread::msleep(20);
    }
  };
  attendre();
  QTest::mouseClick(g.f->Button11, Qt::LeftButton);  // "Fin analyse": "Apprendre ?"
  g.calme();
  g.f->grab().save(dossier + "/apprendre.png");
  g.declencher("Ouverturespourlesblancs1");
  g.f->Form2->grab().save(dossier + "/ouvertures_blancs.png");
  attendre();
}

// "Imprimer analyse" prints the report's lines without its headers, after the
// two names; the button waits for the end of the analysis.
TEST(Analyse, ImprimerLAnalyseDansUnPdf) {
  PartieGui g;
  partie_avec_bevue(g);
  g.declencher("Dbuteruneanalyse1");
  g.calme();
  ASSERT_TRUE(g.f->Form4->BitBtn3->isEnabled());
  QTemporaryDir d;
  const std::string pdf = (d.path() + "/analyse.pdf").toStdString();
  imprimer_en_pdf(g, pdf);
  QTest::mouseClick(g.f->Form4->BitBtn3, Qt::LeftButton);
  g.calme();
  std::string texte;
  bool lisible = false;
  ASSERT_NO_FATAL_FAILURE(lire_pdf(pdf, texte, lisible));
  if (lisible) {
    EXPECT_NE(texte.find("Inconnu-Grivolat"), std::string::npos) << texte;
    EXPECT_NE(texte.find("33-28"), std::string::npos) << texte;
    EXPECT_EQ(texte.find("gagne un pion"), std::string::npos) << texte;
  }
}
