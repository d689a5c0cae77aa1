#include "engine/finales.h"

#include <cstdio>
#include <cstring>
#include <string>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "board/fichiers.h"
#include "engine/recherche.h"

namespace {

// Squares of the pair and triple numbers, decoded once.
struct Combinaisons {
  uint8_t paires[1225][2];
  uint8_t triples[19600][3];
  Combinaisons() {
    for (int b = 2; b <= 50; ++b)
      for (int a = 1; a < b; ++a) {
        paires[paire(a, b)][0] = static_cast<uint8_t>(a);
        paires[paire(a, b)][1] = static_cast<uint8_t>(b);
      }
    for (int c = 3; c <= 50; ++c)
      for (int b = 2; b < c; ++b)
        for (int a = 1; a < b; ++a) {
          uint8_t* t = triples[triple(a, b, c)];
          t[0] = static_cast<uint8_t>(a);
          t[1] = static_cast<uint8_t>(b);
          t[2] = static_cast<uint8_t>(c);
        }
  }
};

const Combinaisons& combinaisons() {
  static const Combinaisons c;
  return c;
}

constexpr uint8_t couleur_inverse(uint8_t c) { return c == VIDE ? uint8_t{VIDE} : static_cast<uint8_t>(c <= 2 ? c + 2 : c - 2); }

// The squares 1..50 that hold something, as bits: a probe has at most four
// pieces to place and need not visit the fifty squares.
uint64_t cases_occupees() {
  constexpr uint64_t CASES = 0x7FFFFFFFFFFFEull;  // bits 1..50
#if defined(__SSE2__)
  // Four overlapping 16-byte loads cover squares 0..50 without reading past the board.
  uint64_t vides = 0;
  for (int d : {0, 16, 32, 35}) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Damier + d));
    vides |= static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_setzero_si128())))) << d;
  }
  return ~vides & CASES;
#else
  uint64_t m = 0;
  for (int s = 1; s <= 50; ++s)
    if (Damier[s] != VIDE) m |= uint64_t{1} << s;
  return m & CASES;
#endif
}

// The side to move at ply p.
int camp_au_trait(int p) { return p % 2 == 1 ? camp_racine : 1 - camp_racine; }
int16_t pour_racine(int score_t, int p) { return static_cast<int16_t>(p % 2 == 1 ? score_t : -score_t); }

// The byte of table t for the board with side camp to move, one square left
// out; false without a usable table. One scan: each piece goes straight to its
// group in the table's frame.
bool octet_base(int t, int camp, int case_exclue, int8_t& v) {
  if (!base_lue[t]) return false;
  const bool tourner = camp == 1 && base_avec_pions(t);
  int cases[5][3];
  int n[5] = {};
  for (uint64_t occupees = cases_occupees(); occupees != 0; occupees &= occupees - 1) {
    const int s = __builtin_ctzll(occupees);
    const uint8_t c = Damier[s];
    if (c > DAME_NOIRE || s == case_exclue) continue;
    const uint8_t code = camp == 0 ? c : couleur_inverse(c);
    const int q = tourner ? 51 - s : s;
    // A man on its own promotion row (a set-up position) has no byte of its own.
    if (sur_rangee_promotion(code, q)) return false;
    if (n[code] == 3) return false;
    int k = n[code]++;
    for (; k > 0 && cases[code][k - 1] > q; --k) cases[code][k] = cases[code][k - 1];
    cases[code][k] = q;
  }
  const int32_t i = indice_groupes(t, cases, n);
  if (i < 0) return false;
  v = table_finale(t)[i];
  return true;
}

int premiere_case(uint8_t code) {
  for (int s = 1; s <= 50; ++s)
    if (Damier[s] == code) return s;
  return 0;
}

bool meme_diagonale(int a, int b) {
  return DIAG_DESCENDANTE[a] == DIAG_DESCENDANTE[b] || DIAG_MONTANTE[a] == DIAG_MONTANTE[b];
}

bool voisin_porte(int s, uint8_t code) {
  for (int d = 0; d < 4; ++d) {
    const int n = VOISINS[d][s];
    if (n != 0 && Damier[n] == code) return true;
  }
  return false;
}

// T: man and king; O: two men.
int16_t dame_et_pion_contre_deux_pions(int p, int camp) {
  const uint8_t pion_t = camp == 0 ? PION_BLANC : PION_NOIR, pion_o = camp == 0 ? PION_NOIR : PION_BLANC;
  const int m = premiere_case(pion_t), k = premiere_case(static_cast<uint8_t>(pion_t + 1));
  int8_t v;
  if (!octet_base(DOPP, camp, m, v) || score_octet(v, p) <= 0) return 0;
  if (meme_diagonale(k, m) || voisin_porte(m, pion_o)) return 0;
  return pour_racine(SCORE_GAGNE, p);
}

