#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>
#include <vector>

#include "board/fichiers.h"
#include "board/plateau.h"
#include "engine/finales.h"
#include "engine/generateur.h"
#include "engine/jouer.h"
#include "engine/recherche.h"
#include "fixtures.h"

namespace fs = std::filesystem;

namespace {

class Finales : public ::testing::Test {
 protected:
  void SetUp() override {
    repertoire_programme = VELUNOR_PROGRAM_DIR;
    charger_bases();
    preparer_listes();
    profondeur = 0;
  }
  void TearDown() override {
    repertoire_programme = VELUNOR_PROGRAM_DIR;
    charger_bases();
  }
  // The verdict at ply p for the position, the root side chosen so that the
  // side to move is the root side at odd plies.
  static bool verdict(const std::string& fen, int p, int16_t& score) {
    Position pos;
    std::string erreur;
    if (!lire_fen(fen, pos, erreur)) return false;
    poser_position(pos);
    fixer_camp_racine(p % 2 == 1 ? trait : 1 - trait);
    return sonder_finales(p, score);
  }
};

uint8_t inverse(uint8_t c) { return c == VIDE ? uint8_t{VIDE} : static_cast<uint8_t>(c <= 2 ? c + 2 : c - 2); }

// Every placement of a table's material, like pieces in increasing order.
void placements(int t, const std::function<void(const uint8_t*)>& f) {
  const DescriptionBase& b = BASES[t];
  std::vector<uint8_t> codes;
  for (int k = 0; k < b.pions_t; ++k) codes.push_back(PION_BLANC);
  for (int k = 0; k < b.dames_t; ++k) codes.push_back(DAME_BLANCHE);
  for (int k = 0; k < b.pions_o; ++k) codes.push_back(PION_NOIR);
  for (int k = 0; k < b.dames_o; ++k) codes.push_back(DAME_NOIRE);
  uint8_t cadre[51] = {BORD};
  std::function<void(size_t, int)> poser_piece = [&](size_t k, int depuis) {
    if (k == codes.size()) return f(cadre);
    const bool meme = k > 0 && codes[k] == codes[k - 1];
    for (int s = meme ? depuis + 1 : 1; s <= 50; ++s) {
      if (cadre[s] != VIDE) continue;
      if (sur_rangee_promotion(codes[k], s)) continue;
      cadre[s] = codes[k];
      poser_piece(k + 1, s);
      cadre[s] = VIDE;
    }
  };
  poser_piece(0, 0);
}

}  // namespace

TEST(Diagonales, NumerosEtDemiTour) {
  for (int s : {1, 7, 12, 18, 23, 29, 34, 40, 45}) EXPECT_EQ(DIAG_DESCENDANTE[s], 6) << s;
  for (int s : {5, 10, 14, 19, 23, 28, 32, 37, 41, 46}) EXPECT_EQ(DIAG_MONTANTE[s], 5) << s;
  EXPECT_EQ(DIAG_DESCENDANTE[0], 0);
  EXPECT_EQ(DIAG_MONTANTE[0], 0);
  for (int s = 1; s <= 50; ++s) {
    EXPECT_EQ(DIAG_DESCENDANTE[51 - s], 11 - DIAG_DESCENDANTE[s]);
    EXPECT_EQ(DIAG_MONTANTE[51 - s], 10 - DIAG_MONTANTE[s]);
    // Same number exactly along the neighbours' lines.
    bool joint[51] = {};
    for (int d = 0; d < 4; ++d)
      for (int n = VOISINS[d][s]; n != 0; n = VOISINS[d][n]) joint[n] = true;
    for (int u = 1; u <= 50; ++u)
      if (u != s) {
        ASSERT_EQ(joint[u], DIAG_DESCENDANTE[u] == DIAG_DESCENDANTE[s] || DIAG_MONTANTE[u] == DIAG_MONTANTE[s]) << s << " " << u;
      }
  }
}

