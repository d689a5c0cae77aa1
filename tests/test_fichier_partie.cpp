// Game files: the byte layout, the settings, damaged files, safe writing.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "board/etat_global.h"
#include "board/fenetre.h"
#include "board/fichier_partie.h"
#include "board/fichiers.h"
#include "board/partie.h"
#include "board/plateau.h"
#include "cli.h"
#include "engine/generateur.h"
#include "engine/jouer.h"

namespace fs = std::filesystem;

namespace {

// Plays from-to, the only legal move with those squares.
void jouer(int de, int vers) {
  // lister_coups fills liste(1); the capture squares of the matching entry are passed on so that
  // the half-move is recorded with them.
  const int n = lister_coups(trait);
  for (int i = 0; i < n; ++i) {
    const Coup c = liste(1)[i];
    if (c.de == de && c.vers == vers) {
      ASSERT_TRUE(jouer_et_noter(de, vers, c.prises, c.nb_prises));
      return;
    }
  }
  // In a void helper, FAIL and ASSERT_TRUE leave only the helper, and the calling test goes on.
  FAIL() << "no move " << de << "-" << vers;
}

class FichierPartie : public ::testing::Test {
 protected:
  FenetreMemoire f;
  fs::path dossier;
  void SetUp() override {
    installer_fenetre(&f);
    // The process id keeps the folders of concurrent runs apart.
    dossier = fs::temp_directory_path() / ("velunor_fichier_" + std::to_string(::getpid()));
    fs::create_directories(dossier);
    std::strcpy(nom_blanc, "Anne");
    std::strcpy(nom_noir, "Bruno");
    remplir();
    // Five half-moves, with captures on the third and fourth, leave black to move.
    for (auto [de, vers] : {std::pair{32, 28}, {19, 23}, {28, 19}, {14, 23}, {37, 32}}) jouer(de, vers);
    pendule_blanc = 75;
    pendule_noir = 61;
    // Stores the clocks and names in the current entry, Partie[5], which later tests read at
    // 5×108+56 and 5×108+64.
    enregistrer_demi_coup();
  }
  void TearDown() override {
    // Detaches the window before the member f is destroyed with the fixture.
    installer_fenetre(nullptr);
    fs::remove_all(dossier);
  }
  std::string chemin(const char* nom) const { return (dossier / nom).string(); }
};

TEST_F(FichierPartie, TheImageHasTheLayoutAndTheSettingsAtTheirOffsets) {
  ReglagesPartie r;
  r.minutes_autre = 7;
  r.taille_table = -2;  // sign-extended from 16 bits
  r.langue = 1;
  r.niveau_index = 18;
  r.temps_niveau = 300;
  r.temps_niveau_max = 330;
  demi_coup = 4;
  trait = 0;
  const std::string image = image_partie(r);
  // 27542 is 255 entries of 108 bytes (27540), then the shown half-move and the side to move.
  ASSERT_EQ(image.size(), 27542u);
  const auto u8 = [&](size_t o) { return static_cast<uint8_t>(image[o]); };
  const auto i32 = [&](size_t o) {
    int32_t v;
    std::memcpy(&v, image.data() + o, 4);
    return v;
  };
  EXPECT_EQ(u8(0), 5);                       // half-moves recorded, in place of the border
  // In each entry, byte 52 holds the move's from-square, byte 53 its to-square and byte 51 its
  // capture count.
  EXPECT_EQ(u8(108 + 52), 32);               // entry 1: 32-28
  EXPECT_EQ(u8(108 + 53), 28);
  EXPECT_EQ(u8(3 * 108 + 51), 1);            // entry 3 captured one piece
  EXPECT_EQ(std::string(image.data() + 5 * 108 + 64), "Anne");
  EXPECT_EQ(i32(5 * 108 + 56), 75);
  // 27380 is 253×108+56, the clock offset of entry 253, and 27484 is 254×108+52, so the settings
  // sit in the two entries past the 252 half-moves a file holds.
  EXPECT_EQ(i32(27380), 7);
  EXPECT_EQ(i32(27384), -2);
  EXPECT_EQ(u8(27484), 1);
  EXPECT_EQ(u8(27485), 18);
  EXPECT_EQ(i32(27488), 300);
  EXPECT_EQ(i32(27492), 330);
  EXPECT_EQ(u8(27540), 4);
  EXPECT_EQ(u8(27541), 0);
  EXPECT_EQ(Partie[0].damier[0], 0) << "the record itself is left alone";
}

TEST_F(FichierPartie, SavingAndOpeningRestoresTheGameShownAndTheSettings) {
  ReglagesPartie r;
  r.niveau_index = 3;
  r.temps_niveau = 40;
  r.temps_niveau_max = 45;
  r.langue = 2;
  std::string erreur;
  // Shown at the start after "Revenir au début": the whole game comes back.
  demi_coup = 0;
  trait = 0;
  ASSERT_TRUE(ecrire_partie(chemin("a.dam"), r, erreur)) << erreur;
  EXPECT_EQ(fs::file_size(chemin("a.dam")), 27542u);
  const EntreePartie avant = Partie[5];
  // Resets the board and record, so everything checked below must come from the file.
  remplir();
  ReglagesPartie lu;
  ASSERT_TRUE(lire_partie(chemin("a.dam"), lu, erreur)) << erreur;
  EXPECT_EQ(nb_demi_coups, 5);
  EXPECT_EQ(demi_coup, 0);
  EXPECT_EQ(trait, 0);
  // trait is the side at the shown position (0, the start), and trait_final is the side after all
  // five half-moves.
  EXPECT_EQ(trait_final, 1);
  // Byte 0 holds the count in the file, and reading puts the border back.
  EXPECT_EQ(Partie[0].damier[0], BORD);
  EXPECT_EQ(std::memcmp(&Partie[5], &avant, sizeof avant), 0);
  EXPECT_EQ(lu.niveau_index, 3);
  EXPECT_EQ(lu.temps_niveau, 40);
  EXPECT_EQ(lu.temps_niveau_max, 45);
  EXPECT_EQ(lu.langue, 2);
  reconstruire_partie();
  // The five half-moves pair into three lines; the last holds only white's 37-32.
  ASSERT_EQ(f.liste_partie.size(), 3u);
  EXPECT_EQ(f.liste_partie[0], " 1.32-28 19-23");
  EXPECT_EQ(f.liste_partie[1], " 2.28x19 14x23");
  EXPECT_EQ(f.liste_partie[2], " 3.37-32 ");
  EXPECT_EQ(std::string(nom_blanc), "Anne");
  EXPECT_EQ(Damier[32], PION_BLANC);
  EXPECT_EQ(Damier[28], VIDE) << "the start position is shown";
}

TEST_F(FichierPartie, AFileWithoutSettingsReadsAsTheDefaults) {
  ReglagesPartie r;
  r.temps_niveau = 0;
  r.niveau_index = 2;
  r.minutes_autre = 9;
  std::string erreur;
  ReglagesPartie lu;
  ASSERT_TRUE(charger_image_partie(image_partie(r), lu, erreur)) << erreur;
  // With temps_niveau 0 the stored niveau_index 2 and minutes 9 are dropped too, and every setting
  // takes its default.
  EXPECT_EQ(lu.niveau_index, 5);
  EXPECT_EQ(lu.minutes_autre, 3);
  EXPECT_EQ(lu.temps_niveau, 160);
  EXPECT_EQ(lu.temps_niveau_max, 178);
  EXPECT_EQ(lu.langue, 0);
}

TEST_F(FichierPartie, DamagedFilesAreRefusedAndTheGameInMemoryStays) {
  ReglagesPartie r;
  demi_coup = 5;
  trait = 1;
  const std::string bonne = image_partie(r);
  struct Cas {
    const char* nom;
    size_t offset;
    int valeur;  // -1: the file is cut at offset
  };
  const Cas cas[] = {
      {"short", 1000, -1},
      {"half-moves beyond the record", 0, 253},
      {"half-move shown beyond the record", 27540, 255},
      {"side to move 2", 27541, 2},
      {"piece code 7", 108 * 2 + 20, 7},
      {"piece code 15", 10, 15},
      {"move square 60", 108 * 3 + 53, 60},
      {"capture count 99", 108 * 3 + 51, 99},
      {"white man on square 3", 108 * 4 + 3, PION_BLANC},
      {"computer's colour 9", 108 * 1 + 104, 9},
      {"negative clock", 108 * 2 + 59, 0x80},
  };
  const EntreePartie avant = Partie[5];
  for (const Cas& c : cas) {
    std::string image = bonne;
    if (c.valeur < 0) image.resize(c.offset);
    else image[c.offset] = static_cast<char>(c.valeur);
    ReglagesPartie lu;
    std::string erreur;
    EXPECT_FALSE(charger_image_partie(image, lu, erreur)) << c.nom;
    EXPECT_FALSE(erreur.empty()) << c.nom;
    // Validation happens before anything is copied, so a refused image leaves the count and the
    // entries as they were.
    EXPECT_EQ(nb_demi_coups, 5) << c.nom;
    EXPECT_EQ(std::memcmp(&Partie[5], &avant, sizeof avant), 0) << c.nom;
  }
  // A position beyond the half-moves recorded is not looked at.
  std::string image = bonne;
  // Entry 100 lies past the 5 recorded half-moves, so its bad code 9 on square 7 is not checked.
  image[108 * 100 + 7] = 9;
  ReglagesPartie lu;
  std::string erreur;
  EXPECT_TRUE(charger_image_partie(image, lu, erreur)) << erreur;
  // Unknown settings fall back one by one.
  image = bonne;
  image[27485] = 9;
  // An unknown language 6 and level 9 each fall back to their own default, and the file is still
  // accepted.
  image[27484] = 6;
  EXPECT_TRUE(charger_image_partie(image, lu, erreur)) << erreur;
  EXPECT_EQ(lu.niveau_index, 5);
  EXPECT_EQ(lu.langue, 0);
}

TEST_F(FichierPartie, AFailedSaveLeavesTheOldFileWhole) {
  ReglagesPartie r;
  std::string erreur;
  const std::string nom = chemin("garde.dam");
  ASSERT_TRUE(ecrire_partie(nom, r, erreur));
  const std::string ancienne = image_partie(r);
  // The side file cannot be created: the save fails and says so.
  fs::create_directory(nom + ".part");
  // Changes the game, so any partial write would show as a difference from the old image.
  jouer(20, 25);
  EXPECT_FALSE(ecrire_partie(nom, r, erreur));
  EXPECT_NE(erreur.find("garde.dam.part"), std::string::npos) << erreur;
  std::string lu;
  ASSERT_TRUE(lire_fichier(nom, lu));
  // The file must still equal the image made before the failed save.
  EXPECT_EQ(lu, ancienne);
  EXPECT_FALSE(ecrire_partie(chemin("absent/x.dam"), r, erreur));
}

TEST_F(FichierPartie, AGameBeyond252HalfMovesKeepsItsFirst252AndSaysSo) {
  nb_demi_coups = 254;
  demi_coup = 253;
  trait = 1;
  bool tronque = false;
  // With 254 half-moves, only 252 fit, so the shown half-move 253 is clamped to 252.
  const std::string image = image_partie(ReglagesPartie{}, &tronque);
  EXPECT_TRUE(tronque);
  EXPECT_EQ(static_cast<uint8_t>(image[0]), 252);
  EXPECT_EQ(static_cast<uint8_t>(image[27540]), 252);
  EXPECT_EQ(static_cast<uint8_t>(image[27541]), 0) << "one half-move back, the other side moves";
  nb_demi_coups = 5;
  demi_coup = 5;
  // The flag is also set back to false when the game fits.
  image_partie(ReglagesPartie{}, &tronque);
  EXPECT_FALSE(tronque);
}

TEST_F(FichierPartie, TheCommandLinePrintsAGameAndRefusesADamagedOne) {
  ReglagesPartie r;
  std::string erreur;
  demi_coup = 5;
  trait = 1;
  ASSERT_TRUE(ecrire_partie(chemin("c.dam"), r, erreur));
  SortieCli s = lancer_cli("game " + chemin("c.dam"));
  EXPECT_EQ(s.statut, 0) << s.texte;
  EXPECT_NE(s.texte.find("white: Anne"), std::string::npos) << s.texte;
  EXPECT_NE(s.texte.find(" 2.28x19 14x23"), std::string::npos) << s.texte;
  // rfind from position 0 tests that the last line starts with the summary.
  EXPECT_EQ(derniere_ligne(s.texte).rfind("5 half-moves, 5 shown, black to move", 0), 0u) << s.texte;
  s = lancer_cli("pdn --write " + chemin("c.dam"));
  EXPECT_EQ(s.statut, 0) << s.texte;
  EXPECT_NE(s.texte.find("[White \"Anne\"]\r\n"), std::string::npos) << s.texte;
  // PDN output uses CRLF line ends, with a blank line between the tags and the moves.
  EXPECT_NE(s.texte.find("\r\n\r\n1. 32-28 19-23 2. 28x19 14x23 3. 37-32 *\r\n"), std::string::npos) << s.texte;
  std::string image = image_partie(r);
  // 3 is not a side, so the file is damaged.
  image[27541] = 3;
  std::ofstream(chemin("d.dam"), std::ios::binary) << image;
  s = lancer_cli("game " + chemin("d.dam"));
  EXPECT_EQ(s.statut, 2);
  // A refused file prints its error line and nothing else.
  EXPECT_EQ(std::count(s.texte.begin(), s.texte.end(), '\n'), 1) << s.texte;
  EXPECT_NE(s.texte.find("side to move 3"), std::string::npos) << s.texte;
}

}  // namespace
