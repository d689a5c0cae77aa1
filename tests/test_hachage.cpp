#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

#include "board/fichiers.h"
#include "board/partie.h"
#include "board/plateau.h"
#include "engine/generateur.h"
#include "engine/hachage.h"
#include "engine/hasard.h"
#include "engine/jouer.h"
#include "engine/recherche.h"
#include "fixtures.h"

namespace fs = std::filesystem;

namespace {

// A small table, keys from the program folder, a quiet search context.
class Hachage : public ::testing::Test {
 protected:
  void SetUp() override {
    repertoire_programme = VELUNOR_PROGRAM_DIR;
    taille_table = 10;
    decalage_table = -4;
    allouer_tables();
    demi_coup = 0;
    profondeur = 0;
    poser("W:W31-50:B1-20");
    calculer_cles();
  }
  void TearDown() override {
    liberer_tables();
    taille_table = 100;
    decalage_table = 2;
    demi_coup = 0;
    profondeur = 0;
  }
  // The entry in the slot of the board's position.
  static EntreeHachage& emplacement() { return TableHachage[cle1 % nb_entrees_table]; }
};

}  // namespace

TEST(Cles, LeFichierInstalleEstCeluiDuGenerateur) {
  repertoire_programme = VELUNOR_PROGRAM_DIR;
  EXPECT_EQ(fs::file_size(chemin_programme("hashkey51.dat")), 2040u);
  ASSERT_TRUE(lire_cles());
  int32_t attendues[2][NB_CLES];
  cles_par_defaut(attendues);
  EXPECT_EQ(std::memcmp(attendues, cles_hachage, sizeof attendues), 0);
  EXPECT_EQ(cles_du_fichier, 1);
  // Little-endian: the first four bytes are K1[0].
  std::string octets;
  ASSERT_TRUE(lire_fichier(chemin_programme("hashkey51.dat"), octets));
  const auto* o = reinterpret_cast<const unsigned char*>(octets.data());
  EXPECT_EQ(static_cast<uint32_t>(cles_hachage[0][0]), o[0] | o[1] << 8 | o[2] << 16 | static_cast<uint32_t>(o[3]) << 24);
  // Well mixed: no two values alike, about half of the bits set.
  long bits = 0;
  for (int k = 0; k < 2; ++k)
    for (int i = 0; i < NB_CLES; ++i) {
      bits += __builtin_popcount(static_cast<uint32_t>(cles_hachage[k][i]));
      for (int j = 0; j < i; ++j) ASSERT_NE(cles_hachage[k][i], cles_hachage[k][j]);
    }
  EXPECT_NEAR(static_cast<double>(bits) / (2 * NB_CLES * 32), 0.5, 0.03);
}

TEST(Cles, FichierAbsentOuCourtDonneLesClesIntegrees) {
  const fs::path d = fs::temp_directory_path() / ("velunor_cles_" + std::to_string(getpid()));
  fs::remove_all(d);
  fs::create_directories(d);
  repertoire_programme = d.string();
  int32_t attendues[2][NB_CLES];
  cles_par_defaut(attendues);
  std::memset(cles_hachage, 0, sizeof cles_hachage);
  EXPECT_FALSE(lire_cles());
  EXPECT_EQ(cles_du_fichier, 0);
  EXPECT_EQ(std::memcmp(attendues, cles_hachage, sizeof attendues), 0);
  // A short file is not half used.
  std::ofstream(d / "HashKey51.dat", std::ios::binary) << std::string(2039, '\x7f');
  std::memset(cles_hachage, 0, sizeof cles_hachage);
  EXPECT_FALSE(lire_cles());
  EXPECT_EQ(std::memcmp(attendues, cles_hachage, sizeof attendues), 0);
  // A whole one is used, whatever its spelling.
  std::ofstream(d / "HashKey51.dat", std::ios::binary) << std::string(2040, '\x01');
  EXPECT_TRUE(lire_cles());
  EXPECT_EQ(cles_hachage[1][254], 0x01010101);
  repertoire_programme = VELUNOR_PROGRAM_DIR;
  lire_cles();
  fs::remove_all(d);
}