TEST(IndicesFinales, PairesEtTriples) {
  EXPECT_EQ(paire(3, 12), 57);
  EXPECT_EQ(paire(1, 2), 0);
  EXPECT_EQ(paire(49, 50), 1224);
  EXPECT_EQ(triple(1, 2, 3), 0);
  EXPECT_EQ(triple(48, 49, 50), 19599);
  uint8_t cadre[51] = {BORD};
  cadre[12] = cadre[3] = DAME_BLANCHE;
  cadre[20] = DAME_NOIRE;
  EXPECT_EQ(indice_cadre(DDOD, cadre), 1225 * 19 + 57);
  EXPECT_EQ(indice_cadre(DODD, cadre), -1);  // not its material
  std::memset(cadre, 0, sizeof cadre);
  cadre[50] = PION_BLANC;
  cadre[49] = DAME_BLANCHE;
  cadre[48] = DAME_NOIRE;
  EXPECT_EQ(indice_cadre(PDOD, cadre), 2500 * 50 + 50 * 49 + 48);
  EXPECT_EQ(TAILLE_BASES, 2976200);
}

// Every placement has its own byte inside its file, and decodes back from it;
// no other byte is a position, and those bytes are 0 in the files.
TEST_F(Finales, ChaquePositionASonOctetEtLesAutresOctetsSontNuls) {
  for (int t = 0; t < NB_TABLES_FINALES; ++t) {
    ASSERT_TRUE(base_lue[t]) << BASES[t].nom;
    EXPECT_EQ(fs::file_size(chemin_programme(BASES[t].nom)), static_cast<uintmax_t>(BASES[t].taille));
    std::vector<uint8_t> vu(static_cast<size_t>(BASES[t].taille), 0);
    long n = 0;
    placements(t, [&](const uint8_t* cadre) {
      const int32_t i = indice_cadre(t, cadre);
      ASSERT_GE(i, 0);
      ASSERT_LT(i, BASES[t].taille);
      ASSERT_EQ(vu[i], 0) << BASES[t].nom << " byte " << i << " twice";
      vu[i] = 1;
      ++n;
      uint8_t relu[51];
      ASSERT_TRUE(position_base(t, i, relu));
      ASSERT_EQ(std::memcmp(relu + 1, cadre + 1, 50), 0);
    });
    uint8_t cadre[51];
    for (int32_t i = 0; i < BASES[t].taille; ++i)
      if (!vu[i]) {
        ASSERT_FALSE(position_base(t, i, cadre)) << BASES[t].nom << " " << i;
        ASSERT_EQ(table_finale(t)[i], 0) << BASES[t].nom << " " << i;
      }
    EXPECT_GT(n, 0);
  }
}

TEST_F(Finales, NormalisationQuandLesNoirsOntLeTrait) {
  // T is black: its man on 45 is read as 6, white's man on 30 as 21.
  int16_t s;
  ASSERT_TRUE(verdict("B:W30:B45", 1, s));
  EXPECT_EQ(s, score_octet(table_finale(POP)[50 * 6 + 21], 1));
  // The same position seen from white's side of the board.
  ASSERT_TRUE(verdict("W:W6:B21", 1, s));
  EXPECT_EQ(s, score_octet(table_finale(POP)[50 * 6 + 21], 1));
  // Kings alone keep their squares.
  ASSERT_TRUE(verdict("B:WK10:BK33", 1, s));
  EXPECT_EQ(s, score_octet(table_finale(DOD)[50 * 33 + 10], 1));
  ASSERT_TRUE(verdict("B:WK12,K3:BK20", 1, s));
  EXPECT_EQ(s, score_octet(table_finale(DODD)[1225 * 19 + 57], 1));
}

