#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "board/etat_global.h"
#include "board/fenetre.h"
#include "board/partie.h"
#include "engine/apprises.h"
#include "engine/fort/pilote_fort.h"
#include "engine/hachage.h"
#include "engine/fort/recherche_fort.h"
#include "engine/profil.h"
#include "engine/recherche.h"
#include "fixtures.h"

namespace {

fort::Position position_fen(const std::string& fen) {
  poser(fen);
  return fort::depuis_damier(Damier, trait);
}

std::string texte(const fort::Coup& c) {
  char t[8];
  fort::texte_coup(c, t);
  return t;
}

fort::Resultat chercher(fort::Moteur& m, const std::string& fen, int profondeur, int threads = 1) {
  m.fixer_threads(threads);
  fort::Limites l;
  l.profondeur_max = profondeur;
  return m.chercher(position_fen(fen), l, fort::Suivi{});
}

class FortRecherche : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { charger_moteur(); }
};

// Shots and breakthroughs the search must see, and what they win.
TEST_F(FortRecherche, TrouveLesCoups) {
  const struct {
    const char* fen;
    int profondeur;
    const char* coup;
    int score_min;
  } cas[] = {
      // The shot to a king: 27-22 18x27 31x2.
      {"W:W27,28,30,31,32,33,34,35,36,37,38,39,40,43:B6,7,8,9,12,13,14,15,16,17,18,19,20,23", 8, "27-22", 400},
      // The king's capture that keeps the black men from breaking through.
      {"W:WK46,33,38:B11,14,17,20", 8, "46x10", 300},
      // The last piece taken: a win at the first ply.
      {"W:WK46:B28", 4, "46x23", 31998},
  };
  for (const auto& c : cas) {
    fort::Moteur m;
    const fort::Resultat r = chercher(m, c.fen, c.profondeur);
    ASSERT_TRUE(r.trouve) << c.fen;
    EXPECT_EQ(texte(r.coup), c.coup) << c.fen;
    EXPECT_GE(r.score, c.score_min) << c.fen;
    ASSERT_FALSE(r.variante.empty());
    EXPECT_EQ(r.variante[0], r.coup);
  }
}

// The endgame tables decide the small endings: a lone king against a king
// draws, unless it stands in the corner of the other's diagonal.
TEST_F(FortRecherche, TablesDeFinales) {
  fort::Moteur m;
  EXPECT_EQ(chercher(m, "W:WK47:BK4", 6).score, 0);
  EXPECT_LT(chercher(m, "W:WK46:BK5", 6).score, -30000);
  EXPECT_GT(chercher(m, "W:WK46,K1,K3:BK25", 8).score, 30000);
}

// A second search of the same position reuses the table: fewer nodes, same move.
TEST_F(FortRecherche, LaTableServiraALaRechercheSuivante) {
  fort::Moteur m;
  const char* fen = "W:B12,13,14,16,18,19,21,23,24,26:W25,27,28,30,32,33,34,35,37,38";
  const fort::Resultat a = chercher(m, fen, 9);
  const fort::Resultat b = chercher(m, fen, 9);
  EXPECT_LT(b.noeuds, a.noeuds / 2);
  EXPECT_EQ(a.coup, b.coup);
  m.table().vider();
  EXPECT_EQ(chercher(m, fen, 9).noeuds, a.noeuds);  // and the search is deterministic on one thread
}

// A line that comes back to a position of the game is a draw: the winning
// side avoids it, the losing side seeks it.
TEST_F(FortRecherche, RepetitionDeLaPartie) {
  fort::Moteur m;
  const fort::Position p = position_fen("W:WK46,K50:BK5");
  fort::Limites l;
  l.profondeur_max = 1;
  EXPECT_NE(m.chercher(p, l, fort::Suivi{}).score, 0);
  // Every white king move lands on a position the game saw with black to
  // move, each an even number of plies before the root.
  std::vector<uint64_t> cles;
  fort::Liste liste;
  fort::generer(p, liste);
  for (int i = 0; i < liste.n; ++i) {
    cles.push_back(fort::cle_position(p));
    cles.push_back(fort::cle_position(fort::jouer(p, liste.coups[i])));
  }
  m.fixer_historique(cles);
  m.table().vider();
  EXPECT_EQ(m.chercher(p, l, fort::Suivi{}).score, 0);
}

// The follower is asked between nodes and can stop the search at once; the
// best move of the last iteration stays.
TEST_F(FortRecherche, ArretDuSuivi) {
  fort::Moteur m;
  int appels = 0, iterations = 0;
  fort::Suivi s;
  s.arreter = [&] { return ++appels >= 3; };
  s.iteration = [&](const fort::Resultat&) { ++iterations; };
  fort::Limites l;
  const fort::Resultat r = m.chercher(position_fen("W:W31-50:B1-20"), l, s);
  EXPECT_TRUE(r.trouve);
  EXPECT_GE(appels, 3);
  EXPECT_LT(r.profondeur, 30);
  EXPECT_GE(iterations, 1);
}

// Several threads share the table and agree on a clear choice.
TEST_F(FortRecherche, Threads) {
  for (int threads : {2, 4}) {
    fort::Moteur m;
    const fort::Resultat r =
        chercher(m, "W:W27,28,30,31,32,33,34,35,36,37,38,39,40,43:B6,7,8,9,12,13,14,15,16,17,18,19,20,23", 9, threads);
    EXPECT_EQ(texte(r.coup), "27-22") << threads;
    EXPECT_GE(r.profondeur, 9);
  }
}

