// The static evaluation and its terms.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "evaluation/vue.h"
#include "test_eval_outils.h"

namespace {

DetailEvaluation detail(int camp, int ply, int16_t alpha = -32000, int16_t beta = 32000) {
  etage = static_cast<int8_t>(ply);
  DetailEvaluation d;
  const int16_t s = evaluer_detail(camp, alpha, beta, d);
  EXPECT_EQ(s, evaluer(camp, alpha, beta)) << "the detailed evaluation is the evaluation";
  EXPECT_EQ(s, evaluer(camp, alpha, beta, masques_damier())) << "the search's call is the evaluation";
  return d;
}

TEST(Evaluer, SortieParesseuseSansAucunTerme) {
  parametres_nuls();
  preparer_racine("W:W31-40:B1-9", 0);  // one man up for white
  DetailEvaluation d = detail(1, 1, 0, 100);  // black: M = -200 <= 0 - 185
  EXPECT_TRUE(d.sortie_paresseuse);
  EXPECT_EQ(d.resultat, -200);
  EXPECT_FALSE(d.avant_postes_appeles || d.motifs_appeles || d.formations_appelees || d.securite_appelee);
  d = detail(0, 2, -100, 0);  // white at an even ply: M = 200 >= 0 + 185
  EXPECT_TRUE(d.sortie_paresseuse);
  EXPECT_EQ(d.resultat, 200);
  // Not at the other parity, nor inside the window.
  EXPECT_FALSE(detail(1, 2, 0, 100).sortie_paresseuse);
  EXPECT_FALSE(detail(0, 2, -100, 16).sortie_paresseuse);
}

TEST(Evaluer, ValeurDeLaDame) {
  parametres_nuls();  // thresholds 0: every position is "more than T0"
  preparer_racine("W:W31,K1:B20", 0);
  EXPECT_EQ(detail(0, 2).valeur_dame, 550);
  preparer_racine("W:W31,K1:B20,K50", 0);
  EXPECT_EQ(detail(0, 2).valeur_dame, 520);
  parametres_defaut();
  struct Cas { const char* fen; int valeur; };
  const Cas cas[] = {
      {"W:WK1,6,7:B40,41,42", 690},                        // 6 pieces, one king
      {"W:WK1,6,7:B40,41,K42", 660},
      {"W:W31-36,K1:B11-16", 650},                         // 13 pieces: 2 x 310 + 30
      {"W:W31-36,K1:B11-16,K50", 620},
      {"W:W27-40,K46:B1-14", 610},                         // 29
      {"W:W27-45,K46:B1-14", 550},                         // 34
  };
  for (const Cas& c : cas) {
    preparer_racine(c.fen, 0);
    EXPECT_EQ(detail(0, 2).valeur_dame, c.valeur) << c.fen;
    EXPECT_EQ(etat_evaluation.valeur_dame, c.valeur);
  }
}

TEST(Evaluer, ParametresNulsSansTablesNiTempo) {
  parametres_nuls();
  preparer_racine("W:W28,33,38,40:B3,12,19", 0);
  const DetailEvaluation d = detail(0, 2);
  EXPECT_EQ(d.tables, 0);
  EXPECT_EQ(d.tempo, 0);
  EXPECT_EQ(d.materiel, 200);
}

TEST(Evaluer, FinalesNulles) {
  parametres_defaut();
  struct Cas { const char* fen; int diviseur; };
  const Cas cas[] = {
      {"W:WK1,K2:BK50,K49", 8},       // 1: four kings
      {"W:WK1:BK50", 8},              // 2
      {"W:W30,31,K1:BK50", 8},        // 2
      {"W:WK1:B20,21,K50", 8},        // 3
      {"W:W31,K1,K2:BK50", 8},        // 4, before 10
      {"W:WK1,K2:B20,K50", 8},        // 5
      {"W:WK1:B20,K50,K49", 8},       // 6
      {"W:W31,K1:BK50,K49", 8},       // 7
      {"W:W30,31,K1:B20,K50", 4},     // 8
      {"W:W31,K1:B20,21,K50", 4},     // 9
      {"W:W31,K1,K2:B20,K50", 4},     // 10
      {"W:W31,K1:B20,K50,K49", 4},    // 11
      {"W:W30,31,32,K1:BK50", 1},     // 3 men against a king
      {"W:WK1,K2,K3:BK50,K49", 1},    // 3 kings against 2
      {"W:W31,32,K1:B20,21,K50", 1},  // 6 pieces
      {"W:W31,K1:B20,19", 1},         // no black king
  };
  for (const Cas& c : cas) {
    for (int camp = 0; camp < 2; ++camp) {
      preparer_racine(c.fen, camp);
      const DetailEvaluation d = detail(camp, 2);
      EXPECT_EQ(d.diviseur, c.diviseur) << c.fen;
      EXPECT_EQ(d.resultat, d.avant_reduction / c.diviseur) << c.fen;
    }
  }
}

TEST(Evaluer, MenaceSurLaDernierePieceJoueeUneFois) {
  parametres_nuls();
  // The white man that just came to 28 stands between a black man on 22 and
  // an empty 33, and between 23 and an empty 32: two directions, one penalty.
  preparer_racine("W:W28,40,45:B22,23,5", 0);
  etat_evaluation.case_arrivee = 28;
  EXPECT_EQ(detail(0, 3).menace, -100);
  EXPECT_EQ(detail(0, 4).menace, 100);
  EXPECT_EQ(detail(0, 2).menace, 0) << "never at ply 2 or less";
  // Nothing when the square beyond is occupied.
  preparer_racine("W:W28,32,33,40:B22,23,5", 0);
  etat_evaluation.case_arrivee = 28;
  EXPECT_EQ(detail(0, 3).menace, 0);
  // Kings: a white king next to a black king with the square behind empty
  // is threatened; a white king between empty squares is not.
  preparer_racine("W:WK28,40:BK22,5", 0);
  etat_evaluation.case_arrivee = 28;
  EXPECT_EQ(detail(0, 3).menace, -100);
  preparer_racine("W:WK28,40:B5", 0);
  etat_evaluation.case_arrivee = 28;
  EXPECT_EQ(detail(0, 3).menace, 0);
  preparer_racine("W:W46:BK23,11", 1);  // the black mirror
  etat_evaluation.case_arrivee = 23;
  EXPECT_EQ(detail(1, 3).menace, 0);
}

TEST(Evaluer, DepartSymetrique) {
  parametres_defaut();
  preparer_racine("W:W31-50:B1-20", 0);
  const int16_t blanc = evaluer_position(0);
  const int16_t noir = evaluer_position(1);
  EXPECT_EQ(blanc, -noir);
  etage = 2;
  DetailEvaluation d;
  evaluer_detail(0, -32000, 32000, d);
  EXPECT_EQ(d.materiel, 0);
}

TEST(Evaluer, MotifsSeulementSansDame) {
  parametres_defaut();
  preparer_racine("W:W28,32,33,37,38,K1:B12,13,17,18,19", 0);
  EXPECT_FALSE(detail(0, 2).motifs_appeles);
  preparer_racine("W:W28,32,33,37,38:B12,13,17,18,19", 0);
  EXPECT_TRUE(detail(0, 2).motifs_appeles);
}

TEST(Motifs, ProjectionNonMonotone) {
  const int cas[][2] = {{0, 0},     {1, 90},     {2, 100},   {3, 110},   {7, 110},  {8, 108},
                        {70, 170},  {71, 150},   {180, 150}, {181, 180}, {-1, -90}, {-7, -110},
                        {-8, -108}, {-70, -170}, {-71, -150}, {-180, -150}, {-181, -180}};
  for (const auto& c : cas) EXPECT_EQ(motifs_projection(c[0]), c[1]) << c[0];
}

TEST(Motifs, CoupSur11Et16) {
  // 11 and 16 against 2 with 7 empty, 12 black, 1 occupied, 18 empty, black on 13 with 9 empty: +10.
  poser("W:W11,16,40:B1,2,12,13");
  etage = 1;  // white to move: camp white at an odd ply, black at an even one
  EXPECT_EQ(evaluer_motifs(0), motifs_projection(10));
  etage = 2;
  EXPECT_EQ(evaluer_motifs(1), -motifs_projection(10));
}

// Plays the move from de to vers of camp; its capture count, -1 when illegal.
int jouer_vers(int camp, int de, int vers) {
  etage = 1;
  const int n = generer_coups(camp);
  for (int i = 0; i < n; ++i)
    if (liste(1)[i].de == de && liste(1)[i].vers == vers) {
      const int prises = liste(1)[i].nb_prises;
      jouer_coup(i);
      return prises;
    }
  return -1;
}

// The pair shot on 28/32: 28-23 forces 19x28, and 32 takes back through 28
// and on over 18: two for one. Checked with the move generator itself.
TEST(Motifs, CoupDeLaPaireVerifieParLeGenerateur) {
  const char* fen = "W:W28,29,32,37,45,50:B18,19,1,3";
  // Without 37 black would go on from 28 over 32, with a black man there it
  // would take 32: no shot.
  poser("W:W28,29,32,45,50:B18,19,1,3");
  etage = 1;
  EXPECT_EQ(evaluer_motifs(0), 0);
  poser("W:W28,29,32,45,50:B18,19,1,37");
  EXPECT_EQ(evaluer_motifs(0), 0);
  poser(fen);
  etage = 1;
  EXPECT_EQ(evaluer_motifs(0), motifs_projection(20)) << "as a pair and as three men";
  preparer_listes();
  fixer_camp_racine(0);
  ASSERT_EQ(jouer_vers(0, 28, 23), 0);
  etage = 1;
  ASSERT_EQ(generer_coups(1), 1) << "black's capture is forced";
  ASSERT_EQ(jouer_vers(1, 19, 28), 1);
  EXPECT_EQ(jouer_vers(0, 32, 12), 2);
  // Black to move in the same position: the white shot is not black's.
  poser(fen);
  etage = 2;
  EXPECT_LE(evaluer_motifs(0), 0);
}

// The edge shot on 25: 24-19 forces 14x23, and 25 takes 20 and 9 to crown on 3.
TEST(Motifs, CoupDuBordVerifieParLeGenerateur) {
  const char* fen = "W:W24,25,45:B20,15,14,9,1";
  poser(fen);
  etage = 1;
  EXPECT_GE(evaluer_motifs(0), motifs_projection(100));
  preparer_listes();
  fixer_camp_racine(0);
  ASSERT_EQ(jouer_vers(0, 24, 19), 0);
  etage = 1;
  ASSERT_EQ(generer_coups(1), 1);
  ASSERT_EQ(jouer_vers(1, 14, 23), 1);
  EXPECT_EQ(jouer_vers(0, 25, 3), 2);
  EXPECT_EQ(Damier[3], DAME_BLANCHE);
}

// The edge pairs: 35 taking back from 30 runs over 20 and 10 to crown on 4
// (decisive); 45 taking back from 40 takes three men as well but ends on 14
// (two men won). Checked with the move generator.
TEST(Motifs, PairesDuBordVerifieesParLeGenerateur) {
  struct Cas {
    const char* fen;
    int avant, pris, de, vers, arrivee, unites;
  };
  const Cas cas[] = {
      {"W:W29,30,35,48:B1,10,19,20", 30, 19, 35, 4, 24, 100},
      {"W:W39,40,45,48:B3,20,29,30", 40, 29, 45, 14, 34, 20},
  };
  for (const Cas& c : cas) {
    poser(c.fen);
    etage = 1;
    EXPECT_EQ(evaluer_motifs(0), motifs_projection(c.unites)) << c.fen;
    preparer_listes();
    fixer_camp_racine(0);
    ASSERT_EQ(jouer_vers(0, c.avant, c.arrivee), 0) << c.fen;
    etage = 1;
    ASSERT_EQ(generer_coups(1), 1) << c.fen << ": black's capture is forced";
    ASSERT_EQ(jouer_vers(1, c.pris, c.avant), 1) << c.fen;
    EXPECT_EQ(jouer_vers(0, c.de, c.vers), 3) << c.fen;
    EXPECT_EQ(Damier[c.vers] == DAME_BLANCHE, c.unites == 100) << c.fen;
  }
}

// Men against a diagonal of black men, on both diagonals: the front man gives
// itself (23-18 12x23, or 22-18 13x22), the back pair takes the diagonal
// (21x12, 24x13), and the black man that took is lost whatever black plays.
TEST(Motifs, HommesContreDiagonaleGagnentUnPion) {
  struct Cas {
    const char* fen;
    int avant_de, avant_vers, pris, de, vers;
  };
  const Cas cas[] = {
      {"W:W21,23,26,29,33,34,46:B5,12,17", 23, 18, 12, 21, 12},
      {"W:W22,24,27,30,31,32,46:B5,13,19", 22, 18, 13, 24, 13},
      // Taken from the other side: 28x19 where it stands, 34x23 if it steps to 29.
      {"W:W21,23,26,28,32,34,46:B5,12,17", 23, 18, 12, 21, 12},
      {"W:W32,34,37,39,43,45,46:B5,23,28", 34, 29, 23, 32, 23},
  };
  for (const Cas& c : cas) {
    poser(c.fen);
    etage = 1;
    EXPECT_EQ(evaluer_motifs(0), motifs_projection(10)) << c.fen;
    preparer_listes();
    fixer_camp_racine(0);
    ASSERT_EQ(jouer_vers(0, c.avant_de, c.avant_vers), 0) << c.fen;
    etage = 1;
    ASSERT_EQ(generer_coups(1), 1) << c.fen;
    ASSERT_EQ(jouer_vers(1, c.pris, c.avant_de), 1) << c.fen;
    ASSERT_EQ(jouer_vers(0, c.de, c.vers), 1) << c.fen;
    // Every black reply loses the man that took.
    uint8_t apres[51];
    std::memcpy(apres, Damier, sizeof apres);
    etage = 1;
    const int n = generer_coups(1);
    std::vector<std::pair<int, int>> reponses;
    for (int i = 0; i < n; ++i) reponses.emplace_back(liste(1)[i].de, liste(1)[i].vers);
    for (const auto& [de, vers] : reponses) {
      std::memcpy(Damier, apres, sizeof apres);
      ASSERT_EQ(jouer_vers(1, de, vers), 0) << c.fen << " " << de << "-" << vers;
      etage = 1;
      const int m = generer_coups(0);
      ASSERT_GT(m, 0);
      EXPECT_GE(liste(1)[0].nb_prises, 1) << c.fen << ": after " << de << "-" << vers << " white takes nothing";
    }
  }
}

// White's pieces less black's, a king counting dame men.
int materiel_blanc(int dame = 3) {
  int m = 0;
  for (int s = 1; s <= 50; ++s) {
    const uint8_t c = Damier[s];
    m += c == PION_BLANC ? 1 : c == DAME_BLANCHE ? dame : c == PION_NOIR ? -1 : c == DAME_NOIRE ? -dame : 0;
  }
  return m;
}

// White's material after the best play of both sides for the plies left,
// captures played out to the end since they are compulsory; the side that
// cannot move has lost.
int materiel_apres(int camp, int reste, int p) {
  etage = static_cast<int8_t>(p);
  const int n = generer_coups(camp);
  if (n == 0) return camp == 0 ? -50 : 50;
  if (reste <= 0 && liste(p)[0].nb_prises == 0) return materiel_blanc();
  EtatNoeud e;
  sauver_noeud(e);
  int meilleur = camp == 0 ? -100 : 100;
  for (int i = 0; i < n; ++i) {
    etage = static_cast<int8_t>(p);
    jouer_coup(i);
    const int x = materiel_apres(1 - camp, reste - 1, p + 1);
    restaurer_noeud(e);
    meilleur = camp == 0 ? std::max(meilleur, x) : std::min(meilleur, x);
  }
  return meilleur;
}

// A shot of the catalogue replayed with the move generator, white to move:
// white's raw count, the line (every black move in it the only legal one),
// and at its end the men won and whether white crowned, black to move and
// nothing to take; with couronne_ensuite, a white man crowns next move
// whatever black plays.
struct CoupRejoue {
  const char* fen;
  int unites;
  const char* ligne;
  int gain;
  bool dame;
  bool couronne_ensuite = false;
};

void rejouer(const CoupRejoue& c) {
  SCOPED_TRACE(std::string(c.fen) + " " + c.ligne);
  poser(c.fen);
  EXPECT_EQ(motifs_catalogue_blanc(vue_damier()), c.unites);
  const int avant = materiel_blanc(1);
  preparer_listes();
  fixer_camp_racine(0);
  int camp = 0, de = 0, vers = 0, lu = 0;
  char sep = 0;
  for (const char* p = c.ligne; std::sscanf(p, "%d%c%d%n", &de, &sep, &vers, &lu) == 3; p += lu, camp = 1 - camp) {
    etage = 1;
    if (camp == 1) {
      ASSERT_EQ(generer_coups(1), 1) << "black's " << de << sep << vers << " is forced";
    }
    ASSERT_GE(jouer_vers(camp, de, vers), sep == 'x' ? 1 : 0) << de << sep << vers;
  }
  ASSERT_EQ(camp, 1) << "the line ends with white's move";
  EXPECT_EQ(materiel_blanc(1) - avant, c.gain);
  EXPECT_EQ(std::count(Damier + 1, Damier + 51, DAME_BLANCHE) > 0, c.dame);
  etage = 1;
  const int n = generer_coups(1);
  EXPECT_TRUE(n == 0 || liste(1)[0].nb_prises == 0) << "black takes back";
  if (!c.couronne_ensuite) return;
  std::vector<std::pair<int, int>> reponses;
  for (int i = 0; i < n; ++i) reponses.emplace_back(liste(1)[i].de, liste(1)[i].vers);
  ASSERT_FALSE(reponses.empty());
  uint8_t apres[51];
  std::memcpy(apres, Damier, sizeof apres);
  for (const auto& [noir_de, noir_vers] : reponses) {
    std::memcpy(Damier, apres, sizeof apres);
    ASSERT_EQ(jouer_vers(1, noir_de, noir_vers), 0);
    etage = 1;
    const int m = generer_coups(0);
    bool couronne = false;
    for (int i = 0; i < m; ++i) couronne |= liste(1)[i].vers <= 5 && Damier[liste(1)[i].de] == PION_BLANC;
    EXPECT_TRUE(couronne) << "no crowning move after " << noir_de << "-" << noir_vers;
  }
}

// Men against a diagonal from the sixth row: the taker stops on the third
// row, a man up (31x11 over 27 and 17, 32x14 over 28 and 19).
TEST(Motifs, HommesContreDiagonaleDeLaSixiemeRangeeRejoues) {
  const CoupRejoue cas[] = {
      {"W:W31,33,36,46:B1,17,22,27", 10, "33-28 22x33 31x11", 1, false},
      {"W:W32,34,37,46:B1,19,23,28", 10, "34-29 23x34 32x14", 1, false},
  };
  for (const CoupRejoue& c : cas) rejouer(c);
}

// Men against the other diagonal: from the fifth row the taker crowns, from
// the sixth it stops one step short; from 33, 34 and 38 it stops two rows or
// more short, a man up with the black back men in its way (a man won, not a
// decisive shot).
TEST(Motifs, AutreDiagonaleRejouee) {
  const CoupRejoue cas[] = {
      {"W:W21,23,29,46:B3,7,12,18", 100, "21-17 12x21 23x1", 1, true},
      {"W:W31,33,39,44:B1,2,17,22,28", 10, "31-27 22x31 33x11", 1, false},
      {"W:W32,34,40,50:B2,3,18,23,29", 10, "32-28 23x32 34x12", 1, false},
      {"W:W36,38,43,49:B3,4,21,27,32", 10, "36-31 27x36 38x16", 1, false},
  };
  for (const CoupRejoue& c : cas) rejouer(c);
}

// The pair shot near black's back row: from the fourth row b takes two and
// crowns (here counted as a pair and as three men); from the third row the
// exchange leaves b on the second row in front of the square the black taker
// left, and it crowns next move.
TEST(Motifs, PaireCouronneRejouee) {
  const CoupRejoue cas[] = {
      {"W:W18,19,22,27:B5,8,9", 200, "18-13 9x18 22x2", 1, true},
      {"W:W12,18,23:B1,26", 100, "12-7 1x12 18x7 26-31 7-1", 0, true},
  };
  for (const CoupRejoue& c : cas) rejouer(c);
}

// The pair shot taking three without crowning, two men won: on from the
// landing square back towards white's side (32x23x12x21), or sideways and on
// (32x23x34x25). Counted as a pair and as three men.
TEST(Motifs, PaireTroisPionsRejouee) {
  const CoupRejoue cas[] = {
      {"W:W28,29,32,37:B5,17,18,19", 40, "28-23 19x28 32x21", 2, false},
      {"W:W28,32,37:B12,18,19,29,30", 40, "28-23 19x28 32x25", 2, false},
  };
  for (const CoupRejoue& c : cas) rejouer(c);
}

// The pair shot with the front man stepping aside, black on 17 taking it
// onto 28 (28-22 17x28 32x12, two for one; counted as a pair and as three
// men), and the same near black's back row, where b crowns next move.
TEST(Motifs, PaireDeCoteRejouee) {
  const CoupRejoue cas[] = {
      {"W:W27,28,32,37:B5,17,18", 20, "28-22 17x28 32x12", 1, false},
      {"W:W12,18,23:B3,26", 100, "12-8 3x12 18x7 26-31 7-1", 0, true},
  };
  for (const CoupRejoue& c : cas) rejouer(c);
}

// The edge shot from 35 going on over a third black man: forwards onto the
// back row (35x4), or back towards white's side (35x22, two men won).
TEST(Motifs, TirDuBordTroisPionsRejoue) {
  const CoupRejoue cas[] = {
      {"W:W25,34,35:B1,9,19,24,30", 100, "34-29 24x33 35x4", 2, true},
      {"W:W25,34,35:B1,18,19,24,30", 20, "34-29 24x33 35x22", 2, false},
  };
  for (const CoupRejoue& c : cas) rejouer(c);
}

// The edge shots replayed: the man stepping in front of the edge man from
// either square behind it (24 or 23 for 25), the edge man taking two and
// crowning from 25, going on over a third man from 35 (onto the back row, or
// to the edge square 15 a man up), landing from 26 on the row in front of
// the crowning row, safe, to crown next move (a man won when the crowning
// square is held), or taking a third man back towards white's side; and 20/25
// against 9.
TEST(Motifs, TirsDuBordRejoues) {
  const CoupRejoue cas[] = {
      {"W:W23,25,40:B1,9,14,20", 100, "23-19 14x23 25x3", 1, true},
      {"W:W24,25,45:B8,9,14,15,20", 20, "24-19 14x23 25x12", 2, false},
      {"W:W33,35,45:B1,9,19,24,30", 100, "33-29 24x33 35x4", 2, true},
      {"W:W33,35,45:B1,20,24,30", 10, "33-29 24x33 35x15", 1, false},
      {"W:W26,28,45:B5,11,17,21", 100, "28-22 17x28 26x6", 1, false, true},
      {"W:W26,27,45:B5,12,16,17,21", 100, "27-22 17x28 26x8", 1, false, true},
      {"W:W26,28,45:B1,11,17,21", 10, "28-22 17x28 26x6", 1, false},
      {"W:W20,25,45:B9,10,19,23", 100, "20-14 9x20 25x5", 1, true},
      {"W:W20,25,45:B5,9,10,19", 10, "20-14 9x20 25x23", 1, false},
  };
  for (const CoupRejoue& c : cas) rejouer(c);
}

// The pair near the right edge without the sideways capture: 43-39 34x43
// 48x39 is one for one, and the man left on 39 is safe (a minor chance).
TEST(Motifs, EchangePresDuBordRejoue) {
  rejouer({"W:W43,48,50:B1,34", 1, "43-39 34x43 48x39", 0, false});
}

// The white shot catalogue beside the table it follows: per shape, the cases
// of the code (the value sites that can be reached on the board, summed over
// the instances written; a case of two men won, 20, counts among the +10)
// and the units the table lists. The table is a guide to how finely each
// shape is split, not a figure to reach; every case is a replayed shot.
TEST(Motifs, CatalogueParForme) {
  struct Forme {
    const char* nom;
    int code[3], table[3];  // +100, +10, +1
  };
  const Forme formes[] = {
      {"shot on 11, 16 against 2", {0, 3, 1}, {0, 3, 2}},
      {"two men on a diagonal, down-left", {18, 60, 8}, {38, 102, 93}},
      {"same near the right edge", {0, 2, 2}, {0, 12, 9}},
      {"three men, left-leaning diagonal", {18, 50, 9}, {25, 57, 50}},
      {"three men, right-leaning diagonal", {28, 92, 12}, {17, 116, 94}},
      {"edge pairs", {1, 31, 5}, {1, 41, 25}},
      {"men against a diagonal of black men", {25, 22, 8}, {40, 40, 26}},
      {"the same on the other diagonal", {25, 20, 8}, {28, 31, 52}},
      {"long exchange shapes", {0, 18, 9}, {0, 24, 18}},
      {"edge shots", {7, 10, 4}, {13, 17, 6}},
      {"others", {0, 10, 12}, {-1, -1, -1}},
  };
  int total[3] = {};
  std::printf("%-38s %18s   %s\n", "shape", "cases +100/+10/+1", "table");
  for (const Forme& f : formes) {
    char table[32] = "the rest";
    if (f.table[0] >= 0) std::snprintf(table, sizeof table, "%d / %d / %d", f.table[0], f.table[1], f.table[2]);
    std::printf("%-38s %6d / %3d / %3d   %s\n", f.nom, f.code[0], f.code[1], f.code[2], table);
    for (int k = 0; k < 3; ++k) total[k] += f.code[k];
  }
  std::printf("%-38s %6d / %3d / %3d   162 / 443 / 375\n", "total", total[0], total[1], total[2]);
}

// The long exchange going on over a third black man (41x12): two men won,
// where the man on 17 would otherwise have taken the taker back.
TEST(Motifs, EchangeLongTroisPionsRejoue) {
  rejouer({"W:W33,41,46:B5,17,27,32,37", 20, "33-28 32x23 41x12", 2, false});
}

// The long exchange with the rear man down-right, 44/50: 32-28 33x22 44x24.
TEST(Motifs, EchangeLongAutreDiagonaleRejoue) {
  rejouer({"W:W32,44,50:B1,29,33,39", 10, "32-28 33x22 44x24", 1, false});
}

// The long exchange on 41/46: 33-28 forces 32x23, and 41 takes 37 and 27.
TEST(Motifs, EchangeLongVerifieParLeGenerateur) {
  const char* fen = "W:W33,41,46,50:B27,32,37,5";
  poser(fen);
  etage = 1;
  EXPECT_GE(evaluer_motifs(0), motifs_projection(10));
  preparer_listes();
  fixer_camp_racine(0);
  ASSERT_EQ(jouer_vers(0, 33, 28), 0);
  etage = 1;
  ASSERT_EQ(generer_coups(1), 1);
  ASSERT_EQ(jouer_vers(1, 32, 23), 1);
  EXPECT_EQ(jouer_vers(0, 41, 21), 2);
}

// Black's own statements: the pair shot 29-33 38x29 24x33x44 on black's left
// wing has no white twin.
TEST(Motifs, CatalogueNoirPlusLong) {
  poser("B:W38,39:B20,24,28,29");
  const Vue v = vue_damier();
  EXPECT_GT(motifs_supplement_noir(tourner(v)), 0);
  etage = 1;  // black to move
  EXPECT_EQ(evaluer_motifs(1), motifs_projection(10));
  preparer_listes();
  fixer_camp_racine(1);
  ASSERT_EQ(jouer_vers(1, 29, 33), 0);
  etage = 1;
  ASSERT_EQ(generer_coups(0), 1);
  ASSERT_EQ(jouer_vers(0, 38, 29), 1);
  EXPECT_EQ(jouer_vers(1, 24, 44), 2);
  // The rotated position, white to move, is not scored the same way.
  poser("W:W22,23,27,31:B12,13");
  etage = 1;
  EXPECT_EQ(evaluer_motifs(0), 0);
}

TEST(Percees, PionSur7) {
  poser("W:W7:B11");
  etage = 1;  // white to move
  EXPECT_EQ(evaluer_percees(0), 180);
  etage = 2;
  EXPECT_EQ(evaluer_percees(1), -180);
  // Black to move, a black man on 11 guards.
  EXPECT_EQ(evaluer_percees(0), 0);
  poser("W:W7:B12");
  EXPECT_EQ(evaluer_percees(0), 0);
  poser("W:W7:B3");
  EXPECT_EQ(evaluer_percees(0), 120) << "doubled, clamped, not raised for the other side to move";
}

TEST(Securite, PionSeulSur28) {
  poser("W:W28:B5");
  EXPECT_EQ(evaluer_securite(0), 0);
  poser("W:W46:B23");  // the black mirror
  EXPECT_EQ(evaluer_securite(1), 0);
}

TEST(Securite, ExceptionDeLaCase24) {
  // White 24: holes -14, one free front square +2, not taken by 19 (-12).
  // Black 19: holes -14, attacked by 24 with 13 empty -50, one free square +2.
  poser("W:W24:B19");
  EXPECT_EQ(evaluer_securite(0), -12 + 62);
  Position p = position_courante();
  poser_position(tournee(p));  // black 27 against white 32
  EXPECT_EQ(evaluer_securite(1), -12 + 62);
}

TEST(Securite, BordsJamaisExamines) {
  poser("W:W6,16,26,36,46,15,25,45,47:B5,35,2,4");
  EXPECT_EQ(evaluer_securite(0), 0);
}

TEST(AvantPostes, Soutenu) {
  poser("W:W24,35:B25");
  etage = 1;
  EXPECT_EQ(evaluer_avant_postes(0), 90);  // 67 doubled is 134
  EXPECT_EQ(evaluer_avant_postes(1), -90);
  poser("W:W24,35:B20,15");  // 67 / 2 / 2 = 16
  EXPECT_EQ(evaluer_avant_postes(0), 32);
  poser("W:W24,35:B20,15,25,19,14");  // two attackers against one supporter
  EXPECT_EQ(evaluer_avant_postes(0), -46);
  poser("W:W24,35,30:B25");  // 30 occupied: no outpost
  EXPECT_EQ(evaluer_avant_postes(0), 0);
  poser("B:B27,16:W26");  // the black mirror
  etage = 1;
  EXPECT_EQ(evaluer_avant_postes(1), 90);
}

// Random positions from random games, with men only and with kings.
std::vector<Position> positions_au_hasard(int nombre, unsigned graine) {
  std::vector<Position> r;
  std::mt19937 alea(graine);
  while (static_cast<int>(r.size()) < nombre) {
    poser("W:W31-50:B1-20");
    int camp = 0;
    if (!jouer_au_hasard(alea, 10 + static_cast<int>(alea() % 70), camp)) continue;
    r.push_back(position_courante());
  }
  return r;
}

TEST(Evaluer, Bornes) {
  parametres_defaut();
  for (const Position& p : positions_au_hasard(300, 7)) {
    poser_position(p);
    for (int ply = 1; ply <= 2; ++ply) {
      etage = static_cast<int8_t>(ply);
      for (int camp = 0; camp < 2; ++camp) {
        ASSERT_LE(std::abs(evaluer_formations(camp)), 50);
        ASSERT_LE(std::abs(evaluer_percees(camp)), 180);
        ASSERT_LE(std::abs(evaluer_securite(camp)), 70);
        ASSERT_LE(std::abs(evaluer_avant_postes(camp)), 90);
        ASSERT_LE(std::abs(evaluer_motifs(camp)), 180);
      }
    }
  }
}

// The catalogue checked on positions of random games without kings, white to
// move with nothing to take: a search of four plies and the captures after
// them finds material won nearly always where the catalogue claims a
// decisive shot (100 or more), and far more often where it claims a shot (10
// to 99) than where it claims nothing. The minor chances (1 to 9) are shown
// beside them.
TEST(Motifs, TirsConfirmesParUneRecherche) {
  int vus[4] = {}, confirmes[4] = {};  // claims of 0, of 10 to 99, of 100 or more, of 1 to 9
  std::mt19937 alea(5);
  for (int k = 0; k < 3000; ++k) {
    poser("W:W31-50:B1-20");
    int camp = 0;
    if (!jouer_au_hasard(alea, 20 + static_cast<int>(alea() % 50), camp)) continue;
    Position p = position_courante();
    if (camp == 1) p = tournee(p);
    poser_position(p);
    if (nb_par_code[DAME_BLANCHE] + nb_par_code[DAME_NOIRE] > 0) continue;
    preparer_listes();
    fixer_camp_racine(0);
    etage = 1;
    if (generer_coups(0) == 0 || liste(1)[0].nb_prises > 0) continue;
    const int a = motifs_catalogue_blanc(vue_damier());
    const int classe = a >= 100 ? 2 : a >= 10 ? 1 : a == 0 ? 0 : a > 0 ? 3 : -1;
    if (classe < 0) continue;
    const int avant = materiel_blanc();
    ++vus[classe];
    confirmes[classe] += materiel_apres(0, 4, 1) > avant;
  }
  std::printf("claims     positions  material won\n");
  const char* noms[4] = {"none", "10 to 99", "100 or more", "1 to 9"};
  for (int c = 0; c < 4; ++c)
    std::printf("%-11s %8d  %8d (%d%%)\n", noms[c], vus[c], confirmes[c], vus[c] ? 100 * confirmes[c] / vus[c] : 0);
  ASSERT_GE(vus[2], 5);
  EXPECT_GE(10 * confirmes[2], 8 * vus[2]) << "decisive shots that win nothing";
  EXPECT_GE(confirmes[1] * vus[0], 2 * confirmes[0] * vus[1]) << "shots that win no more often than no shot";
}

// Statements that a search shows to win nothing on their own, counted as
// minor chances: 22/27 against 12 and 9, 27/31 against 17 and 13, 30/34
// against 19 and 25, the black edge men cut off on 6/16 and 15/25.
TEST(Motifs, ChancesMineuresSansGain) {
  const char* fens[] = {"W:W22,27,46:B5,9,12", "W:W27,31,46:B5,13,17", "W:W30,34,46:B1,19,25",
                        "W:W21,46:B5,6,16", "W:W30,46:B1,15,25"};
  for (const char* fen : fens) {
    poser(fen);
    EXPECT_EQ(motifs_catalogue_blanc(vue_damier()), 1) << fen;
    preparer_listes();
    fixer_camp_racine(0);
    const int avant = materiel_blanc();
    EXPECT_LE(materiel_apres(0, 6, 1), avant) << fen;
  }
}

// The view's shortcuts give the view read square by square: without kings
// the empty squares are those without a man, and both men sets turned at
// once are each set turned.
TEST(Evaluer, VueSansDamesEtRotationDesDeuxCouleurs) {
  int sans_dames = 0, avec_dames = 0;
  for (const Position& p : positions_au_hasard(300, 5)) {
    poser_position(p);
    Vue attendue;
    for (int s = 1; s <= 50; ++s) {
      attendue.w |= p.cases[s] == PION_BLANC ? M(s) : 0;
      attendue.b |= p.cases[s] == PION_NOIR ? M(s) : 0;
      attendue.v |= p.cases[s] == VIDE ? M(s) : 0;
    }
    const Vue v = vue_damier();
    ASSERT_EQ(v.w, attendue.w) << ecrire_fen(p);
    ASSERT_EQ(v.b, attendue.b) << ecrire_fen(p);
    ASSERT_EQ(v.v, attendue.v) << ecrire_fen(p);
    uint64_t w, b;
    tourner_deux(v.w, v.b, w, b);
    ASSERT_EQ(w, tourner_masque(v.w));
    ASSERT_EQ(b, tourner_masque(v.b));
    const Vue t = tourner(v);
    ASSERT_EQ(t.w, tourner_masque(v.b));
    ASSERT_EQ(t.v, tourner_masque(v.v));
    if (nb_par_code[DAME_BLANCHE] + nb_par_code[DAME_NOIRE] > 0) {
      ++avec_dames;
      continue;
    }
    ++sans_dames;
    const Vue u = vue_damier<true>(), tu = tourner<true>(u);
    ASSERT_TRUE(u.w == v.w && u.b == v.b && u.v == v.v) << ecrire_fen(p);
    ASSERT_TRUE(tu.w == t.w && tu.b == t.b && tu.v == t.v) << ecrire_fen(p);
  }
  EXPECT_GT(sans_dames, 50);
  EXPECT_GT(avec_dames, 20);
}

// The search's call, reading the board from the masks it carries, gives the
// evaluation that reads the board, with kings or not, whatever the last move.
TEST(Evaluer, MasquesDeLaRechercheCommeLeDamier) {
  parametres_defaut();
  int avec_dames = 0;
  for (const Position& p : positions_au_hasard(300, 13)) {
    for (int camp = 0; camp < 2; ++camp) {
      preparer_racine(ecrire_fen(p), camp);
      avec_dames += camp == 0 && nb_par_code[DAME_BLANCHE] + nb_par_code[DAME_NOIRE] > 0;
      const Masques m = masques_damier();
      for (int s = 1; s <= 50; s += 7) {
        etat_evaluation.case_arrivee = static_cast<uint8_t>(s);
        for (int ply = 2; ply <= 5; ++ply) {
          etage = static_cast<int8_t>(ply);
          ASSERT_EQ(evaluer(camp, -32000, 32000, m), evaluer(camp, -32000, 32000))
              << ecrire_fen(p) << " camp " << camp << " square " << s << " ply " << ply;
        }
      }
    }
  }
  EXPECT_GT(avec_dames, 20);
}

TEST(Evaluer, RotationEchangeLesCouleurs) {
  parametres_defaut();
  int compares = 0, avec_motifs = 0;
  for (const Position& p : positions_au_hasard(400, 11)) {
    const Position q = tournee(p);
    poser_position(p);
    const Vue v = vue_damier();
    poser_position(q);
    const Vue w = vue_damier();
    if (motifs_supplement_noir(tourner(v)) != 0 || motifs_supplement_noir(tourner(w)) != 0) continue;
    for (int camp = 0; camp < 2; ++camp) {
      int16_t score[2];
      DetailEvaluation d[2];
      for (int k = 0; k < 2; ++k) {
        preparer_racine(ecrire_fen(k == 0 ? p : q), k == 0 ? camp : 1 - camp);
        etat_evaluation.variante1 = etat_evaluation.variante2 = 0;  // variant squares are not symmetric
        score[k] = evaluer_position(k == 0 ? camp : 1 - camp);
        evaluer_detail(k == 0 ? camp : 1 - camp, -32000, 32000, d[k]);
      }
      ASSERT_EQ(score[0], score[1]) << ecrire_fen(p) << " camp " << camp;
      ASSERT_EQ(d[0].motifs, d[1].motifs);
      ASSERT_EQ(d[0].percees, d[1].percees);
      avec_motifs += d[0].motifs != 0;
      ++compares;
    }
  }
  EXPECT_GT(compares, 600);
  EXPECT_GT(avec_motifs, 10) << "the shot catalogue should find something in random games";
}

}  // namespace
