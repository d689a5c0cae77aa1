#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>

#include "board/partie.h"
#include "board/plateau.h"
#include "engine/bibliotheque.h"
#include "engine/generateur.h"
#include "engine/jouer.h"
#include "engine/recherche.h"

namespace {

class Bibliotheque : public ::testing::Test {
 protected:
  void SetUp() override {
    livre_blancs.clear();
    livre_noirs.clear();
    std::memset(Partie, 0, sizeof Partie);
  }
  // The game so far, as from-to pairs.
  void partie(std::initializer_list<std::pair<int, int>> coups) {
    int k = 0;
    for (auto [de, vers] : coups) {
      ++k;
      Partie[k].de = static_cast<uint8_t>(de);
      Partie[k].vers = static_cast<uint8_t>(vers);
    }
    demi_coup = static_cast<uint8_t>(k);
    trait = static_cast<uint8_t>(k % 2);
  }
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
  partie({{32, 28}, {19, 23}});
  EXPECT_EQ(candidats(), Paires({{28, 19}}));
}

TEST_F(Bibliotheque, AuDepartChaqueLigneDonneSonPremierCoupUneFois) {
  ajouter_ligne_livre(livre_blancs, ecrire_ligne_livre({{32, 28}, {19, 23}}));
  ajouter_ligne_livre(livre_blancs, ecrire_ligne_livre({{32, 28}, {18, 23}}));
  ajouter_ligne_livre(livre_blancs, ecrire_ligne_livre({{33, 28}, {18, 22}}));
  partie({});
  EXPECT_EQ(candidats(), Paires({{32, 28}, {33, 28}}));
}

TEST_F(Bibliotheque, LignesEcritesALaMain) {
  ajouter_ligne_livre(livre_noirs, "7-11 16-21");
  partie({{7, 11}});
  EXPECT_EQ(candidats(), Paires({{16, 21}}));
  // A one-digit to square at the very end reads as 0 and never matches.
  livre_noirs = {"33-28 18-2"};
  partie({{33, 28}});
  EXPECT_TRUE(candidats().empty());
}

TEST_F(Bibliotheque, AuPlusVingtCandidats) {
  for (int i = 0; i < 25; ++i) ajouter_ligne_livre(livre_blancs, ecrire_ligne_livre({{1 + i, 26 + i % 5}}));
  partie({});
  EXPECT_EQ(candidats().size(), 20u);
}

TEST_F(Bibliotheque, UneLignePlusCourteQueLaPartieNeDonneRien) {
  ajouter_ligne_livre(livre_noirs, "32-28 ");
  partie({{32, 28}});
  EXPECT_TRUE(candidats().empty());
}

TEST_F(Bibliotheque, FormatEcritEtFichierRelu) {
  EXPECT_EQ(ecrire_ligne_livre({{32, 28}, {7, 11}}), "32-28  7-11 ");
  const auto chemin = std::filesystem::temp_directory_path() / "velunor_livre.ouv";
  ASSERT_TRUE(sauver_livre(chemin.string(), {"33-28 ", "32-28 "}));
  std::vector<std::string> relu;
  ASSERT_TRUE(charger_livre(chemin.string(), relu));
  EXPECT_EQ(relu, std::vector<std::string>({"32-28 ", "33-28 "}));
  std::ifstream in(chemin, std::ios::binary);
  std::string contenu((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(contenu, "33-28 \r\n32-28 \r\n");
  std::filesystem::remove(chemin);
  EXPECT_FALSE(charger_livre("/nonexistent/livre.ouv", relu));
}

}  // namespace

namespace {

// Every line of the shipped books is a legal game from the start position,
// 20 half-moves or more, and ends with a move of the book's own colour; each
// book holds at least 150 lines, and white's opens with 35-30 among others.
TEST(LivresLivres, ChaqueLigneSeRejoueDepuisLeDepart) {
  const struct {
    const char* nom;
    size_t parite;  // the count of half-moves of a line ending with the book's colour, mod 2
  } livres[] = {{"/Ouvert_b.ouv", 1}, {"/Ouvert_n.ouv", 0}};
  for (const auto& l : livres) {
    std::vector<std::string> livre;
    ASSERT_TRUE(charger_livre(std::string(VELUNOR_PROGRAM_DIR) + l.nom, livre)) << l.nom;
    EXPECT_GE(livre.size(), 150u) << l.nom;
    std::set<int> premiers;
    for (const std::string& ligne : livre) {
      position_depart();
      size_t coups = 0;
      for (size_t i = 0; i + 5 < ligne.size() + 1; i += 6) {
        const int de = std::atoi(ligne.substr(i, 2).c_str()), vers = std::atoi(ligne.substr(i + 3, 2).c_str());
        const int n = lister_coups(trait);
        int trouve = -1;
        for (int k = 0; k < n && trouve < 0; ++k)
          if (liste(1)[k].de == de && liste(1)[k].vers == vers) trouve = k;
        ASSERT_GE(trouve, 0) << l.nom << ": " << ligne << " at half-move " << coups + 1;
        fixer_camp_racine(trait);
        etage = 1;
        jouer_coup(trouve);
        trait = static_cast<uint8_t>(1 - trait);
        ++coups;
      }
      EXPECT_GE(coups, 20u) << ligne;
      EXPECT_EQ(coups % 2, l.parite) << l.nom << ": " << ligne;
      premiers.insert(std::atoi(ligne.substr(0, 2).c_str()) * 100 + std::atoi(ligne.substr(3, 2).c_str()));
    }
    EXPECT_GE(premiers.size(), 8u) << l.nom << ": the main first moves";
    if (l.parite == 1) EXPECT_TRUE(premiers.count(3530)) << "white opens 35-30 too";
  }
}

}  // namespace
