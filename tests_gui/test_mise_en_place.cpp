// The position set-up through the window: the tab, the piece buttons, the
// clicks, the three panels, and a set-up position the computer then plays.
#include <QLineEdit>

#include "board/mise_en_place.h"
#include "evaluation/evaluation.h"
#include "outils_gui.h"

namespace {

// Enters position set-up through its menu item and lets the events settle, so each test starts in
// set-up mode on the current game's position.
struct MiseEnPlaceGui : PartieGui {
  MiseEnPlaceGui() {
    declencher("Installeruneposition1");
    calme();
  }
  // Picks the piece to place by its button index. These tests use 0 for a white man, 2 for a black
  // man, 3 for a black king and 4 for erasing.
  void piece(int i) { QTest::mouseClick(f->SpeedButtons_pieces[i], Qt::LeftButton); }
  // Clears the board with the set-up panel's button.
  void vider() {
    QTest::mouseClick(f->vider1, Qt::LeftButton);
    calme();
  }
};

}  // namespace

TEST(MiseEnPlace, InstallerUnePosition) {
  MiseEnPlaceGui g;
  // Set-up mode switches to the Probleme tab, disables the openings item, turns the libraries off
  // and shows the static evaluation labels.
  EXPECT_EQ(saisie_position, 1);
  EXPECT_EQ(g.f->Onglet->currentWidget(), g.f->Probleme0);
  EXPECT_EQ(g.f->Onglet->tabText(g.f->Onglet->currentIndex()).toStdString(), "Probleme");
  EXPECT_TRUE(g.f->Probleme->isVisible());
  EXPECT_FALSE(g.f->action("Ouvertures1")->isEnabled());
  EXPECT_FALSE(g.f->coche("Bibliothquesactives1"));
  EXPECT_EQ(bibliotheques_actives, 0);
  EXPECT_EQ(g.f->Blancs->text().left(17).toStdString(), "Eval stat blancs:");
  EXPECT_EQ(g.f->Noirs->text().left(16).toStdString(), "Eval stat noirs:");
  EXPECT_EQ(g.f->action("Installeruneposition1")->shortcut(), QKeySequence("Ctrl+I"));
  // Ctrl+I again ends the set-up; the board goes back to the play.
  g.declencher("Installeruneposition1");
  g.calme();
  EXPECT_EQ(saisie_position, 0);
  EXPECT_FALSE(g.f->Probleme->isVisible());
  // Leaving set-up enables the openings item again.
  EXPECT_TRUE(g.f->action("Ouvertures1")->isEnabled());
}

TEST(MiseEnPlace, ClicsQuiPosentEtEffacent) {
  MiseEnPlaceGui g;
  g.vider();
  // damier_sauve has 51 entries. Squares 1 to 50 must all be empty, and entry 0 is not checked.
  for (int s = 1; s <= 50; ++s) ASSERT_EQ(damier_sauve[s], VIDE) << s;
  EXPECT_EQ(g.f->Nbpionsblancs->text().toStdString(), "  0");
  g.piece(2);  // black man
  EXPECT_EQ(piece_a_poser, PION_NOIR);
  EXPECT_FALSE(g.f->Piontemoin->pixmap().isNull());
  g.cliquer(3);
  EXPECT_EQ(damier_sauve[3], PION_NOIR);
  // A placed piece goes both into the saved board and into the position of the current half-move.
  EXPECT_EQ(Partie[demi_coup].damier[3], PION_NOIR);
  g.piece(0);  // white man
  g.cliquer(2);  // its own promotion row: refused
  EXPECT_EQ(damier_sauve[2], VIDE);
  g.cliquer(33);
  EXPECT_EQ(damier_sauve[33], PION_BLANC);
  // A light cell, or beyond the board, changes nothing.
  uint8_t avant[51];
  std::memcpy(avant, damier_sauve, sizeof avant);
  // The first point lies on a light square near the top-left, and the second lies past the board.
  // The saved board must stay byte-for-byte unchanged.
  QTest::mouseClick(g.f->zone(), Qt::LeftButton, {}, QPoint(9 + 25, 9 + 25));
  QTest::mouseClick(g.f->zone(), Qt::LeftButton, {}, QPoint(512, 300));
  g.calme();
  EXPECT_EQ(std::memcmp(avant, damier_sauve, sizeof avant), 0);
  g.piece(4);  // empty
  g.cliquer(3);
  EXPECT_EQ(damier_sauve[3], VIDE);
  EXPECT_EQ(g.f->Nbpionsnoirs->text().toStdString(), "  0");
  // remplir1 sets up the starting position: square 1 holds a black man, square 50 a white one, and
  // trait 0 means white to move.
  QTest::mouseClick(g.f->remplir1, Qt::LeftButton);
  g.calme();
  EXPECT_EQ(damier_sauve[1], PION_NOIR);
  EXPECT_EQ(damier_sauve[50], PION_BLANC);
  EXPECT_EQ(trait, 0);
}

