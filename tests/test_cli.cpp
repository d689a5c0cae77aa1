// The command-line tool as a user runs it: exit status and last line.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace {

struct Sortie {
  int statut;
  std::string texte;
};

Sortie lancer(const std::string& arguments) {
  const std::string commande = std::string(VELUNOR_CLI) + " " + arguments + " 2>&1";
  FILE* p = popen(commande.c_str(), "r");
  Sortie s{-1, ""};
  if (!p) return s;
  std::array<char, 4096> tampon;
  size_t n;
  while ((n = fread(tampon.data(), 1, tampon.size(), p)) > 0) s.texte.append(tampon.data(), n);
  const int st = pclose(p);
  s.statut = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return s;
}

std::string derniere_ligne(const std::string& t) {
  std::string s = t;
  while (!s.empty() && s.back() == '\n') s.pop_back();
  const size_t i = s.rfind('\n');
  return i == std::string::npos ? s : s.substr(i + 1);
}

TEST(Cli, PerftDernierLigneLeCompte) {
  const Sortie s = lancer("perft 4");
  EXPECT_EQ(s.statut, 0);
  EXPECT_EQ(derniere_ligne(s.texte), "4265");
  EXPECT_NE(s.texte.find("32-28"), std::string::npos);
}

TEST(Cli, MovesDonneCheminEtPrises) {
  const Sortie s = lancer("moves 'W:W26:B12,K21,31,32'");
  EXPECT_EQ(s.statut, 0);
  EXPECT_NE(s.texte.find("26x08  path 26-17-08  captures 21,12"), std::string::npos) << s.texte;
  EXPECT_EQ(derniere_ligne(s.texte), "2");
}

TEST(Cli, MauvaisesEntreesDonnentUneLigneEtLeStatut2) {
  for (const char* args : {"moves 'W:W99'", "perft x", "perft 0", "perft 3 'Q:W1'", "bogus", "perft 3 W:W31 extra",
                           "moves 'W:W31-50:B1-20:B21'", "perft 99"}) {
    const Sortie s = lancer(args);
    EXPECT_EQ(s.statut, 2) << args;
    EXPECT_EQ(s.texte.find('\n'), s.texte.size() - 1) << args << ": " << s.texte;
  }
}

}  // namespace
