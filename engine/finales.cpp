#include "engine/finales.h"

#include <cstdio>
#include <cstring>
#include <string>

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

// The side to move at ply p.
int camp_au_trait(int p) { return p % 2 == 1 ? camp_racine : 1 - camp_racine; }
int16_t pour_racine(int score_t, int p) { return static_cast<int16_t>(p % 2 == 1 ? score_t : -score_t); }

}  // namespace

// Each code's squares come sorted from its mask: increasing, or decreasing
// when the board is turned.
bool octet_base(int t, int camp, int case_exclue, int8_t& v, const Masques& m) {
  if (!base_lue[t]) return false;
  const bool tourner = camp == 1 && base_avec_pions(t);
  const uint64_t exclue = case_exclue != 0 ? uint64_t{1} << BIT_CASE[case_exclue] : 0;
  int cases[5][3];
  int n[5] = {};
  for (int code = PION_BLANC; code <= DAME_NOIRE; ++code) {
    uint64_t b = pieces_du_code(m, camp == 0 ? code : couleur_inverse(static_cast<uint8_t>(code))) & ~exclue;
    for (; b != 0; ++n[code]) {
      if (n[code] == 3) return false;
      int s;
      if (tourner) {
        const int i = 63 - __builtin_clzll(b);
        b ^= uint64_t{1} << i;
        s = 51 - CASE_BIT[i];
      } else {
        s = CASE_BIT[__builtin_ctzll(b)];
        b &= b - 1;
      }
      // A man on its own promotion row (a set-up position) has no byte of its own.
      if (sur_rangee_promotion(code, s)) return false;
      cases[code][n[code]] = s;
    }
  }
  const int32_t i = indice_groupes(t, cases, n);
  if (i < 0) return false;
  v = table_finale(t)[i];
  return true;
}

