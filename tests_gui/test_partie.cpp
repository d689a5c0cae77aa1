// The game as a whole: the computer's turn, navigation, the end of a game,
// draws, clocks and levels.
#include <QLineEdit>

#include "board/fichier_partie.h"
#include "board/fichiers.h"
#include "board/texte_partie.h"
#include "engine/recherche.h"
#include "outils_gui.h"

namespace {

void jouer(PartieGui& g, int de, int vers) {
  g.cliquer(de);
  if (piece_en_main) g.cliquer(vers);
}

}  // namespace

TEST(Partie, LOrdinateurRepondEtLaListeSuit) {
  PartieGui g;
  jouer(g, 32, 28);
  ASSERT_EQ(demi_coup, 2);
  EXPECT_EQ(ordinateur_joue, 0);
  EXPECT_EQ(g.f->ListBox1->count(), 1);
  EXPECT_GT(g.f->ListBox5->count(), 0);  // root moves of the search
  // The computer's move is marked: aqua on its final square, silver on its start.
  int x, y;
  Damier2D::coin_case(Partie[2].vers, x, y);
  EXPECT_EQ(g.f->damier2d().toile().pixelColor(x, y + 10), QColor(0, 255, 255));
  EXPECT_EQ(std::memcmp(damier_sauve + 1, Partie[2].damier + 1, 50), 0);
}

TEST(Partie, ReprendreEtRejouer) {
  PartieGui g;
  jouer(g, 32, 28);
  const uint8_t noir = Partie[2].vers;
  (void)noir;
  jouer(g, 31, 27);
  ASSERT_EQ(demi_coup, 4);
  g.declencher("Reprendrecoups1");
  g.calme();
  EXPECT_EQ(demi_coup, 3);
  EXPECT_EQ(trait, 1);
  EXPECT_EQ(std::memcmp(damier_sauve + 1, Partie[3].damier + 1, 50), 0);
  EXPECT_EQ(ordinateur_joue, 0);
  QTest::mouseClick(g.f->SpeedButton1, Qt::LeftButton);
  g.calme();
  EXPECT_EQ(demi_coup, 2);
  EXPECT_EQ(trait, 0);
  g.declencher("Avancercoups1");
  g.calme();
  EXPECT_EQ(demi_coup, 3);
  EXPECT_EQ(nb_demi_coups, 4);
  // A new move there drops the rest of the game.
  g.declencher("Reprendrecoups1");
  g.calme();
  ASSERT_EQ(demi_coup, 2);
  jouer(g, 37, 32);
  EXPECT_EQ(demi_coup, 4);
  EXPECT_EQ(nb_demi_coups, 4);
  EXPECT_EQ(g.ligne(1).substr(0, 9), " 2.37-32 ");
  g.declencher("Avancercoups1");
  g.calme();
  EXPECT_EQ(demi_coup, 4);
  EXPECT_EQ(g.f->ListBox1->count(), 2);
}

TEST(Partie, RevenirAuDebutEtAllerALaFin) {
  PartieGui g;
  jouer(g, 32, 28);
  jouer(g, 33, 29);
  ASSERT_EQ(demi_coup, 4);
  uint8_t fin[51];
  std::memcpy(fin, damier_sauve, sizeof fin);
  QTest::mouseClick(g.f->SpeedButton4, Qt::LeftButton);
  g.calme();
  EXPECT_EQ(demi_coup, 0);
  EXPECT_EQ(trait, 0);
  EXPECT_EQ(g.f->Nbpionsblancs->text(), " 20");
  EXPECT_EQ(damier_sauve[32], PION_BLANC);
  EXPECT_EQ(g.f->minblanc->text(), "0");
  EXPECT_EQ(g.f->ListBox1->count(), 2);  // the game stays listed
  g.declencher("Allerlafin1");
  g.calme();
  EXPECT_EQ(demi_coup, 4);
  EXPECT_EQ(trait, 0);
  EXPECT_EQ(std::memcmp(fin + 1, damier_sauve + 1, 50), 0);
  // A double click on line 0 with white to move shows the start position.
  g.f->revenir_n(0);
  EXPECT_EQ(demi_coup, 0);
}

// A game that black begins: black's first move stands in the black column of
// line 1 under an empty white cell, the later moves are numbered on, and the
// rebuilt list, the text export and the navigation count the same way.
TEST(Partie, UnePartieQueLesNoirsCommencent) {
  PartieGui g;
  g.poser_position("B:W31,32:B18,19");
  ordinateur_joue = 1;  // the computer has black
  g.f->planifier_tour();
  g.calme();
  ASSERT_EQ(demi_coup, 1);
  ASSERT_EQ(g.f->ListBox1->count(), 1);
  EXPECT_EQ(g.ligne(0).substr(0, 9), " 1. ...  ");
  const std::string premiere = g.ligne(0);
  jouer(g, 32, 28);
  ASSERT_EQ(demi_coup, 3);
  ASSERT_EQ(g.f->ListBox1->count(), 2);
  EXPECT_EQ(g.ligne(0), premiere);
  EXPECT_EQ(g.ligne(1).substr(0, 9), " 2.32-28 ");
  EXPECT_EQ(g.ligne(1).size(), 14u);
  const std::string seconde = g.ligne(1);
  reconstruire_partie();
  EXPECT_EQ(g.ligne(0), premiere);
  EXPECT_EQ(g.ligne(1), seconde);
  const std::string texte = texte_partie("A", "B", 3, demi_coup);
  EXPECT_NE(texte.find(premiere + "  " + seconde), std::string::npos) << texte;
  g.declencher("Reprendrecoups1");
  g.calme();
  EXPECT_EQ(g.f->ListBox1->currentRow(), 0);
  g.declencher("Allerlafin1");
  g.calme();
  EXPECT_EQ(g.f->ListBox1->currentRow(), 1);
  // Line 1 with white to move: the start, black to move.
  g.f->revenir_n(0);
  EXPECT_EQ(demi_coup, 0);
}