TEST_F(Hachage, CalculerClesEstLOuExclusifDesCases) {
  poser("B:W18,K46:BK5,19");
  calculer_cles();
  const uint32_t k1 = static_cast<uint32_t>(cles_hachage[0][50 + 18] ^ cles_hachage[0][100 + 46] ^ cles_hachage[0][200 + 5] ^
                                            cles_hachage[0][150 + 19]);
  const uint32_t k2 = static_cast<uint32_t>(cles_hachage[1][50 + 18] ^ cles_hachage[1][100 + 46] ^ cles_hachage[1][200 + 5] ^
                                            cles_hachage[1][150 + 19]);
  EXPECT_EQ(cle1, k1);
  EXPECT_EQ(cle2, k2);
  // The side to move is not in the keys.
  poser("W:W18,K46:BK5,19");
  calculer_cles();
  EXPECT_EQ(cle1, k1);
}

// Random games from positions with captures, kings and promotions: after every
// move the kept keys equal the recomputed ones, and restoring the node restores them.
TEST_F(Hachage, LaTenueDesClesEgaleLeRecalcul) {
  preparer_listes();
  fixer_camp_racine(0);
  std::mt19937 alea(7);
  const char* departs[] = {"W:W31-50:B1-20", "W:W25,27,28,30,32,33,34,35,37,38:B12,13,14,16,18,19,21,23,24,26",
                           "B:W7,8,K33,40:B3,K28,36,45", "W:W6,7,8,9,10:B41,42,43,44,45"};
  long coups = 0;
  for (const char* fen : departs) {
    for (int partie = 0; partie < 20; ++partie) {
      poser(fen);
      calculer_cles();
      for (int p = 1; p <= 60; ++p) {
        etage = 1;
        const int n = generer_coups(trait);
        if (n == 0) break;
        EtatNoeud sauve;
        sauver_noeud(sauve);
        const uint32_t avant1 = cle1, avant2 = cle2;
        const int i = static_cast<int>(alea() % static_cast<unsigned>(n));
        jouer_coup(i);
        const uint32_t tenue1 = cle1, tenue2 = cle2;
        calculer_cles();
        ASSERT_EQ(tenue1, cle1) << fen << " move " << p;
        ASSERT_EQ(tenue2, cle2);
        restaurer_noeud(sauve);
        ASSERT_EQ(cle1, avant1);
        ASSERT_EQ(cle2, avant2);
        jouer_coup(i);
        trait = static_cast<uint8_t>(1 - trait);
        ++coups;
      }
    }
  }
  EXPECT_GT(coups, 1000);
}

// The make-move reads the keys from a table made from the key tables: a
// resize, which draws new K1 values, or keys read again from a file, reach
// the next move, and so does a search started after them.
TEST_F(Hachage, LesCoupsSuiventLesNouvellesCles) {
  preparer_listes();
  fixer_camp_racine(0);
  semer_hasard(5);
  unsigned char image[sizeof cles_hachage];
  for (unsigned char& o : image) o = static_cast<unsigned char>(hasard31());
  const std::pair<const char*, void (*)()> changements[] = {
      {"resize", [] {
         taille_table = 50;
         decalage_table = 0;
         redimensionner_table();
       }},
      {"file", [] {
         static unsigned char autre[sizeof cles_hachage];
         for (unsigned char& o : autre) o = static_cast<unsigned char>(hasard31());
         ASSERT_TRUE(poser_cles(autre, sizeof autre));
       }},
  };
  for (const auto& [nom, changer] : changements) {
    ASSERT_TRUE(poser_cles(image, sizeof image));
    poser("W:W31-50:B1-20");
    calculer_cles();
    etage = 1;
    ASSERT_GT(generer_coups(trait), 0);
    jouer_coup(0);
    changer();
    calculer_cles();
    trait = static_cast<uint8_t>(1 - trait);
    ASSERT_GT(generer_coups(trait), 0);
    jouer_coup(0);
    const uint32_t tenue1 = cle1, tenue2 = cle2;
    calculer_cles();
    EXPECT_EQ(tenue1, cle1) << nom;
    EXPECT_EQ(tenue2, cle2) << nom;
  }
  lire_cles();
}

