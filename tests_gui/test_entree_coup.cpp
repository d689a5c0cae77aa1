// The human's move by clicks on the real window.
#include "outils_gui.h"

namespace {

QColor coin(TForm1& f, int s) {
  int x, y;
  Damier2D::coin_case(s, x, y);
  return f.damier2d().toile().pixelColor(x, y + 10);
}

const QColor ROUGE(255, 0, 0), BLEU(0, 0, 255), FUCHSIA(255, 0, 255);

}  // namespace

TEST(EntreeCoup, CoupOrdinaireAvecDeuxDestinations) {
  PartieGui g;
  g.cliquer(32);
  EXPECT_EQ(piece_en_main, PION_BLANC);
  EXPECT_EQ(coin(*g.f, 32), ROUGE);
  EXPECT_EQ(marques[27], 1);
  EXPECT_EQ(marques[28], 1);
  EXPECT_EQ(coin(*g.f, 27), FUCHSIA);
  EXPECT_EQ(coin(*g.f, 28), FUCHSIA);
  g.cliquer(28);
  EXPECT_EQ(Partie[1].de, 32);
  EXPECT_EQ(Partie[1].vers, 28);
  EXPECT_EQ(Partie[1].damier[28], PION_BLANC);
  EXPECT_EQ(Partie[1].damier[32], VIDE);
  EXPECT_EQ(piece_en_main, 0);
  // The computer has answered: the line holds both moves and white is to move.
  EXPECT_EQ(demi_coup, 2);
  EXPECT_EQ(trait, 0);
  EXPECT_EQ(g.ligne(0).substr(0, 9), " 1.32-28 ");
  EXPECT_EQ(g.ligne(0).size(), 14u);
}

TEST(EntreeCoup, PieceBloqueeOuCaseClaireIgnoree) {
  PartieGui g;
  g.cliquer(45);  // boxed in by its own men
  EXPECT_EQ(piece_en_main, 0);
  QTest::mouseClick(g.f->zone(), Qt::LeftButton, {}, QPoint(9 + 25, 9 + 25));  // a light cell
  g.calme();
  EXPECT_EQ(piece_en_main, 0);
  EXPECT_EQ(demi_coup, 0);
}

TEST(EntreeCoup, DeselectionParUnSecondClic) {
  PartieGui g;
  g.cliquer(33);
  EXPECT_EQ(piece_en_main, PION_BLANC);
  g.cliquer(34);  // another piece: nothing happens
  EXPECT_EQ(chemin_clic[0], 33);
  g.cliquer(33);
  EXPECT_EQ(piece_en_main, 0);
  EXPECT_EQ(marques[28], 0);
  EXPECT_EQ(marques[29], 0);
  EXPECT_EQ(demi_coup, 0);
}

TEST(EntreeCoup, PriseAUnSeulCheminJoueeAuPremierClic) {
  PartieGui g;
  g.poser_position("W:W32,45:B27,5");
  g.cliquer(32);
  EXPECT_EQ(Partie[1].de, 32);
  EXPECT_EQ(Partie[1].vers, 21);
  EXPECT_EQ(Partie[1].nb_prises, 1);
  EXPECT_EQ(Partie[1].damier[27], VIDE);
  EXPECT_EQ(Partie[1].damier[21], PION_BLANC);
  EXPECT_EQ(g.ligne(0).substr(0, 9), " 1.32x21 ");
}

TEST(EntreeCoup, DeuxCheminsAuxArriveesDifferentes) {
  PartieGui g;
  g.poser_position("W:W32,45:B27,28,5");
  g.cliquer(32);
  EXPECT_TRUE(g.f->Label29->isVisible());
  EXPECT_EQ(marques[21], 100);
  EXPECT_EQ(marques[23], 100);
  EXPECT_EQ(coin(*g.f, 21), FUCHSIA);
  EXPECT_EQ(coin(*g.f, 23), FUCHSIA);
  EXPECT_EQ(demi_coup, 0);
  g.cliquer(23);
  EXPECT_EQ(Partie[1].vers, 23);
  EXPECT_EQ(Partie[1].damier[28], VIDE);
  EXPECT_EQ(Partie[1].damier[27], PION_NOIR);
}

