// The eval command as a user runs it.
#include <gtest/gtest.h>

#include "cli.h"

#include <string>

#include "test_eval_outils.h"

namespace {

TEST(CliEval, DerniereLigneLesDeuxValeursDeLaFenetre) {
  const std::string fen = "W:W24,29,33,35,40,44,45:B25,19,13,14,15";
  const SortieCli s = lancer_cli("eval " + fen);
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
  SortieCli s = lancer_cli("eval W:W99");
  EXPECT_EQ(s.statut, 2);
  s = lancer_cli("eval W:W31-50:B1-20 --par /nonexistent/x.par");
  EXPECT_EQ(s.statut, 2);
  EXPECT_NE(s.texte.find("parameter file"), std::string::npos);
}

}  // namespace
