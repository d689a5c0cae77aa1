// Man safety against a square-by-square reading of its rules, man by man,
// on many positions: the evaluation computes it on square sets.
#include <gtest/gtest.h>

#include <algorithm>

#include "test_eval_outils.h"

namespace {

// Square 0 counts as occupied here but as empty in vide_ou_hors; the two differ only on it, so a
// rule can require a real empty square or also accept 0.
bool vide(int s) { return s != 0 && Damier[s] == VIDE; }
bool vide_ou_hors(int s) { return s == 0 || Damier[s] == VIDE; }

// The rules for one man, white-positive.
int pion(int i, bool noir) {
  const uint8_t ami = noir ? PION_NOIR : PION_BLANC, ennemi = noir ? PION_BLANC : PION_NOIR;
  // Directions are mirrored for black, so F always means towards the opponent and B towards the
  // own back row, whatever the colour.
  const int dFG = noir ? BAS_DROITE : HAUT_GAUCHE, dFD = noir ? BAS_GAUCHE : HAUT_DROITE;
  const int dBG = noir ? HAUT_DROITE : BAS_GAUCHE, dBD = noir ? HAUT_GAUCHE : BAS_DROITE;
  const int avant = noir ? 10 : -10;
  // j reads the square from white's side, so the limits 15, 24 and 35 serve both colours: a black
  // man on 27 gives j = 24.
  const int j = noir ? 51 - i : i;
  const int FG = VOISINS[dFG][i], FD = VOISINS[dFD][i], BG = VOISINS[dBG][i], BD = VOISINS[dBD][i];
  const int FGFG = VOISINS[dFG][FG], FDFD = VOISINS[dFD][FD];
  int a = 0;
  // Two empty back squares are counted in both blocks. A lone man with all four back squares empty
  // gets -2 -3 -2 here and -2 -3 -2 below, -14 in all.
  if (vide(BG)) {
    a -= 2;
    if (vide(VOISINS[dBG][BG])) a -= 3;
    if (vide(BD)) a -= 2;
  }
  if (vide(BD)) {
    a -= 2;
    if (vide(VOISINS[dBD][BD])) a -= 3;
    if (vide(BG)) a -= 2;
  }
  // The wedge rule: two friendly men in front, with the squares behind and beside them open. Phase
  // 3 doubles its base penalty.
  if (j > 15 && Damier[FG] == ami && Damier[FD] == ami && vide(BG) && vide(BD) && vide_ou_hors(FGFG) &&
      vide_ou_hors(FDFD) && vide(i + avant)) {
    a -= 18;
    if (etat_evaluation.phase_racine == 3) a -= 18;
    if (Damier[FG + avant] == ennemi && Damier[FD + avant] == ennemi) a -= 15;
  }
  // g collects +2 per free front square. It is added only after both sides are read.
  int g = 0;
  if (vide(FG)) {
    if (Damier[BD] == ennemi) a -= 50;
    else g += 2;
  } else if (Damier[FG] == ennemi && j != 24 && vide(BD)) {
    a -= 50;
  }
  if (vide(FD)) {
    if (Damier[BG] == ennemi) a -= 50;
    else g += 2;
  } else if (Damier[FD] == ennemi && j != 24) {
    if (vide(BG)) a -= 50;
  } else if (j < 35 && g == 0 && vide(BG) && vide(BD)) {
    a -= 10;
  }
  a += g;
  // Both front squares free on a middle row: a bonus for each far square without an enemy man, and
  // a penalty if enemies hold them and the square ahead.
  if (g == 4 && j > 15 && j < 35) {
    int k = 0;
    if (Damier[FGFG] != ennemi) a += 5; else ++k;
    if (Damier[FDFD] != ennemi) a += 5; else ++k;
    if (k > 0 && Damier[i + avant] == ennemi && vide(BG) && vide(BD)) {
      a -= 5;
      if (k == 2) a -= 15;
    }
  }
  return noir ? -a : a;
}

int securite_lue(int camp) {
  int a = 0;
  // Only interior squares are read, and only men past their own first row.
  for (int i = 2; i <= 49; ++i) {
    if (!cases_interieures[i]) continue;
    if (Damier[i] == PION_BLANC && i > 10) a += pion(i, false);
    else if (Damier[i] == PION_NOIR && i < 41) a += pion(i, true);
  }
  // The sum is clamped before the side's sign is applied, so both sides see the same bound of 70.
  a = std::clamp(a, -70, 70);
  return camp == 1 ? -a : a;
}

TEST(Securite, CommeLaLectureCaseParCase) {
  std::mt19937 alea(31);
  int positions = 0, non_nulles = 0;
  // Every position after each random move is checked for both phases and both sides.
  for (int partie = 0; partie < 300; ++partie) {
    poser("W:W31-50:B1-20");
    int camp = 0;
    preparer_listes();
    for (int coup = 0; coup < 120; ++coup) {
      etage = 1;
      const int n = generer_coups(camp);
      if (n == 0) break;
      jouer_coup(static_cast<int>(alea() % static_cast<unsigned>(n)));
      camp = 1 - camp;
      for (int8_t phase : {int8_t{0}, int8_t{3}}) {
        etat_evaluation.phase_racine = phase;
        for (int c = 0; c < 2; ++c) ASSERT_EQ(evaluer_securite(c), securite_lue(c)) << ecrire_fen(position_courante());
      }
      ++positions;
      non_nulles += evaluer_securite(0) != 0;
    }
  }
  EXPECT_GT(positions, 10000);
  // Most positions must score non-zero, so agreement is not just 0 against 0.
  EXPECT_GT(non_nulles, positions / 2);
}

// Wedges, the tip rule and the open-front rule, which random games reach rarely.
TEST(Securite, PointesEtFrontsOuverts) {
  // Handmade positions for rules that random play seldom triggers, including black mirrors.
  const char* fens[] = {
      "W:W22,23,28:B5",            // tip 28 under 22, 23
      "W:W22,23,28:B17,19,5",      // with enemy men two rows ahead of 22 and 23
      "W:W28:B17,19",              // open front, enemy on both far squares
      "W:W28:B17,19,18",           // and ahead
      "W:W28,32:B17,18",
      "W:W24,30:B19,13,14",
      "W:W17,18,22:B11,13,3",
      "B:B22,23,17:W28,33",
      "B:B27,28,22:W34,32,37",
  };
  for (const char* fen : fens) {
    poser(fen);
    for (int8_t phase : {int8_t{0}, int8_t{3}}) {
      etat_evaluation.phase_racine = phase;
      for (int c = 0; c < 2; ++c) EXPECT_EQ(evaluer_securite(c), securite_lue(c)) << fen << " phase " << int{phase};
    }
  }
}

}  // namespace
