#include <gtest/gtest.h>

#include <cstring>

#include "board/etat_global.h"
#include "board/fenetre.h"
#include "board/fichiers.h"
#include "board/partie.h"
#include "engine/bibliotheque.h"
#include "engine/hachage.h"
#include "engine/recherche.h"
#include "fixtures.h"

namespace {

// Stops the search at the first time the window is let process its events.
class FenetreArret : public FenetreMemoire {
 public:
  bool abandon = false;
  void traiter_messages() override {
    FenetreMemoire::traiter_messages();
    arret_recherche = 1;
    abandon_recherche = abandon ? 1 : 0;
  }
};

class Recherche : public ::testing::Test {
 protected:
  FenetreMemoire f;
  static void SetUpTestSuite() {
    repertoire_programme = VELUNOR_PROGRAM_DIR;
    initialiser_moteur();
  }
  void SetUp() override {
    installer_fenetre(&f);
    bibliotheques_actives = 0;
    reflexion_adverse = 0;
    mode_analyse = 0;
    arret_recherche = abandon_recherche = 0;
    temps_niveau = 32000;
    temps_niveau_max = 32000;
    profondeur_limite = 30;
    oublier_recherches();
  }
  void TearDown() override {
    installer_fenetre(nullptr);
    profondeur_limite = 30;
  }
  void partie_depuis(const std::string& fen) {
    poser(fen);
    std::memset(Partie, 0, sizeof Partie);
    demi_coup = 0;
    pendule_blanc = pendule_noir = 0;
  }
};

TEST_F(Recherche, SansCoupOuSansPieceRend100) {
  for (const char* fen : {"W:W6:B1", "W:W31-50:B", "B:W31-50:B"}) {
    partie_depuis(fen);
    EXPECT_EQ(reflechir(trait), 100) << fen;
  }
}

TEST_F(Recherche, UnSeulCoupRend254) {
  partie_depuis("W:W28:B23,1");
  EXPECT_EQ(reflechir(0), 254);
  // On the opponent's time the search runs normally.
  partie_depuis("W:W28:B23,1");
  reflexion_adverse = 1;
  profondeur_limite = 3;
  EXPECT_EQ(reflechir(0), 0);
  reflexion_adverse = 0;
}

TEST_F(Recherche, PrendreLaDernierePieceVaut31999) {
  partie_depuis("W:WK46:B28");
  const int i = reflechir(0);
  EXPECT_LT(i, 5);
  EXPECT_EQ(score_recherche, 31999);
  EXPECT_EQ(Variante[1][1].de, 46);
}

TEST_F(Recherche, NiveauAProfondeurFixe) {
  partie_depuis("W:W31-50:B1-20");
  temps_niveau = 3;
  temps_niveau_max = 58;
  reflechir(0);
  EXPECT_EQ(profondeur, 4);
}

TEST_F(Recherche, DeterministeSansLivres) {
  partie_depuis("W:W27,28,30,31,32,33,34,35,36,37,38,39,40,43:B6,7,8,9,12,13,14,15,16,17,18,19,20,23");
  profondeur_limite = 7;
  const int a = reflechir(0);
  const uint32_t n = noeuds;
  const int16_t s = score_recherche;
  oublier_recherches();
  partie_depuis("W:W27,28,30,31,32,33,34,35,36,37,38,39,40,43:B6,7,8,9,12,13,14,15,16,17,18,19,20,23");
  EXPECT_EQ(reflechir(0), a);
  EXPECT_EQ(noeuds, n);
  EXPECT_EQ(score_recherche, s);
  EXPECT_GT(n, 5001u);
}

TEST_F(Recherche, ArretDepuisLaFenetreJoueLeMeilleurCoup) {
  FenetreArret arret;
  installer_fenetre(&arret);
  partie_depuis("W:W31-50:B1-20");
  const int n = lister_coups(0);
  const int i = reflechir(0);
  EXPECT_LT(i, n);
  EXPECT_GT(arret.traitements, 0);
  installer_fenetre(&f);
}

TEST_F(Recherche, AbandonRendZero) {
  FenetreArret arret;
  arret.abandon = true;
  installer_fenetre(&arret);
  partie_depuis("W:W31-50:B1-20");
  score_recherche = 77;
  EXPECT_EQ(reflechir(0), 0);
  EXPECT_EQ(score_recherche, 0);
  installer_fenetre(&f);
}

TEST_F(Recherche, LaRepetitionALaRacineVautZero) {
  // White king 46-41-46-41, black king 5-10-5-10: 41-46 would close the cycle.
  partie_depuis("W:WK41,31,32,33:BK10,20");
  const uint8_t coups[7][2] = {{0, 0}, {46, 41}, {5, 10}, {41, 46}, {10, 5}, {46, 41}, {5, 10}};
  for (int k = 1; k <= 6; ++k) {
    Partie[k].de = coups[k][0];
    Partie[k].vers = coups[k][1];
  }
  demi_coup = 6;
  profondeur_limite = 5;
  reflechir(0);
  bool vu = false;
  for (const std::string& ligne : f.racine)
    if (ligne.rfind("41-46 :", 0) == 0) {
      EXPECT_EQ(ligne, "41-46 :     0");
      vu = true;
    }
  EXPECT_TRUE(vu);
}

TEST_F(Recherche, AfficheLaProgression) {
  partie_depuis("W:W31-50:B1-20");
  profondeur_limite = 4;
  reflechir(0);
  ASSERT_GE(f.calcul.size(), 7u);
  EXPECT_EQ(f.calcul[0].rfind("Profondeur : ", 0), 0u);
  EXPECT_EQ(f.calcul[1].rfind("Noeuds : ", 0), 0u);
  EXPECT_EQ(f.calcul[2].rfind("Temps : ", 0), 0u);
  EXPECT_EQ(f.racine.size(), 9u);
}

}  // namespace
