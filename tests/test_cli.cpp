// The command-line tool as a user runs it: exit status and last line.
#include <gtest/gtest.h>

#include "cli.h"

#include <string>

#include "protocoles/reseau.h"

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

// Each move of play reaches a pipe (or a file) when it is played, not when the game ends.
TEST(Cli, PlayDonneChaqueCoupAussitot) {
  Processus p;
  std::string e, l;
  ASSERT_TRUE(p.lancer(std::string(VELUNOR_CLI) + " play --time 0.5 --moves 100", e)) << e;
  EXPECT_EQ(p.lire_ligne(l, 20000), 1);
  EXPECT_EQ(l.rfind("  1. white ", 0), 0u) << l;
  p.arreter(0);
}

TEST(Cli, OptionsInconnuesOuSansValeur) {
  struct Cas {
    const char* args;
    const char* message;
  };
  for (const Cas& c : {Cas{"search --depth", "velunor-cli: search: option --depth needs a value"},
                       Cas{"perft 2 --bogus", "velunor-cli: perft: unknown option \"--bogus\" (velunor-cli perft --help)"},
                       Cas{"show --bogus W:W31", "velunor-cli: show: unknown option \"--bogus\""},
                       Cas{"eval --par", "velunor-cli: eval: option --par needs a value"},
                       Cas{"play --level", "velunor-cli: play: option --level needs a value"},
                       Cas{"match --engine a --engine", "velunor-cli: match: option --engine needs a value"},
                       Cas{"dbstats --depth 3", "velunor-cli: dbstats: unknown option \"--depth\""},
                       Cas{"perft 2 --unique=yes", "velunor-cli: perft: option --unique takes no value"}}) {
    const SortieCli s = lancer_cli(c.args);
    EXPECT_EQ(s.statut, 2) << c.args;
    EXPECT_EQ(s.texte.rfind(c.message, 0), 0u) << c.args << ": " << s.texte;
    EXPECT_EQ(s.texte.find('\n'), s.texte.size() - 1) << c.args << ": " << s.texte;
  }
  // Known flags and options in the "--name=value" form still reach the command.
  EXPECT_EQ(derniere_ligne(lancer_cli("perft 3 --quiet --unique").texte), "658");
  EXPECT_EQ(lancer_cli("search --depth=1").statut, 0);
}

// The engine options of the commands that search: the profile, the threads
// and the strong engine's judge, each checked before the command runs.
TEST(Cli, OptionsDuMoteur) {
  struct Cas {
    const char* args;
    int statut;
    const char* message;  // the start of the one error line
  };
  for (const Cas& c : {Cas{"search --profile classic --depth 2", 0, ""}, Cas{"search --profile strong --threads 2 --depth 4", 0, ""},
                       Cas{"search --strong-eval classic --depth 4", 0, ""}, Cas{"play --profile classic --depth 1 --moves 2", 0, ""},
                       Cas{"search --profile fast", 2, "velunor-cli: --profile takes strong or classic"},
                       Cas{"search --threads 0", 2, "velunor-cli: --threads takes 1 to 8"},
                       Cas{"search --threads 9", 2, "velunor-cli: --threads takes 1 to 8"},
                       Cas{"search --strong-eval best", 2, "velunor-cli: --strong-eval takes classic or own"},
                       Cas{"perft 2 --profile classic", 2, "velunor-cli: perft: unknown option \"--profile\""}}) {
    const SortieCli s = lancer_cli(c.args);
    EXPECT_EQ(s.statut, c.statut) << c.args << ": " << s.texte;
    if (c.statut != 0) {
      EXPECT_EQ(s.texte.rfind(c.message, 0), 0u) << c.args << ": " << s.texte;
    }
  }
  // The strong engine finds the shot to a king, as the classique does.
  const char* fen = "'W:W27,28,30,31,32,33,34,35,36,37,38,39,40,43:B6,7,8,9,12,13,14,15,16,17,18,19,20,23'";
  for (const char* profil : {"strong", "classic"})
    EXPECT_EQ(derniere_ligne(lancer_cli(std::string("search ") + fen + " --depth 8 --threads 1 --profile " + profil).texte).substr(0, 5),
              "27-22")
        << profil;
}

TEST(Cli, AideDeChaqueCommande) {
  for (const char* c : {"show", "moves", "perft", "eval", "search", "play", "bench", "probe", "dbstats", "hub", "dxp", "match"}) {
    const SortieCli s = lancer_cli(std::string(c) + " --help");
    EXPECT_EQ(s.statut, 0) << c;
    EXPECT_EQ(s.texte.rfind(std::string("usage: velunor-cli ") + c, 0), 0u) << c << ": " << s.texte;
  }
}

}  // namespace
