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
// Some square in either: the rules that seldom apply are skipped with one test.
inline bool non_vide(DeuxVues x) { return (x[0] | x[1]) != 0; }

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
  if (non_vide(pointe)) {
    a -= (finale ? 36 : 18) * nb(pointe);
    a -= 15 * nb(pointe & voisin_dans<HAUT_GAUCHE>(devant2_ennemi) & voisin_dans<HAUT_DROITE>(devant2_ennemi));
  }

  // Attacks and free squares in front.
  const DeuxVues libre_g = P & fg_vide & ~voisin_dans<BAS_DROITE>(N);  // g += 2
  const DeuxVues libre_d = P & fd_vide & ~voisin_dans<BAS_GAUCHE>(N);
  // Taken over each front square: its two cases (the square empty or not)
  // exclude each other, so each side is one count.
  const DeuxVues fd_attaque = P & ~fd_vide & fd_ennemi & SAUF_24;
  const DeuxVues pris_g = (P & fg_vide & voisin_dans<BAS_DROITE>(N)) | (P & ~fg_vide & fg_ennemi & SAUF_24 & trou_d);
  const DeuxVues pris_d = (P & fd_vide & voisin_dans<BAS_GAUCHE>(N)) | (fd_attaque & trou_g);
  a -= 50 * (nb(pris_g) + nb(pris_d));
  a -= 10 * nb(P & ~fd_vide & ~fd_attaque & entre(1, 34) & ~libre_g & trou_g & trou_d);
  a += 2 * nb(libre_g) + 2 * nb(libre_d);

  // Open front: both front squares free and unattacked.
  const DeuxVues ouvert = libre_g & libre_d & entre(16, 34);
  const DeuxVues k_g = ouvert & voisin_dans<HAUT_GAUCHE>(voisin_dans<HAUT_GAUCHE>(N));
  const DeuxVues k_d = ouvert & voisin_dans<HAUT_DROITE>(voisin_dans<HAUT_DROITE>(N));
  a += 5 * (nb(ouvert & ~k_g) + nb(ouvert & ~k_d));
  const DeuxVues expose = (k_g | k_d) & devant2_ennemi & trou_g & trou_d;
  if (non_vide(expose)) a -= 5 * nb(expose) + 15 * nb(expose & k_g & k_d);
  return a;
}

// Number of squares in x; x holds a few squares at most.
int petit_compte(uint64_t x) {
  int n = 0;
  for (; x; x &= x - 1) ++n;
  return n;
}

// Value of white's outpost on 24, or 0; black's is the same read on the
// rotated view.
int avant_poste(const Vue& v, bool au_trait) {
  if (!v.W(24) || !v.O(30)) return 0;

  const int t = petit_compte(v.w & M(35, 40, 44, 45, 49, 50));
  const int k = petit_compte(v.b & M(19, 14, 10, 9, 3, 4, 5));
  int r;
  if (t >= k) {
    r = k >= 3 ? 50 : k == 2 ? 55 : k == 1 ? 60 : 67;
    if (v.B(2)) {
      r -= 10;
      if (v.B(M(8, 13))) r -= 20;
      else if (v.B(8)) r -= 5;
      else if (v.B(13)) r -= 5;
    }
    if (v.W(32) && v.O(M(28, 29, 33)) && v.unB(M(22, 23))) r -= 70;
    if (!v.B(25)) r /= 2;
    if (v.B(M(20, 15))) r /= 2;
    if (v.O(M(20, 19, 14, 9)) && v.X(10)) r += 20;
    if (v.B(4)) r -= 5;
  } else {
    r = k >= 3 ? -20 : k == 2 ? -23 : -25;
    if (v.B(M(13, 8, 2))) r -= 30;
    if (v.B(4)) r -= 5;
  }
  // Locked outpost.
  if (v.W(M(29, 33)) && v.B(M(15, 14, 13)) && v.X(25) && v.O(M(19, 20, 9, 18))) {
    if (au_trait) r += 80;
    else if (v.B(25) && v.O(M(35, 40, 45, 44))) r -= 35;
  }
  return r;
}

}  // namespace

inline int evaluer_securite_vue(const Vue& v, const Vue& tournee) {
  const bool finale = etat_evaluation.phase_racine == 3;
  return std::clamp(securite_pions(v, tournee, finale), -70, 70);
}

int16_t evaluer_securite(int camp) {
  const Vue v = vue_damier();
  const int a = evaluer_securite_vue(v, tourner(v));
  return static_cast<int16_t>(camp == 1 ? -a : a);
}

int avant_postes_presents(const Vue& v, const Vue& tournee, bool blanc_trait) {
  return std::clamp(2 * (avant_poste(v, blanc_trait) - avant_poste(tournee, !blanc_trait)), -90, 90);
}

int16_t evaluer_avant_postes(int camp) {
  const Vue v = vue_damier();
  const int c = evaluer_avant_postes_vue(v, tourner(v), blanc_au_trait(camp, etage));
  return static_cast<int16_t>(camp == 1 ? -c : c);
}
