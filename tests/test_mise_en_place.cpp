// Setting up a position by hand: what a click may lay, what it changes, and
// the engine on the positions a set-up allows and beyond.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "board/etat_global.h"
#include "board/fenetre.h"
#include "board/fichiers.h"
#include "board/mise_en_place.h"
#include "board/partie.h"
#include "engine/bibliotheque.h"
#include "engine/recherche.h"
#include "fixtures.h"

TEST(MiseEnPlace, CeQuUnClicPeutPoser) {
  struct Cas { const char* fen; int s, code; bool permis; };
  const Cas cas[] = {
      {"W:W:B", 3, PION_BLANC, false},     // a man on its own promotion row
      {"W:W:B", 48, PION_NOIR, false},
      {"W:W:B", 3, DAME_BLANCHE, true},
      {"W:W:B", 3, PION_NOIR, true},       // black's back row
      {"W:W:B", 48, PION_BLANC, true},
      {"W:W:B", 27, VIDE, true},
      {"W:W:B", 0, PION_BLANC, false},
      {"W:W:B", 51, PION_BLANC, false},
      {"W:W:B", 27, 5, false},
      // Twenty pieces of a side: no 21st, but changing or erasing one is free.
      {"W:W11-30:B", 31, PION_BLANC, false},
      {"W:W11-30:B", 31, DAME_BLANCHE, false},
      {"W:W11-30:B", 30, DAME_BLANCHE, true},
      {"W:W11-30:B", 30, VIDE, true},
      {"W:W11-30:B", 31, PION_NOIR, true},
      {"W:W11-29:B", 31, PION_BLANC, true},
      {"W:W31-50:B1-20", 25, DAME_NOIRE, false},
      {"W:W31-50:B1-20", 20, DAME_NOIRE, true},
      {"W:W31-50:B1-20", 20, DAME_BLANCHE, false},  // a black man made white: a 21st white piece
  };
  for (const Cas& c : cas) {
    poser(c.fen);
    EXPECT_EQ(pose_permise(Damier, c.s, c.code), c.permis) << c.fen << " " << c.s << " " << c.code;
  }
}

TEST(MiseEnPlace, UnePoseChangeLeDamierSaCopieEtLaPartie) {
  remplir();
  std::memcpy(damier_sauve, Damier, sizeof damier_sauve);
  etat_match = 1;
  ASSERT_TRUE(poser_piece(20, DAME_NOIRE));  // a man of black's made a king
  EXPECT_EQ(Damier[20], DAME_NOIRE);
  EXPECT_EQ(damier_sauve[20], DAME_NOIRE);
  EXPECT_EQ(Partie[0].damier[20], DAME_NOIRE);
  EXPECT_EQ(nb_par_code[DAME_NOIRE], 1);
  EXPECT_EQ(etat_match, 0);
  // A refused piece changes nothing; an empty code erases.
  etat_match = 1;
  EXPECT_FALSE(poser_piece(27, DAME_NOIRE));  // black would have 21
  EXPECT_EQ(etat_match, 1);
  EXPECT_FALSE(poser_piece(2, PION_BLANC));
  EXPECT_EQ(Damier[2], PION_NOIR);
  ASSERT_TRUE(poser_piece(20, VIDE));
  EXPECT_EQ(Damier[20], VIDE);
  EXPECT_EQ(Partie[0].damier[20], VIDE);
  ASSERT_TRUE(poser_piece(27, DAME_NOIRE));
  EXPECT_EQ(Partie[0].damier[27], DAME_NOIRE);
  etat_match = 0;
  vider_damier();
  for (int s = 1; s <= 50; ++s) {
    EXPECT_EQ(Damier[s], VIDE);
    EXPECT_EQ(damier_sauve[s], VIDE);
    EXPECT_EQ(Partie[0].damier[s], VIDE);
  }
  EXPECT_EQ(nb_par_code[PION_BLANC] + nb_par_code[PION_NOIR], 0);
}

TEST(MiseEnPlace, ChangerDeDirectionDeuxFois) {
  FenetreMemoire f;
  installer_fenetre(&f);
  poser("W:W31,46,K50:B1,K5,17");
  std::memcpy(damier_sauve, Damier, sizeof damier_sauve);
  uint8_t avant[51];
  std::memcpy(avant, Damier, sizeof avant);
  damier_inverse = 0;
  changer_direction();
  EXPECT_EQ(damier_inverse, 1);
  EXPECT_EQ(f.orientation, "Blancs:Haut->Bas");
  EXPECT_EQ(Damier[20], PION_BLANC);  // 31 seen from the other side
  EXPECT_EQ(Damier[1], DAME_BLANCHE);
  EXPECT_EQ(Damier[50], PION_NOIR);
  EXPECT_EQ(damier_sauve[34], PION_NOIR);
  changer_direction();
  EXPECT_EQ(damier_inverse, 0);
  EXPECT_EQ(f.orientation, "Blancs:Bas->Haut");
  EXPECT_EQ(std::memcmp(avant, Damier, sizeof avant), 0);
  installer_fenetre(nullptr);
}

