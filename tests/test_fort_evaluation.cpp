/*
 * Tests the fort evaluation: the same score with colours inverted, scores bounded away from
 * decisive values, hand-picked comparisons, and reading, writing and loading weight files.
 * Positions come from FEN through lire_fen and depuis_damier, or from random games. charger_poids
 * replaces the weights in use, which evaluer and poids_actuels read, while evaluer_avec takes
 * weights as an argument. The fixture's TearDown reloads the built-in weights from a written file,
 * so every test starts from them.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "board/fen.h"
#include "evaluation/fort/evaluation_fort.h"

namespace {

// A FEN that does not parse fails the test, but the conversion of whatever b holds is still
// returned.
fort::Position lue(const std::string& fen) {
  ::Position b;
  std::string erreur;
  EXPECT_TRUE(lire_fen(fen, b, erreur)) << fen << ": " << erreur;
  return fort::depuis_damier(b.cases, b.camp);
}

// Colours swapped, square s becoming 51 - s, the other side to move.
fort::Position inverse(const fort::Position& p) {
  fort::Position q;
  for (int s = 1; s <= 50; ++s) {
    const uint64_t de = MASQUE_CASE[s], vers = MASQUE_CASE[51 - s];
    if (p.blancs & de) q.noirs |= vers;
    if (p.noirs & de) q.blancs |= vers;
    if (p.dames & de) q.dames |= vers;
  }
  q.trait = static_cast<uint8_t>(p.trait ^ 1);
  return q;
}

// Positions of random games from the start, kings and endings included.
std::vector<fort::Position> positions_de_parties(int parties, unsigned graine) {
  std::mt19937 alea(graine);
  std::vector<fort::Position> r;
  for (int g = 0; g < parties; ++g) {
    fort::Position p = lue("W:W31-50:B1-20");
    for (int pli = 0; pli < 200; ++pli) {
      fort::Liste l;
      if (fort::generer(p, l) == 0) break;
      p = fort::jouer(p, l.coups[alea() % static_cast<unsigned>(l.n)]);
      r.push_back(p);
    }
  }
  return r;
}

// Each term gets independent middle-game and endgame weights in [-amplitude, amplitude]; the same
// seed gives the same weights.
fort::Poids au_hasard(unsigned graine, int amplitude) {
  std::mt19937 alea(graine);
  std::uniform_int_distribution<int> d(-amplitude, amplitude);
  fort::Poids w;
  for (int t = 0; t < fort::NB_TERMES; ++t) w.mg[t] = d(alea), w.eg[t] = d(alea);
  return w;
}

// The stream is a temporary, closed at the end of its statement, so the file is complete before
// the path is returned. A file of the same name is overwritten.
std::string fichier_temporaire(const std::string& nom, const std::string& texte) {
  const auto chemin = std::filesystem::temp_directory_path() / ("velunor_test_poids_" + nom);
  std::ofstream(chemin, std::ios::binary) << texte;
  return chemin.string();
}

// The weights in use stay those of the build between tests.
struct FortEvaluation : ::testing::Test {
  void TearDown() override {
    std::string erreur;
    ASSERT_TRUE(fort::charger_poids(fichier_temporaire("integres", fort::ecrire_poids(fort::poids_integres())), erreur)) << erreur;
  }
};

// The equality must also hold for random weights, so it cannot come from the particular values of
// the built-in ones.
TEST_F(FortEvaluation, LesCouleursInverseesDonnentLeMemeScore) {
  const auto positions = positions_de_parties(30, 7);
  const fort::Poids poids[] = {fort::poids_integres(), au_hasard(1, 300), au_hasard(2, fort::POIDS_MAX)};
  for (const fort::Poids& w : poids)
    for (const fort::Position& p : positions) ASSERT_EQ(fort::evaluer_avec(p, w), fort::evaluer_avec(inverse(p), w));
}

// The bound must hold even with every weight at POIDS_MAX, on positions such as twenty kings
// against one man.
TEST_F(FortEvaluation, ResteLoinDesScoresDecisifs) {
  auto positions = positions_de_parties(10, 3);
  for (const char* fen : {"W:WK1-K20:B50", "B:WK1-K20:B50", "W:W31-50:B1-20", "W:W6-15,36-50:B26"})
    positions.push_back(lue(fen));
  fort::Poids extremes;
  extremes.mg.fill(fort::POIDS_MAX);
  extremes.eg.fill(fort::POIDS_MAX);
  for (const fort::Poids& w : {fort::poids_integres(), extremes, au_hasard(5, fort::POIDS_MAX)})
    for (const fort::Position& p : positions) ASSERT_LE(std::abs(fort::evaluer_avec(p, w)), 20000);
}

// (better, worse) for the side to move, the same material on both.
struct Comparaison {
  const char* meilleure;
  const char* pire;
  int ecart;  // at least (a few units in endings, where every weight is small)
};

TEST_F(FortEvaluation, CasAMain) {
  // Each score is for the side to move, so in the second case, with black to move and white short
  // of man 50, the first position is better for black.
  const Comparaison cas[] = {
      // A man up weighs more than anything the men's places give.
      {"W:W31-50:B1-19", "W:W31-50:B1-20", 100},
      {"B:W31-49:B1-20", "B:W31-50:B1-20", 100},
      // A king is worth more than a man.
      {"W:WK46,31-39:B1-10", "W:W46,31-39:B1-10", 100},
      // A man that runs to the crown against one two squares ahead that meets a wall.
      {"W:W12,47:B4,5", "W:W12,47:B2,3", 10},
      {"W:W17,47:B5,10", "W:W17,47:B2,7", 10},
  };
  for (const Comparaison& c : cas) {
    EXPECT_GE(fort::evaluer(lue(c.meilleure)) - fort::evaluer(lue(c.pire)), c.ecart) << c.meilleure << " / " << c.pire;
  }
}

// The shipped file, read whole from the source tree, must parse to the built-in weights, and at
// this point the weights in use must be those same ones.
TEST_F(FortEvaluation, LeFichierLivreEstCeluiDuProgramme) {
  std::ifstream in(std::string(VELUNOR_SOURCES) + "/evaluation/fort/poids.txt", std::ios::binary);
  const std::string texte{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  fort::Poids w;
  std::string erreur;
  ASSERT_TRUE(fort::lire_poids(texte, w, erreur)) << erreur;
  EXPECT_EQ(w, fort::poids_integres());
  EXPECT_EQ(fort::poids_actuels(), fort::poids_integres());
}

TEST_F(FortEvaluation, LesPoidsFontLAllerRetour) {
  const fort::Poids w = au_hasard(9, fort::POIDS_MAX);
  std::string erreur;
  ASSERT_TRUE(fort::charger_poids(fichier_temporaire("hasard", fort::ecrire_poids(w)), erreur)) << erreur;
  EXPECT_EQ(fort::poids_actuels(), w);
  const fort::Position p = lue("W:W12,31-40,K47:B1-10,K29");
  EXPECT_EQ(fort::evaluer(p), fort::evaluer_avec(p, w));
}

TEST_F(FortEvaluation, UnFichierQuiNeConvientPasEstRefuse) {
  const std::string bon = fort::ecrire_poids(fort::poids_integres());
  // Drops the last line: the search for a newline starts before the final one and keeps the
  // newline it finds. For "a\nb\n" (size 4), rfind from index 2 finds index 1, leaving "a\n".
  const std::string sans_derniere = bon.substr(0, bon.rfind('\n', bon.size() - 2) + 1);
  struct Cas {
    const char* nom;
    std::string texte;
    const char* message;
  };
  // Cases that start from bon.find("dame") keep the text from the first "dame" onward, so the bad
  // pion line stands in for everything before it. Each error message must hold the file's path and
  // the expected phrase.
  const Cas cas[] = {
      {"vide", "", "missing"},
      {"court", sans_derniere, "\"case_50\" missing"},
      {"charabia", std::string("\x01\xff garbage\n") + bon, "unknown term"},
      {"inconnu", bon + "reine 1 2\n", "unknown term \"reine\""},
      {"double", bon + "pion 200 200\n", "given twice"},
      {"une_valeur", "pion 200\n" + bon.substr(bon.find("dame")), "two whole numbers"},
      {"trois_valeurs", "pion 200 200 200\n" + bon.substr(bon.find("dame")), "two whole numbers"},
      {"pas_un_nombre", "pion 200 2x0\n" + bon.substr(bon.find("dame")), "two whole numbers"},
      {"trop_grand", "pion 200 5001\n" + bon.substr(bon.find("dame")), "beyond"},
  };
  // Other weights in use first, to see that a refusal keeps them.
  const fort::Poids avant = au_hasard(4, 100);
  std::string erreur;
  ASSERT_TRUE(fort::charger_poids(fichier_temporaire("avant", fort::ecrire_poids(avant)), erreur)) << erreur;
  for (const Cas& c : cas) {
    const std::string chemin = fichier_temporaire(c.nom, c.texte);
    EXPECT_FALSE(fort::charger_poids(chemin, erreur)) << c.nom;
    EXPECT_NE(erreur.find(chemin), std::string::npos) << erreur;
    EXPECT_NE(erreur.find(c.message), std::string::npos) << c.nom << ": " << erreur;
    EXPECT_EQ(fort::poids_actuels(), avant) << c.nom;
  }
  // A path that does not exist and a directory both fail with "cannot read" and leave the weights
  // in use unchanged.
  for (const std::string& chemin : {std::string("/nonexistent/poids.txt"), std::filesystem::temp_directory_path().string()}) {
    EXPECT_FALSE(fort::charger_poids(chemin, erreur));
    EXPECT_NE(erreur.find("cannot read"), std::string::npos) << erreur;
    EXPECT_EQ(fort::poids_actuels(), avant);
  }
}

}  // namespace
