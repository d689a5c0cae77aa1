#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "board/fenetre.h"
#include "board/fichiers.h"
#include "board/etat_global.h"
#include "board/partie.h"
#include "engine/analyse.h"
#include "engine/apprises.h"
#include "engine/bibliotheque.h"
#include "engine/generateur.h"
#include "engine/recherche.h"
#include "engine/hachage.h"
#include "fixtures.h"

namespace fs = std::filesystem;

namespace {

class Apprises : public ::testing::Test {
 protected:
  void SetUp() override {
    repertoire_programme = VELUNOR_PROGRAM_DIR;
    lire_cles();
    dossier = fs::temp_directory_path() / ("velunor_apprises_" + std::to_string(getpid()));
    fs::remove_all(dossier);
    fs::create_directories(dossier);
    installer_fenetre(&f);
    std::memset(TableApprise, 0, sizeof TableApprise);
  }
  void TearDown() override {
    installer_fenetre(nullptr);
    fs::remove_all(dossier);
    repertoire_programme = VELUNOR_PROGRAM_DIR;
  }
  // The keys of a position, the first one raised by 1 when white is to move.
  static void cles_de(const std::string& fen) {
    poser(fen);
    calculer_cles();
    if (trait == 0) cle1 += 1;
  }
  std::string chemin(const std::string& nom) const { return (dossier / nom).string(); }
  FenetreMemoire f;
  fs::path dossier;
};

std::string contenu(const std::string& chemin) {
  std::string c;
  lire_fichier(chemin, c);
  return c;
}

}  // namespace

TEST_F(Apprises, LeDamDatInstalleNeSaitRien) {
  EXPECT_EQ(fs::file_size(chemin_programme("dam.dat")), 1048568u);
  TableApprise[5].score = 12;
  charger_apprises();
  for (const EntreeApprise& e : TableApprise) ASSERT_TRUE(e.verrou == 0 && e.score == 0);
  EXPECT_TRUE(f.messages.empty());
}

TEST_F(Apprises, EmplacementEtTraitDuCote) {
  cles_de("W:W28,K46:B12,K5");
  const uint32_t k1 = cle1;
  enregistrer_lecon(chemin("a.dal"), 250);
  EXPECT_EQ(TableApprise[k1 % 131071].verrou, static_cast<int32_t>(cle2));
  EXPECT_EQ(TableApprise[k1 % 131071].score, 250);
  ASSERT_NE(chercher_apprise(), nullptr);
  EXPECT_EQ(chercher_apprise()->score, 250);
  // The same pieces with black to move sit one slot before: not found.
  cles_de("B:W28,K46:B12,K5");
  EXPECT_EQ(cle1 + 1, k1);
  EXPECT_EQ(chercher_apprise(), nullptr);
  // The file is the table's image.
  const std::string image = contenu(chemin("a.dal"));
  ASSERT_EQ(image.size(), 1048568u);
  EXPECT_EQ(std::memcmp(image.data(), TableApprise, image.size()), 0);
}

TEST_F(Apprises, UnRecordDecideNEstJamaisRemplace) {
  const struct {
    int16_t ancien;
    bool garde;
  } cas[] = {{29999, false}, {-29999, false}, {30000, true}, {-30000, true}, {31500, true}, {0, false}};
  for (const auto& c : cas) {
    cles_de("W:W28,K46:B12,K5");
    EntreeApprise& e = TableApprise[cle1 % NB_APPRISES];
    e = EntreeApprise{0x1234, c.ancien, {7, 9}};
    fs::remove(chemin("b.dal"));
    enregistrer_lecon(chemin("b.dal"), -40);
    EXPECT_EQ(e.score, c.garde ? c.ancien : -40) << c.ancien;
    EXPECT_EQ(e.verrou, c.garde ? 0x1234 : static_cast<int32_t>(cle2));
    EXPECT_EQ(e.reserve[0], 7);  // kept as it stands
    EXPECT_EQ(fs::file_size(chemin("b.dal")), 1048568u);  // written in every case
  }
}

TEST_F(Apprises, LireLeconsRemplaceLaTableEtUnScoreNulNeDitRien) {
  cles_de("B:W33:B18,K40");
  enregistrer_lecon(chemin("c.dal"), 0);  // learned as 0: no knowledge
  const uint32_t k1 = cle1;
  cles_de("W:W31-50:B1-20");
  enregistrer_lecon(chemin("c.dal"), 64);
  std::memset(TableApprise, 0, sizeof TableApprise);
  lire_lecons(chemin("c.dal"));
  ASSERT_NE(chercher_apprise(), nullptr);
  EXPECT_EQ(chercher_apprise()->score, 64);
  EXPECT_EQ(TableApprise[k1 % NB_APPRISES].score, 0);
  EXPECT_TRUE(f.messages.empty());
}

TEST_F(Apprises, FichierCourtNeRemplitQueSesRecordsEntiers) {
  TableApprise[0] = EntreeApprise{11, 111, {0, 0}};
  TableApprise[1] = EntreeApprise{22, 222, {0, 0}};
  TableApprise[2] = EntreeApprise{33, 333, {0, 0}};
  // One whole record and half of the next.
  const unsigned char octets[12] = {5, 0, 0, 0, 0x2c, 0x01, 0, 0, 6, 0, 0, 0};
  std::ofstream(chemin("court.dal"), std::ios::binary).write(reinterpret_cast<const char*>(octets), sizeof octets);
  lire_lecons(chemin("court.dal"));
  EXPECT_EQ(TableApprise[0].verrou, 5);
  EXPECT_EQ(TableApprise[0].score, 300);
  EXPECT_EQ(TableApprise[1].verrou, 22);  // the cut record keeps its old content
  EXPECT_EQ(TableApprise[1].score, 222);
  EXPECT_EQ(TableApprise[2].score, 333);
}

