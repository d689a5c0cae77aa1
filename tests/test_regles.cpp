#include <gtest/gtest.h>

#include <cstring>

#include "board/regles.h"
#include "engine/generateur.h"
#include "engine/jouer.h"
#include "engine/perft.h"
#include "engine/recherche.h"
#include "fixtures.h"

namespace {

struct CasRegle {
  const char* fen;
  std::vector<std::string> coups;  // the only legal moves, sorted
};

const CasRegle CAS_REGLES[] = {
    {"W:WK41,49:B9,10,12,19,38", {"41x43"}},
    {"B:W27,28,38,39,42:BK25", {"25x33"}},
    {"W:W48:B24,K31,34,K42,43", {"48x19"}},
    {"W:WK48:B7,8,31,34,K42,44", {"48x50"}},
    {"W:W26:B12,K21,31,32", {"26x08", "26x28"}},
    {"W:W15:B9,10", {"15x13"}},
    {"W:WK1:B7,9,17,19,20,30,31,33,43,44", {"01x15"}},
    {"W:WK47:B9,12,33", {"47x17", "47x21", "47x26"}},
    {"W:WK46:B23", {"46x05", "46x10", "46x14", "46x19"}},
    // A man takes backwards; two single captures.
    {"W:W28:B22,23", {"28x17", "28x19"}},
    // A further piece on 13 makes the two-piece capture the only legal move,
    // also for the other white man's one-piece capture.
    {"W:W28,45:B22,23,13,40", {"28x08"}},
    // Three landing squares behind the jumped piece, none continuing.
    {"W:WK46:B28", {"46x05", "46x10", "46x14", "46x19", "46x23"}},
    // One landing square continues: only the longer captures stay.
    {"W:WK46:B28,18", {"46x01", "46x07", "46x12"}},
};

class Regles : public ::testing::TestWithParam<CasRegle> {};

TEST_P(Regles, SeulsCoupsLegaux) {
  const CasRegle& c = GetParam();
  EXPECT_EQ(coups_legaux(c.fen), c.coups) << c.fen;
}

INSTANTIATE_TEST_SUITE_P(Positions, Regles, ::testing::ValuesIn(CAS_REGLES),
                         [](const ::testing::TestParamInfo<CasRegle>& i) { return "cas" + std::to_string(i.index); });

TEST(Regles, LaGenerationLaisseLeDamierIntact) {
  const char* positions[] = {
      "W:W31-50:B1-20", "B:W31-50:B1-20", "W:WK31-K50:BK1-K20", "B:WK31-K50:BK1-K20",
      "W:B12,13,14,16,18,19,21,23,24,26:W25,27,28,30,32,33,34,35,37,38",
      "B:BK17,K24:W6,9,10,11,20,21,22,23,30,K31,33,37,41,42,43,44,46", "W:WK1:B7,9,17,19,20,30,31,33,43,44",
      "B:W27,28,38,39,42:BK25", "W:WK47:B9,12,33"};
  for (const char* fen : positions) {
    poser(fen);
    uint8_t avant[51];
    std::memcpy(avant, Damier, sizeof avant);
    lister_coups(trait);
    EXPECT_EQ(std::memcmp(avant, Damier, sizeof avant), 0) << fen;
    for (int s = 1; s <= 50; ++s) {
      if (Damier[s] == VIDE) continue;
      coups_piece(s, trait);
      EXPECT_EQ(std::memcmp(avant, Damier, sizeof avant), 0) << fen << " piece " << s;
    }
  }
}

TEST(Regles, UnePrisePeutFinirSurLaCaseDeDepart) {
  // The man on 32 goes round 27, 17, 18 and 28 back to 32, in either order:
  // two paths of one move, listed twice and counted once.
  EXPECT_EQ(coups_legaux("W:W32:B27,17,18,28"), std::vector<std::string>({"32x32", "32x32"}));
  EXPECT_EQ(max_prises, 4);
  EXPECT_FALSE(coup_en_double(1, 0));
  EXPECT_TRUE(coup_en_double(1, 1));
}

TEST(Regles, PromotionSeulementEnFinDeCoup) {
  // 15x13 passes over square 4 and stays a man; a capture ending on row 1 promotes.
  const struct { const char* fen; int arrivee; uint8_t code; } cas[] = {
      {"W:W15:B9,10", 13, PION_BLANC},
      {"W:W13:B8", 2, DAME_BLANCHE},
      {"B:B38:W43", 49, DAME_NOIRE},
  };
  for (const auto& c : cas) {
    poser(c.fen);
    lister_coups(trait);
    fixer_camp_racine(trait);
    ASSERT_EQ(liste(1)[0].vers, c.arrivee) << c.fen;
    etage = 1;
    jouer_coup(0);
    EXPECT_EQ(Damier[c.arrivee], c.code) << c.fen;
  }
}

TEST(Regles, CoupsPieceDonneLesCheminsDArrivee) {
  poser("W:W26:B12,K21,31,32");
  EXPECT_EQ(coups_piece(26, 0), 2);
  EXPECT_EQ(max_prises, 2);
  for (int n = 0; n < 2; ++n) {
    const Coup& c = liste(1)[n];
    EXPECT_EQ(arrivees[n][2], c.vers);
    EXPECT_EQ(prises[n][1], c.prises[0]);
    EXPECT_EQ(prises[n][2], c.prises[1]);
  }
  // Ordinary moves only for a piece of the side to move, destinations in arrivees.
  poser("W:W32:B19");
  EXPECT_EQ(coups_piece(32, 0), 2);
  EXPECT_EQ(arrivees[0][1], 27);
  EXPECT_EQ(arrivees[1][1], 28);
  EXPECT_EQ(coups_piece(19, 0), 0);
  EXPECT_EQ(coups_piece(19, 1), 2);
}

TEST(Regles, CoupsPieceSuitSonPropreMaximum) {
  // The man on 28 alone has a single capture although 45 takes two.
  poser("W:W28,45:B22,40,29");
  EXPECT_EQ(coups_piece(28, 0), 1);
  EXPECT_EQ(max_prises, 1);
  EXPECT_EQ(coups_legaux("W:W28,45:B22,40,29"), std::vector<std::string>({"45x23"}));
}

TEST(Regles, DecomposerPriseRetrouveLesArrivees) {
  poser("W:WK1:B7,9,17,19,20,30,31,33,43,44");
  lister_coups(0);
  const Coup c = liste(1)[0];
  decomposer_prise(c.de, c.prises, c.vers);
  const uint8_t attendu[] = {29, 42, 26, 3, 14, 32, 49, 35, 24, 15};
  for (int k = 0; k < 10; ++k) EXPECT_EQ(arrivees[0][k + 1], attendu[k]) << k;
  // Same captures, three final squares: each gets its own path end.
  poser("W:WK47:B9,12,33");
  lister_coups(0);
  for (int i = 0; i < 3; ++i) {
    const Coup m = liste(1)[i];
    decomposer_prise(m.de, m.prises, m.vers);
    EXPECT_EQ(arrivees[0][3], m.vers);
    EXPECT_EQ(arrivees[0][1], 20);
  }
}

TEST(Regles, BeaucoupDeDamesDepassentSoixanteDixCoups) {
  // Kings spread over the board have well over 70 moves; nothing is lost.
  poser("W:WK4,K5,K7,K14,K16,K17,K18,K20,K31,K33,K35,K43,K46,K48:B36");
  const int n = lister_coups(0);
  EXPECT_EQ(n, 87);
  int total = 0;
  for (int s = 1; s <= 50; ++s)
    if (Damier[s] == DAME_BLANCHE) total += coups_piece(s, 0);
  EXPECT_EQ(total, n);
}

TEST(Regles, UnePositionSansCoupNEnDonneAucun) {
  EXPECT_TRUE(coups_legaux("W:W6:B1").empty());
  EXPECT_TRUE(coups_legaux("B:W31-50:B").empty());
  EXPECT_TRUE(coups_legaux("W:W:B1-20").empty());
}

}  // namespace