// T: two men; O: man and king.
int16_t deux_pions_contre_dame_et_pion(int p, int camp) {
  const uint8_t pion_t = camp == 0 ? PION_BLANC : PION_NOIR, pion_o = camp == 0 ? PION_NOIR : PION_BLANC;
  const int m = premiere_case(pion_o), k = premiere_case(static_cast<uint8_t>(pion_o + 1));
  int8_t v;
  if (!octet_base(PPOD, camp, m, v) || score_octet(v, p) >= 0) return 0;
  if (meme_diagonale(k, m) || voisin_porte(m, pion_t)) return 0;
  return pour_racine(-SCORE_GAGNE, p);
}

// The three men's frame: as they stand when they are black, turned when white,
// so that they always move down the board.
struct TroisPions {
  int pions[3];
  int dame;
  TroisPions(uint8_t code_pion, uint8_t code_dame) {
    const bool tourner = code_pion == PION_BLANC;
    int n = 0;
    for (int s = 1; s <= 50 && n < 3; ++s)
      if (Damier[s] == code_pion) pions[n++] = tourner ? 51 - s : s;
    while (n < 3) pions[n++] = 0;
    const int k = premiere_case(code_dame);
    dame = tourner ? 51 - k : k;
  }
};

int d1(int s) { return DIAG_DESCENDANTE[s]; }
int d2(int s) { return DIAG_MONTANTE[s]; }

// T: king; O: three men.
int16_t dame_contre_trois_pions(int p, int camp) {
  const uint8_t pion_o = camp == 0 ? PION_NOIR : PION_BLANC;
  const TroisPions f(pion_o, camp == 0 ? DAME_BLANCHE : DAME_NOIRE);
  const int k = f.dame;
  bool i = true, ii = true;
  for (int m : f.pions) {
    const bool hors = d1(m) != d1(k) && d2(m) != d2(k);
    i = i && d2(m) < 4 && hors && d1(VOISINS[BAS_GAUCHE][m]) != d1(k);
    ii = ii && d1(m) > 6 && hors && d2(VOISINS[BAS_DROITE][m]) != d2(k);
  }
  return i || ii ? pour_racine(SCORE_GAGNE, p) : 0;
}

// T: three men; O: king.
int16_t trois_pions_contre_dame(int p, int camp) {
  const uint8_t pion_t = camp == 0 ? PION_BLANC : PION_NOIR;
  const uint8_t dame_o = camp == 0 ? DAME_NOIRE : DAME_BLANCHE;
  if (voisin_porte(premiere_case(dame_o), pion_t)) return 0;
  const TroisPions f(pion_t, dame_o);
  const int k = f.dame;
  bool a = true, b = true, c = true, d = true;
  for (int m : f.pions) {
    a = a && d2(m) < 3;
    b = b && d2(m) < 4;
    c = c && d1(m) > 7;
    d = d && d1(m) > 6;
  }
  b = b && d2(k) == 4;
  d = d && d1(k) == 6;
  return a || b || c || d ? pour_racine(-SCORE_GAGNE, p) : 0;
}

// The kings' rules told for white kings against black men. b(s) reads the
// board in that frame: the real board when white has the kings, the board
// turned half a turn with the colours exchanged when black has them, so that
// neither needs a copy. Square 0 reads BORD.
template <class Lire>
int32_t regles_dames_blanches(Lire b, int n) {
  auto tient = [&b](int u, int v) {
    const uint8_t cu = b(u), cv = b(v);
    return (cu == DAME_BLANCHE && cv == VIDE) || (cu == VIDE && cv == DAME_BLANCHE);
  };
  struct Regle {
    bool montante;        // bounds on DIAG_MONTANTE, else on DIAG_DESCENDANTE
    int borne_noire, borne_blanche;
    int sans_voisin, vers_le_bas;  // extra failure: directions, -1 for none
  };
  static constexpr Regle REGLES[5] = {
      {false, 7, 5, HAUT_DROITE, BAS_GAUCHE}, {false, 8, 6, HAUT_DROITE, BAS_GAUCHE}, {false, 9, 7, -1, -1},
      {true, 2, 4, -1, -1},                   {true, 3, 5, HAUT_GAUCHE, BAS_DROITE},
  };
  // The first rule whose condition holds decides; most positions meet none.
  int k;
  if (tient(1, 45) && n <= 3) k = 0;
  else if (tient(2, 35) && n <= 5 && (n <= 3 || b(5) == VIDE)) k = 1;
  else if (tient(3, 25) && n <= 4) k = 2;
  else if (tient(3, 26) && n <= 4) k = 3;
  else if (tient(4, 36) && n <= 4 && (n == 3 || (b(1) == VIDE && b(2) == VIDE && b(3) == VIDE && b(6) == VIDE))) k = 4;
  else return 0;
  const Regle& r = REGLES[k];
  for (int s = 1; s <= 50; ++s) {
    const int diag = r.montante ? DIAG_MONTANTE[s] : DIAG_DESCENDANTE[s];
    const uint8_t c = b(s);
    if (c == PION_BLANC) {
      // White men must stay on the near side of the held diagonal.
      if (r.montante ? diag < r.borne_blanche : diag > r.borne_blanche) return 0;
    } else if (c == PION_NOIR) {
      if (r.montante ? diag > r.borne_noire : diag < r.borne_noire) return 0;
      for (int d = 0; d < 4; ++d) {
        const uint8_t v = b(VOISINS[d][s]);
        if (v == PION_BLANC || v == DAME_BLANCHE) return 0;
      }
      if (r.sans_voisin >= 0 && VOISINS[r.sans_voisin][s] == 0) {
        const int n1 = VOISINS[r.vers_le_bas][s];
        if (n1 != 0 && b(n1) == VIDE && b(VOISINS[r.vers_le_bas][n1]) == PION_NOIR) return 0;
      }
    }
  }
  return DAMES_GAGNENT;
}