TEST_F(Hachage, EmplacementEtConditionsDeLecture) {
  EXPECT_EQ(nb_entrees_table, 10u * 1310u);
  profondeur = 6;
  demi_coup = 10;
  stocker_table(123, 4, EXACTE_MAX, 32, 28);
  const EntreeHachage& e = emplacement();
  EXPECT_EQ(e.verrou, cle2);
  EXPECT_EQ(e.score, 123);
  EXPECT_EQ(e.type, EXACTE_MAX);
  EXPECT_EQ(e.marque, 14);
  EXPECT_EQ(e.age, 16);
  EXPECT_EQ(sonder_table(4), &e);
  EXPECT_EQ(sonder_table(5), nullptr);  // another half-move index
  profondeur = 7;
  EXPECT_EQ(sonder_table(4), nullptr);  // stored by a shallower search
  // The next move's search: two half-moves on, two plies nearer the root, depth 2 lower.
  demi_coup = 12;
  profondeur = 4;
  EXPECT_EQ(sonder_table(2), &e);
  profondeur = 5;
  EXPECT_EQ(sonder_table(2), nullptr);
  profondeur = 4;
  cle2 ^= 1;
  EXPECT_EQ(sonder_table(2), nullptr);
}

// Look-ups first read a byte kept per slot: it never hides an entry. Random
// stores, with few keys so that slots are shared and replaced, then every
// look-up answers as the entry's own fields say.
TEST_F(Hachage, LOctetDeLEmplacementNeCacheAucuneEntree) {
  std::mt19937 alea(3);
  std::vector<std::pair<uint32_t, uint32_t>> cles;
  for (int k = 0; k < 3000; ++k) cles.emplace_back(alea() % 2000, alea());
  // Pairs whose second keys differ only in their low bits, as well.
  for (int k = 0; k < 300; ++k) cles.emplace_back(cles[static_cast<size_t>(k)].first, cles[static_cast<size_t>(k)].second ^ 1u);
  int trouvees = 0;
  for (int tour = 0; tour < 6; ++tour) {
    for (int k = 0; k < 20000; ++k) {
      const auto& c = cles[alea() % cles.size()];
      cle1 = c.first;
      cle2 = c.second;
      demi_coup = static_cast<uint8_t>(alea() % 4);
      profondeur = static_cast<int32_t>(alea() % 8);
      const uint8_t types[] = {EXACTE_MAX, MINORANT_MAX, MAJORANT_MAX, DECISIF_MAX, EXACTE_MIN, MAJORANT_MIN, MINORANT_MIN, DECISIF_MIN};
      stocker_table(7, 1 + static_cast<int>(alea() % 10), static_cast<uint8_t>(types[alea() % 8] + alea() % 2), 32, 28);
    }
    if (tour == 3) vider_table();
    for (const auto& c : cles) {
      cle1 = c.first;
      cle2 = c.second;
      for (int p = 1; p <= 10; p += 3) {
        demi_coup = static_cast<uint8_t>(alea() % 4);
        profondeur = static_cast<int32_t>(alea() % 8);
        const EntreeHachage& e = emplacement();
        const bool attendue = e.type != 0 && e.verrou == cle2 && e.marque == static_cast<uint8_t>(p + demi_coup) &&
                              e.age >= profondeur + demi_coup;
        ASSERT_EQ(sonder_table(p), attendue ? &e : nullptr) << tour;
        trouvees += attendue;
      }
    }
  }
  EXPECT_GT(trouvees, 1000);
}