// Through reflechir, as the window and the command line call it: the chosen
// index names the move in the list of ply 1, and the stop flags hold.
class FortPilote : public ::testing::Test {
 protected:
  FenetreMemoire f;
  static void SetUpTestSuite() { charger_moteur(); }
  void SetUp() override {
    installer_fenetre(&f);
    regler_recherche(TEMPS_ILLIMITE, TEMPS_ILLIMITE, 8);
    oublier_recherches();
    profil_moteur = ProfilMoteur::fort;
    threads_moteur = 1;
  }
  void TearDown() override {
    installer_fenetre(nullptr);
    profil_moteur = ProfilMoteur::classique;
    profondeur_limite = 30;
  }
  void partie_depuis(const std::string& fen) {
    poser(fen);
    std::memset(Partie, 0, sizeof Partie);
    std::memcpy(Partie[0].damier, Damier, sizeof Partie[0].damier);
    demi_coup = 0;
    pendule_blanc = pendule_noir = 0;
  }
};

TEST_F(FortPilote, IndiceDansLaListe) {
  partie_depuis("W:W27,28,30,31,32,33,34,35,36,37,38,39,40,43:B6,7,8,9,12,13,14,15,16,17,18,19,20,23");
  const int i = reflechir(0);
  ASSERT_LT(i, nb_coups[1]);
  EXPECT_EQ(liste(1)[i].de, 27);
  EXPECT_EQ(liste(1)[i].vers, 22);
  EXPECT_GT(score_recherche, 400);
  EXPECT_EQ(Variante[1][1].de, 27);
  EXPECT_GE(profondeur, 8);
  EXPECT_FALSE(f.calcul.empty());
  // The board and its counts are the caller's again.
  EXPECT_EQ(nb_par_code[PION_BLANC], 14);
  uint8_t attendu[51];
  std::memcpy(attendu, Damier, sizeof attendu);
  poser("W:W27,28,30,31,32,33,34,35,36,37,38,39,40,43:B6,7,8,9,12,13,14,15,16,17,18,19,20,23");
  EXPECT_EQ(0, std::memcmp(attendu, Damier, sizeof attendu));
}

// A learned position is taken as known: a move into one that the table says
// is lost for the opponent is chosen.
TEST_F(FortPilote, PositionsApprises) {
  const char* fen = "W:W31-50:B1-20";
  partie_depuis(fen);
  fort::Liste l;
  const fort::Position racine = fort::depuis_damier(Damier, 0);
  fort::generer(racine, l);
  const fort::Coup choisi = l.coups[l.n - 1];
  fort::vers_damier(fort::jouer(racine, choisi), Damier);
  calculer_cles();  // black to move there: the first key as it is
  EntreeApprise& e = TableApprise[cle1 % NB_APPRISES];
  const EntreeApprise avant = e;
  e.verrou = static_cast<int32_t>(cle2);
  e.score = -20000;
  partie_depuis(fen);
  profondeur_limite = 4;
  const int i = reflechir(0);
  e = avant;
  EXPECT_EQ(liste(1)[i].de, choisi.case_de());
  EXPECT_EQ(liste(1)[i].vers, choisi.case_vers());
  EXPECT_EQ(score_recherche, 20000);
}

// The list of ply 1 is left in the search's order, the chosen move first:
// the beginner's level plays the second.
TEST_F(FortPilote, LaListeDansLOrdreDeLaRecherche) {
  partie_depuis("B:W46,47:B5,14,15");
  const int i = reflechir(1);
  EXPECT_EQ(i, 0);
  EXPECT_EQ(liste(1)[0].de, Variante[1][1].de);
  EXPECT_EQ(liste(1)[0].vers, Variante[1][1].vers);
  ASSERT_FALSE(f.racine.empty());
  // The root lines show the same order: the second line is the list's second move.
  ASSERT_GE(f.racine.size(), 2u);
  char t[8];
  std::snprintf(t, sizeof t, "%02d-%02d", liste(1)[1].de, liste(1)[1].vers);
  EXPECT_EQ(f.racine[1].rfind(t, 0), 0u) << f.racine[1];
}

// With a single legal move the search runs on when it is on the opponent's time.
TEST_F(FortPilote, UnSeulCoupSurLeTempsAdverse) {
  partie_depuis("W:W28:B23,1");
  reflexion_adverse = 1;
  profondeur_limite = 5;
  EXPECT_EQ(reflechir(0), 0);
  reflexion_adverse = 0;
  EXPECT_GE(profondeur, 5);
}

// In a game analysis the game's move keeps the score of the position after it
// and is not searched again.
TEST_F(FortPilote, AnalyseLeCoupJoueGardeSonScore) {
  partie_depuis("W:W31-50:B1-20");
  Partie[1].de = 31;
  Partie[1].vers = 26;
  mode_analyse = 1;
  dernier_coup_analyse = 1;
  score_coup_partie = 5000;
  profondeur_limite = 4;
  const int i = reflechir(0);
  mode_analyse = 0;
  EXPECT_EQ(liste(1)[i].de, 31);
  EXPECT_EQ(liste(1)[i].vers, 26);
  EXPECT_EQ(score_recherche, 5000);
}

TEST_F(FortPilote, ProfondeurFixeDesNiveaux) {
  partie_depuis("W:W31-50:B1-20");
  temps_niveau = 3;
  reflechir(0);
  EXPECT_EQ(profondeur, 4);
}

TEST_F(FortPilote, RechercheAbandonnee) {
  class FenetreAbandon : public FenetreMemoire {
   public:
    void traiter_messages() override {
      arret_recherche = 1;
      abandon_recherche = 1;
    }
  } g;
  installer_fenetre(&g);
  partie_depuis("W:W31-50:B1-20");
  profondeur_limite = 30;
  EXPECT_EQ(reflechir(0), 0);
  EXPECT_EQ(score_recherche, 0);
  abandon_recherche = arret_recherche = 0;
}

}  // namespace
