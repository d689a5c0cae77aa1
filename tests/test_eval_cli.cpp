// The eval command as a user runs it.
#include <gtest/gtest.h>

#include "cli.h"

#include <filesystem>
#include <fstream>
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

// The loading rules stay (a short file is read over zeros), but the command
// line says what it could not read.
TEST(CliEval, FichierDeParametresIncompletSignale) {
  namespace fs = std::filesystem;
  const fs::path dossier = fs::path(::testing::TempDir()) / "parametres_cli";
  fs::create_directories(dossier);
  std::ofstream(dossier / "vide.par", std::ios::binary).flush();
  std::ofstream(dossier / "huit.par", std::ios::binary) << "garbage!";
  const std::string entier = std::string(VELUNOR_PROGRAM_DIR) + "/Parametres/defaut_dam.par";
  struct Cas {
    std::string fichier;
    const char* avertissement;  // empty: none
  };
  for (const Cas& c : {Cas{dossier.string(), "is a folder"}, Cas{(dossier / "vide.par").string(), "has 0 bytes of 894"},
                       Cas{(dossier / "huit.par").string(), "has 8 bytes of 894"}, Cas{entier, ""}}) {
    const SortieCli s = lancer_cli("eval --par " + c.fichier);
    EXPECT_EQ(s.statut, 0) << c.fichier << s.texte;
    const size_t i = s.texte.find("velunor-cli: warning: the parameter file " + c.fichier);
    if (*c.avertissement) {
      ASSERT_NE(i, std::string::npos) << s.texte;
      EXPECT_NE(s.texte.find(c.avertissement, i), std::string::npos) << s.texte;
    } else {
      EXPECT_EQ(s.texte.find("warning"), std::string::npos) << s.texte;
    }
  }
  // A copy of the program away from its data searches without its parameters, and says so.
  const fs::path seul = dossier / "velunor-cli";
  fs::copy_file(VELUNOR_CLI, seul, fs::copy_options::overwrite_existing);
  FILE* p = popen((seul.string() + " search --depth 1 2>&1").c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string texte;
  char tampon[4096];
  for (size_t n; (n = fread(tampon, 1, sizeof tampon, p)) > 0;) texte.append(tampon, n);
  EXPECT_EQ(pclose(p), 0);
  EXPECT_NE(texte.find("Parametres/defaut_dam.par is missing"), std::string::npos) << texte;
}

}  // namespace
