// The players files, a match's players and ratings, and the rating change.
#include <gtest/gtest.h>

#include <filesystem>

#include "board/fichiers.h"
#include "board/joueurs.h"
#include "cli.h"

namespace {

namespace fs = std::filesystem;

// An empty program folder of its own for the players files.
class DossierJoueurs : public ::testing::Test {
 protected:
  fs::path dossier;
  std::string ancien;
  void SetUp() override {
    dossier = fs::temp_directory_path() / ("velunor_joueurs_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dossier);
    fs::create_directories(dossier);
    ancien = repertoire_programme;
    repertoire_programme = dossier.string();
  }
  void TearDown() override {
    repertoire_programme = ancien;
    fs::remove_all(dossier);
  }
  std::string contenu(const char* nom) const {
    std::string c;
    lire_fichier((dossier / nom).string(), c);
    return c;
  }
  void ecrire(const char* nom, const std::string& c) const {
    std::string erreur;
    ASSERT_TRUE(ecrire_fichier((dossier / nom).string(), c, erreur)) << erreur;
  }
};

}  // namespace

TEST(Joueurs, CoteLueSouplement) {
  struct Cas { const char* ligne; int32_t cote; };
  for (const Cas& c : {Cas{"2050", 2050}, Cas{"  1800", 1800}, Cas{"\t42", 42}, Cas{"-15", -15}, Cas{"+7", 7},
                       Cas{"12abc", 12}, Cas{"1 500", 1}, Cas{"abc", 0}, Cas{"", 0}, Cas{"-", 0}, Cas{" - 5", 0},
                       Cas{"99999999999999999999", COTE_MAX}, Cas{"-99999999999999999999", -COTE_MAX}})
    EXPECT_EQ(lire_cote(c.ligne), c.cote) << '"' << c.ligne << '"';
  EXPECT_EQ(texte_cote_nouveau(1800), "1800");
  EXPECT_EQ(texte_cote_nouveau(950), " 950");
}

TEST(Joueurs, LignesDeWindowsOuNon) {
  using V = std::vector<std::string>;
  EXPECT_EQ(lire_lignes(""), V{});
  EXPECT_EQ(lire_lignes("a\r\nb\nc"), (V{"a", "b", "c"}));
  EXPECT_EQ(lire_lignes("a\r\n"), V{"a"});
  EXPECT_EQ(lire_lignes("\r\n\r\n"), (V{"", ""}));
  EXPECT_EQ(ecrire_lignes({"Grivolat", "Dupont"}), "Grivolat\r\nDupont\r\n");
}

TEST(Joueurs, LesDeuxListesRestentAlignees) {
  // Ratings missing for some names: those count 0; ratings without a name go.
  TableJoueurs t = table_depuis("Grivolat\r\nAnne\r\nBruno\r\n", "2050\r\n");
  EXPECT_EQ(t.noms.size(), 3u);
  EXPECT_EQ(t.points, (std::vector<std::string>{"2050", "", ""}));
  EXPECT_EQ(t.cote(2), 0);
  t = table_depuis("Grivolat\r\n", "2050\r\n1700\r\n1600\r\n");
  EXPECT_EQ(t.points, std::vector<std::string>{"2050"});
  // Without any name the program's own line is there, at its rating.
  t = table_depuis("", "");
  EXPECT_EQ(t.noms, std::vector<std::string>{"Grivolat"});
  EXPECT_EQ(t.cote(0), 2050);
  EXPECT_EQ(t.cote(-1), 0);
  EXPECT_EQ(t.cote(5), 0);
}

TEST_F(DossierJoueurs, NouveauJoueurPuisEffacement) {
  ecrire("joueurs.dat", "Grivolat\r\n");
  ecrire("points.dat", "2050\r\n");
  TableJoueurs t;
  std::string erreur;
  ASSERT_TRUE(charger_joueurs(t, erreur)) << erreur;
  ajouter_joueur(t, "Dupont", 1800);
  ajouter_joueur(t, "Martin", 1600);
  ajouter_joueur(t, "Deux\r\nlignes", 1700);  // stays one line
  ASSERT_TRUE(sauver_joueurs(t, erreur)) << erreur;
  EXPECT_EQ(contenu("joueurs.dat"), "Grivolat\r\nDupont\r\nMartin\r\nDeux  lignes\r\n");
  EXPECT_EQ(contenu("points.dat"), "2050\r\n1800\r\n1600\r\n1700\r\n");
  EXPECT_FALSE(effacer_joueur(t, 0));
  EXPECT_FALSE(effacer_joueur(t, 4));
  EXPECT_FALSE(effacer_joueur(t, -1));
  ASSERT_TRUE(effacer_joueur(t, 1));
  ASSERT_TRUE(sauver_joueurs(t, erreur));
  EXPECT_EQ(contenu("joueurs.dat"), "Grivolat\r\nMartin\r\nDeux  lignes\r\n");
  EXPECT_EQ(contenu("points.dat"), "2050\r\n1600\r\n1700\r\n");
  EXPECT_FALSE(fs::exists(dossier / "joueurs.dat.part"));
}

TEST_F(DossierJoueurs, FichiersAbsents) {
  TableJoueurs t;
  std::string erreur;
  EXPECT_FALSE(charger_joueurs(t, erreur));
  EXPECT_EQ(erreur, "joueurs.dat, points.dat");
  EXPECT_EQ(t.noms, std::vector<std::string>{"Grivolat"});
  EXPECT_EQ(t.cote(0), 2050);
  // A new player then creates both files, aligned.
  ajouter_joueur(t, "Dupont", 1800);
  ASSERT_TRUE(sauver_joueurs(t, erreur)) << erreur;
  EXPECT_EQ(contenu("joueurs.dat"), "Grivolat\r\nDupont\r\n");
  EXPECT_EQ(contenu("points.dat"), "2050\r\n1800\r\n");
}

TEST_F(DossierJoueurs, UneTableIncompleteNeRemplacePasLesFichiers) {
  ecrire("joueurs.dat", "Grivolat\r\nDupont\r\n");
  TableJoueurs t = table_depuis("Grivolat\r\n", "2050\r\n");
  t.complete = false;
  std::string erreur;
  EXPECT_FALSE(sauver_joueurs(t, erreur));
  EXPECT_FALSE(erreur.empty());
  EXPECT_EQ(contenu("joueurs.dat"), "Grivolat\r\nDupont\r\n");
}

TEST(Joueurs, LesJoueursDUnMatch) {
  const TableJoueurs t = table_depuis("Grivolat\r\nAnne\r\nBruno\r\nInconnu\r\n", "2050\r\n1700\r\nabc\r\n1900\r\n");
  struct Cas { bool ordinateur_noir; int64_t selection; const char* nom; int32_t ancien_blanc, ancien_noir; DebutMatch attendu; };
  const Cas cas[] = {
      // The first match after start-up, nothing selected: line 0 for the human too.
      {true, -1, "Mister X", 0, 0, {0, 0, 2050, 2050}},
      {true, 1, "Anne", 0, 0, {1, 0, 1700, 2050}},
      {false, 1, "Anne", 0, 0, {0, 1, 2050, 1700}},
      // A rating line that is not a number counts 0.
      {true, 2, "Bruno", 0, 0, {2, 0, 0, 2050}},
      // "Inconnu" starts at 1500 whatever the line.
      {true, 3, "Inconnu", 0, 0, {3, 0, 1500, 2050}},
      {true, 1, "Inconnu", 0, 0, {1, 0, 1500, 2050}},
      // Nothing selected: the line the human's colour had, else the other colour's.
      {true, -1, "Anne", 1, 0, {1, 0, 1700, 2050}},
      {false, -1, "Anne", 1, 0, {0, 1, 2050, 1700}},
      // A line that no longer exists reads as line 0.
      {true, 9, "Anne", 0, 0, {0, 0, 2050, 2050}},
      {true, -1, "Anne", 7, 0, {0, 0, 2050, 2050}},
  };
  for (const Cas& c : cas) {
    const DebutMatch m = debut_match(t, c.ordinateur_noir, c.selection, c.nom, c.ancien_blanc, c.ancien_noir);
    EXPECT_EQ(m.indice_blanc, c.attendu.indice_blanc) << c.nom << " " << c.selection;
    EXPECT_EQ(m.indice_noir, c.attendu.indice_noir) << c.nom << " " << c.selection;
    EXPECT_EQ(m.cote_blanc, c.attendu.cote_blanc) << c.nom << " " << c.selection;
    EXPECT_EQ(m.cote_noir, c.attendu.cote_noir) << c.nom << " " << c.selection;
  }
}

TEST(Joueurs, VariationDesCotes) {
  struct Cas { int etat; int32_t blanc, noir, blanc2, noir2; };
  const Cas cas[] = {
      {2, 1500, 2400, 1689, 2211},   // d = 900*2400/1500/20 = 72, 115, 184, +5
      {0, 2050, 1600, 1989, 1661},   // d = 28, 35, 44, 56, +5
      {2, 1500, 1500, 1505, 1495},   // a win is worth 5 at least
      {0, 1500, 1500, 1495, 1505},
      {1, 2050, 1600, 2005, 1645},
      {1, 1600, 2050, 1645, 2005},
      {3, 1600, 2050, 1600, 2050},
      // Ratings of 0 (a line that is not a number) divide as 1 and the
      // results stay within the bound.
      {2, 0, 2050, COTE_MAX, -COTE_MAX},
      {0, 2050, 0, -COTE_MAX, COTE_MAX},
      {0, 0, 0, -5, 5},
      {2, COTE_MAX, -COTE_MAX, 900005, -900005},  // signs as the formula gives them
  };
  for (const Cas& c : cas) {
    const Cotes r = nouvelles_cotes(c.etat, c.blanc, c.noir);
    EXPECT_EQ(r.blanc, c.blanc2) << c.etat << ": " << c.blanc << " " << c.noir;
    EXPECT_EQ(r.noir, c.noir2) << c.etat << ": " << c.blanc << " " << c.noir;
  }
}

TEST(Joueurs, ResultatDuMatchSurLesLignesDesJoueurs) {
  TableJoueurs t = table_depuis("Grivolat\r\nAnne\r\n", "2050\r\n1700\r\n");
  noter_match(t, 1, 1760, 0, 1990);
  EXPECT_EQ(t.points, (std::vector<std::string>{"1990", "1760"}));
  noter_match(t, 0, 1, 0, 2);  // one line for both: black's is written last
  EXPECT_EQ(t.points[0], "2");
  EXPECT_FALSE(noter_match(t, -1, 5, 9, 6));  // lines that do not exist
  EXPECT_EQ(t.points, (std::vector<std::string>{"2", "1760"}));
  ramener_programme(t);
  EXPECT_EQ(t.points[0], "2050");
}

TEST(Joueurs, LigneDeCommande) {
  const SortieCli r = lancer_cli("rating white 1500 2400");
  EXPECT_EQ(r.statut, 0);
  EXPECT_EQ(derniere_ligne(r.texte), "1689 2211");
  EXPECT_NE(r.texte.find("white passe de 1500 à 1689"), std::string::npos);
  EXPECT_EQ(lancer_cli("rating nobody 1500 2400").statut, 2);
  EXPECT_EQ(lancer_cli("rating draw 15x00 2400").statut, 2);
  const SortieCli p = lancer_cli("players");
  EXPECT_EQ(p.statut, 0);
  EXPECT_NE(p.texte.find("Grivolat"), std::string::npos);
}
