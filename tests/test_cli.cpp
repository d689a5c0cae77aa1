// The command-line tool as a user runs it: exit status and last line.
#include <gtest/gtest.h>

#include "cli.h"

#include <string>

namespace {

TEST(Cli, PerftDernierLigneLeCompte) {
  const SortieCli s = lancer_cli("perft 4");
  EXPECT_EQ(s.statut, 0);
  EXPECT_EQ(derniere_ligne(s.texte), "4265");
  EXPECT_NE(s.texte.find("32-28"), std::string::npos);
}

TEST(Cli, MovesDonneCheminEtPrises) {
  const SortieCli s = lancer_cli("moves 'W:W26:B12,K21,31,32'");
  EXPECT_EQ(s.statut, 0);
  EXPECT_NE(s.texte.find("26x08  path 26-17-08  captures 21,12"), std::string::npos) << s.texte;
  EXPECT_EQ(derniere_ligne(s.texte), "2");
}

TEST(Cli, MauvaisesEntreesDonnentUneLigneEtLeStatut2) {
  for (const char* args : {"moves 'W:W99'", "perft x", "perft 0", "perft 3 'Q:W1'", "bogus", "perft 3 W:W31 extra",
                           "moves 'W:W31-50:B1-20:B21'", "perft 99"}) {
    const SortieCli s = lancer_cli(args);
    EXPECT_EQ(s.statut, 2) << args;
    EXPECT_EQ(s.texte.find('\n'), s.texte.size() - 1) << args << ": " << s.texte;
  }
}

}  // namespace
