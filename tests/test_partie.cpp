/*
 * Tests the game record. remplir gives the start position, each played half-move is written into
 * the window's move list with one line per full move, playing after going back drops the later
 * moves, and charger_demi_coup reads board, clocks and names back from a record entry. The record
 * also has a last usable entry. Each test starts from remplir with language 0 and an in-memory
 * window installed. The jouer helper finds a legal move by its two squares and records it through
 * jouer_et_noter.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "board/etat_global.h"
#include "board/fenetre.h"
#include "board/partie.h"
#include "board/plateau.h"
#include "board/regles.h"
#include "engine/generateur.h"
#include "engine/jouer.h"
#include "engine/recherche.h"
#include "fixtures.h"

namespace {

class PartieTest : public ::testing::Test {
 protected:
  FenetreMemoire f;
  void SetUp() override {
    installer_fenetre(&f);
    langue = 0;
    remplir();
  }
  void TearDown() override { installer_fenetre(nullptr); }

  // Plays the legal move from-to (the only one with those squares) and records it.
  void jouer(int de, int vers) {
    poser_position(position_courante());
    // The moves are read from list 1. The first one whose squares match is played with the
    // generator's own captured squares, so a capture is recorded exactly as generated.
    const int n = lister_coups(trait);
    for (int i = 0; i < n; ++i) {
      const Coup c = liste(1)[i];
      if (c.de == de && c.vers == vers) {
        ASSERT_TRUE(jouer_et_noter(de, vers, c.prises, c.nb_prises));
        return;
      }
    }
    // Reached only when no listed move joins the two squares.
    FAIL() << "no move " << de << "-" << vers;
  }
};

TEST_F(PartieTest, RemplirDonneLeDepart) {
  for (int s = 1; s <= 50; ++s) EXPECT_EQ(Damier[s], s <= 20 ? PION_NOIR : s <= 30 ? VIDE : PION_BLANC);
  EXPECT_EQ(trait, 0);
  EXPECT_EQ(demi_coup, 0);
  EXPECT_EQ(nb_demi_coups, 0);
  EXPECT_EQ(bases_chargees, 0);
  EXPECT_EQ(f.orientation, "Blancs:Bas->Haut");
  EXPECT_EQ(std::memcmp(Partie[0].damier + 1, Damier + 1, 50), 0);
}

TEST_F(PartieTest, ListeDesCoupsUneLigneParCoupComplet) {
  jouer(32, 28);
  ASSERT_EQ(f.liste_partie.size(), 1u);
  EXPECT_EQ(f.liste_partie[0], " 1.32-28 ");
  jouer(19, 23);
  ASSERT_EQ(f.liste_partie.size(), 1u);
  EXPECT_EQ(f.liste_partie[0], " 1.32-28 19-23");
  jouer(28, 19);
  ASSERT_EQ(f.liste_partie.size(), 2u);
  EXPECT_EQ(f.liste_partie[1], " 2.28x19 ");
  // The selection follows the newest line, index 1 after four half-moves.
  EXPECT_EQ(f.selection, 1);
  jouer(14, 23);
  EXPECT_EQ(f.liste_partie[1], " 2.28x19 14x23");
  EXPECT_EQ(nb_demi_coups, 4);
  EXPECT_EQ(trait_final, 0);
  // Entry k holds half-move k: entry 3 is 28x19 with one capture.
  EXPECT_EQ(Partie[3].nb_prises, 1);
  EXPECT_EQ(Partie[3].de, 28);
}

TEST_F(PartieTest, UnCoupApresUnRetourEffaceLaSuite) {
  jouer(32, 28);
  jouer(19, 23);
  jouer(28, 19);
  jouer(14, 23);
  demi_coup = 1;  // back to after 32-28
  charger_demi_coup();
  // The side to move is set to black by hand before black's new move is played.
  trait = 1;
  jouer(17, 22);
  EXPECT_EQ(nb_demi_coups, 2);
  ASSERT_EQ(f.liste_partie.size(), 1u);
  EXPECT_EQ(f.liste_partie[0], " 1.32-28 17-22");
}

TEST_F(PartieTest, ChargerRelitLaPositionLesPendulesEtLesNoms) {
  std::strcpy(nom_blanc, "Anna");
  std::strcpy(nom_noir, "Bert");
  pendule_blanc = 125;
  jouer(32, 28);
  std::memset(nom_blanc, 0, sizeof nom_blanc);
  pendule_blanc = 0;
  position_depart();
  charger_demi_coup();
  EXPECT_EQ(Damier[28], PION_BLANC);
  EXPECT_EQ(Damier[32], VIDE);
  EXPECT_EQ(pendule_blanc, 125);
  // The clock value 125 is shown as 2 minutes and 5 seconds, since 125 = 2×60 + 5.
  EXPECT_EQ(min_blanc, 2);
  EXPECT_EQ(sec_blanc, 5);
  EXPECT_STREQ(nom_blanc, "Anna");
  EXPECT_STREQ(nom_noir, "Bert");
}

TEST_F(PartieTest, UnNomSansZeroFinalEstCoupe) {
  // Twenty 'x' bytes with no terminating zero come back as 19 characters, which leaves room for
  // the zero.
  std::memset(Partie[0].nom_blanc, 'x', 20);
  demi_coup = 0;
  charger_demi_coup();
  EXPECT_EQ(std::strlen(nom_blanc), 19u);
}

TEST_F(PartieTest, LeRegistreSArreteALaDerniereEntree) {
  // From entry 253 one more half-move is accepted. The next is refused and leaves demi_coup at
  // 254.
  demi_coup = 253;
  trait = 0;
  case_depart = 32;
  case_arrivee = 28;
  EXPECT_TRUE(noter_demi_coup());
  EXPECT_EQ(demi_coup, 254);
  EXPECT_FALSE(noter_demi_coup());
  EXPECT_EQ(demi_coup, 254);
}

TEST_F(PartieTest, OrientationDansLaLangue) {
  langue = 1;
  remplir();
  EXPECT_EQ(f.orientation, "White:Down->Up");
  langue = 0;
}

TEST_F(PartieTest, JouerEtNoterRefuseUnCoupIllegal) {
  const uint8_t rien[1] = {0};
  ASSERT_TRUE(jouer_et_noter(32, 27, rien, 0));
  EXPECT_EQ(demi_coup, 1);
  uint8_t avant[51];
  std::memcpy(avant, Damier, sizeof avant);
  // After 32-27 black is to move, so moving the white man is refused and the board and count stay
  // as they were.
  EXPECT_FALSE(jouer_et_noter(27, 22, rien, 0));  // a white man, black to move
  EXPECT_EQ(std::memcmp(avant, Damier, sizeof avant), 0);
  EXPECT_EQ(demi_coup, 1);
}

// The captured squares may be given in any order.
TEST_F(PartieTest, JouerEtNoterTrouveLaPriseQuelQueSoitLOrdre) {
  poser("W:W26:B12,K21,31,32");
  // Squares 12 and 21 are given in ascending order, which is not required to match the order of
  // the jumps.
  const uint8_t prises[2] = {12, 21};
  ASSERT_TRUE(jouer_et_noter(26, 8, prises, 2));
  EXPECT_EQ(Damier[8], PION_BLANC);
  EXPECT_EQ(Damier[12], VIDE);
  EXPECT_EQ(Damier[21], VIDE);
  EXPECT_EQ(Partie[1].nb_prises, 2);
}

}  // namespace