// The table of each material (men and kings of T, then of O, each 0..3), -1 for none.
constexpr auto TABLES_PAR_MATERIEL = [] {
  std::array<int8_t, 256> t{};
  for (auto& x : t) x = -1;
  for (int i = 0; i < NB_TABLES_FINALES; ++i)
    t[BASES[i].pions_t << 6 | BASES[i].dames_t << 4 | BASES[i].pions_o << 2 | BASES[i].dames_o] = static_cast<int8_t>(i);
  return t;
}();

}  // namespace

int table_materiel(int pions_t, int dames_t, int pions_o, int dames_o) {
  if ((pions_t | dames_t | pions_o | dames_o) & ~3) return -1;  // no table holds 4 like pieces
  return TABLES_PAR_MATERIEL[pions_t << 6 | dames_t << 4 | pions_o << 2 | dames_o];
}

int table_inverse(int t) {
  return table_materiel(BASES[t].pions_o, BASES[t].dames_o, BASES[t].pions_t, BASES[t].dames_t);
}

int32_t indice_groupes(int t, const int (&cases)[5][3], const int (&n)[5]) {
  const DescriptionBase& b = BASES[t];
  if (n[1] != b.pions_t || n[2] != b.dames_t || n[3] != b.pions_o || n[4] != b.dames_o) return -1;
  int groupe = 0, seule = 0;
  for (int c = 1; c <= 4; ++c) {
    if (n[c] >= 2) groupe = c;
    else if (n[c] == 1) seule = cases[c][0];
  }
  if (groupe != 0) {
    const int* g = cases[groupe];
    if (n[groupe] == 3) return 19600 * (seule - 1) + triple(g[0], g[1], g[2]);
    return 1225 * (seule - 1) + paire(g[0], g[1]);
  }
  int32_t i = 0;
  for (int c = 1; c <= 4; ++c)
    if (n[c] == 1) i = i * 50 + cases[c][0];
  return i;
}

int32_t indice_cadre(int t, const uint8_t* cadre) {
  // Squares by code, increasing: T's men, T's kings, O's men, O's kings.
  int cases[5][3];
  int n[5] = {};
  for (int s = 1; s <= 50; ++s) {
    const uint8_t c = cadre[s];
    if (c == VIDE) continue;
    if (c > DAME_NOIRE || n[c] == 3) return -1;
    cases[c][n[c]++] = s;
  }
  return indice_groupes(t, cases, n);
}

bool position_base(int t, int32_t i, uint8_t* cadre) {
  std::memset(cadre, 0, sizeof Damier);
  cadre[0] = BORD;
  if (i < 0 || i >= BASES[t].taille) return false;
  const DescriptionBase& b = BASES[t];
  const int n[5] = {0, b.pions_t, b.dames_t, b.pions_o, b.dames_o};
  int groupe = 0;
  for (int c = 1; c <= 4; ++c)
    if (n[c] >= 2) groupe = c;
  auto poser = [cadre](int s, int code) {
    if (s < 1 || s > 50 || cadre[s] != VIDE) return false;
    if (sur_rangee_promotion(code, s)) return false;
    cadre[s] = static_cast<uint8_t>(code);
    return true;
  };
  if (groupe != 0) {
    const int unite = n[groupe] == 3 ? 19600 : 1225;
    const int seule = i / unite + 1, reste = i % unite;
    int code_seule = 0;
    for (int c = 1; c <= 4; ++c)
      if (n[c] == 1) code_seule = c;
    if (!poser(seule, code_seule)) return false;
    const uint8_t* g = n[groupe] == 3 ? combinaisons().triples[reste] : combinaisons().paires[reste];
    for (int k = 0; k < n[groupe]; ++k)
      if (!poser(g[k], groupe)) return false;
    return indice_cadre(t, cadre) == i;
  }
  int pieces[3], codes[3], nb = 0;
  for (int c = 1; c <= 4; ++c)
    if (n[c] == 1) codes[nb++] = c;
  // Digits 1..50: 50 a + 50 is (a, 50), not (a + 1, 0).
  int32_t r = i;
  for (int k = nb - 1; k >= 0; --k) {
    pieces[k] = r % 50 == 0 ? 50 : r % 50;
    r = (r - pieces[k]) / 50;
  }
  if (r != 0) return false;
  for (int k = 0; k < nb; ++k)
    if (!poser(pieces[k], codes[k])) return false;
  return indice_cadre(t, cadre) == i;
}