TEST_F(Finales, SigneDuVerdictSelonLaParite) {
  // White captures black's only man: won one ply on.
  int16_t s;
  ASSERT_TRUE(verdict("W:W28:B22", 1, s));
  EXPECT_EQ(s, 31998);
  ASSERT_TRUE(verdict("W:W28:B22", 2, s));
  EXPECT_EQ(s, -31997);  // the root side is black, the one about to lose
  ASSERT_TRUE(verdict("W:W28:B22", 3, s));
  EXPECT_EQ(s, 31996);
  // Both kings on the long diagonal, white to move: every move is taken.
  ASSERT_TRUE(verdict("W:WK46:BK5", 1, s));
  EXPECT_EQ(s, -32000 + 2 + 1);
  ASSERT_TRUE(verdict("W:WK46:BK5", 2, s));
  EXPECT_EQ(s, 32000 - 2 - 2);
  // A draw is a verdict too.
  ASSERT_TRUE(verdict("W:WK1:BK50", 2, s));
  EXPECT_EQ(s, 0);
  EXPECT_EQ(score_octet(5, 4), 32000 - 9);
  EXPECT_EQ(score_octet(-5, 4), -32000 + 9);
  EXPECT_EQ(score_octet(0, 4), 0);
}

TEST_F(Finales, SansCoupLegalLeTraitEstPerduEtNoteMoinsUn) {
  int16_t s;
  // Found in the table itself: every -1 is a position without a move.
  for (int t = 0; t < NB_TABLES_FINALES; ++t) {
    uint8_t cadre[51];
    for (int32_t i = 0; i < BASES[t].taille; ++i) {
      const int8_t v = table_finale(t)[i];
      if (v != -1 || !position_base(t, i, cadre)) continue;
      std::memcpy(Damier, cadre, 51);
      Damier[0] = BORD;
      etage = 2;
      ASSERT_EQ(generer_coups(0), 0) << BASES[t].nom << " " << i;
    }
  }
  ASSERT_TRUE(verdict("W:W36:B31,27", 1, s));  // 36 blocked by 31, and 31 guarded by 27
  EXPECT_EQ(s, -32000 + 1 + 1);
}

TEST_F(Finales, SansMaterielDeTablePasDeVerdict) {
  int16_t s;
  EXPECT_FALSE(verdict("W:W28,29,30:B22,K5", 2, s));
  EXPECT_FALSE(verdict("W:WK1,K2:BK5,K10", 2, s));
  EXPECT_FALSE(verdict("W:W31-50:B1-20", 2, s));
  // A man on its own promotion row only comes from a set-up: no byte says anything of it.
  EXPECT_FALSE(verdict("W:W3:B22", 2, s));
  EXPECT_FALSE(verdict("B:W30:B47", 3, s));
  EXPECT_FALSE(verdict("B:W30,K3:B47", 3, s));
}

TEST_F(Finales, FichierAbsentOuCourtNeDonneAucunVerdict) {
  const fs::path d = fs::temp_directory_path() / ("velunor_finales_" + std::to_string(getpid()));
  fs::remove_all(d);
  fs::create_directories(d);
  for (int t = 0; t < NB_TABLES_FINALES; ++t)
    if (t != DOD && t != PDOD) fs::copy_file(chemin_programme(BASES[t].nom), d / BASES[t].nom);
  std::ofstream(d / "pdod.bid", std::ios::binary) << std::string(127499, '\0');
  repertoire_programme = d.string();
  charger_bases();
  EXPECT_FALSE(base_lue[DOD]);
  EXPECT_FALSE(base_lue[PDOD]);
  int16_t s = 99;
  EXPECT_FALSE(verdict("W:WK1:BK50", 2, s));
  EXPECT_FALSE(verdict("W:W33,K1:BK50", 2, s));
  EXPECT_EQ(lire_base(DOD, 2), 0);
  EXPECT_TRUE(verdict("W:W28:B22", 1, s));
  // Found again once the files are back.
  repertoire_programme = VELUNOR_PROGRAM_DIR;
  charger_bases();
  EXPECT_TRUE(verdict("W:WK1:BK50", 2, s));
  fs::remove_all(d);
}

