// The eval command as a user runs it.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

#include "test_eval_outils.h"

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

std::string derniere_ligne(std::string s) {
  while (!s.empty() && s.back() == '\n') s.pop_back();
  const size_t i = s.rfind('\n');
  return i == std::string::npos ? s : s.substr(i + 1);
}

TEST(CliEval, DerniereLigneLesDeuxValeursDeLaFenetre) {
  const std::string fen = "W:W24,29,33,35,40,44,45:B25,19,13,14,15";
  const Sortie s = lancer("eval " + fen);
  ASSERT_EQ(s.statut, 0) << s.texte;
  // The same computation in this process: a root prepared on the position,
  // then the window's values, halved.
  parametres_defaut();
  poser(fen);
  fixer_camp_racine(trait);
  preparer_evaluation();
  const int blanc = evaluer_position(0) / 2, noir = evaluer_position(1) / 2;
  EXPECT_EQ(derniere_ligne(s.texte), std::to_string(blanc) + " " + std::to_string(noir));
  for (const char* terme : {"material", "men tables", "tempo", "zones and centre", "runaway men", "shots",
                            "formations", "man safety", "outposts", "scaling divisor"})
    EXPECT_NE(s.texte.find(terme), std::string::npos) << terme;
}

TEST(CliEval, Erreurs) {
  Sortie s = lancer("eval W:W99");
  EXPECT_EQ(s.statut, 2);
  s = lancer("eval W:W31-50:B1-20 --par /nonexistent/x.par");
  EXPECT_EQ(s.statut, 2);
  EXPECT_NE(s.texte.find("parameter file"), std::string::npos);
}

}  // namespace