bool poser_base(int t, const unsigned char* octets, size_t taille) {
  int8_t* table = table_finale(t);
  if (taille < static_cast<size_t>(BASES[t].taille)) {
    std::memset(table, 0, static_cast<size_t>(BASES[t].taille));
    base_lue[t] = 0;
    return false;
  }
  std::memcpy(table, octets, static_cast<size_t>(BASES[t].taille));
  base_lue[t] = 1;
  return true;
}

void charger_bases() {
  // Straight into the tables: a search node may be the one that reloads them.
  for (int t = 0; t < NB_TABLES_FINALES; ++t) {
    const size_t taille = static_cast<size_t>(BASES[t].taille);
    std::FILE* f = std::fopen(chemin_programme(BASES[t].nom).c_str(), "rb");
    const size_t lus = f != nullptr ? std::fread(table_finale(t), 1, taille, f) : 0;
    if (f != nullptr) std::fclose(f);
    base_lue[t] = lus == taille;
    if (!base_lue[t]) std::memset(table_finale(t), 0, taille);
  }
}

int16_t score_octet(int8_t v, int p) {
  if (v > 0) return static_cast<int16_t>(BORNE_SCORE - v - p);
  if (v < 0) return static_cast<int16_t>(-BORNE_SCORE - v + p);
  return 0;
}

int16_t lire_base(int t, int p) {
  int8_t v;
  if (!octet_base(t, camp_au_trait(p), 0, v)) return 0;
  return pour_racine(score_octet(v, p), p);
}

bool sonder_finales(int p, int16_t& score) {
  const int camp = camp_au_trait(p);
  const int pt = nb_par_code[camp == 0 ? PION_BLANC : PION_NOIR], dt = nb_par_code[camp == 0 ? DAME_BLANCHE : DAME_NOIRE];
  const int po = nb_par_code[camp == 0 ? PION_NOIR : PION_BLANC], dp = nb_par_code[camp == 0 ? DAME_NOIRE : DAME_BLANCHE];
  const int t = table_materiel(pt, dt, po, dp);
  if (t >= 0) {
    int8_t v;
    if (!octet_base(t, camp, 0, v)) return false;
    score = pour_racine(score_octet(v, p), p);
    return true;
  }
  int16_t r = 0;
  if (pt == 1 && dt == 1 && po == 2 && dp == 0) r = dame_et_pion_contre_deux_pions(p, camp);
  else if (pt == 2 && dt == 0 && po == 1 && dp == 1) r = deux_pions_contre_dame_et_pion(p, camp);
  else if (pt == 3 && dt == 0 && po == 0 && dp == 1) r = trois_pions_contre_dame(p, camp);
  else if (pt == 0 && dt == 1 && po == 3 && dp == 0) r = dame_contre_trois_pions(p, camp);
  if (r == 0) return false;
  score = r;
  return true;
}

int32_t dame_contre_pions(int n, int couleur) {
  if (couleur == 0) return regles_dames_blanches([](int s) { return Damier[s]; }, n);
  // Black's kings: the same rules on the board turned half a turn with the colours exchanged.
  const auto miroir = [](int s) {
    if (s == 0) return uint8_t{BORD};
    const uint8_t c = Damier[51 - s];
    return c <= DAME_NOIRE ? couleur_inverse(c) : uint8_t{VIDE};
  };
  return regles_dames_blanches(miroir, n) ? -DAMES_GAGNENT : 0;
}

BilanBase bilan_base(int t) {
  BilanBase b;
  uint8_t cadre[51];
  for (int32_t i = 0; i < BASES[t].taille; ++i) {
    if (!position_base(t, i, cadre)) continue;
    const int8_t v = table_finale(t)[i];
    if (v > 0) ++b.gagnes;
    else if (v < 0) ++b.perdus;
    else ++b.nuls;
    if (v > b.plus_long_gain) b.plus_long_gain = v;
  }
  return b;
}
