#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "board/etat_global.h"
#include "board/fenetre.h"
#include "board/fichiers.h"
#include "board/partie.h"
#include "engine/bibliotheque.h"
#include "engine/hachage.h"
#include "engine/jouer.h"
#include "engine/recherche.h"
#include "evaluation/evaluation.h"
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
  static void SetUpTestSuite() { charger_moteur(); }
  void SetUp() override {
    installer_fenetre(&f);
    regler_recherche(TEMPS_ILLIMITE, TEMPS_ILLIMITE, 30);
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
  // The window is first let process its events after the first iteration: the
  // move and score played are those of a search to depth 1.
  const std::string fen = "W:W27,28,30,31,32,33,34,35,36,37,38,39,40,43:B6,7,8,9,12,13,14,15,16,17,18,19,20,23";
  partie_depuis(fen);
  profondeur_limite = 1;
  const int r = reflechir(0);
  ASSERT_LT(r, 254);
  const std::string attendu = notation(liste(1)[r]);
  const int16_t score_attendu = score_recherche;
  profondeur_limite = 30;
  oublier_recherches();

  FenetreArret arret;
  installer_fenetre(&arret);
  partie_depuis(fen);
  const int i = reflechir(0);
  installer_fenetre(&f);
  ASSERT_LT(i, 254);
  EXPECT_EQ(arret.traitements, 1);
  EXPECT_EQ(profondeur, 1);
  EXPECT_EQ(notation(liste(1)[i]), attendu);
  EXPECT_EQ(score_recherche, score_attendu);
}