TEST(Partie, UnClicArreteLaRechercheDeLOrdinateur) {
  PartieGui g;
  g.declencher("N7longlong1");
  g.cliquer(32);
  QTest::mouseClick(g.f->zone(), Qt::LeftButton, {}, PartieGui::centre(28));
  bool clique = false;
  QTimer::singleShot(300, [&] {
    clique = ordinateur_joue == 1 && g.f->moteur_actif();
    QTest::mouseClick(g.f->zone(), Qt::LeftButton, {}, QPoint(9 + 25, 9 + 25));
  });
  EXPECT_TRUE(g.calme(ATTENTE_MAX_MS));
  EXPECT_TRUE(clique);
  EXPECT_EQ(demi_coup, 2);
}

TEST(Partie, SansArretParClicLeClicEstIgnore) {
  PartieGui g;
  g.f->cocher("Arretrflexionparclicsouris1", false);
  ordinateur_joue = 1;
  g.f->clic(100, 100);
  EXPECT_EQ(clic_en_attente, 0);
  ordinateur_joue = 0;
}

TEST(Partie, DeuxHumainsFinDePartieSansCoup) {
  PartieGui g;
  g.declencher("Humaincontrehumain1");
  EXPECT_EQ(contre_ordinateur, 0);
  g.poser_position("W:W34,35:B25");
  jouer(g, 35, 30);
  EXPECT_EQ(demi_coup, 1);
  EXPECT_EQ(resultat, 2);
  EXPECT_TRUE(g.f->fin_de_parties->isVisible());
  EXPECT_EQ(g.f->qui_gagne->text().toStdString(), "Gain des blancs");
  EXPECT_EQ(reflexion_adverse, 0);
}

TEST(Partie, DeuxHumainsJouentLesDeuxCamps) {
  PartieGui g;
  g.declencher("Humaincontrehumain1");
  jouer(g, 32, 28);
  EXPECT_EQ(demi_coup, 1);
  EXPECT_EQ(trait, 1);
  jouer(g, 19, 23);
  EXPECT_EQ(demi_coup, 2);
  EXPECT_EQ(g.ligne(0), " 1.32-28 19-23");
}

TEST(Partie, LOrdinateurSansCoupPerd) {
  PartieGui g;
  g.poser_position("W:W34,35:B25");
  jouer(g, 35, 30);
  EXPECT_EQ(resultat, 2);
  EXPECT_EQ(g.f->qui_gagne->text().toStdString(), "Bravo, vous avez gagné");
}

TEST(Partie, InverserLesJoueursFaitJouerLOrdinateur) {
  PartieGui g;
  g.declencher("Inverserlesjoueurs1");
  g.calme();
  EXPECT_EQ(demi_coup, 1);  // it played white's move
  EXPECT_EQ(ordinateur_noir, 0);
  EXPECT_EQ(g.f->Couleurordi->text().toStdString(), "Ordinateur blanc");
}

TEST(Partie, OrdinateurContreOrdinateur) {
  PartieGui g;
  g.declencher("Ordinateurcontreordinateur1");
  QElapsedTimer t;
  t.start();
  while (demi_coup < 6 && t.elapsed() < 10000) {
    QApplication::processEvents();
    QThread::msleep(2);
  }
  EXPECT_GE(demi_coup, 6);
  g.declencher("Ordinateurcontreordinateur1");
  g.calme();
}

TEST(Partie, PropositionDeNulDeLOrdinateur) {
  struct Cas { const char* fen; bool propose; };
  for (const Cas& c : {Cas{"B:WK47,37:BK4,14", true}, Cas{"B:WK47,37,40:BK4,14", false}, Cas{"B:W46,33:B5,14", false}}) {
    PartieGui g;
    g.poser_position(c.fen);
    for (int e = 0; e <= 30; ++e) {
      Partie[e] = Partie[0];
      Partie[e].nb_prises = 0;
    }
    demi_coup = 30;
    nb_demi_coups = 30;
    ordinateur_joue = 1;
    g.f->planifier_tour();
    g.calme();
    EXPECT_EQ(demi_coup, 31) << c.fen;
    EXPECT_EQ(g.f->Match_nul->isVisible(), c.propose) << c.fen;
    if (c.propose) {
      QTest::mouseClick(g.f->BitBtn14, Qt::LeftButton);
      g.calme();
      EXPECT_EQ(resultat, 1);
      EXPECT_EQ(g.f->qui_gagne->text().toStdString(), "Match nul !");
    }
  }
}

TEST(Partie, ProposerNulAuDepartEstRefuse) {
  PartieGui g;
  QTest::mouseClick(g.f->Proposernul, Qt::LeftButton);
  g.calme();
  EXPECT_TRUE(g.f->Nulrefus->isVisible());
  g.cliquer(32);
  EXPECT_FALSE(g.f->Nulrefus->isVisible());
}

TEST(Partie, NeophyteGacheSonAvance) {
  PartieGui g;
  g.declencher("Dbutant1");
  g.poser_position("B:W46:B5,14");
  ordinateur_joue = 1;
  g.f->planifier_tour();
  g.calme();
  EXPECT_EQ(demi_coup, 1);
  EXPECT_TRUE(g.f->Zut->isVisible());
  // A single legal move is played without the excuse.
  g.poser_position("B:W46:B45");
  ordinateur_joue = 1;
  g.f->planifier_tour();
  g.calme();
  EXPECT_FALSE(g.f->Zut->isVisible());
}