namespace {

// Stops the search after some 250 000 nodes, as the clock would: positions full
// of kings have capture exchanges that a fixed depth does not bound.
class FenetreLimite : public FenetreMemoire {
 public:
  void traiter_messages() override {
    FenetreMemoire::traiter_messages();
    if (traitements >= 50) arret_recherche = 1;
  }
};

class ExtremesMoteur : public ::testing::Test {
 protected:
  FenetreLimite f;
  static void SetUpTestSuite() { charger_moteur(); }
  void SetUp() override {
    installer_fenetre(&f);
    regler_recherche(TEMPS_ILLIMITE, TEMPS_ILLIMITE, 4);
    oublier_recherches();
  }
  void TearDown() override {
    installer_fenetre(nullptr);
    profondeur_limite = 30;
  }
  // Searches the position on the board for the side to move as the computer's
  // turn does; the board comes back as it was and the answer is a listed move
  // or one of the driver's special answers.
  void chercher(const std::string& nom) {
    std::memset(Partie, 0, sizeof Partie);
    demi_coup = 0;
    pendule_blanc = pendule_noir = 0;
    uint8_t avant[51];
    std::memcpy(avant, Damier, sizeof avant);
    const int camp = trait;
    f.traitements = 0;
    const int i = reflechir(camp);
    EXPECT_EQ(std::memcmp(avant + 1, Damier + 1, 50), 0) << nom;
    const int legaux = lister_coups(camp);
    compter_pieces();
    const int adverses = camp == 0 ? nb_par_code[PION_NOIR] + nb_par_code[DAME_NOIRE] : nb_par_code[PION_BLANC] + nb_par_code[DAME_BLANCHE];
    if (legaux == 0 || adverses == 0) {  // the game is over already
      EXPECT_EQ(i, 100) << nom;
    } else {
      EXPECT_TRUE(i < legaux || (i == 254 && legaux == 1)) << nom << ": " << i << " of " << legaux;
      EXPECT_GE(score_recherche, -32000) << nom;
      EXPECT_LE(score_recherche, 32000) << nom;
    }
  }
};

}  // namespace

TEST_F(ExtremesMoteur, PositionsQuUneMiseEnPlacePermet) {
  const char* positions[] = {
      "W:W31-50:B",                 // black has nothing: white has won
      "B:W31-50:B",
      "W:W:B1-20",
      "W:W:B",
      "W:WK1,K2,K3,K4,K5,K6,K7,K8,K9,K10,K11,K12,K13,K14,K15,K16,K17,K18,K19,K20:BK31-50",
      "B:WK1-20:BK31-50",
      "W:W6-25:B26-45",             // men face to face, black back row empty
      "B:W46-50,6-10:B1-5,41-45",   // men on their own back rows and next to promotion
      "W:W6,7,8,9,10:BK46",         // five men one step from promotion
      "B:W11-30:B1-10,31-40",
      "W:WK28:B7-9,12-14,17-19,22-24,32-34,37-39",  // a king among twenty men
      "B:W7-9,12-14,17-19,22-24,32-34,37-39,42,43:BK50",
  };
  for (const char* fen : positions) {
    poser(fen);
    chercher(fen);
  }
}

// Positions no set-up allows but a FEN may give: men on their own promotion
// row, more than twenty pieces a side, few pieces where the endgame tables
// answer. The engine still plays a legal move, or none, within its tables.
TEST_F(ExtremesMoteur, AuDelaDeLaMiseEnPlace) {
  const char* positions[] = {
      "W:W3,28:BK40",  "B:W3,K20:B48,17", "W:W5,K30:B46,K10", "W:W2,K30:B48",       "W:W1-5,26-30:BK50",
      "B:W6-30:BK45", "W:WK1-K12:B28-50", "B:W1-23:BK49,K50", "B:W7-9,12-14,17-19,22-24,27-29,32-34,37-39:BK50",
      "B:W1-5:B46-50", "W:W1-45:B46-50",
  };
  for (const char* fen : positions) {
    poser(fen);
    chercher(fen);
  }
}

// Random set-up positions, each built click by click as the set-up allows.
TEST_F(ExtremesMoteur, MisesEnPlaceAuHasard) {
  std::mt19937 alea(2026);
  profondeur_limite = 3;
  for (int essai = 0; essai < 60; ++essai) {
    std::memset(Damier, 0, sizeof Damier);
    std::memset(damier_sauve, 0, sizeof damier_sauve);
    const int clics = static_cast<int>(alea() % 60);
    for (int k = 0; k < clics; ++k)
      poser_piece(1 + static_cast<int>(alea() % 50), static_cast<int>(alea() % 5));
    trait = static_cast<uint8_t>(alea() % 2);
    chercher("essai " + std::to_string(essai) + ": " + ecrire_fen(position_courante()));
  }
}