// The replacement rule, one case a row: what is in the slot, what comes.
TEST_F(Hachage, RegleDeRemplacement) {
  struct Cas {
    const char* nom;
    uint8_t type_ancien;
    int marque_ancienne, age_ancien;  // as p + demi_coup and profondeur + demi_coup with demi_coup 0
    uint8_t type;
    int p, profondeur;
    bool remplace;
  };
  const Cas cas[] = {
      {"empty slot", 0, 0, 0, EXACTE_MAX, 5, 3, true},
      {"decisive over non-decisive", MINORANT_MAX, 5, 12, DECISIF_MAX, 5, 3, true},
      {"same type, smaller marque", EXACTE_MIN, 7, 9, EXACTE_MIN, 5, 3, true},
      {"same type, larger marque", EXACTE_MIN, 5, 9, EXACTE_MIN, 7, 3, false},
      {"deeper search", EXACTE_MAX, 5, 8, EXACTE_MIN, 5, 9, true},
      {"bound of the same age", MAJORANT_MAX, 5, 8, MINORANT_MAX, 6, 8, true},
      {"exact over a bound one deeper", MINORANT_MIN, 5, 8, EXACTE_MAX, 6, 7, true},
      {"bound over a bound one deeper", MINORANT_MIN, 5, 8, MAJORANT_MAX, 6, 7, false},
      {"exact over a bound two deeper", MAJORANT_MIN, 5, 9, EXACTE_MAX + 1, 6, 7, false},
      {"exact over an exact of the same age", EXACTE_MAX, 5, 8, EXACTE_MIN, 6, 8, false},
      {"exact over a deeper exact", EXACTE_MAX, 5, 10, EXACTE_MAX + 1, 6, 4, false},
      {"far older entry", EXACTE_MAX, 5, 30, EXACTE_MIN, 6, 13, true},
      {"within 16 of the old age", EXACTE_MAX, 5, 30, EXACTE_MIN, 6, 14, false},
      {"decisive kept against a shallower decisive", DECISIF_MAX, 5, 10, DECISIF_MIN, 6, 4, false},
      {"decisive kept against a deeper exact", DECISIF_MIN, 5, 10, EXACTE_MAX, 6, 20, false},
      {"decisive, same type, smaller marque", DECISIF_MAX + 1, 9, 10, DECISIF_MAX + 1, 6, 4, true},
      {"decisive, ages more than 16 apart", DECISIF_MIN, 5, 10, EXACTE_MAX, 6, 27, true},
  };
  for (const Cas& c : cas) {
    vider_table();
    EntreeHachage& e = emplacement();
    e = EntreeHachage{cle2 ^ 0x55u, 777, 1, 2, c.type_ancien, static_cast<uint8_t>(c.marque_ancienne),
                      static_cast<uint8_t>(c.age_ancien)};
    profondeur = c.profondeur;
    stocker_table(-5, c.p, c.type, 33, 29);
    EXPECT_EQ(e.score == -5, c.remplace) << c.nom;
    if (c.remplace) {
      EXPECT_EQ(e.type, c.type) << c.nom;
      EXPECT_EQ(e.verrou, cle2) << c.nom;
      EXPECT_EQ(e.de, 33);
      EXPECT_EQ(e.vers, 29);
    }
  }
}

TEST(TypesEntree, ExactsEtDecisifs) {
  for (int t = 0; t < 256; ++t) {
    EXPECT_EQ(type_exact(t), t == 1 || t == 2 || t == 51 || t == 52) << t;
    EXPECT_EQ(type_decisif(t), t >= 100) << t;
  }
}

TEST_F(Hachage, RienNEstStockeAvecTroisPiecesOuUnAgeTropGrand) {
  poser("W:W31,K46:BK5");
  calculer_cles();
  profondeur = 5;
  stocker_table(1, 4, EXACTE_MAX, 0, 0);
  EXPECT_EQ(emplacement().type, 0);
  poser("W:W31,32,K46:BK5");
  calculer_cles();
  stocker_table(1, 4, EXACTE_MAX, 0, 0);
  EXPECT_EQ(emplacement().type, EXACTE_MAX);
  vider_table();
  demi_coup = 250;
  profondeur = 5;  // age 255
  stocker_table(1, 4, EXACTE_MAX, 0, 0);
  EXPECT_EQ(emplacement().type, 0);
}

