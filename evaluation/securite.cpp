// Man safety and outposts: each man judged by the squares around it, and the
// two outposts (white on 24, black on 27) by their supporters and attackers.
// Written once for a white man; a black man reads the same rules through the
// rotation s -> 51 - s.
#include <algorithm>

#include "evaluation/evaluation.h"
#include "evaluation/vue.h"

namespace {

// Square sets in the view's layout (evaluation/vue.h). "Behind" and "in
// front" are as a white man sees them; black men are judged on the rotated
// view.
using Cases = uint64_t;
// A set of the view and the same set of the rotated view, worked on together
// (two lanes of one vector register): the rules are written once and applied
// to both sides at the same time.
typedef Cases DeuxVues __attribute__((vector_size(16)));

// The squares whose neighbour in direction d lies in x: one shift on the
// view's layout, the spare bits it reaches masked off.
constexpr int PAS[4] = {-6, -5, 5, 6};  // up-left, up-right, down-left, down-right
template <int d, class T>
constexpr T voisin_dans(T x) {
  return (PAS[d] > 0 ? x >> PAS[d] : x << -PAS[d]) & CASES_JOUABLES;
}
static_assert(voisin_dans<HAUT_GAUCHE>(M(1, 12, 46)) == M(7, 18) && voisin_dans<BAS_DROITE>(M(7, 11, 46)) == M(1, 6) &&
              voisin_dans<HAUT_DROITE>(M(6)) == 0 && voisin_dans<BAS_GAUCHE>(M(15)) == 0);

constexpr Cases INTERIEURES = [] {
  Cases m = 0;
  for (int s = 1; s <= 50; ++s) m |= cases_interieures[s] ? M(s) : 0;
  return m;
}();
// Squares with no up-left, no up-right neighbour.
constexpr Cases HORS_HG = [] {
  Cases m = 0;
  for (int s = 1; s <= 50; ++s) m |= VOISINS[HAUT_GAUCHE][s] == 0 ? M(s) : 0;
  return m;
}();
constexpr Cases HORS_HD = [] {
  Cases m = 0;
  for (int s = 1; s <= 50; ++s) m |= VOISINS[HAUT_DROITE][s] == 0 ? M(s) : 0;
  return m;
}();
constexpr Cases SAUF_24 = ~M(24);

// Number of squares in the view's x minus those in the rotated view's.
inline int nb(DeuxVues x) { return __builtin_popcountll(x[0]) - __builtin_popcountll(x[1]); }

// Counting squares is this term's main work: where the target does not
// promise the POPCNT instruction, a copy of the term is also built for
// processors that have it, chosen when the program loads.
#if defined(__GNUC__) && defined(__x86_64__) && defined(__ELF__) && !defined(__POPCNT__)
#define COMPTAGE_RAPIDE __attribute__((target_clones("popcnt", "default")))
#else
#define COMPTAGE_RAPIDE
#endif

// The safety term, white-positive: the white men's share minus the black
// men's. Each set below holds the men to which one rule applies.
COMPTAGE_RAPIDE int securite_pions(const Vue& v, const Vue& tournee, bool finale) {
  const DeuxVues E = {v.v, tournee.v}, A = {v.w, tournee.w}, N = {v.b, tournee.b};
  const DeuxVues P = A & INTERIEURES & entre(11, 50);
  if (!(P[0] | P[1])) return 0;
  const DeuxVues trou_g = voisin_dans<BAS_GAUCHE>(E), trou_d = voisin_dans<BAS_DROITE>(E);
  const DeuxVues fg_vide = voisin_dans<HAUT_GAUCHE>(E), fd_vide = voisin_dans<HAUT_DROITE>(E);
  const DeuxVues fg_ennemi = voisin_dans<HAUT_GAUCHE>(N), fd_ennemi = voisin_dans<HAUT_DROITE>(N);
  // Two rows ahead is ten squares back, eleven bits.
  const DeuxVues devant2_vide = E << 11, devant2_ennemi = N << 11;
  int a = 0;

  // Holes behind: -2 for each empty back square, -3 more for an empty square
  // behind it, -2 more (twice) when both back squares are empty.
  a -= 2 * nb(P & trou_g) + 3 * nb(P & trou_g & voisin_dans<BAS_GAUCHE>(trou_g));
  a -= 2 * nb(P & trou_d) + 3 * nb(P & trou_d & voisin_dans<BAS_DROITE>(trou_d));
  a -= 4 * nb(P & trou_g & trou_d);

  // The tip of a wedge with nothing behind it.
  const DeuxVues pointe = P & entre(16, 50) & voisin_dans<HAUT_GAUCHE>(A) & voisin_dans<HAUT_DROITE>(A) & trou_g &
                          trou_d & (voisin_dans<HAUT_GAUCHE>(fg_vide) | voisin_dans<HAUT_GAUCHE>(HORS_HG)) &
                          (voisin_dans<HAUT_DROITE>(fd_vide) | voisin_dans<HAUT_DROITE>(HORS_HD)) & devant2_vide;
  a -= (finale ? 36 : 18) * nb(pointe);
  a -= 15 * nb(pointe & voisin_dans<HAUT_GAUCHE>(devant2_ennemi) & voisin_dans<HAUT_DROITE>(devant2_ennemi));

  // Attacks and free squares in front.
  const DeuxVues libre_g = P & fg_vide & ~voisin_dans<BAS_DROITE>(N);  // g += 2
  const DeuxVues libre_d = P & fd_vide & ~voisin_dans<BAS_GAUCHE>(N);
  a -= 50 * nb(P & fg_vide & voisin_dans<BAS_DROITE>(N));
  a -= 50 * nb(P & ~fg_vide & fg_ennemi & SAUF_24 & trou_d);
  a -= 50 * nb(P & fd_vide & voisin_dans<BAS_GAUCHE>(N));
  const DeuxVues fd_attaque = P & ~fd_vide & fd_ennemi & SAUF_24;
  a -= 50 * nb(fd_attaque & trou_g);
  a -= 10 * nb(P & ~fd_vide & ~fd_attaque & entre(1, 34) & ~libre_g & trou_g & trou_d);
  a += 2 * nb(libre_g) + 2 * nb(libre_d);

  // Open front: both front squares free and unattacked.
  const DeuxVues ouvert = libre_g & libre_d & entre(16, 34);
  const DeuxVues k_g = ouvert & voisin_dans<HAUT_GAUCHE>(voisin_dans<HAUT_GAUCHE>(N));
  const DeuxVues k_d = ouvert & voisin_dans<HAUT_DROITE>(voisin_dans<HAUT_DROITE>(N));
  a += 5 * (nb(ouvert & ~k_g) + nb(ouvert & ~k_d));
  const DeuxVues expose = (k_g | k_d) & devant2_ennemi & trou_g & trou_d;
  a -= 5 * nb(expose) + 15 * nb(expose & k_g & k_d);
  return a;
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

int evaluer_securite_vue(const Vue& v, const Vue& tournee) {
  const bool finale = etat_evaluation.phase_racine == 3;
  return std::clamp(securite_pions(v, tournee, finale), -70, 70);
}

int16_t evaluer_securite(int camp) {
  const Vue v = vue_damier();
  const int a = evaluer_securite_vue(v, tourner(v));
  return static_cast<int16_t>(camp == 1 ? -a : a);
}

int16_t evaluer_avant_postes(int camp) {
  const bool blanc_trait = blanc_au_trait(camp, etage);
  int c = avant_poste<false>(blanc_trait) - avant_poste<true>(!blanc_trait);
  c = std::clamp(2 * c, -90, 90);
  return static_cast<int16_t>(camp == 1 ? -c : c);
}
