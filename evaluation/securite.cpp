// Man safety and outposts: each man judged by the squares around it, and the
// two outposts (white on 24, black on 27) by their supporters and attackers.
// Written once for a white man; a black man reads the same rules through the
// rotation s -> 51 - s.
#include <algorithm>
#include <array>

#include "evaluation/evaluation.h"
#include "evaluation/vue.h"

namespace {

bool vide(int s) { return s != 0 && Damier[s] == VIDE; }
bool vide_ou_hors(int s) { return s == 0 || Damier[s] == VIDE; }

// The squares around a man, as its owner sees them; 0 off the board.
struct Entourage {
  uint8_t FG, FD, BG, BD, FGFG, FDFD, BGBG, BDBD, devant2, g2, d2;
};

template <bool NOIR>
constexpr std::array<Entourage, 51> calculer_entourages() {
  constexpr int dFG = NOIR ? BAS_DROITE : HAUT_GAUCHE, dFD = NOIR ? BAS_GAUCHE : HAUT_DROITE;
  constexpr int dBG = NOIR ? HAUT_DROITE : BAS_GAUCHE, dBD = NOIR ? HAUT_GAUCHE : BAS_DROITE;
  constexpr int avant = NOIR ? 10 : -10;
  auto dans = [](int s) { return s >= 1 && s <= 50 ? s : 0; };
  std::array<Entourage, 51> t{};
  for (int i = 1; i <= 50; ++i) {
    Entourage& e = t[i];
    e.FG = VOISINS[dFG][i];
    e.FD = VOISINS[dFD][i];
    e.BG = VOISINS[dBG][i];
    e.BD = VOISINS[dBD][i];
    e.FGFG = VOISINS[dFG][e.FG];
    e.FDFD = VOISINS[dFD][e.FD];
    e.BGBG = VOISINS[dBG][e.BG];
    e.BDBD = VOISINS[dBD][e.BD];
    e.devant2 = static_cast<uint8_t>(dans(i + avant));
    // Two rows ahead of FG and FD (only read when both hold men).
    e.g2 = static_cast<uint8_t>(e.FG ? dans(e.FG + avant) : 0);
    e.d2 = static_cast<uint8_t>(e.FD ? dans(e.FD + avant) : 0);
  }
  return t;
}
template <bool NOIR>
constexpr std::array<Entourage, 51> ENTOURAGES = calculer_entourages<NOIR>();

// Change to a white-positive accumulator caused by the man of colour noir on
// i; j is i as a white man would see it.
template <bool NOIR>
int securite_pion(int i) {
  constexpr uint8_t ami = NOIR ? PION_NOIR : PION_BLANC;
  constexpr uint8_t ennemi = NOIR ? PION_BLANC : PION_NOIR;
  const int j = NOIR ? 51 - i : i;
  const Entourage& x = ENTOURAGES<NOIR>[i];
  const int FG = x.FG, FD = x.FD, BG = x.BG, BD = x.BD;
  int a = 0;

  // Holes behind.
  const bool trou_g = vide(BG), trou_d = vide(BD);
  if (trou_g) {
    a -= 2;
    if (vide(x.BGBG)) a -= 3;
    if (trou_d) a -= 2;
  }
  if (trou_d) {
    a -= 2;
    if (vide(x.BDBD)) a -= 3;
    if (trou_g) a -= 2;
  }
  // The tip of a wedge with nothing behind it.
  if (j > 15 && Damier[FG] == ami && Damier[FD] == ami && trou_g && trou_d && vide_ou_hors(x.FGFG) &&
      vide_ou_hors(x.FDFD) && vide(x.devant2)) {
    a -= 18;
    if (etat_evaluation.phase_racine == 3) a -= 18;
    if (x.g2 && x.d2 && Damier[x.g2] == ennemi && Damier[x.d2] == ennemi) a -= 15;
  }
  // Attacks and free squares in front.
  int g = 0;
  if (vide(FG)) {
    if (Damier[BD] == ennemi) a -= 50;
    else g += 2;
  } else if (Damier[FG] == ennemi && j != 24 && trou_d) {
    a -= 50;
  }
  if (vide(FD)) {
    if (Damier[BG] == ennemi) a -= 50;
    else g += 2;
  } else if (Damier[FD] == ennemi && j != 24) {
    if (trou_g) a -= 50;
  } else if (j < 35 && g == 0 && trou_g && trou_d) {
    a -= 10;
  }
  a += g;
  // Open front.
  if (g == 4 && j > 15 && j < 35) {
    int k = 0;
    if (Damier[x.FGFG] != ennemi) a += 5; else ++k;
    if (Damier[x.FDFD] != ennemi) a += 5; else ++k;
    if (k > 0 && Damier[x.devant2] == ennemi && trou_g && trou_d) {
      a -= 5;
      if (k == 2) a -= 15;
    }
  }
  return NOIR ? -a : a;
}

// Value of the outpost of the colour noir, measured for that colour, or 0.
// Squares are named as for the white outpost on 24.
template <bool NOIR>
int avant_poste(bool au_trait) {
  constexpr uint8_t ami = NOIR ? PION_NOIR : PION_BLANC;
  constexpr uint8_t ennemi = NOIR ? PION_BLANC : PION_NOIR;
  auto q = [](int s) { return NOIR ? 51 - s : s; };
  auto A = [&](int s) { return Damier[q(s)] == ami; };
  auto E = [&](int s) { return Damier[q(s)] == ennemi; };
  auto O = [&](int s) { return Damier[q(s)] == VIDE; };
  if (!A(24) || !O(30)) return 0;

  int t = 0, k = 0;
  for (int s : {35, 40, 44, 45, 49, 50}) t += A(s);
  for (int s : {19, 14, 10, 9, 3, 4, 5}) k += E(s);
  int v;
  if (t >= k) {
    v = k >= 3 ? 50 : k == 2 ? 55 : k == 1 ? 60 : 67;
    if (E(2)) {
      v -= 10;
      if (E(8) && E(13)) v -= 20;
      else if (E(8)) v -= 5;
      else if (E(13)) v -= 5;
    }
    if (A(32) && O(28) && O(29) && O(33) && (E(22) || E(23))) v -= 70;
    if (!E(25)) v /= 2;
    if (E(20) && E(15)) v /= 2;
    if (O(20) && O(19) && O(14) && O(9) && !O(10)) v += 20;
    if (E(4)) v -= 5;
  } else {
    v = k >= 3 ? -20 : k == 2 ? -23 : -25;
    if (E(13) && E(8) && E(2)) v -= 30;
    if (E(4)) v -= 5;
  }
  // Locked outpost.
  if (A(29) && A(33) && E(15) && E(14) && E(13) && !O(25) && O(19) && O(20) && O(9) && O(18)) {
    if (au_trait) v += 80;
    else if (E(25) && O(35) && O(40) && O(45) && O(44)) v -= 35;
  }
  return v;
}

}  // namespace