TEST(Niveaux, TableDesNiveaux) {
  PartieGui g;
  struct Cas { const char* item; int temps, max, minutes, index; };
  const Cas cas[] = {
      {"Dbutant1", 5, 58, 1, 0},          {"Niveau01", 2, 58, 1, 1},          {"Niveau02", 5, 158, 1, 2},
      {"Niveau03", 6, 358, 1, 3},         {"Niveau04", 10, 600, 1, 4},        {"Niveau05", 160, 178, 3, 5},
      {"Niveau06", 270, 298, 5, 6},       {"Niveau07", 540, 598, 10, 7},      {"Niveau081", 1680, 1798, 30, 8},
      {"N150coupsen3mn1", 160, 178, 3, 11}, {"N250coupsen5mn1", 270, 298, 5, 12},
      {"N350coupsen10mn1", 540, 598, 10, 13}, {"N450coupsen30mn1", 1680, 1798, 30, 14},
      {"N550coupsen1h1", 3360, 3598, 60, 15}, {"N650coupsen2h1", 6700, 7198, 120, 16},
      {"N7longlong1", 320000, 319998, 500, 17}};
  for (const Cas& c : cas) {
    g.declencher(c.item);
    EXPECT_EQ(temps_niveau, c.temps) << c.item;
    EXPECT_EQ(temps_niveau_max, c.max) << c.item;
    EXPECT_EQ(g.f->Nbminutes->text().toInt(), c.minutes) << c.item;
    EXPECT_EQ(niveau_index, c.index) << c.item;
    int coches = 0;
    for (const Cas& d : cas) coches += g.f->coche(d.item) ? 1 : 0;
    EXPECT_EQ(coches, 1) << c.item;
    EXPECT_TRUE(g.f->coche(c.item));
  }
}

TEST(Niveaux, Autre) {
  PartieGui g;
  g.declencher("Niveau05");
  // "50 coups en ..." opens the same panel and leaves the level until it is confirmed.
  g.declencher("N50coupsen");
  EXPECT_TRUE(g.f->Panel9->isVisible());
  EXPECT_FALSE(g.f->action("N50coupsen")->isCheckable());
  QTest::mouseClick(g.f->BitBtn25, Qt::LeftButton);
  EXPECT_FALSE(g.f->Panel9->isVisible());
  EXPECT_EQ(niveau_index, 5);
  EXPECT_TRUE(g.f->coche("Niveau05"));
  g.declencher("N8Autre1");
  EXPECT_TRUE(g.f->Panel9->isVisible());
  for (const char* refuse : {"", "0", "-3", "abc"}) {
    g.f->Nbminutes->setText(refuse);
    QTest::mouseClick(g.f->BitBtn24, Qt::LeftButton);
    EXPECT_TRUE(g.f->Panel9->isVisible()) << refuse;
    EXPECT_EQ(temps_niveau, 160) << refuse;
    EXPECT_EQ(niveau_index, 5) << refuse;
  }
  g.f->Nbminutes->setText("4");
  QTest::mouseClick(g.f->BitBtn24, Qt::LeftButton);
  EXPECT_FALSE(g.f->Panel9->isVisible());
  EXPECT_EQ(temps_niveau, 220);
  EXPECT_EQ(temps_niveau_max, 238);
  EXPECT_EQ(niveau_index, 18);
  EXPECT_TRUE(g.f->coche("N8Autre1"));
  EXPECT_FALSE(g.f->coche("Niveau05"));
}

TEST(Pendules, ControleDuTempsEnMatch) {
  PartieGui g;
  struct Cas { int demi, cote_humain, humain, ordi; const char* fin; };
  const Cas cas[] = {
      {10, 1750, 361, 0, nullptr},
      {10, 1750, 362, 0, "Temps dépassé, gain GRIVOLAT"},
      {10, 1850, 181, 0, "Temps dépassé, gain GRIVOLAT"},
      {10, 1850, 180, 0, nullptr},
      {10, 1750, 0, 180, nullptr},
      {10, 1750, 0, 181, "Temps dépassé, vous gagnez"},
      {100, 1850, 17800, 17800, nullptr},
      {100, 1850, 0, 17801, "Temps dépassé, vous gagnez"},
      {120, 1850, 17801, 0, "Temps dépassé, gain GRIVOLAT"},
  };
  g.declencher("Niveau05");
  for (const Cas& c : cas) {
    etat_match = 1;
    g.f->fin_de_parties->hide();
    g.f->qui_gagne->clear();
    demi_coup = static_cast<uint8_t>(c.demi);
    trait = 1;  // the computer, black, is to move
    ordinateur_noir = 1;
    cote_blanc = c.cote_humain;
    cote_noir = 2050;
    pendule_blanc = c.humain;
    pendule_noir = c.ordi;
    g.f->controle_temps();
    if (c.fin) EXPECT_EQ(g.f->qui_gagne->text().toStdString(), c.fin) << c.demi << " " << c.humain << " " << c.ordi;
    else EXPECT_FALSE(g.f->fin_de_parties->isVisible()) << c.demi << " " << c.humain << " " << c.ordi;
  }
  etat_match = 0;
  g.f->controle_temps();  // outside a match nothing is checked
}

TEST(Pendules, AffichageEtRemiseAZero) {
  PartieGui g;
  min_blanc = 7;
  sec_blanc = 7;
  g.f->afficher_pendule(0);
  EXPECT_EQ(g.f->secblanc->text(), "07");
  EXPECT_EQ(g.f->minblanc->text(), "7");
  etat_match = 1;
  g.declencher("Horlogeszro1");
  EXPECT_EQ(etat_match, 0);
  EXPECT_EQ(pendule_blanc, 0);
  EXPECT_EQ(g.f->minblanc->text(), "0");
  EXPECT_EQ(g.f->secnoir->text(), "00");
}

TEST(Pendules, PauseArreteLeTemps) {
  PartieGui g;
  g.declencher("Pause2");
  EXPECT_FALSE(g.f->Timer1()->isActive());
  EXPECT_TRUE(g.f->coche("Pause2"));
  g.cliquer(32);  // the first click on the board resumes
  EXPECT_TRUE(g.f->Timer1()->isActive());
  EXPECT_FALSE(g.f->coche("Pause2"));
}

TEST(Pendules, LaPenduleDeLOrdinateur) {
  PartieGui g;
  trait = 1;
  reflexion_adverse = 1;
  mettre_pendule(300);
  EXPECT_NE(pendule_noir, 300);
  reflexion_adverse = 0;
  mettre_pendule(125);
  EXPECT_EQ(pendule_noir, 125);
  EXPECT_EQ(g.f->minnoir->text(), "2");
  EXPECT_EQ(g.f->secnoir->text(), "05");
  trait = 0;
}