TEST_F(Finales, DameEtPionContreDeuxPions) {
  // A win of the king alone against the two men, in the frame: white to move.
  uint8_t cadre[51];
  int32_t gain = -1;
  for (int32_t i = 0; i < BASES[DOPP].taille && gain < 0; ++i)
    if (table_finale(DOPP)[i] > 0 && position_base(DOPP, i, cadre)) gain = i;
  ASSERT_GE(gain, 0);
  position_base(DOPP, gain, cadre);
  int k = 0;
  for (int s = 1; s <= 50; ++s)
    if (cadre[s] == DAME_BLANCHE) k = s;
  // A white man off the king's diagonals and away from black's men gives the win;
  // on a diagonal of the king it gives nothing.
  int loin = 0, diagonale = 0;
  for (int s = 6; s <= 50; ++s) {
    if (cadre[s] != VIDE) continue;
    bool touche = false;
    for (int d = 0; d < 4; ++d) touche = touche || cadre[VOISINS[d][s]] == PION_NOIR;
    const bool diag = DIAG_DESCENDANTE[s] == DIAG_DESCENDANTE[k] || DIAG_MONTANTE[s] == DIAG_MONTANTE[k];
    if (!touche && !diag && !loin) loin = s;
    if (!touche && diag && !diagonale) diagonale = s;
  }
  ASSERT_TRUE(loin && diagonale);
  for (int s = 1; s <= 50; ++s) Damier[s] = cadre[s];
  Damier[0] = BORD;
  Damier[loin] = PION_BLANC;
  compter_pieces();
  fixer_camp_racine(0);
  int16_t score;
  ASSERT_TRUE(sonder_finales(1, score));
  EXPECT_EQ(score, 31000);
  fixer_camp_racine(1);
  ASSERT_TRUE(sonder_finales(2, score));
  EXPECT_EQ(score, -31000);
  Damier[loin] = VIDE;
  Damier[diagonale] = PION_BLANC;
  EXPECT_FALSE(sonder_finales(2, score));
  // The same seen from black's side: black to move with the board turned.
  uint8_t tourne[51];
  for (int s = 1; s <= 50; ++s) tourne[51 - s] = inverse(cadre[s]);
  std::memcpy(Damier + 1, tourne + 1, 50);
  Damier[51 - loin] = PION_NOIR;
  compter_pieces();
  fixer_camp_racine(1);
  ASSERT_TRUE(sonder_finales(1, score));
  EXPECT_EQ(score, 31000);
}

TEST_F(Finales, DeuxPionsContreDameEtPion) {
  uint8_t cadre[51];
  int32_t perte = -1;
  for (int32_t i = 0; i < BASES[PPOD].taille && perte < 0; ++i)
    if (table_finale(PPOD)[i] < 0 && position_base(PPOD, i, cadre)) perte = i;
  ASSERT_GE(perte, 0);
  position_base(PPOD, perte, cadre);
  int k = 0;
  for (int s = 1; s <= 50; ++s)
    if (cadre[s] == DAME_NOIRE) k = s;
  int loin = 0, diagonale = 0;
  for (int s = 1; s <= 45; ++s) {
    if (cadre[s] != VIDE) continue;
    bool touche = false;
    for (int d = 0; d < 4; ++d) touche = touche || cadre[VOISINS[d][s]] == PION_BLANC;
    const bool diag = DIAG_DESCENDANTE[s] == DIAG_DESCENDANTE[k] || DIAG_MONTANTE[s] == DIAG_MONTANTE[k];
    if (!touche && !diag && !loin) loin = s;
    if (!touche && diag && !diagonale) diagonale = s;
  }
  ASSERT_TRUE(loin && diagonale);
  std::memcpy(Damier + 1, cadre + 1, 50);
  Damier[0] = BORD;
  Damier[loin] = PION_NOIR;
  compter_pieces();
  fixer_camp_racine(0);
  int16_t score;
  ASSERT_TRUE(sonder_finales(1, score));
  EXPECT_EQ(score, -31000);
  fixer_camp_racine(1);
  ASSERT_TRUE(sonder_finales(2, score));
  EXPECT_EQ(score, 31000);
  Damier[loin] = VIDE;
  Damier[diagonale] = PION_NOIR;
  EXPECT_FALSE(sonder_finales(2, score));
}