TEST(EntreeCoup, DeuxCheminsALaMemeArrivee) {
  PartieGui g;
  g.poser_position("W:W43:B38,28,39,29,5");
  g.cliquer(43);
  // The first differing landing square is asked for; no final square is offered.
  EXPECT_EQ(marques[32], 1);
  EXPECT_EQ(marques[34], 1);
  EXPECT_EQ(coin(*g.f, 32), BLEU);
  EXPECT_EQ(coin(*g.f, 34), BLEU);
  for (int s = 1; s <= 50; ++s) EXPECT_NE(marques[s], 100) << s;
  EXPECT_EQ(demi_coup, 0);
  g.cliquer(34);
  EXPECT_EQ(demi_coup >= 1, true);
  EXPECT_EQ(Partie[1].de, 43);
  EXPECT_EQ(Partie[1].vers, 43);
  EXPECT_EQ(Partie[1].nb_prises, 4);
  for (int s : {38, 28, 39, 29}) EXPECT_EQ(Partie[1].damier[s], VIDE) << s;
}

TEST(EntreeCoup, PriseDecomposeeMontreLeChemin) {
  PartieGui g;
  g.f->cocher("Dcomposerlesprises1", true);
  g.poser_position("W:W43:B38,28,39,29,5");
  g.cliquer(43);
  QElapsedTimer t;
  t.start();
  g.cliquer(32);
  // Three intermediate squares, half a second each, then the landing.
  EXPECT_GE(t.elapsed(), 1900);
  EXPECT_EQ(Partie[1].nb_prises, 4);
}

TEST(EntreeCoup, PromotionEnDame) {
  PartieGui g;
  g.poser_position("W:W7,50:B15");
  g.cliquer(7);
  g.cliquer(1);
  EXPECT_EQ(Partie[1].damier[1], DAME_BLANCHE);
}

// A click on a panel that stands over the board never reaches the board.
TEST(EntreeCoup, LesPanneauxSurLeDamierGardentLeursClics) {
  PartieGui g;
  // Two clicks on the about box where 32 and 28 lie beneath it play nothing.
  g.declencher("Apropos1");
  for (int s : {32, 28}) {
    const QPoint p = PartieGui::centre(s);
    ASSERT_TRUE(g.f->Panel8->geometry().contains(p)) << s;
    // Delivered as a real click is: to the deepest widget under the pointer.
    QWidget* cible = g.f->zone()->childAt(p);
    ASSERT_TRUE(cible == g.f->Panel8 || g.f->Panel8->isAncestorOf(cible));
    QTest::mouseClick(cible, Qt::LeftButton, {}, cible->mapFrom(g.f->zone(), p));
    g.calme();
  }
  EXPECT_EQ(piece_en_main, 0);
  EXPECT_EQ(demi_coup, 0);
  QTest::mouseClick(g.f->BitBtn6, Qt::LeftButton);
  // Nor does a click on any other panel stop a search or wait for the loop.
  for (QWidget* panneau : {static_cast<QWidget*>(g.f->fin_de_parties), static_cast<QWidget*>(g.f->Match_nul),
                           static_cast<QWidget*>(g.f->Panel9), static_cast<QWidget*>(g.f->Nouvelle_partie)}) {
    panneau->show();
    panneau->raise();
    arret_recherche = 0;
    const QPoint p = panneau->geometry().bottomLeft() + QPoint(5, -5);
    QWidget* cible = g.f->zone()->childAt(p);
    QTest::mouseClick(cible, Qt::LeftButton, {}, cible->mapFrom(g.f->zone(), p));
    EXPECT_EQ(clic_en_attente, 0) << panneau->objectName().toStdString();
    EXPECT_EQ(arret_recherche, 0) << panneau->objectName().toStdString();
    panneau->hide();
  }
  g.cliquer(32);  // the board itself still takes its clicks
  EXPECT_EQ(piece_en_main, PION_BLANC);
}
