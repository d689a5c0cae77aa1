// The fort engine's move generator, on a position held by value. Captures
// follow the same rules as the classique generator (jumped pieces stay on the
// board until the move ends, majority capture, a man crowned only where its
// capture ends); identical paths are merged.
#include <cstdio>

#include "engine/fort/position.h"

namespace fort {

namespace {

inline uint64_t bit(int b) { return uint64_t{1} << b; }
inline bool dans(uint64_t m, int b) { return b > 0 && b < 64 && ((m >> b) & 1); }

struct Prise {
  uint64_t adverses;  // pieces that may still be jumped
  uint64_t vides;     // empty squares, the mover's start square included
  int de;
  Liste* l;
};

void noter(Prise& x, int vers, uint64_t pris, int n) {
  Liste& l = *x.l;
  if (n < l.prises) return;
  if (n > l.prises) {
    l.n = 0;
    l.prises = n;
  }
  for (int i = 0; i < l.n; ++i)
    if (l.coups[i].vers == vers && l.coups[i].de == x.de && l.coups[i].pris == pris) return;
  if (l.n < MAX_COUPS_FORT) l.coups[l.n++] = Coup{pris, static_cast<uint8_t>(x.de), static_cast<uint8_t>(vers), static_cast<uint8_t>(n)};
}

void prise_pion(Prise& x, int b, uint64_t pris, int n) {
  bool suite = false;
  for (int d = 0; d < 4; ++d) {
    const int m = voisin(b, d);
    if (!dans(x.adverses & ~pris, m)) continue;
    const int a = voisin(m, d);
    if (!dans(x.vides, a)) continue;
    suite = true;
    prise_pion(x, a, pris | bit(m), n + 1);
  }
  if (!suite && n > 0) noter(x, b, pris, n);
}

// arrivee: the direction the king came by, 4 at the start. In that direction
// only a piece on the very next square is looked at: the caller tries every
// landing square of the line, so a piece further on is found from another.
void prise_dame(Prise& x, int b, int arrivee, uint64_t pris, int n) {
  bool suite = false;
  for (int d = 0; d < 4; ++d) {
    if (arrivee < 4 && d == 3 - arrivee) continue;
    int t = voisin(b, d);
    if (d != arrivee)
      while (dans(x.vides, t)) t = voisin(t, d);
    if (!dans(x.adverses & ~pris, t)) continue;
    int a = voisin(t, d);
    if (!dans(x.vides, a)) continue;
    suite = true;
    for (; dans(x.vides, a); a = voisin(a, d)) prise_dame(x, a, d, pris | bit(t), n + 1);
  }
  if (!suite && n > 0) noter(x, b, pris, n);
}

void ajouter(Liste& l, int de, int vers) {
  if (l.n < MAX_COUPS_FORT) l.coups[l.n++] = Coup{0, static_cast<uint8_t>(de), static_cast<uint8_t>(vers), 0};
}

}  // namespace

uint64_t preneurs(const Position& p) {
  const int c = p.trait;
  const uint64_t adv = p.camp(1 - c), vides = p.vides();
  uint64_t r = 0;
  // A man jumps m when m is an opponent's piece and the square beyond is empty.
  for (int d = 0; d < 4; ++d) r |= decaler(decaler(vides, 3 - d) & adv, 3 - d);
  r &= p.pions(c);
  // A king: any opponent's piece seen along a line, with an empty square beyond.
  for (uint64_t k = p.dames_de(c); k; k &= k - 1) {
    const int b = __builtin_ctzll(k);
    for (int d = 0; d < 4; ++d) {
      int t = voisin(b, d);
      while (dans(vides, t)) t = voisin(t, d);
      if (dans(adv, t) && dans(vides, voisin(t, d))) {
        r |= bit(b);
        break;
      }
    }
  }
  return r;
}

Position depuis_damier(const uint8_t* damier, int trait) {
  Position p;
  for (int s = 1; s <= 50; ++s) {
    const uint64_t m = MASQUE_CASE[s];
    switch (damier[s]) {
      case PION_BLANC: p.blancs |= m; break;
      case DAME_BLANCHE: p.blancs |= m; p.dames |= m; break;
      case PION_NOIR: p.noirs |= m; break;
      case DAME_NOIRE: p.noirs |= m; p.dames |= m; break;
      default: break;
    }
  }
  p.trait = static_cast<uint8_t>(trait == 1 ? 1 : 0);
  return p;
}

void vers_damier(const Position& p, uint8_t* damier) {
  damier[0] = BORD;
  for (int s = 1; s <= 50; ++s) {
    const uint64_t m = MASQUE_CASE[s];
    const uint8_t dame = (p.dames & m) ? 1 : 0;
    damier[s] = (p.blancs & m) ? PION_BLANC + dame : (p.noirs & m) ? PION_NOIR + dame : VIDE;
  }
}

int generer(const Position& p, Liste& l) { return generer(p, l, preneurs(p)); }

int generer(const Position& p, Liste& l, uint64_t pr) {
  l.n = 0;
  l.prises = 0;
  const int c = p.trait;
  const uint64_t vides = p.vides();
  if (pr) {
    Prise x{p.camp(1 - c), vides, 0, &l};
    for (uint64_t k = pr; k; k &= k - 1) {
      const int b = __builtin_ctzll(k);
      x.de = b;
      x.vides = vides | bit(b);
      if (p.dames & bit(b)) prise_dame(x, b, 4, 0, 0);
      else prise_pion(x, b, 0, 0);
    }
    return l.n;
  }
  const uint64_t pions = p.pions(c);
  // White men step up (directions 0, 1), black men down (2, 3).
  for (int d = c == 0 ? 0 : 2; d < (c == 0 ? 2 : 4); ++d)
    for (uint64_t a = decaler(pions, d) & vides; a; a &= a - 1) {
      const int v = __builtin_ctzll(a);
      ajouter(l, voisin(v, 3 - d), v);
    }
  for (uint64_t k = p.dames_de(c); k; k &= k - 1) {
    const int b = __builtin_ctzll(k);
    for (int d = 0; d < 4; ++d)
      for (int t = voisin(b, d); dans(vides, t); t = voisin(t, d)) ajouter(l, b, t);
  }
  return l.n;
}

Position jouer(const Position& p, const Coup& c) {
  Position r = p;
  const uint64_t de = bit(c.de), vers = bit(c.vers);
  const bool dame = (p.dames & de) != 0;
  uint64_t& miens = p.trait == 0 ? r.blancs : r.noirs;
  uint64_t& siens = p.trait == 0 ? r.noirs : r.blancs;
  miens = (miens & ~de) | vers;
  siens &= ~c.pris;
  r.dames &= ~(c.pris | de);
  if (dame || (vers & PROMOTION[p.trait])) r.dames |= vers;
  r.trait = static_cast<uint8_t>(1 - p.trait);
  return r;
}

void texte_coup(const Coup& c, char (&t)[8]) {
  std::snprintf(t, sizeof t, "%d%c%d", c.case_de(), c.nb_pris ? 'x' : '-', c.case_vers());
}

}  // namespace fort