TEST(MiseEnPlace, LesTroisPanneaux) {
  MiseEnPlaceGui g;
  EXPECT_EQ(g.f->Couleurordi->text().toStdString(), "Ordinateur noir");
  // Each click on the computer-colour panel toggles the computer's side and sets trait: the
  // computer on white gives trait 1, back on black gives 0.
  QTest::mouseClick(g.f->Couleurordi, Qt::LeftButton);
  g.calme();
  EXPECT_EQ(g.f->Couleurordi->text().toStdString(), "Ordinateur blanc");
  EXPECT_EQ(ordinateur_noir, 0);
  EXPECT_EQ(trait, 1);
  QTest::mouseClick(g.f->Couleurordi, Qt::LeftButton);
  g.calme();
  EXPECT_EQ(ordinateur_noir, 1);
  EXPECT_EQ(trait, 0);
  // Change_dir twice restores the board and the flag.
  uint8_t avant[51];
  std::memcpy(avant, damier_sauve, sizeof avant);
  // Flipping the board after the starting position puts a white man on square 1. A second flip
  // must restore exactly the same board.
  QTest::mouseClick(g.f->Bas_Haut, Qt::LeftButton);
  g.calme();
  EXPECT_EQ(damier_inverse, 1);
  EXPECT_EQ(g.f->Bas_Haut->text().toStdString(), "Blancs:Haut->Bas");
  EXPECT_EQ(damier_sauve[1], PION_BLANC);
  QTest::mouseClick(g.f->Bas_Haut, Qt::LeftButton);
  g.calme();
  EXPECT_EQ(damier_inverse, 0);
  EXPECT_EQ(g.f->Bas_Haut->text().toStdString(), "Blancs:Bas->Haut");
  EXPECT_EQ(std::memcmp(avant, damier_sauve, sizeof avant), 0);
  // Couleurjoue gives the move to the computer's side without playing it.
  QTest::mouseClick(g.f->Couleurjoue, Qt::LeftButton);
  g.calme();
  EXPECT_EQ(g.f->Couleurjoue->text().toStdString(), "Ordinateur joue");
  EXPECT_EQ(trait, 1);
  EXPECT_EQ(demi_coup, 0);  // no move during the set-up
  QTest::mouseClick(g.f->Couleurjoue, Qt::LeftButton);
  g.calme();
  EXPECT_EQ(g.f->Couleurjoue->text().toStdString(), "Joueur joue");
  EXPECT_EQ(trait, 0);
}

TEST(MiseEnPlace, LOrdinateurJoueLaPositionPosee) {
  MiseEnPlaceGui g;
  g.vider();
  g.piece(0);
  g.cliquer(33);
  g.piece(2);
  g.cliquer(28);
  // The white label shows half of evaluer_position(0), right-aligned in four places.
  EXPECT_EQ(g.f->Blancs->text().toStdString(), QString::asprintf("Eval stat blancs:%4d", evaluer_position(0) / 2).toStdString());
  // The computer, black, is to move: it takes the last white man when the set-up ends.
  QTest::mouseClick(g.f->Couleurjoue, Qt::LeftButton);
  g.calme();
  // Ending set-up is what starts the computer. Black captures from 28 to 39, the only white man is
  // removed, and the result message says the program won.
  g.declencher("Installeruneposition1");
  g.calme();
  EXPECT_EQ(saisie_position, 0);
  EXPECT_EQ(g.f->Onglet->currentWidget(), g.f->Calcul);
  EXPECT_EQ(demi_coup, 1);
  EXPECT_EQ(Partie[1].de, 28);
  EXPECT_EQ(Partie[1].vers, 39);
  EXPECT_EQ(resultat, 0);
  EXPECT_EQ(g.f->qui_gagne->text().toStdString(), "Désolé, GRIVOLAT a gagné");
}

TEST(MiseEnPlace, UnCampSansPieceAPerduQuandLaMiseEnPlaceFinit) {
  MiseEnPlaceGui g;
  g.vider();
  g.piece(3);  // black king
  g.cliquer(23);
  // Twenty-one pieces of a side are refused.
  g.piece(0);
  // Squares 31 to 50 take twenty white men, and the next white piece, placed on 27, is refused.
  for (int s = 31; s <= 50; ++s) g.cliquer(s);
  g.piece(1);
  g.cliquer(27);
  EXPECT_EQ(damier_sauve[27], VIDE);
  g.piece(4);
  // Erasing the same twenty squares leaves white with no piece at all.
  for (int s = 31; s <= 50; ++s) g.cliquer(s);
  // White, the human, to move without a piece.
  g.f->Onglet->setCurrentWidget(g.f->Liste);
  g.calme();
  EXPECT_EQ(saisie_position, 0);
  EXPECT_EQ(resultat, 0);
  EXPECT_TRUE(g.f->fin_de_parties->isVisible());
}

TEST(MiseEnPlace, LesOngletsEtLeurVerrou) {
  PartieGui g;
  // Choosing the Probleme tab by hand enters set-up, and choosing Calcul leaves it.
  g.f->Onglet->setCurrentWidget(g.f->Probleme0);
  g.calme();
  EXPECT_EQ(saisie_position, 1);
  EXPECT_TRUE(g.f->Probleme->isVisible());
  g.f->Onglet->setCurrentWidget(g.f->Calcul);
  g.calme();
  EXPECT_EQ(saisie_position, 0);
  EXPECT_FALSE(g.f->Probleme->isVisible());
  // In a match the tabs of the game stay.
  etat_match = 1;
  // During a match, the Probleme tab is sent back to Calcul and set-up does not start. The
  // move-list tab can still be selected.
  g.f->Onglet->setCurrentWidget(g.f->Probleme0);
  g.calme();
  EXPECT_EQ(g.f->Onglet->currentWidget(), g.f->Calcul);
  EXPECT_EQ(saisie_position, 0);
  g.f->Onglet->setCurrentWidget(g.f->Liste);
  EXPECT_EQ(g.f->Onglet->currentWidget(), g.f->Liste);
  // The menu item does not start set-up during a match either.
  g.declencher("Installeruneposition1");
  g.calme();
  EXPECT_EQ(saisie_position, 0);
  // Resets the global match state for later tests.
  etat_match = 0;
}
