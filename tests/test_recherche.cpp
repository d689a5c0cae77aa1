#include <gtest/gtest.h>

#include <cstring>

#include "board/etat_global.h"
#include "board/fenetre.h"
#include "board/fichiers.h"
#include "board/partie.h"
#include "engine/bibliotheque.h"
#include "engine/hachage.h"
#include "engine/jouer.h"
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

TEST(Scores, ValeursEtPredicats) {
  EXPECT_EQ(gain_en(1), 31999);
  EXPECT_EQ(perte_en(3), -31997);
  const struct {
    int s;
    bool gain, perte, hors_gain_perte;
  } cas[] = {{30001, true, false, true},   {30000, false, false, true}, {-30000, false, false, true},
             {-30001, false, true, true},  {30999, true, false, true},  {31000, true, false, false},
             {-31000, false, true, false}, {0, false, false, true}};
  for (const auto& c : cas) {
    EXPECT_EQ(est_gain(c.s), c.gain) << c.s;
    EXPECT_EQ(est_perte(c.s), c.perte) << c.s;
    EXPECT_EQ(est_decisif(c.s), c.gain || c.perte) << c.s;
    EXPECT_EQ(hors_gain_perte(c.s), c.hors_gain_perte) << c.s;
  }
}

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

namespace {

// 34-30! 25x34 40x20 (over 34, 23, 13 and 14) 15x24: two men given, four taken.
// Every black reply is forced. The second position is the same shot for black,
// the board turned round.
TEST_F(Recherche, TrouveLeCoupQuiGagneDeuxPions) {
  const struct { const char* fen; const char* coup; } cas[] = {
      {"W:W31-35,39,40,42-50:B1-8,10,12-15,17,23,25", "34-30"},
      {"B:W26-30,36,38,39,41,43,44,45-50:B1-9,11,12,16,17,19,20", "17-21"},
  };
  for (const auto& c : cas) {
    partie_depuis(c.fen);
    profondeur_limite = 6;
    const int i = reflechir(trait);
    ASSERT_LT(i, 254) << c.fen;
    EXPECT_EQ(notation(liste(1)[i]), c.coup) << c.fen;
    EXPECT_GT(score_recherche, 300) << c.fen;
  }
}

// Plays the engine against itself from a position; the side that wins, or -1.
int jouer_jusqu_au_bout(const std::string& fen, int demi_coups_max) {
  poser(fen);
  std::memset(Partie, 0, sizeof Partie);
  demi_coup = 0;
  for (int k = 0; k < demi_coups_max; ++k) {
    profondeur_limite = 8;
    const int camp = trait;
    const int r = reflechir(camp);
    if (r == 100) return 1 - camp;
    const Coup c = liste(1)[r == 254 ? 0 : r];
    EXPECT_TRUE(jouer_et_noter(c.de, c.vers, c.prises, c.nb_prises));
  }
  return -1;
}

TEST_F(Recherche, GagneLesFinalesGagneesDesTables) {
  EXPECT_EQ(jouer_jusqu_au_bout("W:W28,K46:B3", 20), 0);
  EXPECT_EQ(jouer_jusqu_au_bout("B:W48:BK5,23", 20), 1);
}

}  // namespace

namespace {

// The keys ignore the side to move: an exact entry stored by a min node of a
// search for black is this max node's own position, its score negated.
TEST_F(Recherche, EntreeDeLAutreCouleurRendueNegee) {
  partie_depuis("W:W31-50:B1-20");
  profondeur_limite = 1;
  reflechir(0);
  profondeur = 4;
  calculer_cles();
  stocker_table(123, 4, static_cast<uint8_t>(1 + EXACTE_MIN), 32, 28);
  fixer_camp_racine(0);
  EXPECT_EQ(chercher_max(-32000, 32000, 4), -123);
  // The root side's own exact entry is taken as it stands.
  vider_table();
  stocker_table(-77, 4, static_cast<uint8_t>(0 + EXACTE_MAX), 32, 28);
  EXPECT_EQ(chercher_max(-32000, 32000, 4), -77);
}

}  // namespace