TEST_F(Finales, ReglesDesTroisPions) {
  int16_t s;
  // Black's three men on the left edge, black to move, the white king not touching them.
  ASSERT_TRUE(verdict("B:WK30:B6,11,16", 1, s));
  EXPECT_EQ(s, -31000);
  ASSERT_TRUE(verdict("B:WK30:B6,11,16", 2, s));
  EXPECT_EQ(s, 31000);
  EXPECT_FALSE(verdict("B:WK17:B6,11,16", 1, s));  // the king touches 11
  // The same for white's men, turned.
  ASSERT_TRUE(verdict("W:W35,40,45:BK21", 1, s));
  EXPECT_EQ(s, -31000);
  // The king's side to move: 45 is off the men's diagonals and their lower-left squares.
  ASSERT_TRUE(verdict("W:WK45:B6,11,16", 1, s));
  EXPECT_EQ(s, 31000);
  ASSERT_TRUE(verdict("W:WK45:B6,11,16", 2, s));
  EXPECT_EQ(s, -31000);
  EXPECT_FALSE(verdict("W:WK50:B6,11,16", 1, s));  // 50 shares a diagonal number with 6
}

TEST_F(Finales, DameContrePions) {
  struct Cas {
    const char* fen;
    int n;
    int32_t attendu;
  } cas[] = {
      {"W:WK45,46:B9,14,20", 3, 30000},         // rule 1
      {"W:WK45,46:B9,14,20,3", 4, 0},           // rule 1 skipped, no other holds
      {"W:WK45,K35,46:B3,9,14,20", 4, 30000},   // rule 2
      {"W:WK45,K35,40:B9,14,20", 3, 0},         // rule 1 decides: the man on 40 is too far up
      {"W:WK45,K35,40:B3,9,14,20", 4, 30000},   // rule 2 allows it
      {"W:WK45,46:B9,14,19", 3, 30000},
      {"W:WK45,46:B9,14,13", 3, 30000},
      {"W:WK45,46:B9,14,24,K1", 3, 0},          // square 1 taken: the diagonal is not held
      {"W:WK45,46,18:B9,14,20", 3, 0},          // 14 touches a white man
      {"W:WK45,46:B9,14,30", 3, 30000},
      {"W:WK25:B4,10", 2, 30000},               // rule 3
      {"W:WK25,20:B4,10", 2, 0},                // a white man beyond the 3-25 diagonal
      {"W:WK26:B6,16", 2, 30000},               // rule 4
      {"W:WK26,K25:B6,16", 2, 0},               // 3-25 held too: rule 3 decides, and fails
      {"W:WK36:B17,21", 2, 30000},              // rule 5 with squares 1, 2, 3, 6 empty
      {"W:WK36:B6,21", 2, 0},                   // 6 taken with two men
      {"W:WK36:B6,21,26", 3, 30000},            // three men: no need
      {"W:WK36:B6,17,21", 3, 0},                // 6 with 11 empty and 17 black beyond
  };
  for (const Cas& c : cas) {
    poser(c.fen);
    EXPECT_EQ(dame_contre_pions(c.n, 0), c.attendu) << c.fen;
    // The mirror: turned half a turn, colours exchanged, black has the kings.
    uint8_t miroir[51];
    miroir[0] = BORD;
    for (int s = 1; s <= 50; ++s) miroir[s] = inverse(Damier[51 - s]);
    std::memcpy(Damier, miroir, 51);
    compter_pieces();
    EXPECT_EQ(dame_contre_pions(c.n, 1), -c.attendu) << c.fen << " mirrored";
  }
}