TEST(Match, LeGainRapporteAuMoinsCinqPoints) {
  struct Cas { int blanc, noir; const char* fen; int gagnant; };  // gagnant 2 white, 0 black
  const Cas cas[] = {{1500, 2050, "B:W34,30,35:B25", 2}, {2400, 1500, "B:W34,30,35:B25", 2},
                     {1500, 1500, "B:W34,30,35:B25", 2}, {2050, 1600, "W:W45:B40,34", 0},
                     {1600, 2400, "W:W45:B40,34", 0}};
  for (const Cas& c : cas) {
    PartieGui g;
    g.poser_position(c.fen);
    etat_match = 1;
    cote_blanc = c.blanc;
    cote_noir = c.noir;
    g.f->fin_de_partie(2);
    EXPECT_EQ(etat_match, 5);
    EXPECT_EQ(resultat, c.gagnant);
    if (c.gagnant == 2) {
      EXPECT_GE(cote_blanc - c.blanc, 5) << c.blanc << "-" << c.noir;
      EXPECT_EQ(cote_blanc - c.blanc, c.noir - cote_noir);
    } else {
      EXPECT_GE(cote_noir - c.noir, 5) << c.blanc << "-" << c.noir;
      EXPECT_EQ(cote_noir - c.noir, c.blanc - cote_blanc);
    }
    EXPECT_NE(g.f->Resultat_blanc->text().indexOf("passe de"), -1);
    // A finished match is not scored twice.
    const int32_t apres = cote_blanc;
    g.f->fin_de_partie(2);
    EXPECT_EQ(cote_blanc, apres);
    etat_match = 0;
  }
}

TEST(Match, AbandonEtClicsIgnores) {
  PartieGui g;
  etat_match = 1;
  g.f->planifier_tour();
  g.calme();
  EXPECT_TRUE(g.f->Abandon->isVisible());
  EXPECT_FALSE(g.f->action("Reprendrecoups1")->isEnabled());
  ordinateur_joue = 1;
  g.f->clic(100, 100);
  EXPECT_EQ(clic_en_attente, 0);
  ordinateur_joue = 0;
  QTest::mouseClick(g.f->Abandon1, Qt::LeftButton);
  g.calme();
  EXPECT_EQ(g.f->qui_gagne->text().toStdString(), "Vous abandonnez, gain GRIVOLAT");
  EXPECT_EQ(etat_match, 0);
  EXPECT_EQ(resultat, 0);
}

TEST(Affichage, InverserLeDamier) {
  PartieGui g;
  const int haut6 = g.f->Panel6->y(), haut7 = g.f->Panel7->y();
  g.declencher("Inverserdamier1");
  EXPECT_EQ(damier_inverse, 1);
  EXPECT_EQ(g.f->Bas_Haut->text().toStdString(), "Blancs:Haut->Bas");
  int x, y;
  Damier2D::coin_case(1, x, y);
  EXPECT_EQ(x, 409);
  EXPECT_EQ(y, 459);
  EXPECT_EQ(g.f->Panel6->y(), haut7);
  // A click on the turned board reaches the right square.
  g.cliquer(32);
  EXPECT_EQ(piece_en_main, PION_BLANC);
  EXPECT_EQ(chemin_clic[0], 32);
  g.cliquer(32);
  g.declencher("Inverserdamier1");
  EXPECT_EQ(g.f->Panel6->y(), haut6);
  EXPECT_EQ(g.f->Panel7->y(), haut7);
  EXPECT_EQ(g.f->Bas_Haut->text().toStdString(), "Blancs:Bas->Haut");
}

TEST(Affichage, NumerosDesCases) {
  PartieGui g;
  g.declencher("Numroterlescase1");
  EXPECT_EQ(numeros_cases, 1);
  g.declencher("Numroterlescase1");
  EXPECT_EQ(numeros_cases, 0);
  EXPECT_FALSE(g.f->coche("Numroterlescase1"));
}

TEST(Boucle, ReflexionSurLeTempsAdverse) {
  PartieGui g;
  jouer(g, 32, 28);
  // The search on the human's time runs inside the event handling: the click
  // comes from a timer, as a person's would.
  g.f->cocher("Rflexionsurtempsadverse1", true);
  int pendant = -1;
  QTimer::singleShot(300, [&] {
    pendant = reflexion_adverse;
    QTest::mouseClick(g.f->zone(), Qt::LeftButton, {}, PartieGui::centre(31));
  });
  g.f->planifier_tour();
  EXPECT_TRUE(g.calme(3000));
  EXPECT_EQ(pendant, 1);
  EXPECT_EQ(reflexion_adverse, 0);
  EXPECT_EQ(piece_en_main, PION_BLANC);  // the click was the human's selection
  EXPECT_EQ(std::memcmp(Damier + 1, damier_sauve + 1, 50), 0);
  g.f->cocher("Rflexionsurtempsadverse1", false);
}

TEST(Boucle, QuitterPendantUneRecherche) {
  PartieGui g;
  g.declencher("N7longlong1");
  g.cliquer(32);
  QTest::mouseClick(g.f->zone(), Qt::LeftButton, {}, PartieGui::centre(28));
  QElapsedTimer t;
  t.start();
  bool pendant = false;
  QTimer::singleShot(200, [&] {
    pendant = g.f->moteur_actif();
    g.f->quitter();
  });
  while (g.f->isVisible() && t.elapsed() < ATTENTE_MAX_MS) {
    QApplication::processEvents();
    QThread::msleep(2);
  }
  EXPECT_TRUE(pendant);
  EXPECT_EQ(demi_coup, 1);  // the search was cut short, not finished
  EXPECT_EQ(quitter_boucle, 1);
  EXPECT_FALSE(g.f->isVisible());
  quitter_boucle = 0;
}

TEST(Boucle, AucunTourPendantQueLHumainReflechit) {
  PartieGui g;
  jouer(g, 32, 28);
  const long avant = g.f->tours();
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < 600) {
    QApplication::processEvents();
    QThread::msleep(5);
  }
  EXPECT_EQ(g.f->tours(), avant);
  g.cliquer(31);
  EXPECT_GT(g.f->tours(), avant);
}

