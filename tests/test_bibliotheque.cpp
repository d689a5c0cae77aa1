/*
 * Tests the opening books: matching the in-memory white and black lines against the game so far,
 * writing and reading book lines and files, replaying the shipped books, checking typed lines, and
 * saving and switching whole libraries. The tests set the globals Partie, demi_coup and trait by
 * hand, call consulter_bibliotheque, and read the moves it leaves in coups_bibliotheque. The
 * Bibliotheques fixture points repertoire_programme at a fresh temporary folder and restores the
 * program folder afterwards, so saved books never land among the shipped ones.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <unistd.h>
#include <utility>

#include "board/fichiers.h"
#include "board/partie.h"
#include "board/plateau.h"
#include "engine/bibliotheque.h"
#include "engine/generateur.h"

namespace {

class Bibliotheque : public ::testing::Test {
 protected:
  // Each test starts from empty books and a zeroed game, so lines and moves left by an earlier
  // test cannot match.
  void SetUp() override {
    livre_blancs.clear();
    livre_noirs.clear();
    std::memset(Partie, 0, sizeof Partie);
  }
  // The game so far, as from-to pairs.
  void partie(std::initializer_list<std::pair<int, int>> coups) {
    // Moves go in Partie from index 1, so after the loop k is the count of half-moves. With
    // {32-28, 19-23}, k is 2, and trait is 0.
    int k = 0;
    for (auto [de, vers] : coups) {
      ++k;
      Partie[k].de = static_cast<uint8_t>(de);
      Partie[k].vers = static_cast<uint8_t>(vers);
    }
    demi_coup = static_cast<uint8_t>(k);
    trait = static_cast<uint8_t>(k % 2);
  }
  // Returns the book's proposals as from-to pairs, in the order consulter_bibliotheque stored
  // them.
  std::vector<std::pair<int, int>> candidats() {
    consulter_bibliotheque();
    std::vector<std::pair<int, int>> r;
    for (int i = 0; i < coups_bibliotheque.nombre; ++i) r.emplace_back(coups_bibliotheque.de[i], coups_bibliotheque.vers[i]);
    return r;
  }
};

using Paires = std::vector<std::pair<int, int>>;

TEST_F(Bibliotheque, LaLigneQuiSuitLaPartieDonneLeCoupSuivant) {
  ajouter_ligne_livre(livre_blancs, "32-28 19-23 28-19 14x23 ");
  ajouter_ligne_livre(livre_blancs, "32-28 18-23 38-32 12-18 ");
  // Two half-moves played, so trait is 0 and the white book is the one filled here. Only the first
  // line continues with 19-23, and its third move is 28-19. The second line leaves at 18-23.
  partie({{32, 28}, {19, 23}});
  EXPECT_EQ(candidats(), Paires({{28, 19}}));
}

TEST_F(Bibliotheque, AuDepartChaqueLigneDonneSonPremierCoupUneFois) {
  ajouter_ligne_livre(livre_blancs, ecrire_ligne_livre({{32, 28}, {19, 23}}));
  ajouter_ligne_livre(livre_blancs, ecrire_ligne_livre({{32, 28}, {18, 23}}));
  ajouter_ligne_livre(livre_blancs, ecrire_ligne_livre({{33, 28}, {18, 22}}));
  // Two lines start with 32-28, but it is proposed once, ahead of 33-28, in the order the lines
  // first give it.
  partie({});
  EXPECT_EQ(candidats(), Paires({{32, 28}, {33, 28}}));
}

TEST_F(Bibliotheque, LignesEcritesALaMain) {
  // A hand-typed "7-11" without the leading blank still reads as from 7.
  ajouter_ligne_livre(livre_noirs, "7-11 16-21");
  partie({{7, 11}});
  EXPECT_EQ(candidats(), Paires({{16, 21}}));
  // A one-digit to square at the very end reads as 0 and never matches.
  livre_noirs = {"33-28 18-2"};
  partie({{33, 28}});
  EXPECT_TRUE(candidats().empty());
}

TEST_F(Bibliotheque, AuPlusVingtCandidats) {
  // Square 1 + i gives 25 distinct first moves, from 1 to 25, with to squares 26 to 30 in turn.
  // Only 20 come back.
  for (int i = 0; i < 25; ++i) ajouter_ligne_livre(livre_blancs, ecrire_ligne_livre({{1 + i, 26 + i % 5}}));
  partie({});
  EXPECT_EQ(candidats().size(), 20u);
}

TEST_F(Bibliotheque, UneLignePlusCourteQueLaPartieNeDonneRien) {
  // The line's only move is the one already played, so it has no next move to offer.
  ajouter_ligne_livre(livre_noirs, "32-28 ");
  partie({{32, 28}});
  EXPECT_TRUE(candidats().empty());
}

TEST_F(Bibliotheque, FormatEcritEtFichierRelu) {
  // The from square is padded to two characters, so 7-11 is written " 7-11". Each move is followed
  // by one blank.
  EXPECT_EQ(ecrire_ligne_livre({{32, 28}, {7, 11}}), "32-28  7-11 ");
  const auto chemin = std::filesystem::temp_directory_path() / "velunor_livre.ouv";
  std::string erreur;
  ASSERT_TRUE(sauver_livre(chemin.string(), {"33-28 ", "32-28 "}, erreur)) << erreur;
  std::vector<std::string> relu;
  ASSERT_TRUE(charger_livre(chemin.string(), relu));
  // The lines come back with 32-28 ahead of 33-28, not in the order they were written.
  EXPECT_EQ(relu, std::vector<std::string>({"32-28 ", "33-28 "}));
  std::ifstream in(chemin, std::ios::binary);
  std::string contenu((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // On disk, each line ends with CR LF, in the order it was given.
  EXPECT_EQ(contenu, "33-28 \r\n32-28 \r\n");
  std::filesystem::remove(chemin);
  EXPECT_FALSE(charger_livre("/nonexistent/livre.ouv", relu));
}

}  // namespace

namespace {

// Every line of the shipped books is a legal game from the start position, at
// least 6 half-moves long; each library holds at least 30 lines per colour.
// The active books hold at least 150 lines each, of 30 half-moves or more,
// each ending with a move of the book's own colour, over the main first moves
// (white's 35-30 and 34-30 among them).
TEST(LivresLivres, ChaqueLigneSeRejoueDepuisLeDepart) {
  const struct {
    const char* nom;
    size_t minimum, longueur;
    // A white move is an odd half-move, so a white line that ends on its own colour has an odd
    // length (1), and a black one an even length (0).
    int parite;  // the count of half-moves of a line ending with the book's colour, mod 2; -1 any
  } livres[] = {{"/Ouvert_b.ouv", 150, 30, 1},          {"/Ouvert_n.ouv", 150, 30, 0},
                {"/Parametres/Classique_b.ouv", 30, 6, -1}, {"/Parametres/Classique_n.ouv", 30, 6, -1},
                {"/Parametres/Tranchant_b.ouv", 30, 6, -1}, {"/Parametres/Tranchant_n.ouv", 30, 6, -1}};
  for (const auto& l : livres) {
    std::vector<std::string> livre;
    // Reads the files shipped in the program folder, not a copy.
    ASSERT_TRUE(charger_livre(std::string(VELUNOR_PROGRAM_DIR) + l.nom, livre)) << l.nom;
    EXPECT_GE(livre.size(), l.minimum) << l.nom;
    std::set<std::pair<int, int>> premiers;
    for (const std::string& ligne : livre) {
      std::string erreur;
      EXPECT_TRUE(verifier_ligne_livre(ligne, erreur)) << l.nom << ": " << ligne << ": " << erreur;
      const auto coups = coups_ligne_livre(ligne);
      EXPECT_GE(coups.size(), l.longueur) << ligne;
      // Only the two active books (parite 0 or 1) are held to the colour, first-move and opening
      // rules.
      if (l.parite >= 0) {
        EXPECT_EQ(static_cast<int>(coups.size() % 2), l.parite) << l.nom << ": " << ligne;
      }
      if (!coups.empty()) premiers.insert(coups[0]);
    }
    if (l.parite >= 0) {
      EXPECT_GE(premiers.size(), 8u) << l.nom << ": the main first moves";
    }
    if (l.parite == 1) {
      EXPECT_TRUE(premiers.count({35, 30})) << "white opens 35-30 too";
      EXPECT_TRUE(premiers.count({34, 30})) << "white opens 34-30 too";
    }
  }
  // The two shipped libraries must also have their .ovv index next to their books.
  for (const char* ovv : {"/Parametres/Classique.ovv", "/Parametres/Tranchant.ovv"})
    EXPECT_TRUE(std::filesystem::exists(std::string(VELUNOR_PROGRAM_DIR) + ovv)) << ovv;
}

}  // namespace

namespace {

TEST(LigneTapee, UneLigneIllegaleEstRefuseeEnNommantLePremierMauvaisCoup) {
  const struct {
    const char* ligne;
    bool bonne;
    const char* erreur;
  } cas[] = {
      {"32-28 19-23 28x19 14x23", true, ""},
      {"32-28 19-23 28-19 14-23 ", true, ""},
      {"7-11 16-21", false, "7-11 (demi-coup 1"},
      {"32-28 19-23 28-22 23x32", false, "28-22 (demi-coup 3"},
      {"32-28 19-23 28x19 14x23  33-29", false, "33-29 (demi-coup 5"},  // one blank too many  // the capture is compulsory
      {"32-28 19-23 28x19 14x23 33-28 23-2", false, "23-2 (demi-coup 6"},
      {"abc", false, "abc (demi-coup 1"},
      {"", false, "Ligne vide"},
  };
  // The board is set to something other than the start, with square 32 empty and trait 1, so the
  // checks can show that verifier_ligne_livre replays the line apart from the game.
  position_depart();
  Damier[32] = VIDE;  // the board in use is left as it was
  trait = 1;
  for (const auto& c : cas) {
    std::string erreur;
    EXPECT_EQ(verifier_ligne_livre(c.ligne, erreur), c.bonne) << c.ligne;
    // The message names the first bad move and its half-move number, counted from 1. A line with
    // no moves gets "Ligne vide".
    EXPECT_NE(erreur.find(c.erreur), std::string::npos) << c.ligne << ": " << erreur;
    EXPECT_EQ(Damier[32], VIDE);
    EXPECT_EQ(trait, 1);
  }
}

TEST(LigneTapee, LaLigneDeLaPartieJusquAuCoupMontre) {
  std::memset(Partie, 0, sizeof Partie);
  const int coups[][2] = {{32, 28}, {19, 23}, {28, 19}, {14, 23}};
  for (int k = 0; k < 4; ++k) {
    Partie[k + 1].de = static_cast<uint8_t>(coups[k][0]);
    Partie[k + 1].vers = static_cast<uint8_t>(coups[k][1]);
  }
  demi_coup = 3;
  // Partie[1] to Partie[demi_coup] are written. Here that is three moves, with the capture 28x19
  // written 28-19. With demi_coup at 0 nothing is written.
  EXPECT_EQ(ligne_livre_partie(), "32-28 19-23 28-19 ");
  demi_coup = 0;
  EXPECT_EQ(ligne_livre_partie(), "");
}

class Bibliotheques : public ::testing::Test {
 protected:
  void SetUp() override {
    dossier = std::filesystem::temp_directory_path() / ("velunor_bibliotheques_" + std::to_string(getpid()));
    std::filesystem::remove_all(dossier);
    // The Parametres subfolder must exist before any library can be saved into it.
    std::filesystem::create_directories(dossier / "Parametres");
    repertoire_programme = dossier.string();
    livre_blancs = {"32-28 19-23 ", "33-28 18-23 "};
    livre_noirs = {"32-28 17-22 "};
  }
  void TearDown() override {
    std::filesystem::remove_all(dossier);
    repertoire_programme = VELUNOR_PROGRAM_DIR;
  }
  std::string lu(const std::string& nom) const {
    std::string c;
    lire_fichier((dossier / nom).string(), c);
    return c;
  }
  std::filesystem::path dossier;
};

TEST_F(Bibliotheques, EnregistrerPuisChangerDeBibliotheque) {
  EXPECT_EQ(nom_bibliotheque("T"), "T.ovv");
  // ".ovv" is added only when missing. An extension in capitals counts as present.
  EXPECT_EQ(nom_bibliotheque("T.OVV"), "T.OVV");
  const std::string t = (dossier / "Parametres" / "T.ovv").string();
  std::string erreur;
  ASSERT_TRUE(sauver_bibliotheque(t, {" 1 Blancs: 32-28; score: 0 ; meilleur: 32-28; score: 0"}, 0, erreur)) << erreur;
  ASSERT_TRUE(sauver_livre_actif(0, erreur)) << erreur;
  EXPECT_EQ(lu("Parametres/T.ovv"), " 1 Blancs: 32-28; score: 0 ; meilleur: 32-28; score: 0\r\n");
  EXPECT_EQ(lu("Parametres/T_b.ouv"), "32-28 19-23 \r\n33-28 18-23 \r\n");
  EXPECT_EQ(lu("Parametres/T_n.ouv"), "32-28 17-22 \r\n");
  EXPECT_EQ(lu("Ouvert_b.ouv"), "32-28 19-23 \r\n33-28 18-23 \r\n");
  // After these two calls with 0, the white active book holds the white lines and no black active
  // book has been written.
  EXPECT_FALSE(std::filesystem::exists(dossier / "Ouvert_n.ouv"));

  livre_blancs.clear();
  livre_noirs.clear();
  // Switching reads T_b.ouv and T_n.ouv back into memory and writes the black active book from
  // them.
  ASSERT_TRUE(changer_bibliotheque(t, erreur)) << erreur;
  EXPECT_EQ(livre_blancs.size(), 2u);
  EXPECT_EQ(livre_noirs, std::vector<std::string>({"32-28 17-22 "}));
  EXPECT_EQ(lu("Ouvert_n.ouv"), "32-28 17-22 \r\n");
}

TEST_F(Bibliotheques, UneBibliothequeIncompleteNeChangeRien) {
  std::ofstream(dossier / "Parametres" / "U.ovv") << "";
  std::ofstream(dossier / "Parametres" / "U_b.ouv") << "31-27 \r\n";
  std::string erreur;
  // The library lacks its black book, so the switch fails. The error names the missing file, and
  // both the memory books and the active files stay as they were.
  EXPECT_FALSE(changer_bibliotheque((dossier / "Parametres" / "U.ovv").string(), erreur));
  EXPECT_NE(erreur.find("U_n.ouv"), std::string::npos);
  EXPECT_EQ(livre_blancs.size(), 2u);
  EXPECT_FALSE(std::filesystem::exists(dossier / "Ouvert_b.ouv"));
  // A library that cannot be written says why.
  EXPECT_FALSE(sauver_bibliotheque((dossier / "absent" / "V.ovv").string(), {}, 1, erreur));
  EXPECT_NE(erreur.find("V.ovv"), std::string::npos);
}

}  // namespace
