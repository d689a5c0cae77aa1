// The fields of the parameter dialog: names, places, texts and reading back.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <map>
#include <set>

#include "board/fenetre.h"
#include "board/fichiers.h"
#include "evaluation/champs_parametres.h"

namespace {

// Looks a field up by name. An unknown name records a failure but returns the first field, so the
// test can run on.
const ChampParametre& champ(const std::string& nom) {
  for (const ChampParametre& c : champs_parametres())
    if (c.nom == nom) return c;
  ADD_FAILURE() << "no field " << nom;
  return champs_parametres().front();
}

// Each table takes 51 bytes, entries 0 to 50. For example, entry 50 of table 1 sits 101 bytes
// after tables_pions.
size_t entree_table(int k, int i) { return offsetof(Parametres, tables_pions) + 51 * static_cast<size_t>(k) + static_cast<size_t>(i); }

}  // namespace

TEST(ChampsParametres, ChaqueOctetAUnChampEtUnNom) {
  const auto& champs = champs_parametres();
  // 439 fields: Edit4 to Edit439 make 436, plus the three phase thresholds.
  EXPECT_EQ(champs.size(), 439u);
  std::set<std::string> noms;
  std::set<size_t> octets;
  for (const ChampParametre& c : champs) {
    noms.insert(c.nom);
    octets.insert(c.decalage);
    // Every field lies before the reserve, so the reserve is never shown or edited.
    EXPECT_LT(c.decalage, offsetof(Parametres, reserve)) << c.nom;
  }
  EXPECT_EQ(noms.size(), champs.size());
  EXPECT_EQ(octets.size(), champs.size());
  // Every parameter byte but the unused entry 0 of each table.
  for (int k = 0; k < 8; ++k) EXPECT_EQ(octets.count(entree_table(k, 0)), 0u);
  // Edit4 .. Edit439 and the three thresholds, nothing else.
  for (int n = 4; n <= 439; ++n) EXPECT_EQ(noms.count("Edit" + std::to_string(n)), 1u) << n;
  for (const char* nom : {"phase0_bas", "phase1_bas", "phase2_bas"}) EXPECT_EQ(noms.count(nom), 1u);
}

TEST(ChampsParametres, LesNomsALeurPlace) {
  struct Cas { const char* nom; size_t decalage; };
  const Cas cas[] = {
      // Square 1 of a table shows entry 50, square 50 entry 1.
      {"Edit4", entree_table(0, 50)},   {"Edit8", entree_table(0, 46)},   {"Edit9", entree_table(0, 45)},
      {"Edit53", entree_table(0, 1)},   {"Edit54", entree_table(1, 50)},  {"Edit303", entree_table(5, 1)},
      {"Edit326", entree_table(6, 50)}, {"Edit425", entree_table(7, 1)},
      {"Edit320", offsetof(Parametres, poids_tempo)},     {"Edit325", offsetof(Parametres, poids_tempo) + 5},
      {"Edit438", offsetof(Parametres, poids_tempo) + 6}, {"Edit439", offsetof(Parametres, poids_tempo) + 7},
      {"Edit304", offsetof(Parametres, cases_blanches_v1)}, {"Edit310", offsetof(Parametres, cases_blanches_v1) + 6},
      {"Edit311", offsetof(Parametres, cases_noires_v1)},   {"Edit317", offsetof(Parametres, cases_noires_v1) + 6},
      {"Edit318", offsetof(Parametres, cases_blanches_v2)}, {"Edit319", offsetof(Parametres, cases_blanches_v2) + 1},
      {"Edit426", offsetof(Parametres, cases_blanches_v2) + 2}, {"Edit430", offsetof(Parametres, cases_blanches_v2) + 6},
      {"Edit431", offsetof(Parametres, cases_noires_v2)},   {"Edit437", offsetof(Parametres, cases_noires_v2) + 6},
      {"phase0_bas", offsetof(Parametres, seuil_phase)},    {"phase2_bas", offsetof(Parametres, seuil_phase) + 2},
  };
  for (const Cas& c : cas) EXPECT_EQ(champ(c.nom).decalage, c.decalage) << c.nom;
  // The field's rang is its square: Edit4 shows square 1, Edit53 square 50.
  EXPECT_EQ(champ("Edit4").rang, 1);
  EXPECT_EQ(champ("Edit53").rang, 50);
  EXPECT_EQ(champ("Edit376").groupe, 7);
}

TEST(ChampsParametres, LectureSoupleEtOctetBas) {
  struct Cas { const char* texte; uint8_t octet; };
  // Parsing skips leading blanks, takes one sign and then digits, and stops at the first other
  // character. The byte stored is the low byte of the number: -5 gives 251, and 300 gives 256 +
  // 44.
  for (const Cas& c : {Cas{"abc", 0}, Cas{"", 0}, Cas{"-5", 251}, Cas{"300", 44}, Cas{"-1", 255}, Cas{"  12x", 12},
                       Cas{"+7", 7}, Cas{"\t31", 31}, Cas{"-256", 0}, Cas{"- 5", 0}, Cas{"12 34", 12},
                       Cas{"99999999999999999999", 255}, Cas{"255", 255}, Cas{"256", 0}})
    EXPECT_EQ(octet_texte(c.texte), c.octet) << '"' << c.texte << '"';
}

TEST(ChampsParametres, TextesSignesOuNon) {
  Parametres p{};
  // "-5" in a table field stores 251 and shows "251"; in a signed field it shows "-5".
  relire_champ(p, champ("Edit4"), "-5");
  EXPECT_EQ(p.tables_pions[0][50], 251);
  EXPECT_EQ(texte_champ(p, champ("Edit4")), "251");
  // seuil_phase is signed, so the same text keeps its sign.
  relire_champ(p, champ("phase1_bas"), "-5");
  EXPECT_EQ(p.seuil_phase[1], -5);
  EXPECT_EQ(texte_champ(p, champ("phase1_bas")), "-5");
  relire_champ(p, champ("Edit439"), "300");
  EXPECT_EQ(p.poids_tempo[7], 44);
}

TEST(ChampsParametres, RemplirPuisRelireRendLesMemesParametres) {
  FenetreMemoire f;
  // The in-memory window catches any error box while the default parameters load, so an empty
  // message list means they loaded cleanly.
  installer_fenetre(&f);
  repertoire_programme = VELUNOR_PROGRAM_DIR;
  charger_parametres_defaut();
  installer_fenetre(nullptr);
  ASSERT_TRUE(f.messages.empty());
  const Parametres p = parametres;
  Parametres q{};
  // The reserve and entry 0 of each table have no field, so they are copied by hand before the
  // whole-struct comparison.
  std::memcpy(q.reserve, p.reserve, sizeof q.reserve);
  for (const ChampParametre& c : champs_parametres()) relire_champ(q, c, texte_champ(p, c));
  for (int k = 0; k < 8; ++k) q.tables_pions[k][0] = p.tables_pions[k][0];
  EXPECT_EQ(std::memcmp(&p, &q, sizeof p), 0);
}