TEST(Nouveau, PartieDEntrainementOrdinateurBlanc) {
  PartieGui g;
  jouer(g, 32, 28);
  g.declencher("Nouveau2");
  EXPECT_TRUE(g.f->Nouvelle_partie->isVisible());
  g.f->Joueur0->setText("Alice");
  g.f->Grivolat_blanc->setChecked(true);
  QTest::mouseClick(g.f->BitBtn15, Qt::LeftButton);
  g.calme();
  EXPECT_FALSE(g.f->Nouvelle_partie->isVisible());
  EXPECT_EQ(demi_coup, 1);  // the computer opened with white
  EXPECT_EQ(ordinateur_noir, 0);
  EXPECT_EQ(damier_inverse, 1);
  EXPECT_EQ(std::string(nom_blanc), "Grivolat");
  EXPECT_EQ(g.f->Nom_noir->text().toStdString(), "Alice");
  EXPECT_EQ(g.f->ListBox1->count(), 1);
  // Back to a game with the computer black, the board the right way up.
  g.declencher("Nouveau2");
  g.f->Grivolat_noir->setChecked(true);
  QTest::mouseClick(g.f->BitBtn15, Qt::LeftButton);
  g.calme();
  EXPECT_EQ(demi_coup, 0);
  EXPECT_EQ(damier_inverse, 0);
  EXPECT_EQ(g.f->ListBox1->count(), 0);
}

TEST(Nouveau, PartieEntreDeuxHumains) {
  PartieGui g;
  g.declencher("Nouveau2");
  g.f->Nouvelle_partie->setCurrentIndex(1);
  g.f->Joueur2->setText("Alice");
  g.f->Joueur3->setText("Alice");
  QTest::mouseClick(g.f->BitBtn17, Qt::LeftButton);  // the same name twice is refused
  EXPECT_TRUE(g.f->Nouvelle_partie->isVisible());
  g.f->Joueur3->setText("Bob");
  QTest::mouseClick(g.f->BitBtn17, Qt::LeftButton);
  g.calme();
  EXPECT_TRUE(g.f->coche("Humaincontrehumain1"));
  EXPECT_EQ(contre_ordinateur, 0);
  jouer(g, 32, 28);
  EXPECT_EQ(demi_coup, 1);
  EXPECT_EQ(trait, 1);
  g.declencher("Humaincontrehumain1");  // back to playing the computer
  EXPECT_EQ(contre_ordinateur, 1);
}

TEST(FinDePartie, StagnationEntreOrdinateurs) {
  PartieGui g;
  g.poser_position("W:WK46,K47:BK5,K4");
  demi_coup = 251;
  nb_demi_coups = 251;
  for (int e = 0; e <= 251; ++e) Partie[e] = Partie[0];
  std::fill(std::begin(historique_materiel), std::end(historique_materiel), 0);
  historique_materiel[192] = 4;  // the total of 60 half-moves before the next one
  g.declencher("Ordinateurcontreordinateur1");
  g.calme();
  EXPECT_EQ(demi_coup, 252);
  EXPECT_EQ(resultat, 1);
  EXPECT_EQ(g.f->qui_gagne->text().toStdString(), "Match nul !");
  EXPECT_FALSE(g.f->coche("Ordinateurcontreordinateur1"));
}

TEST(FinDePartie, PartiePleine) {
  PartieGui g;
  g.poser_position("W:WK46,K47:BK5,K4");
  demi_coup = 254;
  nb_demi_coups = 254;
  Partie[254] = Partie[0];
  ordinateur_joue = 1;
  g.f->planifier_tour();
  g.calme();
  EXPECT_EQ(demi_coup, 254);  // nothing recorded beyond the record's end
  EXPECT_EQ(resultat, 1);
  EXPECT_EQ(std::memcmp(damier_sauve + 1, Partie[0].damier + 1, 50), 0);
}

TEST(FinDePartie, NulAccepteEnFinale) {
  PartieGui g;
  g.poser_position("W:W46,33:B5,14");
  score_recherche = 0;  // the computer's own last search saw nothing for it
  QTest::mouseClick(g.f->Proposernul, Qt::LeftButton);
  g.calme();
  EXPECT_EQ(resultat, 1);
  EXPECT_FALSE(g.f->Nulrefus->isVisible());
}

TEST(Boucle, FermetureRefuseeEnMatch) {
  PartieGui g;
  etat_match = 1;
  g.f->close();
  QApplication::processEvents();
  EXPECT_TRUE(g.f->isVisible());
  EXPECT_EQ(quitter_boucle, 0);
  etat_match = 0;
  g.f->close();
  QApplication::processEvents();
  EXPECT_FALSE(g.f->isVisible());
  EXPECT_EQ(quitter_boucle, 1);
  quitter_boucle = 0;
}

TEST(Options, ArreterLeCalculJoueLeMeilleurCoup) {
  PartieGui g;
  g.declencher("N7longlong1");
  g.cliquer(32);
  QTest::mouseClick(g.f->zone(), Qt::LeftButton, {}, PartieGui::centre(28));
  bool pendant = false;
  QTimer::singleShot(300, [&] {
    pendant = g.f->moteur_actif();
    QTest::mouseClick(g.f->Joue, Qt::LeftButton);
  });
  EXPECT_TRUE(g.calme(ATTENTE_MAX_MS));
  EXPECT_TRUE(pendant);
  EXPECT_EQ(demi_coup, 2);
  EXPECT_EQ(piece_en_main, 0);  // the button is not a board click
}

TEST(Options, EditerMeilleursCoups) {
  PartieGui g;
  g.f->vider_calcul();
  g.f->ajouter_ligne_calcul("Profondeur :     3");
  g.f->ajouter_ligne_calcul("32 - 28 , 19 - 23");
  QTest::mouseClick(g.f->Button9, Qt::LeftButton);
  std::string contenu;
  ASSERT_TRUE(lire_fichier(chemin_programme("Bestmove.txt"), contenu));
  EXPECT_EQ(contenu, "Profondeur :     3\r\n32 - 28 , 19 - 23\r\n");
  std::remove(chemin_programme("Bestmove.txt").c_str());
}

