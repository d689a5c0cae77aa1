/*
 * Checks that chemin_programme finds a file under repertoire_programme whatever the case of each
 * part of the path, accepting backslashes, and keeps the given spelling of a missing name under
 * the folder it did find; lire_fichier fails for a missing file and for a folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "board/fichiers.h"

namespace fs = std::filesystem;

TEST(Fichiers, TrouveSansEgardALaCasse) {
  const fs::path d = fs::temp_directory_path() / "velunor_fichiers";
  // Clears anything a previous run left in the fixed folder.
  fs::remove_all(d);
  fs::create_directories(d / "Parametres");
  std::ofstream(d / "Parametres" / "defaut_dam.par") << "x";
  // repertoire_programme is global, so it is saved here and restored at the end for other tests.
  const std::string ancien = repertoire_programme;
  repertoire_programme = d.string();
  EXPECT_EQ(chemin_programme("parametres/DEFAUT_DAM.PAR"), (d / "Parametres" / "defaut_dam.par").string());
  EXPECT_EQ(chemin_programme("Parametres\\defaut_dam.par"), (d / "Parametres" / "defaut_dam.par").string());
  // Absent: the given spelling, under the folder found.
  EXPECT_EQ(chemin_programme("PARAMETRES/nouveau.par"), (d / "Parametres" / "nouveau.par").string());
  std::string contenu;
  EXPECT_TRUE(lire_fichier(chemin_programme("parametres/defaut_dam.par"), contenu));
  EXPECT_EQ(contenu, "x");
  EXPECT_FALSE(lire_fichier(chemin_programme("absent.dat"), contenu));
  EXPECT_FALSE(lire_fichier(chemin_programme("Parametres"), contenu));  // a folder
  repertoire_programme = ancien;
  fs::remove_all(d);
}
