#include <gtest/gtest.h>

#include <random>

#include "board/captures.h"
#include "engine/generateur.h"
#include "engine/jouer.h"
#include "fixtures.h"

namespace {

// Generation order, before any ordering: ply 2 with no depth set orders nothing.
std::vector<std::string> ordre_generation(const std::string& fen) {
  poser(fen);
  preparer_listes();
  vider_tueurs();
  vider_refutations();
  profondeur = 0;
  suivre_variante = 0;
  coup_hachage = {0, 0};
  etage = 2;
  const int n = generer_coups(trait);
  std::vector<std::string> r;
  for (int i = 0; i < n; ++i) r.push_back(notation(liste(2)[i]));
  return r;
}

TEST(Generateur, OrdreDeVisiteDepuisLeDepart) {
  EXPECT_EQ(ordre_generation("W:W31-50:B1-20"),
            std::vector<std::string>({"35-30", "34-29", "34-30", "33-28", "33-29", "32-27", "32-28", "31-26", "31-27"}));
  EXPECT_EQ(ordre_generation("B:W31-50:B1-20"),
            std::vector<std::string>({"16-21", "17-21", "17-22", "18-22", "18-23", "19-23", "19-24", "20-24", "20-25"}));
}

TEST(Generateur, OrdreDesCasesDuHaut) {
  // White visits 6 before 3, 4, 1, 2, 5; black the reverse.
  EXPECT_EQ(ordre_cases[46], 3);
  EXPECT_EQ(ordre_cases[50], 5);
  EXPECT_EQ(ordre_generation("W:WK6,K3,K1,K5:B50").front().substr(0, 2), "06");
  EXPECT_EQ(ordre_generation("B:W50:BK6,K3,K1,K5").front().substr(0, 2), "05");
}

TEST(Generateur, LesDamesGlissentDansLOrdreDesDirections) {
  EXPECT_EQ(ordre_generation("W:WK28:B1"),
            std::vector<std::string>({"28-22", "28-17", "28-11", "28-06", "28-23", "28-19", "28-14", "28-10", "28-05",
                                      "28-32", "28-37", "28-41", "28-46", "28-33", "28-39", "28-44", "28-50"}));
}

TEST(Generateur, SuivreVarianteMetLaPrisePrincipaleEnTete) {
  poser("W:W31,32,33:B26,27,28");
  preparer_listes();
  vider_tueurs();
  vider_refutations();
  profondeur = 0;
  etage = 3;
  const int n0 = generer_coups(0);
  ASSERT_EQ(n0, 4);
  const Coup troisieme = liste(3)[2];
  Variante[1][3] = troisieme;
  suivre_variante = 1;
  etage = 3;
  generer_coups(0);
  suivre_variante = 0;
  EXPECT_TRUE(coups_egaux(liste(3)[0], troisieme));
  EXPECT_EQ(liste(3)[0].score, 100);
  EXPECT_EQ(liste(3)[1].score, 80);
  EXPECT_EQ(liste(3)[2].score, 79);
}

TEST(Generateur, RacineTrieeParLesScoresPrecedents) {
  poser("W:W31-50:B1-20");
  preparer_listes();
  vider_tueurs();
  vider_refutations();
  profondeur = 0;
  coup_hachage = {0, 0};
  // Previous iteration: 33-28 scored best, 31-27 second.
  racine_depart[0] = 33; racine_arrivee[0] = 28; racine_score[0] = 100;
  racine_depart[1] = 31; racine_arrivee[1] = 27; racine_score[1] = 50;
  for (int j = 2; j < 9; ++j) racine_depart[j] = racine_arrivee[j] = 0;
  etage = 1;
  generer_coups(0);
  EXPECT_EQ(notation(liste(1)[0]), "33-28");
  EXPECT_EQ(liste(1)[0].score, 100 - 3);  // previous score minus generation index
  EXPECT_EQ(notation(liste(1)[1]), "31-27");
  EXPECT_EQ(liste(1)[1].score, 50 - 8);
  for (int j = 0; j < 2; ++j) racine_depart[j] = racine_arrivee[j] = 0;
}

TEST(Generateur, TueurMisEnTeteEtScoresRemisAZero) {
  poser("W:W31-50:B1-20");
  preparer_listes();
  vider_tueurs();
  vider_refutations();
  coup_hachage = {0, 0};
  profondeur = 10;
  Tueurs[3][0].de = 34;  // the third move of the list
  Tueurs[3][0].vers = 30;
  Tueurs[3][0].score = 10;
  etage = 3;
  const int n = generer_coups(0);
  EXPECT_EQ(notation(liste(3)[0]), "34-30");
  for (int i = 0; i < n; ++i) EXPECT_EQ(liste(3)[i].score, 0);
  profondeur = 0;
}

TEST(Generateur, LeCoupDeLaTableResteEnTete) {
  poser("W:W31-50:B1-20");
  preparer_listes();
  vider_tueurs();
  vider_refutations();
  profondeur = 10;
  coup_hachage = {31, 26};
  Tueurs[3][0].de = 34;
  Tueurs[3][0].vers = 30;
  etage = 3;
  generer_coups(0);
  EXPECT_EQ(notation(liste(3)[0]), "31-26");
  coup_hachage = {0, 0};
  profondeur = 0;
}

TEST(Generateur, NoterTueurGardeLesDeuxMeilleurs) {
  vider_tueurs();
  Coup a{}, b{}, c{};
  a.de = 32; a.vers = 28;
  b.de = 33; b.vers = 29;
  c.de = 34; c.vers = 30;
  noter_tueur(a, 50, 3);
  noter_tueur(b, 80, 3);
  noter_tueur(c, 60, 3);
  EXPECT_TRUE(coups_egaux(Tueurs[3][0], b));
  EXPECT_EQ(Tueurs[3][0].score, 80);
  EXPECT_TRUE(coups_egaux(Tueurs[3][1], c));
  EXPECT_EQ(Tueurs[3][1].score, 60);
  // At an even ply a lower score is better.
  noter_tueur(a, 50, 4);
  noter_tueur(b, 80, 4);
  noter_tueur(c, 20, 4);
  EXPECT_TRUE(coups_egaux(Tueurs[4][0], c));
  EXPECT_TRUE(coups_egaux(Tueurs[4][1], a));
  // The first killer itself is never noted again.
  noter_tueur(b, 500, 3);
  EXPECT_EQ(Tueurs[3][0].score, 80);
}

TEST(Generateur, RefutationSaufPremierTueur) {
  vider_tueurs();
  vider_refutations();
  Coup a{}, b{};
  a.de = 32; a.vers = 28;
  b.de = 33; b.vers = 29;
  noter_tueur(a, 50, 5);
  noter_refutation(a, 0, 5);
  EXPECT_EQ(Refutations[5].de, 0);
  noter_refutation(b, 0, 5);
  EXPECT_TRUE(coups_egaux(Refutations[5], b));
}

TEST(Generateur, ViderDonneLesScoresVides) {
  vider_tueurs();
  vider_refutations();
  for (int p = 1; p <= MAX_ETAGES; ++p) {
    const int16_t vide = p % 2 ? -32000 : 32000;
    EXPECT_EQ(Tueurs[p][0].de, 0);
    EXPECT_EQ(Tueurs[p][0].score, vide);
    EXPECT_EQ(Tueurs[p][1].score, vide);
    EXPECT_EQ(Refutations[p].vers, 0);
  }
}

TEST(Generateur, SemerTueursDepuisLaVariante) {
  std::memset(Variante, 0, sizeof Variante);
  Variante[1][1].de = 32; Variante[1][1].vers = 28;
  Variante[1][2].de = 19; Variante[1][2].vers = 23;
  Variante[1][3].de = 28; Variante[1][3].vers = 19; Variante[1][3].nb_prises = 1;
  Variante[1][4].de = 14; Variante[1][4].vers = 23;
  semer_tueurs(40, 3);
  EXPECT_EQ(Tueurs[1][0].de, 32);
  EXPECT_EQ(Tueurs[1][0].score, 40 - 290);
  EXPECT_EQ(Tueurs[1][1].score, -32000);
  EXPECT_EQ(Tueurs[2][0].de, 19);
  EXPECT_EQ(Tueurs[2][0].score, 40 + 290);
  EXPECT_EQ(Tueurs[2][1].score, 32000);
  EXPECT_EQ(Tueurs[3][0].de, 0);  // a capture empties both
  EXPECT_EQ(Tueurs[3][0].score, -32000);
  EXPECT_EQ(Tueurs[4][0].de, 0);  // beyond the limit
  EXPECT_EQ(Tueurs[4][0].score, 32000);
  std::memset(Variante, 0, sizeof Variante);
}

// The masks carried from move to move stay those read from the board: every
// move of random games from positions with men, kings, long captures and
// promotions, including captures that end on their own starting square.
const char* const DEPARTS_MASQUES[] = {"W:W31-50:B1-20", "W:WK3,28,32,33,37,38,42:B12,13,17,19,24,26,K49",
                                       "B:W7,9,18,19,29,30,39:BK35,12,14", "W:WK46:B41,42,31,32,21,22,11,12,13"};

// Random games from each start, each move made by jouer (move, its index in
// the list, the masks before it), which returns the masks it carries to the
// next position; they must be those read from the board.
template <class Jouer>
void suivre_masques(unsigned graine, Jouer jouer) {
  std::mt19937 alea(graine);
  int coups = 0, prises = 0, promotions = 0;
  for (const char* fen : DEPARTS_MASQUES) {
    for (int partie = 0; partie < 20; ++partie) {
      poser(fen);
      preparer_listes();
      profondeur = 0;
      fixer_camp_racine(trait);
      preparer_apports();
      int camp = trait;
      Masques m = masques_damier();
      for (int k = 0; k < 60; ++k) {
        etage = 1;
        const int n = generer_coups(camp, m);
        if (n == 0) break;
        const int i = static_cast<int>(alea() % static_cast<unsigned>(n));
        const Coup c = liste(1)[i];
        const uint8_t piece = Damier[c.de];
        m = jouer(c, i, m);
        const Masques lus = masques_damier();
        ASSERT_EQ(m.vides, lus.vides) << fen << " move " << k;
        ASSERT_EQ(m.blancs, lus.blancs) << fen << " move " << k;
        ASSERT_EQ(m.noirs, lus.noirs) << fen << " move " << k;
        ASSERT_EQ(m.dames, lus.dames) << fen << " move " << k;
        ++coups;
        prises += c.nb_prises > 0;
        promotions += Damier[c.vers] != piece;
        camp = 1 - camp;
      }
    }
  }
  EXPECT_GT(coups, 1000);
  EXPECT_GT(prises, 100);
  EXPECT_GT(promotions, 10);
}

TEST(Generateur, MasquesApresUnCoupCommeLus) {
  suivre_masques(7, [](const Coup& c, int i, const Masques& m) {
    const Masques apres = masques_apres(m, c, Damier[c.de]);
    jouer_coup(i);
    return apres;
  });
}

// The search's make-move gives the masks of the position it leaves on the
// board, from the same random games.
TEST(Generateur, MasquesDuCoupJoueCommeLus) {
  suivre_masques(11, [](const Coup& c, int, const Masques& m) { return faire_coup(c, m); });
}

// The captures of a side found by the searches on the board that the rules
// use, piece by piece in the engine's visiting order.
struct ListeDamier {
  static constexpr bool AVEC_ARRIVEES = false;
  static inline std::vector<Coup> coups;
  static void vider() { coups.clear(); }
  static void ajouter(int l) {
    Coup c{};
    c.de = case_origine;
    c.vers = static_cast<uint8_t>(l);
    c.nb_prises = max_prises;
    std::memcpy(c.prises, chemin_prises + 1, max_prises);
    coups.push_back(c);
  }
};

std::vector<Coup> prises_sur_le_damier(int camp) {
  ListeDamier::coups.clear();
  max_prises = 0;
  chemin_prises[1] = 0;
  codes_adverses[0] = camp == 1 ? PION_BLANC : PION_NOIR;
  codes_adverses[1] = camp == 1 ? DAME_BLANCHE : DAME_NOIRE;
  for (int k = 1; k <= 50; ++k) {
    const int s = camp == 1 ? ordre_cases[51 - k] : ordre_cases[k];
    const uint8_t b = Damier[s];
    if (b == VIDE || (b >= PION_NOIR) != (camp == 1)) continue;
    case_origine = static_cast<uint8_t>(s);
    if (est_dame(b)) Captures<ListeDamier>::dame(s, 7, 1);
    else Captures<ListeDamier>::pion(s, 1);
    Damier[s] = b;
  }
  return ListeDamier::coups;
}

// The engine's captures are those of the searches on the board, in the same
// order, with the same jumped squares in the same order: along random games
// with men, kings, long captures of both, and captures crossing their own
// starting square.
TEST(Generateur, PrisesCommeSurLeDamier) {
  const char* const departs[] = {"W:W31-50:B1-20", "W:WK3,28,32,33,37,38,42:B12,13,17,19,24,26,K49",
                                 "B:BK17,K24:W6,9,10,11,20,21,22,23,30,K31,33,37,41,42,43,44,46",
                                 "W:WK46:B41,42,31,32,21,22,11,12,13", "W:WK1,K50:B7,9,17,19,20,30,31,33,43,44,K12"};
  std::mt19937 alea(11);
  int listes = 0, prises_de_dame = 0, longues = 0;
  for (const char* fen : departs) {
    for (int partie = 0; partie < 40; ++partie) {
      poser(fen);
      preparer_listes();
      profondeur = 0;
      suivre_variante = 0;
      int camp = trait;
      for (int k = 0; k < 80; ++k) {
        etage = 2;
        const int n = generer_coups(camp);
        if (n == 0) break;
        if (max_prises > 0) {
          const std::vector<Coup> attendus = prises_sur_le_damier(camp);
          ASSERT_EQ(static_cast<size_t>(n), attendus.size()) << fen << " move " << k;
          for (int i = 0; i < n; ++i) {
            const Coup& c = liste(2)[i];
            ASSERT_EQ(notation(c), notation(attendus[static_cast<size_t>(i)])) << fen << " move " << k << " #" << i;
            ASSERT_EQ(c.nb_prises, attendus[static_cast<size_t>(i)].nb_prises);
            ASSERT_EQ(std::memcmp(c.prises, attendus[static_cast<size_t>(i)].prises, c.nb_prises), 0) << fen << " move " << k << " #" << i;
            prises_de_dame += est_dame(Damier[c.de]);
          }
          ++listes;
          longues += max_prises >= 3;
        }
        etage = 1;
        const int m = generer_coups(camp);
        jouer_coup(static_cast<int>(alea() % static_cast<unsigned>(m)));
        camp = 1 - camp;
      }
    }
  }
  EXPECT_GT(listes, 1000);
  EXPECT_GT(prises_de_dame, 500);
  EXPECT_GT(longues, 50);
}

}  // namespace