TEST(Options, JeuEnAveugleEtPanneauxDeMiseEnPlace) {
  PartieGui g;
  g.declencher("Jeuenaveugle1");
  EXPECT_TRUE(g.f->coche("Jeuenaveugle1"));
  EXPECT_FALSE(g.f->coche("Arretrflexionparclicsouris1"));
  g.declencher("Jeuenaveugle1");
  EXPECT_FALSE(g.f->coche("Jeuenaveugle1"));
  // Outside the position set-up the panels of the set-up box do nothing.
  QTest::mouseClick(g.f->Bas_Haut, Qt::LeftButton);
  QTest::mouseClick(g.f->Couleurordi, Qt::LeftButton);
  g.calme();
  EXPECT_EQ(damier_inverse, 0);
  EXPECT_EQ(ordinateur_noir, 1);
  EXPECT_EQ(damier_sauve[31], PION_BLANC);
}

TEST(TourOrdinateur, PriseDecomposeePasAPas) {
  PartieGui g;
  g.f->cocher("Dcomposerlesprises1", true);
  g.poser_position("B:W17,27,37,50:B12,5");
  ordinateur_joue = 1;
  QElapsedTimer t;
  t.start();
  int vu_21 = 0, vu_32 = 0;
  // Samples the board while the capture is shown: the man stands on each
  // intermediate landing square for a while.
  QTimer sonde;
  QObject::connect(&sonde, &QTimer::timeout, [&] {
    int x, y;
    Damier2D::coin_case(21, x, y);
    if (qGray(g.f->damier2d().toile().pixel(x + 25, y + 25)) < 60) ++vu_21;
    Damier2D::coin_case(32, x, y);
    if (qGray(g.f->damier2d().toile().pixel(x + 25, y + 25)) < 60) ++vu_32;
  });
  sonde.start(50);
  g.f->planifier_tour();
  g.calme();
  sonde.stop();
  EXPECT_GE(t.elapsed(), 1000);
  EXPECT_GE(vu_21, 5);
  EXPECT_GE(vu_32, 5);
  EXPECT_EQ(Partie[1].vers, 41);
  EXPECT_EQ(Partie[1].nb_prises, 3);
  EXPECT_EQ(damier_sauve[41], PION_NOIR);
  EXPECT_EQ(damier_sauve[21], VIDE);
  EXPECT_EQ(damier_sauve[32], VIDE);
}

TEST(TourOrdinateur, LeCoupQuiBloqueLHumainFinitLaPartie) {
  PartieGui g;
  g.poser_position("B:W45:B35,34");
  ordinateur_joue = 1;
  g.f->planifier_tour();
  g.calme();
  ASSERT_EQ(Partie[1].de, 35);
  EXPECT_EQ(resultat, 0);
  EXPECT_EQ(g.f->qui_gagne->text().toStdString(), "Désolé, GRIVOLAT a gagné");
  EXPECT_TRUE(g.f->fin_de_parties->isVisible());
}

namespace {
// The window active, so that shortcuts reach it, at the long level; every
// file, picture or print request of the window goes into demandes, answered
// as if cancelled.
void surveiller_demandes(PartieGui& g, std::vector<std::string>& demandes) {
  QApplication::setActiveWindow(g.f.get());
  ASSERT_TRUE(QTest::qWaitForWindowActive(g.f.get()));
  g.declencher("N7longlong1");
  g.f->demander_fichier = [&demandes](const DemandeFichier& d) {
    demandes.push_back(d.titre.toStdString());
    return QString();
  };
  g.f->demander_fichier_bmp = [&demandes] {
    demandes.push_back("bmp");
    return QString();
  };
  g.f->preparer_impression = [&demandes](QPrinter&) {
    demandes.push_back("impression");
    return false;
  };
}
}  // namespace

// While the computer thinks, the shortcuts of the locked menus do nothing:
// no dialog waits behind the search, and the computer plays its move.
TEST(TourOrdinateur, LesRaccourcisDesMenusVerrouillesSontMuets) {
  PartieGui g;
  std::vector<std::string> demandes;
  ASSERT_NO_FATAL_FAILURE(surveiller_demandes(g, demandes));
  g.cliquer(32);
  QTest::mouseClick(g.f->zone(), Qt::LeftButton, {}, PartieGui::centre(28));
  bool pendant = false;
  QTimer::singleShot(300, [&] {
    pendant = g.f->moteur_actif();
    for (const char* touches : {"Ctrl+N", "Ctrl+H", "Ctrl+S", "Ctrl+P", "Ctrl+O", "Ctrl+L", "Ctrl+I", "Ctrl+T",
                                "Ctrl+F", "Ctrl+E", "F1", "F2", "Ctrl+F1", "Ctrl+F2", "F4"})
      QTest::keySequence(g.f.get(), QKeySequence(touches));
    g.f->pause();  // the computer plays its best move so far
  });
  EXPECT_TRUE(g.calme(ATTENTE_MAX_MS));
  EXPECT_TRUE(pendant);
  EXPECT_EQ(demi_coup, 2);
  EXPECT_EQ(nb_demi_coups, 2);
  EXPECT_TRUE(demandes.empty()) << demandes.front();
  EXPECT_FALSE(g.f->Nouvelle_partie->isVisible());
  EXPECT_EQ(saisie_position, 0);
  EXPECT_EQ(ordinateur_noir, 1);
  // After the move the items work again.
  QTest::keySequence(g.f.get(), QKeySequence("Ctrl+O"));
  g.calme();
  EXPECT_EQ(demandes.size(), 1u);
  // Between two computers "Fichier" stays open on the item that ends their
  // game; the other items' shortcuts stay mute.
  demandes.clear();
  g.f->cocher("Ordinateurcontreordinateur1", true);
  g.f->planifier_tour();
  QTimer::singleShot(300, [&] {
    pendant = g.f->moteur_actif();
    for (const char* touches : {"Ctrl+S", "Ctrl+P", "Ctrl+O", "Ctrl+L", "Ctrl+I", "Ctrl+T", "Ctrl+F", "Ctrl+E"})
      QTest::keySequence(g.f.get(), QKeySequence(touches));
    QTest::keySequence(g.f.get(), QKeySequence("Ctrl+C"));
    g.f->pause();
  });
  EXPECT_TRUE(g.calme(ATTENTE_MAX_MS));
  EXPECT_TRUE(pendant);
  EXPECT_FALSE(g.f->coche("Ordinateurcontreordinateur1"));
  EXPECT_EQ(demi_coup, 3);
  EXPECT_TRUE(demandes.empty()) << demandes.front();
  EXPECT_EQ(saisie_position, 0);
}

