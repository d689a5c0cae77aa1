// The tactics suite and the command that runs it.
#include <gtest/gtest.h>

#include "cli.h"

#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "board/fen.h"
#include "board/fichiers.h"
#include "board/pdn.h"

namespace {

// Writes the suite into the test temporary directory and returns its path. The stream is a
// temporary, so the file is closed before the path is returned, and a later call with the same
// name replaces the earlier content.
std::string ecrire_suite(const std::string& nom, const std::string& contenu) {
  const std::string chemin = testing::TempDir() + nom;
  std::ofstream(chemin) << contenu;
  return chemin;
}

// Splits a suite line on ';' and trims the spaces at both ends of each field. A field of spaces
// only becomes empty, so "a ;  ; b" gives three fields with an empty middle one.
std::vector<std::string> champs_de(const std::string& ligne) {
  std::vector<std::string> champs;
  std::string c;
  std::istringstream flux(ligne);
  while (std::getline(flux, c, ';')) {
    // Trimming example: in "  best 32-28 " a = 2 and b = 11, so the 10 characters kept are "best
    // 32-28".
    const size_t a = c.find_first_not_of(' '), b = c.find_last_not_of(' ');
    champs.push_back(a == std::string::npos ? "" : c.substr(a, b - a + 1));
  }
  return champs;
}

// Every entry a legal position whose answer is a legal move the player must
// find: not forced, not a capture, and no position twice.
TEST(Tactique, LaSuiteALesPositionsEtLesCoupsLegaux) {
  std::string contenu;
  ASSERT_TRUE(lire_fichier(std::string(VELUNOR_SOURCES) + "/data/tactique/suite.txt", contenu));
  std::istringstream lignes(contenu);
  std::string ligne;
  std::set<std::string> positions;
  int n = 0;
  while (std::getline(lignes, ligne)) {
    // Blank lines and lines starting with '#' are skipped and not counted in n.
    if (ligne.empty() || ligne[0] == '#') continue;
    ++n;
    const std::vector<std::string> c = champs_de(ligne);
    ASSERT_EQ(c.size(), 4u) << ligne;
    Position p;
    std::string erreur;
    ASSERT_TRUE(lire_fen(c[0], p, erreur)) << ligne << ": " << erreur;
    // Positions are compared as ecrire_fen writes them back, so two texts that read to the same
    // position count as a duplicate.
    EXPECT_TRUE(positions.insert(ecrire_fen(p)).second) << ligne;
    // rfind from position 0 matches only at the start, so the second field must begin with "best
    // "; substr(5) below is the move after it.
    ASSERT_EQ(c[1].rfind("best ", 0), 0u) << ligne;
    const std::vector<Coup> legaux = coups_legaux_position(p);
    int trouves = 0;
    for (const Coup& m : legaux) {
      char t[16];
      // Each legal move is written with two-digit squares and 'x' for a capture, such as 32-28 or
      // 26x08. The expected move must equal exactly one of them, so a square below 10 needs its
      // leading zero.
      std::snprintf(t, sizeof t, "%02d%c%02d", m.de, m.nb_prises ? 'x' : '-', m.vers);
      trouves += c[1].substr(5) == t;
    }
    EXPECT_EQ(trouves, 1) << ligne;
    EXPECT_GE(legaux.size(), 2u) << ligne;
    // Checking the first move is enough when captures are compulsory, since then either every
    // legal move captures or none does.
    EXPECT_EQ(legaux.front().nb_prises, 0) << ligne;
    EXPECT_FALSE(c[2].empty() || c[3].empty()) << ligne;
  }
  // The bound is a floor, so lines added to the suite keep the test passing.
  EXPECT_GE(n, 60);  // 67 proven so far; the miner adds more with --keep
}

// A shot any search sees (32-28 gives a man for both of black's), a move the
// engine does not play, and comments: one solved, one missed.
TEST(Tactique, LaCommandeCompteLesPositionsResolues) {
  const std::string suite = ecrire_suite("tactique_trois.txt",
                                         "# three positions\n"
                                         "\n"
                                         "W:W32,33,38,43:B22,23 ; best 32-28 ; shot ; composed\n"
                                         "W:W32,33,38,43:B22,23 ; best 33-29 ; shot ; composed\n"
                                         "B:W31-50:B1-20 ; best 20-25 ; opening ; start\n");
  for (const char* profil : {"strong", "classic"}) {
    const SortieCli s = lancer_cli("tactics " + suite + " --depth 6 --threads 1 --profile " + profil);
    EXPECT_EQ(s.statut, 0) << s.texte;
    EXPECT_NE(s.texte.find("line 3: solved 32-28, found 32-28"), std::string::npos) << profil << s.texte;
    EXPECT_NE(s.texte.find("line 4: missed 33-29, found 32-28"), std::string::npos) << profil << s.texte;
    EXPECT_NE(s.texte.find("solved "), std::string::npos) << s.texte;
    const std::string fin = derniere_ligne(s.texte);
    EXPECT_TRUE(fin == "1 3" || fin == "2 3") << profil << ": " << fin;
  }
}

TEST(Tactique, UneLigneMalFormeeEstRefuseeAvecSonNumero) {
  struct Cas {
    const char* ligne;
    const char* raison;
  };
  const std::string bonne = "W:W32,33,38,43:B22,23 ; best 32-28 ; shot ; composed\n";
  for (const Cas& c : {Cas{"W:W32,33,38,43:B22,23 ; best 32-28 ; shot", "expected"},
                       Cas{"W:W31,32,99:B17 ; best 32-27 ; shot ; composed", "bad position"},
                       Cas{"W:W31,32,38:B17,21,22 ; 32-27 ; shot ; composed", "best MOVE"},
                       Cas{"W:W31,32,38:B17,21,22 ; best 32_27 ; shot ; composed", "bad move"},
                       Cas{"W:W31,32,38:B17,21,22 ; best 32-23 ; shot ; composed", "not legal"},
                       Cas{"W:W31,32,38:B17,21,22 ; best 32x27 ; shot ; composed", "not legal"},
                       Cas{"W:W32,33,38,43:B22,23 ; best 32-28 ;  ; composed", "may not be empty"}}) {
    const std::string suite = ecrire_suite("tactique_faute.txt", "# a comment\n" + bonne + c.ligne + "\n" + bonne);
    const SortieCli s = lancer_cli("tactics " + suite + " --depth 2");
    EXPECT_EQ(s.statut, 2) << c.ligne;
    // The only newline is the last character, so the output is a single line: the error.
    EXPECT_EQ(s.texte.find('\n'), s.texte.size() - 1) << c.ligne << ": " << s.texte;
    EXPECT_NE(s.texte.find("line 3: "), std::string::npos) << s.texte;
    EXPECT_NE(s.texte.find(c.raison), std::string::npos) << s.texte;
  }
  // A missing file and a missing file argument also exit with status 2.
  EXPECT_EQ(lancer_cli("tactics /nonexistent/suite.txt").statut, 2);
  EXPECT_EQ(lancer_cli("tactics").statut, 2);
}

}  // namespace