namespace {

// The lowest square holding this code, 0 for none.
int premiere_case(const Masques& m, uint8_t code) {
  const uint64_t b = pieces_du_code(m, code);
  return b != 0 ? CASE_BIT[__builtin_ctzll(b)] : 0;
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
int16_t dame_et_pion_contre_deux_pions(int p, int camp, const Masques& masques) {
  const uint8_t pion_t = camp == 0 ? PION_BLANC : PION_NOIR, pion_o = camp == 0 ? PION_NOIR : PION_BLANC;
  const int m = premiere_case(masques, pion_t), k = premiere_case(masques, static_cast<uint8_t>(pion_t + 1));
  int8_t v;
  if (!octet_base(DOPP, camp, m, v, masques) || score_octet(v, p) <= 0) return 0;
  if (meme_diagonale(k, m) || voisin_porte(m, pion_o)) return 0;
  return pour_racine(SCORE_GAGNE, p);
}

// T: two men; O: man and king.
int16_t deux_pions_contre_dame_et_pion(int p, int camp, const Masques& masques) {
  const uint8_t pion_t = camp == 0 ? PION_BLANC : PION_NOIR, pion_o = camp == 0 ? PION_NOIR : PION_BLANC;
  const int m = premiere_case(masques, pion_o), k = premiere_case(masques, static_cast<uint8_t>(pion_o + 1));
  int8_t v;
  if (!octet_base(PPOD, camp, m, v, masques) || score_octet(v, p) >= 0) return 0;
  if (meme_diagonale(k, m) || voisin_porte(m, pion_t)) return 0;
  return pour_racine(-SCORE_GAGNE, p);
}

// The three men's frame: as they stand when they are black, turned when white,
// so that they always move down the board.
struct TroisPions {
  int pions[3];
  int dame;
  TroisPions(uint8_t code_pion, uint8_t code_dame, const Masques& m) {
    const bool tourner = code_pion == PION_BLANC;
    int n = 0;
    for (uint64_t b = pieces_du_code(m, code_pion); b != 0 && n < 3; b &= b - 1) {
      const int s = CASE_BIT[__builtin_ctzll(b)];
      pions[n++] = tourner ? 51 - s : s;
    }
    while (n < 3) pions[n++] = 0;
    const int k = premiere_case(m, code_dame);
    dame = tourner ? 51 - k : k;
  }
};

int d1(int s) { return DIAG_DESCENDANTE[s]; }
int d2(int s) { return DIAG_MONTANTE[s]; }

// T: king; O: three men.
int16_t dame_contre_trois_pions(int p, int camp, const Masques& masques) {
  const uint8_t pion_o = camp == 0 ? PION_NOIR : PION_BLANC;
  const TroisPions f(pion_o, camp == 0 ? DAME_BLANCHE : DAME_NOIRE, masques);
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
int16_t trois_pions_contre_dame(int p, int camp, const Masques& masques) {
  const uint8_t pion_t = camp == 0 ? PION_BLANC : PION_NOIR;
  const uint8_t dame_o = camp == 0 ? DAME_NOIRE : DAME_BLANCHE;
  if (voisin_porte(premiere_case(masques, dame_o), pion_t)) return 0;
  const TroisPions f(pion_t, dame_o, masques);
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

// The kings' rules told for white kings against black men, on the masks of
// the board in that frame: the real board when white has the kings, the
// board turned half a turn with the colours exchanged when black has them.
struct CadreDames {
  uint64_t dames, pions, pions_adverses, vides;  // white kings, white men, black men, empty squares
};

// The squares whose neighbour in direction d lies in x.
constexpr uint64_t voisin_dans(uint64_t x, int d) { return PAS_BIT[d] < 0 ? x << -PAS_BIT[d] : x >> PAS_BIT[d]; }

struct RegleDames {
  bool montante;        // bounds on DIAG_MONTANTE, else on DIAG_DESCENDANTE
  int borne_noire, borne_blanche;
  int sans_voisin, vers_le_bas;  // extra failure: directions, -1 for none
};
constexpr RegleDames REGLES_DAMES[5] = {
    {false, 7, 5, HAUT_DROITE, BAS_GAUCHE}, {false, 8, 6, HAUT_DROITE, BAS_GAUCHE}, {false, 9, 7, -1, -1},
    {true, 2, 4, -1, -1},                   {true, 3, 5, HAUT_GAUCHE, BAS_DROITE},
};
// Each rule's squares where a black man fails, where a white man fails, and
// where a black man lacks the neighbour of its extra failure.
struct MasquesRegle {
  uint64_t noirs_exclus, blancs_exclus, sans_voisin;
};
constexpr auto MASQUES_REGLES = [] {
  std::array<MasquesRegle, 5> t{};
  for (int k = 0; k < 5; ++k) {
    const RegleDames& r = REGLES_DAMES[k];
    for (int s = 1; s <= 50; ++s) {
      const int diag = r.montante ? DIAG_MONTANTE[s] : DIAG_DESCENDANTE[s];
      const uint64_t b = uint64_t{1} << BIT_CASE[s];
      // White men must stay on the near side of the held diagonal, black men on the far side.
      if (r.montante ? diag < r.borne_blanche : diag > r.borne_blanche) t[k].blancs_exclus |= b;
      if (r.montante ? diag > r.borne_noire : diag < r.borne_noire) t[k].noirs_exclus |= b;
      if (r.sans_voisin >= 0 && VOISINS[r.sans_voisin][s] == 0) t[k].sans_voisin |= b;
    }
  }
  return t;
}();

int32_t regles_dames_blanches(const CadreDames& c, int n) {
  const auto porte = [](uint64_t x, int s) { return (x >> BIT_CASE[s] & 1) != 0; };
  const auto tient = [&](int u, int v) {
    return (porte(c.dames, u) && porte(c.vides, v)) || (porte(c.vides, u) && porte(c.dames, v));
  };
  // The first rule whose condition holds decides; most positions meet none.
  int k;
  if (tient(1, 45) && n <= 3) k = 0;
  else if (tient(2, 35) && n <= 5 && (n <= 3 || porte(c.vides, 5))) k = 1;
  else if (tient(3, 25) && n <= 4) k = 2;
  else if (tient(3, 26) && n <= 4) k = 3;
  else if (tient(4, 36) && n <= 4 && (n == 3 || (porte(c.vides, 1) && porte(c.vides, 2) && porte(c.vides, 3) && porte(c.vides, 6)))) k = 4;
  else return 0;
  const MasquesRegle& masques = MASQUES_REGLES[k];
  const uint64_t noirs = c.pions_adverses;
  if ((c.pions & masques.blancs_exclus) != 0 || (noirs & masques.noirs_exclus) != 0) return 0;
  const uint64_t blancs = c.pions | c.dames;
  uint64_t touches = 0;
  for (int d = 0; d < 4; ++d) touches |= voisin_dans(blancs, d);
  if ((noirs & touches) != 0) return 0;
  if (masques.sans_voisin != 0) {
    // Its neighbour down the line empty, and a black man on the square beyond.
    const int d = REGLES_DAMES[k].vers_le_bas;
    const uint64_t vide_avant_noir = c.vides & voisin_dans(noirs, d);
    if ((noirs & masques.sans_voisin & voisin_dans(vide_avant_noir, d)) != 0) return 0;
  }
  return DAMES_GAGNENT;
}

// The board turned half a turn: square s goes to 51 - s, that is padded bit i
// to 55 - i.
constexpr uint64_t tourner_masque(uint64_t x) {
  x = (x >> 1 & 0x5555555555555555ull) | (x & 0x5555555555555555ull) << 1;
  x = (x >> 2 & 0x3333333333333333ull) | (x & 0x3333333333333333ull) << 2;
  x = (x >> 4 & 0x0F0F0F0F0F0F0F0Full) | (x & 0x0F0F0F0F0F0F0F0Full) << 4;
  return __builtin_bswap64(x) >> 8;
}

// What decides a material (men and kings of T, then of O, each 0..3): one of
// the tables, one of the four rules that follow them, or nothing (-1).
enum : int8_t {
  DAME_ET_PION_CONTRE_DEUX_PIONS = NB_TABLES_FINALES,
  DEUX_PIONS_CONTRE_DAME_ET_PION,
  TROIS_PIONS_CONTRE_DAME,
  DAME_CONTRE_TROIS_PIONS,
};
constexpr int indice_materiel(int pions_t, int dames_t, int pions_o, int dames_o) {
  return pions_t << 6 | dames_t << 4 | pions_o << 2 | dames_o;
}
constexpr auto VERDICTS_PAR_MATERIEL = [] {
  std::array<int8_t, 256> t{};
  for (auto& x : t) x = -1;
  for (int i = 0; i < NB_TABLES_FINALES; ++i)
    t[indice_materiel(BASES[i].pions_t, BASES[i].dames_t, BASES[i].pions_o, BASES[i].dames_o)] = static_cast<int8_t>(i);
  t[indice_materiel(1, 1, 2, 0)] = DAME_ET_PION_CONTRE_DEUX_PIONS;
  t[indice_materiel(2, 0, 1, 1)] = DEUX_PIONS_CONTRE_DAME_ET_PION;
  t[indice_materiel(3, 0, 0, 1)] = TROIS_PIONS_CONTRE_DAME;
  t[indice_materiel(0, 1, 3, 0)] = DAME_CONTRE_TROIS_PIONS;
  return t;
}();

int verdict_materiel(int pions_t, int dames_t, int pions_o, int dames_o) {
  if ((pions_t | dames_t | pions_o | dames_o) & ~3) return -1;  // nothing holds 4 like pieces
  return VERDICTS_PAR_MATERIEL[indice_materiel(pions_t, dames_t, pions_o, dames_o)];
}

}  // namespace

int table_materiel(int pions_t, int dames_t, int pions_o, int dames_o) {
  const int v = verdict_materiel(pions_t, dames_t, pions_o, dames_o);
  return v < NB_TABLES_FINALES ? v : -1;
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
  if (!octet_base(t, camp_au_trait(p), 0, v, masques_damier())) return 0;
  return pour_racine(score_octet(v, p), p);
}

bool sonder_finales(int p, int16_t& score) { return sonder_finales(p, score, masques_damier()); }

bool sonder_finales(int p, int16_t& score, const Masques& m) {
  const int camp = camp_au_trait(p);
  const int pt = nb_par_code[camp == 0 ? PION_BLANC : PION_NOIR], dt = nb_par_code[camp == 0 ? DAME_BLANCHE : DAME_NOIRE];
  const int po = nb_par_code[camp == 0 ? PION_NOIR : PION_BLANC], dp = nb_par_code[camp == 0 ? DAME_NOIRE : DAME_BLANCHE];
  const int t = verdict_materiel(pt, dt, po, dp);
  if (t < 0) return false;
  if (t < NB_TABLES_FINALES) {
    int8_t v;
    if (!octet_base(t, camp, 0, v, m)) return false;
    score = pour_racine(score_octet(v, p), p);
    return true;
  }
  int16_t r = 0;
  switch (t) {
    case DAME_ET_PION_CONTRE_DEUX_PIONS: r = dame_et_pion_contre_deux_pions(p, camp, m); break;
    case DEUX_PIONS_CONTRE_DAME_ET_PION: r = deux_pions_contre_dame_et_pion(p, camp, m); break;
    case TROIS_PIONS_CONTRE_DAME: r = trois_pions_contre_dame(p, camp, m); break;
    default: r = dame_contre_trois_pions(p, camp, m); break;
  }
  if (r == 0) return false;
  score = r;
  return true;
}

int32_t dame_contre_pions(int n, int couleur) { return dame_contre_pions(n, couleur, masques_damier()); }

int32_t dame_contre_pions(int n, int couleur, const Masques& m) {
  // Every rule needs a king of that side on one end of its diagonal.
  constexpr uint64_t EXTREMITES = [] {
    uint64_t b = 0;
    for (int s : {1, 45, 2, 35, 3, 25, 26, 4, 36}) b |= uint64_t{1} << BIT_CASE[s];
    return b;
  }();
  if ((m.dames & (couleur == 0 ? m.blancs & EXTREMITES : m.noirs & tourner_masque(EXTREMITES))) == 0) return 0;
  if (couleur == 0) return regles_dames_blanches({m.blancs & m.dames, m.blancs & ~m.dames, m.noirs & ~m.dames, m.vides}, n);
  // Black's kings: the same rules on the board turned half a turn with the colours exchanged.
  const CadreDames miroir = {tourner_masque(m.noirs & m.dames), tourner_masque(m.noirs & ~m.dames),
                             tourner_masque(m.blancs & ~m.dames), tourner_masque(m.vides)};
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