// Computer against computer chosen while the engine thinks on the human's
// time: from the first computer move on, the items of "Fichier" other than
// the mode's own are off, shortcuts included.
TEST(TourOrdinateur, LeModeEntreOrdinateursChoisiPendantLaReflexionAdverse) {
  PartieGui g;
  std::vector<std::string> demandes;
  ASSERT_NO_FATAL_FAILURE(surveiller_demandes(g, demandes));
  g.f->cocher("Rflexionsurtempsadverse1", true);
  bool adverse = false, pendant = false;
  std::vector<std::string> actifs;
  QTimer::singleShot(300, [&] {
    adverse = reflexion_adverse == 1;
    QTest::keySequence(g.f.get(), QKeySequence("Ctrl+C"));
    QTimer::singleShot(500, [&] {
      pendant = g.f->moteur_actif() && ordinateur_joue == 1;
      for (QAction* a : g.f->menu(Item::Fichier1)->actions())
        if (a->isEnabled() && !a->isSeparator()) actifs.push_back(a->objectName().toStdString());
      for (const char* touches : {"Ctrl+L", "Ctrl+I", "Ctrl+T", "Ctrl+F", "Ctrl+E"})
        QTest::keySequence(g.f.get(), QKeySequence(touches));
      g.f->cocher("Ordinateurcontreordinateur1", false);
      g.f->cocher("Rflexionsurtempsadverse1", false);
      g.f->pause();
    });
  });
  g.f->planifier_tour();
  EXPECT_TRUE(g.calme(ATTENTE_MAX_MS));
  EXPECT_TRUE(adverse);
  EXPECT_TRUE(pendant);
  EXPECT_EQ(actifs, std::vector<std::string>{"Ordinateurcontreordinateur1"});
  EXPECT_TRUE(demandes.empty()) << demandes.front();
  EXPECT_EQ(saisie_position, 0);
  EXPECT_EQ(demi_coup, 1);
}

TEST(Navigation, ReculerPendantLaRechercheAbandonneLeCoup) {
  PartieGui g;
  g.declencher("N7longlong1");
  g.cliquer(32);
  QTest::mouseClick(g.f->zone(), Qt::LeftButton, {}, PartieGui::centre(28));
  bool pendant = false;
  QTimer::singleShot(300, [&] {
    pendant = g.f->moteur_actif();
    QTest::mouseClick(g.f->SpeedButton1, Qt::LeftButton);
  });
  EXPECT_TRUE(g.calme(ATTENTE_MAX_MS));
  EXPECT_TRUE(pendant);
  // The computer's search is dropped, no move of its own is recorded, and the
  // human is back before the move.
  EXPECT_EQ(demi_coup, 0);
  EXPECT_EQ(nb_demi_coups, 1);
  EXPECT_EQ(trait, 0);
  EXPECT_EQ(ordinateur_joue, 0);
  EXPECT_EQ(damier_sauve[32], PION_BLANC);
  EXPECT_EQ(g.f->ListBox1->count(), 1);
}

// Between the computers' moves "Fichier" opens on the one item that ends the
// mode, and its shortcut works; the other items of the menu stay off.
TEST(OrdinateurContreOrdinateur, LeModeSArreteEntreDeuxCoups) {
  PartieGui g;
  QApplication::setActiveWindow(g.f.get());
  ASSERT_TRUE(QTest::qWaitForWindowActive(g.f.get()));
  g.f->cocher("Ordinateurcontreordinateur1", true);
  g.f->tour_boucle();  // one computer move, and the turn is over
  ASSERT_EQ(demi_coup, 1);
  EXPECT_TRUE(g.f->action(Item::Fichier1)->isEnabled());
  EXPECT_TRUE(g.f->action(Item::Ordinateurcontreordinateur1)->isEnabled());
  for (Item i : {Item::Nouveau2, Item::Humaincontrehumain1, Item::Sauver1, Item::Ouvrir1, Item::Editerlimagefichierbmp1,
                 Item::Quitter1})
    EXPECT_FALSE(g.f->action(i)->isEnabled()) << nom_item(i);
  QTest::keyClick(g.f.get(), Qt::Key_C, Qt::ControlModifier);
  EXPECT_FALSE(g.f->coche("Ordinateurcontreordinateur1"));
  g.calme();
  EXPECT_LE(demi_coup, 2);  // at most the move already under way
  const int joues = demi_coup;
  g.calme();
  EXPECT_EQ(demi_coup, joues);
  // Out of the mode the menu is whole again.
  for (Item i : {Item::Nouveau2, Item::Humaincontrehumain1, Item::Sauver1, Item::Ouvrir1, Item::Editerlimagefichierbmp1,
                 Item::Quitter1})
    EXPECT_TRUE(g.f->action(i)->isEnabled()) << nom_item(i);
}

// The counters show the position to play from, also when the board is turned
// while the engine thinks on the human's time over a forced capture.
TEST(Affichage, LesCompteursPendantLaReflexionSurLeTempsAdverse) {
  PartieGui g;
  g.poser_position(
      "W:W28,31,33,34,35,36,37,38,39,40,41,42,43,44,45,46,47,48,49,50:"
      "B1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,20,23");
  g.f->cocher("Rflexionsurtempsadverse1", true);
  int pendant = -1;
  QString noirs, blancs;
  QTimer::singleShot(300, [&] {
    pendant = reflexion_adverse;
    g.declencher("Inverserdamier1");
    noirs = g.f->Nbpionsnoirs->text();
    blancs = g.f->Nbpionsblancs->text();
    arret_recherche = 1;
  });
  g.f->planifier_tour();
  QElapsedTimer t;
  t.start();
  while (pendant < 0 && t.elapsed() < ATTENTE_MAX_MS) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
  g.calme();
  EXPECT_EQ(pendant, 1);
  EXPECT_EQ(noirs.toStdString(), " 20");
  EXPECT_EQ(blancs.toStdString(), " 20");
  EXPECT_EQ(g.f->Nbn3d->text().toStdString(), " 20");
  g.f->cocher("Rflexionsurtempsadverse1", false);
}