TEST_F(Hachage, RedimensionnerVideEtTireDeNouvellesClesK1) {
  int32_t k2[NB_CLES];
  std::memcpy(k2, cles_hachage[1], sizeof k2);
  profondeur = 3;
  poser("W:W31-50:B1-20");
  calculer_cles();
  stocker_table(9, 4, EXACTE_MAX, 0, 0);
  semer_hasard(42);
  for (const TailleTable& t : TAILLES_TABLE) {
    taille_table = t.taille;
    decalage_table = t.decalage;
    redimensionner_table();
    EXPECT_EQ(nb_entrees_table, static_cast<uint32_t>(t.taille) * 1310u) << t.legende;
    for (uint32_t i = 0; i < nb_entrees_table; ++i) ASSERT_EQ(TableHachage[i].type, 0);
    for (int i = 50; i <= 250; ++i) ASSERT_LT(static_cast<uint32_t>(cles_hachage[0][i]), nb_entrees_table);
    EXPECT_EQ(std::memcmp(k2, cles_hachage[1], sizeof k2), 0);
  }
  // The same seed draws the same keys.
  int32_t k1[NB_CLES];
  std::memcpy(k1, cles_hachage[0], sizeof k1);
  semer_hasard(42);
  for (const TailleTable& t : TAILLES_TABLE) {
    taille_table = t.taille;
    redimensionner_table();
  }
  EXPECT_EQ(std::memcmp(k1, cles_hachage[0], sizeof k1), 0);
  // 0 reads as 100.
  taille_table = 0;
  redimensionner_table();
  EXPECT_EQ(nb_entrees_table, 131000u);
}

TEST(Hasard, BornesEtReproductibilite) {
  semer_hasard(1);
  uint32_t a[8];
  for (uint32_t& v : a) v = hasard31();
  semer_hasard(1);
  for (uint32_t v : a) EXPECT_EQ(v, hasard31());
  long somme = 0;
  for (int i = 0; i < 100000; ++i) {
    const int v = hasard15();
    ASSERT_GE(v, 0);
    ASSERT_LE(v, 32767);
    somme += v;
    ASSERT_LT(hasard31(), 1u << 31);
  }
  EXPECT_NEAR(static_cast<double>(somme) / 100000, 16383.5, 300);
}

#if !defined(__SANITIZE_ADDRESS__)
namespace {
// Leaves the process a few megabytes of address space more than it uses.
void limiter_memoire() {
  long pages = 0, residentes = 0;
  std::ifstream("/proc/self/statm") >> pages >> residentes;
  const rlim_t taille = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + (8u << 20);
  const rlimit limite{taille, taille};
  setrlimit(RLIMIT_AS, &limite);
}

// A 31 MB table out of reach; what the program writes on its standard output
// goes to the error stream the test reads, unless only that stream is asked for.
void allouer_sans_memoire(bool sortie_vers_erreurs = true) {
  limiter_memoire();
  if (sortie_vers_erreurs) dup2(2, 1);
  else static_cast<void>(std::freopen("/dev/null", "w", stdout));
  taille_table = 2000;
  allouer_tables();
}

// A larger size that cannot be had leaves the table and its size as they were.
void redimensionner_sans_memoire() {
  taille_table = 10;
  decalage_table = -4;
  allouer_tables();
  limiter_memoire();
  taille_table = 2000;
  decalage_table = 8;
  redimensionner_table();
  std::exit(taille_table == 10 && decalage_table == -4 && nb_entrees_table == 13100 && TableHachage != nullptr ? 0 : 3);
}
}  // namespace

// Without memory for the table the program says so and ends with status 1.
TEST(HachageDeathTest, AllocationImpossible) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(allouer_sans_memoire(), ::testing::ExitedWithCode(1), "Erreur allocation Hash tables");
  EXPECT_EXIT(redimensionner_sans_memoire(), ::testing::ExitedWithCode(0), "");
  // The message also reaches the error stream, whatever becomes of the output.
  EXPECT_EXIT(allouer_sans_memoire(false), ::testing::ExitedWithCode(1), "Erreur allocation Hash tables");
}
#endif

// The slot computed without a division is the remainder, for every size offered.
TEST(EmplacementTable, EstLeReste) {
  const uint32_t taille_sauvee = nb_entrees_table;
  const uint64_t inverse_sauve = inverse_entrees;
  for (const TailleTable& t : TAILLES_TABLE) {
    const uint32_t n = static_cast<uint32_t>(t.taille) * ENTREES_PAR_UNITE;
    nb_entrees_table = n;
    inverse_entrees = UINT64_MAX / n + 1;
    for (uint32_t cle : {0u, 1u, n - 1, n, n + 1, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFEu, 0xFFFFFFFFu, 0x9E3779B9u})
      EXPECT_EQ(emplacement_table(cle), cle % n) << n << " " << cle;
  }
  nb_entrees_table = taille_sauvee;
  inverse_entrees = inverse_sauve;
}
