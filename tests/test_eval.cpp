// Evaluation parameters and parameter files.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <iterator>
#include <string>
#include <vector>

#include "board/fenetre.h"
#include "test_eval_outils.h"

namespace {

namespace fs = std::filesystem;

// Reads a whole file as bytes; an unreadable file gives an empty vector.
std::vector<unsigned char> octets(const std::string& chemin) {
  std::ifstream in(chemin, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Truncates or creates the file, so an empty vector leaves an empty file.
void ecrire(const std::string& chemin, const std::vector<unsigned char>& o) {
  std::ofstream out(chemin, std::ios::binary);
  out.write(reinterpret_cast<const char*>(o.data()), static_cast<std::streamsize>(o.size()));
}

class ParametresTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id in the folder name keeps concurrent test runs apart.
    dossier = fs::temp_directory_path() / ("velunor_par_" + std::to_string(::getpid()));
    fs::create_directories(dossier);
    // Messages from loading and saving land in memoire.messages, where tests count them; TearDown
    // removes the window before deleting the folder.
    installer_fenetre(&memoire);
  }
  void TearDown() override {
    installer_fenetre(nullptr);
    fs::remove_all(dossier);
  }
  std::string chemin(const std::string& nom) const { return (dossier / nom).string(); }
  fs::path dossier;
  FenetreMemoire memoire;
};

// First in this program on purpose: it needs a process that has loaded no file.
TEST_F(ParametresTest, SauverSansChargementEcritUneReserveNulle) {
  parametres_nuls();
  parametres.seuil_phase[0] = 31;
  parametres.poids_tempo[7] = -3;
  ASSERT_TRUE(sauver_parametres(chemin("a.par")));
  const auto o = octets(chemin("a.par"));
  // Layout seen in the file: tables of 51 bytes from offset 0, seuil_phase from 408,
  // cases_noires_v2[6] at 438, poids_tempo from 439 to 446, then a reserve from 447 to 893.
  ASSERT_EQ(o.size(), 894u);
  EXPECT_EQ(o[408], 31);
  EXPECT_EQ(o[446], 0xFD);  // two's complement
  for (size_t i = 447; i < o.size(); ++i) ASSERT_EQ(o[i], 0) << i;
}

TEST_F(ParametresTest, ChargerPuisSauverRedonneLesMemesOctets) {
  std::vector<unsigned char> o(894);
  // Byte i holds (i * 7 + 3) mod 256, e.g. 104 at offset 51, so a field read from the wrong offset
  // shows.
  for (size_t i = 0; i < o.size(); ++i) o[i] = static_cast<unsigned char>(i * 7 + 3);
  ecrire(chemin("b.par"), o);
  ASSERT_TRUE(charger_parametres(chemin("b.par")));
  EXPECT_EQ(parametres.tables_pions[1][0], o[51]);
  EXPECT_EQ(parametres.seuil_phase[2], static_cast<int8_t>(o[410]));
  EXPECT_EQ(parametres.cases_noires_v2[6], static_cast<int8_t>(o[438]));
  EXPECT_EQ(parametres.poids_tempo[0], static_cast<int8_t>(o[439]));
  ASSERT_TRUE(sauver_parametres(chemin("c.par")));
  EXPECT_EQ(octets(chemin("c.par")), o);
  // The reserved half stays as read even after the parameters change.
  parametres.seuil_phase[0] = 5;
  // Even with the in-memory reserve cleared, saving rewrites the reserve bytes from the last load.
  std::memset(parametres.reserve, 0, sizeof parametres.reserve);
  ASSERT_TRUE(sauver_parametres(chemin("d.par")));
  const auto d = octets(chemin("d.par"));
  EXPECT_EQ(d[408], 5);
  EXPECT_TRUE(std::equal(d.begin() + 447, d.end(), o.begin() + 447));
  EXPECT_TRUE(memoire.messages.empty());
}

TEST_F(ParametresTest, FichierCourtGardeLesOctetsDuChargementPrecedent) {
  std::vector<unsigned char> plein(894, 9), court(10, 4);
  ecrire(chemin("plein.par"), plein);
  ecrire(chemin("court.par"), court);
  ASSERT_TRUE(charger_parametres(chemin("plein.par")));
  ASSERT_TRUE(charger_parametres(chemin("court.par")));
  // The ten bytes of 4 overwrite only offsets 0 to 9; offset 10 and beyond keep the 9s of the full
  // file.
  EXPECT_EQ(parametres.tables_pions[0][9], 4);
  EXPECT_EQ(parametres.tables_pions[0][10], 9);
  EXPECT_EQ(parametres.seuil_phase[0], 9);
  // An empty file changes nothing at all.
  ecrire(chemin("vide.par"), {});
  // An empty file still counts as loaded and returns true.
  ASSERT_TRUE(charger_parametres(chemin("vide.par")));
  EXPECT_EQ(parametres.tables_pions[0][9], 4);
}

TEST_F(ParametresTest, FichierIntrouvableSignaleEtNeChangeRien) {
  parametres_nuls();
  parametres.seuil_phase[1] = 23;
  EXPECT_FALSE(charger_parametres(chemin("absent.par")));
  ASSERT_EQ(memoire.messages.size(), 1u);
  // A missing file gives false, one message, and leaves the parameters as they were.
  EXPECT_EQ(memoire.messages[0], "Erreur: Impossible d'ouvrir ce fichier");
  EXPECT_EQ(parametres.seuil_phase[1], 23);
  // Nor can a file be written where there is no folder.
  EXPECT_FALSE(sauver_parametres(chemin("pas/de/dossier.par")));
  // A failed save adds a second message.
  EXPECT_EQ(memoire.messages.size(), 2u);
}

TEST_F(ParametresTest, FichierParDefautChargeAuDemarrage) {
  parametres_nuls();
  parametres_defaut();
  EXPECT_TRUE(memoire.messages.empty());
  EXPECT_EQ(parametres.seuil_phase[0], 31);
  EXPECT_EQ(parametres.seuil_phase[1], 23);
  EXPECT_EQ(parametres.seuil_phase[2], 11);
  // The opening table prefers a white man on 28 (index 23) to one on 26 (index 25).
  EXPECT_GT(parametres.tables_pions[0][51 - 28], parametres.tables_pions[0][51 - 26]);
  // The shipped default file has the full 894-byte layout.
  EXPECT_EQ(fs::file_size(chemin_programme("Parametres/defaut_dam.par")), 894u);
}

TEST_F(ParametresTest, SousDossierTrouveSansEgardALaCasse) {
  fs::create_directories(dossier / "parametres");
  std::vector<unsigned char> o(894, 0);
  o[408] = 17;
  ecrire((dossier / "parametres" / "DEFAUT_DAM.PAR").string(), o);
  const std::string avant = repertoire_programme;
  // The program folder is swapped only for the load and restored before any check.
  repertoire_programme = dossier.string();
  charger_parametres_defaut();
  repertoire_programme = avant;
  EXPECT_TRUE(memoire.messages.empty());
  // 17 written at offset 408 shows the upper-case file in the lower-case folder was the one
  // loaded.
  EXPECT_EQ(parametres.seuil_phase[0], 17);
}

TEST(ParametresSource, FichierGenereSuitSaSource) {
  parametres_defaut();
  EXPECT_EQ(parametres.seuil_phase[2], 11);
  EXPECT_EQ(parametres.cases_blanches_v1[0], 27);
  EXPECT_EQ(parametres.poids_tempo[4], -1);
}

}  // namespace