// At the end of a game no clock runs on; a new game starts them again.
TEST(Pendules, LaFinDePartieArreteLesPendules) {
  PartieGui g;
  g.poser_position("W:W34,35:B25");
  ASSERT_TRUE(g.f->Timer1()->isActive());
  jouer(g, 35, 30);
  ASSERT_EQ(resultat, 2);
  EXPECT_FALSE(g.f->Timer1()->isActive());
  EXPECT_FALSE(g.f->coche("Pause2"));  // not a pause the user asked for
  g.declencher("Nouveau2");
  QTest::mouseClick(g.f->BitBtn15, Qt::LeftButton);
  g.calme();
  EXPECT_TRUE(g.f->Timer1()->isActive());
}

// The root-move list follows the search's new order row by row: no move is
// shown twice while it is rewritten, none is lost, and its longest line fits.
TEST(Calcul, LaListeDesCoupsRacineSansDoublonNiCoupure) {
  PartieGui g;
  QListWidget* l = g.f->ListBox5;
  auto coups = [&] {
    std::vector<std::string> c;
    for (int i = 0; i < l->count(); ++i) c.push_back(l->item(i)->text().section(' ', 0, 0).toStdString());
    return c;
  };
  auto distincts = [&] {
    auto c = coups();
    std::sort(c.begin(), c.end());
    return std::adjacent_find(c.begin(), c.end()) == c.end();
  };
  g.f->vider_racine();
  g.f->ligne_racine(0, "32-28 :     5");
  g.f->ligne_racine(1, "33-29 :     3");
  g.f->ligne_racine(2, "31-27 :     1");
  // The next iteration searches 31-27 first, then 32-28.
  g.f->ligne_racine(0, "31-27 :     5 ?<---");
  EXPECT_TRUE(distincts());
  g.f->ligne_racine(0, "31-27 :     8");
  g.f->ligne_racine(1, "32-28 :     8 ?<---");
  EXPECT_TRUE(distincts());
  g.f->ligne_racine(1, "32-28 :     2");
  EXPECT_EQ(coups(), (std::vector<std::string>{"31-27", "32-28", "33-29"}));
  EXPECT_EQ(l->item(2)->text().toStdString(), "33-29 :     3");

  g.f->Onglet->setCurrentWidget(g.f->Calcul);
  QApplication::processEvents();
  const QString longue = "50x45 : -16000 ?<---";
  const int marge = l->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, l) + 1;
  EXPECT_LE(QFontMetrics(l->font()).horizontalAdvance(longue) + 2 * marge, l->viewport()->width());
  // The engine's own lines fit beside it.
  QListWidget* sortie = g.f->ListBox2;
  EXPECT_LE(QFontMetrics(sortie->font()).horizontalAdvance("Noeuds/s : 12345678") + 2 * marge, sortie->viewport()->width());
}

// Between two computers the end message names the winning colour, and the
// computer offers no draw: nobody would answer it.
TEST(OrdinateurContreOrdinateur, LeGagnantEtLesOffresDeNul) {
  const struct { const char* fen; const char* message; } fins[] = {{"B:W45:B35,34", "Gain des noirs"},
                                                                  {"W:W16,17:B6", "Gain des blancs"}};
  for (const auto& c : fins) {
    PartieGui g;
    g.poser_position(c.fen);
    g.f->cocher("Ordinateurcontreordinateur1", true);
    g.f->tour_boucle();
    ASSERT_EQ(demi_coup, 1) << c.fen;
    EXPECT_TRUE(g.f->fin_de_parties->isVisible()) << c.fen;
    EXPECT_EQ(g.f->qui_gagne->text().toStdString(), c.message) << c.fen;
  }
  PartieGui g;
  g.poser_position("B:WK47,37:BK4,14");
  for (int e = 0; e <= 30; ++e) {
    Partie[e] = Partie[0];
    Partie[e].nb_prises = 0;
  }
  demi_coup = 30;
  nb_demi_coups = 30;
  g.f->cocher("Ordinateurcontreordinateur1", true);
  g.f->tour_boucle();
  ASSERT_EQ(demi_coup, 31);
  EXPECT_FALSE(g.f->Match_nul->isVisible());
  g.f->cocher("Ordinateurcontreordinateur1", false);
}

// The mode panel shows its longest caption whole.
TEST(Affichage, LeModeHumainContreHumainTientDansSonPanneau) {
  PartieGui g;
  g.declencher("Humaincontrehumain1");
  const QLabel* p = g.f->Panel11;
  ASSERT_EQ(p->text().toStdString(), "Humain contre humain");
  EXPECT_LE(p->fontMetrics().horizontalAdvance(p->text()), p->contentsRect().width());
  // The draw panel beside it keeps its caption whole too, and they do not overlap.
  const QLabel* nul = g.f->Proposernul;
  EXPECT_LE(nul->fontMetrics().horizontalAdvance(nul->text()), nul->contentsRect().width());
  EXPECT_FALSE(p->geometry().intersects(nul->geometry()));
  g.declencher("Humaincontrehumain1");
}

// "Bibliothèques actives" switches the opening books on and off.
TEST(Options, BibliothequesActives) {
  PartieGui g;
  bibliotheques_actives = 1;
  ASSERT_TRUE(g.f->coche("Bibliothquesactives1"));
  g.declencher("Bibliothquesactives1");
  EXPECT_FALSE(g.f->coche("Bibliothquesactives1"));
  EXPECT_EQ(bibliotheques_actives, 0);
  g.declencher("Bibliothquesactives1");
  EXPECT_TRUE(g.f->coche("Bibliothquesactives1"));
  EXPECT_EQ(bibliotheques_actives, 1);
  bibliotheques_actives = 0;
}