int evaluer_securite_vue(const Vue& v) {
  // Only men on interior squares, white ones below row 2, black ones above row 9.
  constexpr uint64_t interieures = [] {
    uint64_t m = 0;
    for (int s = 1; s <= 50; ++s) m |= cases_interieures[s] ? uint64_t{1} << s : 0;
    return m;
  }();
  constexpr uint64_t au_dela_10 = ~((uint64_t{1} << 11) - 1), en_deca_41 = (uint64_t{1} << 41) - 1;
  int a = 0;
  for (uint64_t m = v.w & interieures & au_dela_10; m; m &= m - 1) a += securite_pion<false>(__builtin_ctzll(m));
  for (uint64_t m = v.b & interieures & en_deca_41; m; m &= m - 1) a += securite_pion<true>(__builtin_ctzll(m));
  return std::clamp(a, -70, 70);
}

int16_t evaluer_securite(int camp) {
  const int a = evaluer_securite_vue(vue_damier());
  return static_cast<int16_t>(camp == 1 ? -a : a);
}

int16_t evaluer_avant_postes(int camp) {
  const bool blanc_trait = blanc_au_trait(camp, etage);
  int c = avant_poste<false>(blanc_trait) - avant_poste<true>(!blanc_trait);
  c = std::clamp(2 * c, -90, 90);
  return static_cast<int16_t>(camp == 1 ? -c : c);
}
