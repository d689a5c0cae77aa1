// probe and dbstats as a user runs them.
#include <gtest/gtest.h>

#include "cli.h"

#include <string>

namespace {

}  // namespace

TEST(CliFinales, ProbeDonneLeScoreALaProfondeurDemandee) {
  SortieCli s = lancer_cli("probe W:W28:B22");
  EXPECT_EQ(s.statut, 0);
  EXPECT_NE(s.texte.find("table pop.bid"), std::string::npos) << s.texte;
  EXPECT_NE(s.texte.find("byte 1"), std::string::npos);
  EXPECT_EQ(derniere_ligne(s.texte), "31998");
  EXPECT_EQ(derniere_ligne(lancer_cli("probe W:W28:B22 --ply 2").texte), "-31997");
  EXPECT_EQ(derniere_ligne(lancer_cli("probe W:WK1:BK50").texte), "0");
  // A rule verdict, and none at all.
  s = lancer_cli("probe B:WK30:B6,11,16");
  EXPECT_NE(s.texte.find("rule verdict"), std::string::npos) << s.texte;
  EXPECT_EQ(derniere_ligne(s.texte), "-31000");
  EXPECT_EQ(derniere_ligne(lancer_cli("probe W:WK45,46:B9,14,20 --ply 3").texte), "31001");
  EXPECT_EQ(derniere_ligne(lancer_cli("probe").texte), "none");
}

TEST(CliFinales, ProbeRefuseLesMauvaisesEntrees) {
  for (const char* a : {"probe W:X", "probe W:W28:B22 --ply 0", "probe W:W28:B22 --ply 35", "probe W:W28:B22 B:W1:B2"}) {
    const SortieCli s = lancer_cli(a);
    EXPECT_EQ(s.statut, 2) << a;
    EXPECT_EQ(s.texte.find('\n'), s.texte.size() - 1) << a << ": " << s.texte;
  }
}

TEST(CliFinales, DbstatsCompteChaqueTable) {
  const SortieCli s = lancer_cli("dbstats");
  EXPECT_EQ(s.statut, 0);
  EXPECT_NE(s.texte.find("dddod.bid"), std::string::npos);
  EXPECT_EQ(s.texte.find("missing"), std::string::npos);
  // Placements of each material with no man on its own promotion row, counted apart.
  EXPECT_EQ(std::stol(derniere_ligne(s.texte)), 2657545);
  EXPECT_NE(s.texte.find("dod.bid          424      2024         2            3"), std::string::npos) << s.texte;
}
