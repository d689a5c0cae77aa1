// probe and dbstats as a user runs them.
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

Sortie executer(const std::string& arguments) {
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

std::string fin(const std::string& t) {
  std::string s = t;
  while (!s.empty() && s.back() == '\n') s.pop_back();
  const size_t i = s.rfind('\n');
  return i == std::string::npos ? s : s.substr(i + 1);
}

}  // namespace

TEST(CliFinales, ProbeDonneLeScoreALaProfondeurDemandee) {
  Sortie s = executer("probe W:W28:B22");
  EXPECT_EQ(s.statut, 0);
  EXPECT_NE(s.texte.find("table pop.bid"), std::string::npos) << s.texte;
  EXPECT_NE(s.texte.find("byte 1"), std::string::npos);
  EXPECT_EQ(fin(s.texte), "31998");
  EXPECT_EQ(fin(executer("probe W:W28:B22 --ply 2").texte), "-31997");
  EXPECT_EQ(fin(executer("probe W:WK1:BK50").texte), "0");
  // A rule verdict, and none at all.
  s = executer("probe B:WK30:B6,11,16");
  EXPECT_NE(s.texte.find("rule verdict"), std::string::npos) << s.texte;
  EXPECT_EQ(fin(s.texte), "-31000");
  EXPECT_EQ(fin(executer("probe W:WK45,46:B9,14,20 --ply 3").texte), "31001");
  EXPECT_EQ(fin(executer("probe").texte), "none");
}

TEST(CliFinales, ProbeRefuseLesMauvaisesEntrees) {
  for (const char* a : {"probe W:X", "probe W:W28:B22 --ply 0", "probe W:W28:B22 --ply 35", "probe W:W28:B22 B:W1:B2"}) {
    const Sortie s = executer(a);
    EXPECT_EQ(s.statut, 2) << a;
    EXPECT_EQ(s.texte.find('\n'), s.texte.size() - 1) << a << ": " << s.texte;
  }
}

TEST(CliFinales, DbstatsCompteChaqueTable) {
  const Sortie s = executer("dbstats");
  EXPECT_EQ(s.statut, 0);
  EXPECT_NE(s.texte.find("dddod.bid"), std::string::npos);
  EXPECT_EQ(s.texte.find("missing"), std::string::npos);
  // Placements of each material with no man on its own promotion row, counted apart.
  EXPECT_EQ(std::stol(fin(s.texte)), 2657545);
  EXPECT_NE(s.texte.find("dod.bid          424      2024         2            3"), std::string::npos) << s.texte;
}