namespace {

// The kings' rules read square by square as they are told, white having the kings.
int32_t regles_dames_lues(int n) {
  const auto tient = [](int u, int v) {
    return (Damier[u] == DAME_BLANCHE && Damier[v] == VIDE) || (Damier[u] == VIDE && Damier[v] == DAME_BLANCHE);
  };
  struct Regle {
    bool montante;
    int borne_noire, borne_blanche, sans_voisin, vers_le_bas;
  };
  const Regle regles[5] = {{false, 7, 5, 1, 2}, {false, 8, 6, 1, 2}, {false, 9, 7, -1, -1}, {true, 2, 4, -1, -1}, {true, 3, 5, 0, 3}};
  int k;
  if (tient(1, 45) && n <= 3) k = 0;
  else if (tient(2, 35) && n <= 5 && (n <= 3 || Damier[5] == VIDE)) k = 1;
  else if (tient(3, 25) && n <= 4) k = 2;
  else if (tient(3, 26) && n <= 4) k = 3;
  else if (tient(4, 36) && n <= 4 && (n == 3 || (Damier[1] == VIDE && Damier[2] == VIDE && Damier[3] == VIDE && Damier[6] == VIDE))) k = 4;
  else return 0;
  const Regle& r = regles[k];
  for (int s = 1; s <= 50; ++s) {
    const int diag = r.montante ? DIAG_MONTANTE[s] : DIAG_DESCENDANTE[s];
    if (Damier[s] == PION_BLANC && (r.montante ? diag < r.borne_blanche : diag > r.borne_blanche)) return 0;
    if (Damier[s] != PION_NOIR) continue;
    if (r.montante ? diag > r.borne_noire : diag < r.borne_noire) return 0;
    for (int d = 0; d < 4; ++d)
      if (Damier[VOISINS[d][s]] == PION_BLANC || Damier[VOISINS[d][s]] == DAME_BLANCHE) return 0;
    if (r.sans_voisin >= 0 && VOISINS[r.sans_voisin][s] == 0) {
      const int n1 = VOISINS[r.vers_le_bas][s];
      if (n1 != 0 && Damier[n1] == VIDE && Damier[VOISINS[r.vers_le_bas][n1]] == PION_NOIR) return 0;
    }
  }
  return DAMES_GAGNENT;
}

}  // namespace

// Drawn positions, most of them near what a rule asks (a king on one end of
// its diagonal, men mostly on their own sides), both colours: the verdict is
// the rules read square by square.
TEST_F(Finales, DameContrePionsTirees) {
  struct Paire {
    int u, v;
  };
  const Paire diagonales[5] = {{1, 45}, {2, 35}, {3, 25}, {3, 26}, {4, 36}};
  uint32_t x = 12345;
  const auto tirer = [&x](int n) {
    x = x * 1103515245u + 12345u;
    return static_cast<int>((x >> 16) % static_cast<uint32_t>(n));
  };
  int gains = 0, nuls = 0;
  for (int essai = 0; essai < 20000; ++essai) {
    std::memset(Damier, VIDE, sizeof Damier);
    Damier[0] = BORD;
    const Paire& d = diagonales[tirer(5)];
    Damier[tirer(2) == 0 ? d.u : d.v] = DAME_BLANCHE;
    const auto placer = [&](uint8_t code, int rangee_min, int rangee_max) {
      for (int k = 0; k < 20; ++k) {
        const int s = 5 * (rangee_min + tirer(rangee_max - rangee_min + 1)) + 1 + tirer(5);
        if (Damier[s] == VIDE) {
          Damier[s] = code;
          return;
        }
      }
    };
    if (tirer(4) == 0) placer(DAME_BLANCHE, 0, 9);
    for (int k = tirer(3); k > 0; --k) placer(PION_BLANC, 5, 9);
    const int noirs = 1 + tirer(6);
    for (int k = 0; k < noirs; ++k) placer(PION_NOIR, 0, tirer(3) == 0 ? 9 : 3);
    compter_pieces();
    const int n = nb_par_code[PION_NOIR];
    const int32_t attendu = regles_dames_lues(n);
    (attendu != 0 ? gains : nuls) += 1;
    ASSERT_EQ(dame_contre_pions(n, 0), attendu) << essai;
    uint8_t miroir[51];
    miroir[0] = BORD;
    for (int s = 1; s <= 50; ++s) miroir[s] = inverse(Damier[51 - s]);
    std::memcpy(Damier, miroir, 51);
    compter_pieces();
    ASSERT_EQ(dame_contre_pions(n, 1), -attendu) << essai << " mirrored";
  }
  // Both verdicts are drawn often enough for the comparison to mean something.
  EXPECT_GT(gains, 500);
  EXPECT_GT(nuls, 500);
}