// Stopped during an iteration, the search plays the best move of the moves
// that iteration finished and keeps the score of the last whole iteration.
TEST_F(Recherche, ArretEnCoursDIterationGardeLeDernierScore) {
  // Stops at the first time check (not the end of an iteration) from depth 2 on.
  class FenetreArretEnCours : public FenetreMemoire {
   public:
    int profondeur_arret = 0;
    int16_t score_avant = 0;
    void traiter_messages() override {
      FenetreMemoire::traiter_messages();
      if (profondeur_arret == 0 && noeuds_controle == 0 && profondeur >= 2) {
        profondeur_arret = profondeur;
        score_avant = score_recherche;
        arret_recherche = 1;
      }
    }
  } arret;
  installer_fenetre(&arret);
  partie_depuis("W:W27,28,30,31,32,33,34,35,36,37,38,39,40,43:B6,7,8,9,12,13,14,15,16,17,18,19,20,23");
  const int i = reflechir(0);
  installer_fenetre(&f);
  ASSERT_LT(i, 254);
  ASSERT_GE(arret.profondeur_arret, 2);
  EXPECT_EQ(score_recherche, arret.score_avant);
  // The move played heads the line the search shows.
  EXPECT_EQ(notation(liste(1)[i]), notation(Variante[1][1]));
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

// The selective parts of the search, each on a small position where it shows.
namespace {

// Records, at each iteration the driver shows on the opponent's time, the
// depth and score it reached (a depth searched again shows twice).
class FenetreIterations : public FenetreMemoire {
 public:
  std::vector<std::pair<int, int>> iterations;
  void vider_calcul() override {
    FenetreMemoire::vider_calcul();
    iterations.emplace_back(profondeur, score_recherche);
  }
};

// The engine set up for fen by a one-ply search; a node can then be searched
// directly with the path state that a test gives it.
class Noeud : public Recherche {
 protected:
  void preparer(const std::string& fen) {
    partie_depuis(fen);
    profondeur_limite = 1;
    reflexion_adverse = 1;
    reflechir(trait);
    reflexion_adverse = 0;
    vider_table();
    vider_tueurs();
    vider_refutations();
    std::memset(prises_chemin, 0, sizeof prises_chemin);
    ajustement_racine = 0;
    prolongation = 0;
    avance_camp = avance_adverse = 0;
    bilan_materiel = 0;
    coup_hachage = {0, 0};
    suivre_variante = 0;
  }
  // Static scores of the position after each move of the side to move at ply p.
  std::vector<int> evaluations_apres_coups(int p, int camp) {
    std::vector<int> r;
    etage = static_cast<int8_t>(p);
    const int n = generer_coups(camp);
    EtatNoeud e;
    sauver_noeud(e);
    for (int i = 0; i < n; ++i) {
      etage = static_cast<int8_t>(p);
      jouer_coup(i);
      r.push_back(evaluer(camp_racine, -BORNE_SCORE, BORNE_SCORE));
      restaurer_noeud(e);
    }
    return r;
  }
};

// Forward pruning by the material the side to move at the node has lost since
// the root: a max node at ply 3 of a depth-4 search (white root side), a min
// node at ply 4 of a depth-5 search (black root side, white to move at the
// node). At these plies H is 3 and 4, one below the node's nominal depth.
TEST_F(Noeud, ElagageParLeMateriel) {
  enum Attendu { CHERCHE, ELAGUE, EVALUE_NOEUD };
  const struct {
    const char* fen;
    bool max;
    int perte, calmes;  // material lost by the node's side; quiet positions before the node
    bool avance;        // the other side's man advance flag
    Attendu attendu;
  } cas[] = {
      {"W:W31-50:B1-20", true, 4, 1, false, EVALUE_NOEUD},
      {"W:W31-50:B1-20", true, 3, 1, false, ELAGUE},
      {"W:W31-50:B1-20", true, 2, 1, false, ELAGUE},
      {"W:W31-50:B1-20", true, 1, 1, false, CHERCHE},
      {"W:W31-50:B1-20", true, 0, 1, false, CHERCHE},
      {"W:W31-50:B1-20", true, 1, 2, false, ELAGUE},  // a quiet line longer than half the depth
      {"W:W31-50:B1-20", true, 1, 2, true, CHERCHE},  // unless a man advances
      {"W:W31-50:B1-20", true, 4, 0, false, CHERCHE},  // right after a capture position
      {"W:W31-35:B16-20", true, 4, 1, false, CHERCHE},  // 10 pieces
      {"B:W31-50:B1-20", false, 4, 1, false, EVALUE_NOEUD},
      {"B:W31-50:B1-20", false, 3, 1, false, ELAGUE},
      {"B:W31-50:B1-20", false, 2, 1, false, ELAGUE},
      {"B:W31-50:B1-20", false, 1, 1, false, CHERCHE},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(testing::Message() << c.fen << " perte " << c.perte << " calmes " << c.calmes << " avance " << c.avance);
    preparer(c.fen);
    const int p = c.max ? 3 : 4;
    profondeur = p + 1;
    const std::vector<int> e = evaluations_apres_coups(p, c.max ? camp_racine : camp_adverse);
    // A white root side loses material when the balance falls, a black root
    // side's opponent (white, to move at the min node) when it rises.
    bilan_materiel = c.max ? -c.perte : c.perte;
    coups_calmes = static_cast<uint8_t>(c.calmes);
    (c.max ? avance_adverse : avance_camp) = c.avance ? 1 : 0;
    const uint32_t avant = noeuds;
    const int s = c.max ? chercher_max(-BORNE_SCORE, BORNE_SCORE, p) : chercher_min(-BORNE_SCORE, BORNE_SCORE, p);
    const uint32_t visites = noeuds - avant;
    switch (c.attendu) {
      case CHERCHE:
        EXPECT_GT(visites, 1u);
        break;
      case ELAGUE:
        EXPECT_EQ(visites, 1u);
        EXPECT_EQ(s, c.max ? *std::max_element(e.begin(), e.end()) : *std::min_element(e.begin(), e.end()));
        break;
      case EVALUE_NOEUD:
        EXPECT_EQ(visites, 1u);
        EXPECT_EQ(s, e.front());  // the whole node ends on the position its first move reached
        break;
    }
  }
}

// A root move whose previous score lies more than 200 below the best found so
// far is searched a ply shallower; once the best lies well above the root's
// evaluation and the last score (and above a man), every later move is searched
// two plies shallower. The order of the root moves is the same in each pair.
TEST_F(Noeud, ReductionALaRacine) {
  const auto noeuds_racine = [&](const std::string& fen, bool faibles, int reference) {
    preparer(fen);
    etage = 1;
    const int n = generer_coups(camp_racine);
    for (int j = 0; j < n; ++j) {
      racine_depart[j] = liste(1)[j].de;
      racine_arrivee[j] = liste(1)[j].vers;
      racine_score[j] = static_cast<int16_t>(j == 0 || !faibles ? 1000 - j : -1000 - j);
    }
    eval_racine = score_recherche = static_cast<int16_t>(reference);
    profondeur = 4;
    Variante[1][1].de = 0;
    const uint32_t avant = noeuds;
    chercher_max(-BORNE_SCORE, BORNE_SCORE, 1);
    return noeuds - avant;
  };
  // Fewer than three quarters of the nodes: a few nodes more or less come from
  // the ordering keys alone.
  const auto nettement_moins = [](uint32_t reduit, uint32_t plein) { return 4 * reduit < 3 * plein; };
  const std::string egale = "W:W31-50:B1-20";
  EXPECT_PRED2(nettement_moins, noeuds_racine(egale, true, 0), noeuds_racine(egale, false, 0));
  const std::string deux_pions_de_plus = "W:W31-50:B1-18";
  EXPECT_PRED2(nettement_moins, noeuds_racine(deux_pions_de_plus, false, 0), noeuds_racine(deux_pions_de_plus, false, 1000));
}

// A man promoted at the horizon is followed two plies further: at depth 1 the
// line of 6-1 holds black's reply. A side that already has a king gets no
// extension.
TEST_F(Recherche, ProlongationDePromotion) {
  const struct { const char* fen; bool prolonge; } cas[] = {
      {"W:W6,45:B16,17,18", true},
      {"W:W6,K46:B16,17,18", false},
  };
  for (const auto& c : cas) {
    partie_depuis(c.fen);
    profondeur_limite = 1;
    reflexion_adverse = 1;  // plays on even with a single move
    reflechir(0);
    reflexion_adverse = 0;
    if (c.prolonge) {
      EXPECT_EQ(notation(Variante[1][1]), "06-01");
    }
    EXPECT_EQ(Variante[1][2].de != 0, c.prolonge) << c.fen;
    EXPECT_EQ(Variante[1][3].de, 0) << c.fen;
  }
}

// Beyond the nominal depth a quiet position is evaluated without its moves; a
// capture position is expanded, and each one on the path lets the line go a
// ply further: at depth 1 the start position's line is one move long, while
// after a capture at the root black's quiet reply is searched too.
TEST_F(Recherche, LimiteDeProfondeurCalmeOuPrise) {
  partie_depuis("W:W31-50:B1-20");
  profondeur_limite = 1;
  reflechir(0);
  EXPECT_EQ(noeuds, 10u);  // the root and its nine children
  EXPECT_EQ(Variante[1][2].de, 0);

  partie_depuis("W:W28,40,45:B23,1,2");
  reflexion_adverse = 1;
  reflechir(0);
  reflexion_adverse = 0;
  EXPECT_EQ(notation(Variante[1][1]), "28x19");
  EXPECT_NE(Variante[1][2].de, 0);
  EXPECT_EQ(Variante[1][3].de, 0);

  // The captures that follow a quiet sacrifice are searched to their end: the
  // shot is seen at depth 1.
  partie_depuis("W:W31-35,39,40,42-50:B1-8,10,12-15,17,23,25");
  reflechir(0);
  EXPECT_EQ(notation(Variante[1][1]), "34-30");
  EXPECT_GT(score_recherche, 300);
}

// In game analysis the move the game played is not searched: it takes the
// opposite of the score the analysis of the position before it left.
TEST_F(Recherche, AnalyseNoteLeCoupDeLaPartieSansLeChercher) {
  partie_depuis("W:W31-50:B1-20");
  Partie[1].de = 32;
  Partie[1].vers = 28;
  mode_analyse = 1;
  dernier_coup_analyse = 10;
  score_recherche = -1000;
  profondeur_limite = 3;
  const int i = reflechir(0);
  mode_analyse = 0;
  ASSERT_LT(i, 254);
  EXPECT_EQ(notation(liste(1)[i]), "32-28");
  EXPECT_EQ(score_recherche, 1000);
  EXPECT_NE(std::find(f.racine.begin(), f.racine.end(), "32-28 :   500"), f.racine.end());
}

// A score outside the aspiration window searches the same depth again with the
// window opened on that side: the depth shows twice, the first time with the
// score that fell outside the window. The race positions swing enough between
// depths to fail both high and low.
TEST_F(Recherche, AspirationRecherchePlusLarge) {
  FenetreIterations it;
  installer_fenetre(&it);
  int hautes = 0, basses = 0;
  for (const char* fen : {"W:W11,46:B24,25,30,35", "W:W12,46,47:B24,25,30,35", "W:W11,46:B25,30,35"}) {
    SCOPED_TRACE(fen);
    it.iterations.clear();
    partie_depuis(fen);
    profondeur_limite = 9;
    reflexion_adverse = 1;  // the driver shows every iteration
    reflechir(trait);
    reflexion_adverse = 0;
    ASSERT_FALSE(it.iterations.empty());
    EXPECT_EQ(it.iterations.back().first, 9);
    for (size_t k = 1; k < it.iterations.size(); ++k) {
      const auto [d0, s0] = it.iterations[k - 1];
      const auto [d, s] = it.iterations[k];
      if (d != d0) {
        EXPECT_EQ(d, d0 + 1);
        continue;
      }
      // Searched again: the failed score lies outside the window of half-width 250.
      if (s >= s0 + 250) ++hautes;
      else if (s <= s0 - 250) ++basses;
      else ADD_FAILURE() << "depth " << d + 1 << " searched again with " << s << " inside the window around " << s0;
      ASSERT_LT(k + 1, it.iterations.size());
      EXPECT_EQ(it.iterations[k + 1].first, d + 1);
    }
  }
  installer_fenetre(&f);
  EXPECT_GT(hautes, 0);
  EXPECT_GT(basses, 0);
}

// The time budget of a move from the level, the clock and the half-move.
TEST_F(Recherche, BudgetDeTemps) {
  const struct {
    bool analyse, adverse;
    int demi_coup, niveau, niveau_max, pendule;
    int cible, max, limite;
  } cas[] = {
      {true, false, 20, 600, 700, 0, 12, 60, 700},             // analysis: a fiftieth of the level
      {false, false, 0, 160, 178, 0, 1, 5, 178},               // at least a second
      {false, false, 40, 900, 1000, 300, 9, 45, 1000},         // the rest over the half-moves left, 9/10
      {false, false, 120, 900, 1000, 500, 25, 125, 1210},      // second period
      {false, false, 90, 3000, 3500, 2990, 20, 100, 3500},     // at least a 150th of the level while it fits
      {false, false, 90, 3000, 3000, 2990, 1, 5, 3000},        // unless it would pass the hard limit
      {false, false, 10, 50, 60, 60, 0, 0, 60},                // the 50-second level may get nothing
      {false, false, 99, 1000, 2000, 0, 100, 500, 2000},       // at most a tenth of the level
      {false, false, 0, 32000, 32000, 0, 3200000, 3200000, 32000},  // no limit
      {false, true, 0, 160, 178, 0, 3200000, 3200000, 178},    // on the opponent's time
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(testing::Message() << "demi-coup " << c.demi_coup << " niveau " << c.niveau << " pendule " << c.pendule);
    partie_depuis("W:W28:B23,1");  // a single move: the driver returns right after the budget
    demi_coup = static_cast<uint8_t>(c.demi_coup);
    pendule_blanc = c.pendule;
    temps_niveau = c.niveau;
    temps_niveau_max = c.niveau_max;
    mode_analyse = c.analyse ? 1 : 0;
    dernier_coup_analyse = 200;
    reflexion_adverse = c.adverse ? 1 : 0;
    temps_utilise = c.pendule;
    profondeur_limite = 1;
    reflechir(0);
    mode_analyse = 0;
    reflexion_adverse = 0;
    EXPECT_EQ(temps_cible, c.cible);
    EXPECT_EQ(temps_max, c.max);
    EXPECT_EQ(temps_limite, c.limite);
  }
}

}  // namespace

namespace {

// With many kings a side has more than 70 moves: every one is searched, and
// the best of them is the node's score (not its static evaluation).
TEST_F(Noeud, PlusDe71CoupsTousCherches) {
  preparer("W:W6,K11,K13,K20,K21,K23,K30,K31,K33,K48,K49:B4,5,15,25,35,36,45");
  profondeur = 3;
  etage = 3;
  const int n = generer_coups(camp_racine);
  ASSERT_GT(n, 71);
  EtatNoeud e;
  sauver_noeud(e);
  int meilleur = -BORNE_SCORE;
  for (int i = 0; i < n; ++i) {
    etage = 3;
    jouer_coup(i);
    meilleur = std::max<int>(meilleur, chercher_min(-BORNE_SCORE, BORNE_SCORE, 4));
    restaurer_noeud(e);
  }
  vider_table();
  EXPECT_NE(meilleur, evaluer(camp_racine, -BORNE_SCORE, BORNE_SCORE));
  EXPECT_EQ(chercher_max(-BORNE_SCORE, BORNE_SCORE, 3), meilleur);
}

}  // namespace
