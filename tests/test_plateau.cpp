/*
 * Tests the fixed board geometry: the VOISINS table of diagonal neighbours in four directions,
 * where 0 means no neighbour. It also covers the row and column of a square, the square text
 * table, the start position, the promotion rows and the piece counts per side.
 */
#include <gtest/gtest.h>

#include "board/plateau.h"

TEST(Plateau, VoisinsDesExemples) {
  // From 12, direction 0 reaches 7. From 1, directions 2 and 3 reach 6 and 7. Square 6 has nothing
  // in direction 0, and entry 0 has no neighbour in any direction.
  EXPECT_EQ(VOISINS[0][12], 7);
  EXPECT_EQ(VOISINS[2][1], 6);
  EXPECT_EQ(VOISINS[3][1], 7);
  EXPECT_EQ(VOISINS[0][6], 0);
  EXPECT_EQ(VOISINS[3][5], 0);
  EXPECT_EQ(VOISINS[2][16], 0);
  for (int d = 0; d < 4; ++d) EXPECT_EQ(VOISINS[d][0], 0);
}

TEST(Plateau, VoisinsNulsExactementAuBord) {
  // Direction 0 ends exactly on 1-5 and 6, 16, 26, 36, 46. Direction 3 ends on 5, 15, 25, 35, 45
  // and 46-50.
  const std::vector<int> bord0 = {1, 2, 3, 4, 5, 6, 16, 26, 36, 46};
  const std::vector<int> bord3 = {5, 15, 25, 35, 45, 46, 47, 48, 49, 50};
  for (int s = 1; s <= 50; ++s) {
    const bool attendu0 = std::find(bord0.begin(), bord0.end(), s) != bord0.end();
    const bool attendu3 = std::find(bord3.begin(), bord3.end(), s) != bord3.end();
    EXPECT_EQ(VOISINS[0][s] == 0, attendu0) << s;
    EXPECT_EQ(VOISINS[3][s] == 0, attendu3) << s;
  }
}

TEST(Plateau, VoisinsSontReciproques) {
  for (int d = 0; d < 4; ++d)
    for (int s = 1; s <= 50; ++s)
      if (VOISINS[d][s] != 0) {
        // Direction 3-d is the reverse of d. VOISINS[0][12] = 7, so VOISINS[3][7] must be 12.
        EXPECT_EQ(VOISINS[3 - d][VOISINS[d][s]], s) << d << " " << s;
      }
}

TEST(Plateau, GeometrieEtNotation) {
  EXPECT_EQ(rangee_case(1), 0);
  EXPECT_EQ(colonne_case(1), 1);
  EXPECT_EQ(colonne_case(46), 0);
  EXPECT_EQ(rangee_case(46), 9);
  // Squares below 10 are written with a leading zero, and entry 0 is "0".
  EXPECT_STREQ(TEXTE_CASE[7], "07");
  EXPECT_STREQ(TEXTE_CASE[50], "50");
  EXPECT_STREQ(TEXTE_CASE[0], "0");
}

TEST(Plateau, PositionDeDepart) {
  position_depart();
  // Entry 0 is the border marker, not a playable square.
  EXPECT_EQ(Damier[0], BORD);
  for (int s = 1; s <= 50; ++s) EXPECT_EQ(Damier[s], s <= 20 ? PION_NOIR : s <= 30 ? VIDE : PION_BLANC);
  EXPECT_EQ(nb_par_code[PION_BLANC], 20);
  EXPECT_EQ(nb_par_code[PION_NOIR], 20);
  EXPECT_EQ(trait, 0);
}

TEST(Plateau, RangeeDePromotion) {
  for (int s = 1; s <= 50; ++s) {
    // White men promote on 1-5 and black men on 46-50. An empty square or a king is never on a
    // promotion row.
    EXPECT_EQ(sur_rangee_promotion(PION_BLANC, s), s <= 5) << s;
    EXPECT_EQ(sur_rangee_promotion(PION_NOIR, s), s >= 46) << s;
    for (uint8_t code : {VIDE, DAME_BLANCHE, DAME_NOIRE}) EXPECT_FALSE(sur_rangee_promotion(code, s)) << s;
  }
}

TEST(Plateau, PiecesParCamp) {
  position_depart();
  Damier[31] = DAME_BLANCHE;
  Damier[1] = VIDE;
  Damier[2] = DAME_NOIRE;
  compter_pieces();
  // White keeps 20 pieces, one of them now a king on 31. Black loses square 1 and has 2 made a
  // king, so 19, for 39 pieces in all.
  EXPECT_EQ(pieces_du_camp(0), 20);
  EXPECT_EQ(pieces_du_camp(1), 19);
  EXPECT_EQ(pieces_sur_damier(), 39);
}