// A plain search, without tables: can the side to move force the end within n plies?
namespace {
bool perd(int camp, int n, int p);

bool adversaire_sans_piece(int camp) { return pieces_du_camp(1 - camp) == 0; }

bool gagne(int camp, int n, int p) {
  if (n < 1) return false;
  etage = static_cast<int8_t>(p);
  const int nb = generer_coups(camp);
  EtatNoeud e;
  sauver_noeud(e);
  for (int i = 0; i < nb; ++i) {
    etage = static_cast<int8_t>(p);
    jouer_coup(i);
    const bool g = adversaire_sans_piece(camp) || perd(1 - camp, n - 1, p + 1);
    restaurer_noeud(e);
    if (g) return true;
  }
  return false;
}

bool perd(int camp, int n, int p) {
  etage = static_cast<int8_t>(p);
  const int nb = generer_coups(camp);
  if (nb == 0) return true;
  if (n < 2) return false;
  EtatNoeud e;
  sauver_noeud(e);
  for (int i = 0; i < nb; ++i) {
    etage = static_cast<int8_t>(p);
    jouer_coup(i);
    const bool tenu = adversaire_sans_piece(camp) || !gagne(1 - camp, n - 1, p + 1);
    restaurer_noeud(e);
    if (tenu) return false;
  }
  return true;
}
}  // namespace

// A sample of every table, each position set up as white or as black to move,
// probed as the search would, and checked against the plain search.
TEST_F(Finales, EchantillonConfirmeParUneRechercheExhaustive) {
  int verifiees = 0;
  for (int t = 0; t < NB_TABLES_FINALES; ++t) {
    const int pieces = BASES[t].pions_t + BASES[t].dames_t + BASES[t].pions_o + BASES[t].dames_o;
    const int limite = pieces == 2 ? 9 : pieces == 3 ? 7 : 5;
    const int nulles = pieces == 4 ? 2 : 4;
    int prises_t = 0, nulles_vues = 0, rang = 0;
    uint8_t cadre[51];
    // Spread over the whole table.
    for (int32_t k = 0; k < BASES[t].taille && prises_t < 16; ++k) {
      const int32_t i = static_cast<int32_t>((static_cast<int64_t>(k) * 7919) % BASES[t].taille);
      if (!position_base(t, i, cadre)) continue;
      const int8_t v = table_finale(t)[i];
      if (v > limite || v < -limite) continue;
      if (v == 0 && ++nulles_vues % 5 != 0) continue;
      ++prises_t;
      // White to move as in the frame, or black to move on the turned board.
      const bool noirs = ++rang % 2 == 0;
      for (int s = 1; s <= 50; ++s) Damier[noirs ? 51 - s : s] = noirs ? inverse(cadre[s]) : cadre[s];
      Damier[0] = BORD;
      compter_pieces();
      const int camp = noirs ? 1 : 0;
      fixer_camp_racine(camp);
      int16_t score;
      ASSERT_TRUE(sonder_finales(1, score)) << BASES[t].nom << " " << i;
      const int lu = score > 0 ? 32000 - 1 - score : score < 0 ? -32000 + 1 - score : 0;
      ASSERT_EQ(lu, v) << BASES[t].nom << " " << i;
      uint8_t avant[51];
      std::memcpy(avant, Damier, sizeof avant);
      if (v > 0) {
        EXPECT_TRUE(gagne(camp, v, 2)) << BASES[t].nom << " " << i;
        EXPECT_FALSE(gagne(camp, v - 1, 2)) << BASES[t].nom << " " << i;
      } else if (v == -1) {
        etage = 2;
        EXPECT_EQ(generer_coups(camp), 0);
      } else if (v < 0) {
        EXPECT_TRUE(perd(camp, -v, 2)) << BASES[t].nom << " " << i;
        EXPECT_FALSE(perd(camp, -v - 1, 2)) << BASES[t].nom << " " << i;
      } else {
        EXPECT_FALSE(gagne(camp, nulles, 2)) << BASES[t].nom << " " << i;
        EXPECT_FALSE(perd(camp, nulles, 2)) << BASES[t].nom << " " << i;
      }
      ASSERT_EQ(std::memcmp(avant, Damier, sizeof avant), 0);
      ++verifiees;
    }
  }
  EXPECT_GT(verifiees, 250);
}
