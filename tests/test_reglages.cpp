// "reglages.ini": the lenient reading, the CR LF writing and the file on disk.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "board/fichiers.h"
#include "board/reglages.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

constexpr ProfilMoteur CLASSIQUE = ProfilMoteur::classique, FORT = ProfilMoteur::fort;

TEST(Reglages, LectureSouple) {
  const int defaut = threads_par_defaut();
  struct Cas {
    std::string texte;
    ProfilMoteur moteur;
    int threads;
  };
  const Cas cas[] = {
      {"", FORT, defaut},
      {"moteur=classique\r\nthreads=2\r\n", CLASSIQUE, 2},
      {"moteur=fort\nthreads=8", FORT, 8},
      {"threads=1\r\nmoteur=classique", CLASSIQUE, 1},
      // Blanks around keys and values, any case, a UTF-8 mark from an editor.
      {" Moteur = CLASSIQUE \r\n\tTHREADS\t=\t3 \r\n", CLASSIQUE, 3},
      {"\xEF\xBB\xBFmoteur=classique\r\nthreads=4\r\n", CLASSIQUE, 4},
      {"threads=007\r\n", FORT, 7},
      // Sections, comments, unknown keys and lines without '=' are skipped.
      {"[Velunor]\r\n; moteur=classique\r\n#threads=2\r\ncouleur=bleu\r\nmoteur\r\nmoteur=classique\r\n", CLASSIQUE,
       defaut},
      // A bad value gives that key's default and leaves the other key alone.
      {"moteur=rapide\r\nthreads=2\r\n", FORT, 2},
      {"moteur=\r\n", FORT, defaut},
      {"moteur=classique=fort\r\n", FORT, defaut},
      {"moteur=classique\0\r\n"s, FORT, defaut},
      {"moteur=classique\r\nthreads=0\r\n", CLASSIQUE, defaut},
      {"threads=9\r\n", FORT, defaut},
      {"threads=-1\r\n", FORT, defaut},
      {"threads=+2\r\n", FORT, defaut},
      {"threads=2x\r\n", FORT, defaut},
      {"threads=2.5\r\n", FORT, defaut},
      {"threads=2 3\r\n", FORT, defaut},
      {"threads=\r\n", FORT, defaut},
      {"threads=99999999999999999999999\r\n", FORT, defaut},
      // The last line of a key wins, a bad one included.
      {"threads=2\r\nthreads=5\r\n", FORT, 5},
      {"moteur=classique\r\nmoteur=?\r\n", FORT, defaut},
      {"moteur=fort\r\nmoteur=classique\r\n", CLASSIQUE, defaut},
  };
  for (const Cas& c : cas) {
    const Reglages r = lire_reglages(c.texte);
    EXPECT_EQ(r.moteur, c.moteur) << '"' << c.texte << '"';
    EXPECT_EQ(r.threads, c.threads) << '"' << c.texte << '"';
  }
}

TEST(Reglages, EcritureEnCrLfRelueALIdentique) {
  EXPECT_EQ(ecrire_reglages({ProfilMoteur::classique, 2}), "moteur=classique\r\nthreads=2\r\n");
  EXPECT_EQ(ecrire_reglages({ProfilMoteur::fort, 8}), "moteur=fort\r\nthreads=8\r\n");
  for (ProfilMoteur m : {CLASSIQUE, FORT})
    for (int n = 1; n <= THREADS_MAX; ++n) {
      const Reglages r{m, n};
      EXPECT_EQ(lire_reglages(ecrire_reglages(r)), r) << n;
    }
  const Reglages defaut;
  EXPECT_EQ(defaut.moteur, FORT);
  EXPECT_EQ(defaut.threads, threads_par_defaut());
  EXPECT_GE(defaut.threads, 1);
  EXPECT_LE(defaut.threads, THREADS_MAX);
}

TEST(Reglages, FichierAbsentEcritPuisRelu) {
  const fs::path d = fs::temp_directory_path() / ("velunor_reglages_" + std::to_string(::getpid()));
  fs::remove_all(d);
  fs::create_directories(d);
  const std::string chemin = (d / FICHIER_REGLAGES).string();
  EXPECT_EQ(charger_reglages(chemin), Reglages{});

  std::string erreur;
  ASSERT_TRUE(sauver_reglages(chemin, {ProfilMoteur::classique, 3}, erreur)) << erreur;
  std::string contenu;
  ASSERT_TRUE(lire_fichier(chemin, contenu));
  EXPECT_EQ(contenu, "moteur=classique\r\nthreads=3\r\n");
  EXPECT_EQ(charger_reglages(chemin), (Reglages{ProfilMoteur::classique, 3}));
  ASSERT_TRUE(sauver_reglages(chemin, {ProfilMoteur::fort, 1}, erreur)) << erreur;
  EXPECT_EQ(charger_reglages(chemin), (Reglages{ProfilMoteur::fort, 1}));
  EXPECT_FALSE(fs::exists(chemin + ".part"));

  // A folder that does not exist: the failure is said, nothing is created.
  const std::string ailleurs = (d / "absent" / FICHIER_REGLAGES).string();
  erreur.clear();
  EXPECT_FALSE(sauver_reglages(ailleurs, Reglages{}, erreur));
  EXPECT_FALSE(erreur.empty());
  EXPECT_FALSE(fs::exists(d / "absent"));
  fs::remove_all(d);
}

}  // namespace