TEST_F(Apprises, FichierIntrouvableOuNonInscriptible) {
  TableApprise[3].score = 77;
  lire_lecons(chemin("absent.dal"));
  ASSERT_EQ(f.messages.size(), 1u);
  EXPECT_EQ(f.messages[0], "Erreur: Impossible d'ouvrir ce fichier");
  EXPECT_EQ(TableApprise[3].score, 77);
  // A folder cannot be written as a file: the box, and the record is kept in memory.
  cles_de("W:W28,K46:B12,K5");
  enregistrer_lecon(dossier.string(), 90);
  ASSERT_EQ(f.messages.size(), 2u);
  EXPECT_EQ(f.messages[1], "Erreur: Impossible d'ouvrir ce fichier");
  ASSERT_NE(chercher_apprise(), nullptr);
  EXPECT_EQ(chercher_apprise()->score, 90);
}

TEST_F(Apprises, DamDatAbsentOuCourt) {
  repertoire_programme = dossier.string();
  TableApprise[9].score = 5;
  charger_apprises();
  EXPECT_EQ(TableApprise[9].score, 0);
  std::string image(8 * 3 + 5, '\0');
  image[16] = 1;  // verrou of record 2
  image[20] = 9;  // its score
  image[24] = 1;  // the start of a cut record
  std::ofstream(dossier / "DAM.DAT", std::ios::binary) << image;
  charger_apprises();
  EXPECT_EQ(TableApprise[2].verrou, 1);
  EXPECT_EQ(TableApprise[2].score, 9);
  EXPECT_EQ(TableApprise[3].verrou, 0);
  EXPECT_TRUE(f.messages.empty());
}

namespace {

// The final position of a game of n half-moves whose last move ends on fin.
void fin_de_partie(const std::string& fen, int n, int fin) {
  poser(fen);
  std::memset(Partie, 0, sizeof Partie);
  nb_demi_coups = n;
  demi_coup = 0;
  std::memcpy(Partie[n].damier, Damier, sizeof Partie[n].damier);
  Partie[n].vers = static_cast<uint8_t>(fin);
  position_depart();  // the board is elsewhere until the learning goes to the end
}

}  // namespace

TEST_F(Apprises, ApprendreDemandePlusDeVingtDemiCoupsEtUnMaterielEquilibre) {
  const struct {
    const char* fen;
    int n;
    bool apprend;
  } cas[] = {
      {"W:W31-50:B1-19,K25", 22, true},   // 60 against 58 points
      {"W:W31-50:B1-19", 22, false},      // 60 against 57
      {"W:W32-50:B1-19,K25", 22, true},   // 57 against 58
      {"W:W31-50:B1-19,K25", 20, false},  // 20 half-moves are too few
      {"W:W31-50:B1-19,K25", 21, true},
  };
  for (const auto& c : cas) {
    fin_de_partie(c.fen, c.n, 35);
    EXPECT_EQ(preparer_lecon(), c.apprend) << c.fen << " " << c.n;
    EXPECT_EQ(demi_coup, c.n);
    EXPECT_EQ(std::memcmp(Damier + 1, Partie[c.n].damier + 1, 50), 0);
  }
}

TEST_F(Apprises, LeCampAuTraitVientDeLaPieceQuiAJoueLeDernierCoup) {
  // White's man on 35 made the last move: black is to move, the key as it is.
  fin_de_partie("W:W31-50:B1-19,K25", 22, 35);
  preparer_lecon();
  const uint32_t noirs = cle1;
  cles_de("B:W31-50:B1-19,K25");
  EXPECT_EQ(noirs, cle1);
  // Black's king on 25 made it: white is to move, one slot further.
  fin_de_partie("W:W31-50:B1-19,K25", 22, 25);
  preparer_lecon();
  EXPECT_EQ(cle1, noirs + 1);
}

// The whole road: the final position of an analysed game is learned and saved
// as a lesson; loaded again, it changes what the search plays towards it.
TEST_F(Apprises, UnePositionApprisChangeLeCoupJoue) {
  initialiser_moteur();
  bibliotheques_actives = 0;
  temps_niveau = 3;  // fixed depth 4
  auto chercher = [] {
    poser("W:W31-50:B1-20");
    std::memset(Partie, 0, sizeof Partie);
    demi_coup = 0;
    nb_demi_coups = 0;
    pendule_blanc = pendule_noir = 0;
    oublier_recherches();
    arret_recherche = abandon_recherche = 0;
    const int i = reflechir(0);
    return std::pair<int, int>(liste(1)[i].de, liste(1)[i].vers);
  };
  std::memset(TableApprise, 0, sizeof TableApprise);
  const auto [de, vers] = chercher();

  // A game that ends on the position after that move, judged lost for white.
  poser("W:W31-50:B1-20");
  Damier[vers] = Damier[de];
  Damier[de] = VIDE;
  std::memset(Partie, 0, sizeof Partie);
  nb_demi_coups = 21;
  std::memcpy(Partie[21].damier, Damier, sizeof Partie[21].damier);
  Partie[21].vers = static_cast<uint8_t>(vers);
  scores_analyse[21] = 5000;  // black to move, five men up
  ASSERT_TRUE(preparer_lecon());
  enregistrer_lecon(chemin("partie.dal"), scores_analyse[demi_coup]);

  std::memset(TableApprise, 0, sizeof TableApprise);
  lire_lecons(chemin("partie.dal"));
  const auto autre = chercher();
  EXPECT_NE(autre, std::make_pair(de, vers));
  EXPECT_TRUE(f.messages.empty());
  temps_niveau = 160;
}
