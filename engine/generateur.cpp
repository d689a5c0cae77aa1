#include "engine/generateur.h"

#include <array>
#include <cstring>
#include <new>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "board/captures.h"
#include "board/plateau.h"
#include "engine/scores.h"

const int16_t ordre_cases[51] = {0,  50, 49, 48, 47, 46, 45, 44, 43, 42, 41, 40, 39, 38, 37, 36, 35,
                                 34, 33, 32, 31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18,
                                 17, 16, 15, 14, 13, 12, 11, 10, 9,  8,  7,  6,  3,  4,  1,  2,  5};

namespace {

// The ordering key of the transposition table's move: above every other key,
// and left in place by the killer ordering.
constexpr int16_t CLE_COUP_TABLE = 255;

int16_t score_vide(int p) { return p % 2 == 1 ? -BORNE_SCORE : BORNE_SCORE; }

void vider_emplacement(Coup& c, int p) {
  c.de = 0;
  c.nb_prises = 0;
  c.score = score_vide(p);
}

// A quick look, with bit masks, at whether the side has any capture at all;
// most positions have none, and then the capture searches would find nothing.
// Masks use a padded layout where square s is bit s + (s - 1) / 10: the four
// directions become shifts of 6, 5, 5 and 6, and the padding bits (0, 11, 22,
// 33, 44) stop a shift from wrapping round the board's edges.

constexpr uint64_t espacer(uint64_t m) {
  return (m & 0x7FEull) | ((m >> 11 & 0x3FF) << 12) | ((m >> 21 & 0x3FF) << 23) | ((m >> 31 & 0x3FF) << 34) |
         ((m >> 41 & 0x3FF) << 45);
}

}  // namespace

Masques masques_damier() {
#if defined(__SSE2__)
  // Four overlapping 16-byte loads cover squares 0..50 without reading past the
  // board. The codes 0..4 tell their kind by their bits: 0 is empty, 3 and
  // above are black (adding 125 sets the top bit), odd codes are men.
  const __m128i zero = _mm_setzero_si128(), haut_noir = _mm_set1_epi8(125);
  uint64_t vides = 0, noirs = 0, impairs = 0;
  const int decalages[4] = {0, 16, 32, 35};
  for (int d : decalages) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Damier + d));
    const auto masque = [&](__m128i a) { return static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(a))) << d; };
    vides |= masque(_mm_cmpeq_epi8(v, zero));
    noirs |= masque(_mm_add_epi8(v, haut_noir));
    impairs |= masque(_mm_slli_epi16(v, 7));
  }
  constexpr uint64_t CASES = 0x7FFFFFFFFFFFEull;  // bits 1..50
  const uint64_t v = espacer(vides & CASES), n = espacer(noirs & CASES), i = espacer(impairs & CASES);
  constexpr uint64_t CASES_ESPACEES = espacer(CASES);
  return {v, CASES_ESPACEES & ~v & ~n, n, CASES_ESPACEES & ~v & ~i};
#else
  uint64_t vides = 0, blancs = 0, noirs = 0, dames = 0;
  for (int s = 1; s <= 50; ++s) {
    const uint64_t b = uint64_t{1} << s;
    if (Damier[s] == VIDE) vides |= b;
    else if (est_blanc(Damier[s])) blancs |= b;
    else if (est_noir(Damier[s])) noirs |= b;
    if (est_dame(Damier[s])) dames |= b;
  }
  constexpr uint64_t CASES = 0x7FFFFFFFFFFFEull;  // bits 1..50
  return {espacer(vides & CASES), espacer(blancs & CASES), espacer(noirs & CASES), espacer(dames & CASES)};
#endif
}

namespace {

// Each square's rays, as padded bits, in the four directions, nearest square
// first along VOISINS.
constexpr auto RAYONS = [] {
  std::array<std::array<uint64_t, 51>, 4> r{};
  for (int d = 0; d < 4; ++d)
    for (int s = 1; s <= 50; ++s)
      for (int n = VOISINS[d][s]; n != 0; n = VOISINS[d][n]) r[d][s] |= uint64_t{1} << BIT_CASE[n];
  return r;
}();

// The neighbour of each square along each direction, as a padded bit (0 at the edge).
constexpr auto VOISIN = [] {
  std::array<std::array<uint64_t, 51>, 4> v{};
  for (int d = 0; d < 4; ++d)
    for (int s = 1; s <= 50; ++s)
      if (VOISINS[d][s] != 0) v[d][s] = uint64_t{1} << BIT_CASE[VOISINS[d][s]];
  return v;
}();

// The squares a king on s reaches along d among the free squares libres,
// up to the first square that is not free or the edge. The upper directions
// run towards the low bits: their nearest blocker is the highest bit (bit 0,
// padding, stands for none).
inline uint64_t glissade(int d, int s, uint64_t libres) {
  const uint64_t rayon = RAYONS[d][s], bloquees = rayon & ~libres;
  if (d < BAS_GAUCHE) return rayon & (~uint64_t{0} << (64 - __builtin_clzll(bloquees | 1)));
  return rayon & ((bloquees & (~bloquees + 1)) - 1);
}

// The pieces of the side that can make a first jump: only they need the
// capture searches, the others would find nothing and change nothing.
// Inlined in its callers: the search asks it at every node.
[[gnu::always_inline]] inline uint64_t preneurs(int camp, const Masques& m) {
  const uint64_t miens = camp == 1 ? m.noirs : m.blancs;
  const uint64_t autres = camp == 1 ? m.blancs : m.noirs;
  const uint64_t v = m.vides;
  uint64_t r = miens & (((autres << 6) & (v << 12)) | ((autres << 5) & (v << 10)) | ((autres >> 5) & (v >> 10)) |
                        ((autres >> 6) & (v >> 12)));
  // Kings also jump from a distance: the first piece along each ray, the
  // nearest bit of the ray's occupied squares (the upper directions run
  // towards the low bits).
  const uint64_t occupees = m.blancs | m.noirs;
  for (uint64_t b = miens & m.dames & ~r; b; b &= b - 1) {
    const int s = CASE_BIT[__builtin_ctzll(b)];
    for (int d = 0; d < 4; ++d) {
      const uint64_t devant = RAYONS[d][s] & occupees;
      if (devant == 0) continue;
      const int i = d < BAS_GAUCHE ? 63 - __builtin_clzll(devant) : __builtin_ctzll(devant);
      if ((autres >> i & 1) && Damier[VOISINS[d][CASE_BIT[i]]] == VIDE) {
        r |= b & (~b + 1);
        break;
      }
    }
  }
  return r;
}

// The capture searches of the engine, on masks: the jumps the searches on
// the board (board/captures.h, which the rules keep) find, in the same order
// and with the same path buffer, so the same list; but nothing is written on
// the board and a king sees its whole line at once. adverses: the opponent's
// pieces not jumped yet; libres: the empty squares and the capturing piece's
// own, which it leaves.
struct PrisesMasques {
  uint64_t libres;

  // The end of a sequence of prof pieces on l: a longer one empties the list.
  static void noter(int prof, int l) {
    if (prof > max_prises) nb_coups[etage] = 0;
    max_prises = static_cast<uint8_t>(prof);
    ajouter_coup(case_origine, l, etage);
  }

  // A man on padded bit i about to make capture number prof.
  void pion(int i, int prof, uint64_t adverses) const {
    VELUNOR_VERIFIER(prof < static_cast<int>(sizeof chemin_prises), "capture path buffer overrun");
    // Bit d: the neighbour along d holds a piece to jump and the square beyond is free.
    const uint64_t a = adverses, f = libres;
    unsigned sauts = static_cast<unsigned>(((a << 6) & (f << 12)) >> i & 1) |
                     static_cast<unsigned>(((a << 5) & (f << 10)) >> i & 1) << 1 |
                     static_cast<unsigned>(((a >> 5) & (f >> 10)) >> i & 1) << 2 |
                     static_cast<unsigned>(((a >> 6) & (f >> 12)) >> i & 1) << 3;
    for (; sauts != 0; sauts &= sauts - 1) {
      const int d = __builtin_ctz(sauts), j = i + PAS_BIT[d], l = j + PAS_BIT[d];
      chemin_prises[prof] = CASE_BIT[j];
      pion(l, prof + 1, adverses & ~(uint64_t{1} << j));
      // A continuation found above has raised max_prises past prof.
      if (prof >= max_prises) noter(prof, CASE_BIT[l]);
    }
  }

  // A king on padded bit i that arrived along dir_arrivee (above 3 for none).
  void dame(int i, int dir_arrivee, int prof, uint64_t adverses) const {
    VELUNOR_VERIFIER(prof + 1 < static_cast<int>(sizeof chemin_prises), "capture path buffer overrun");
    chemin_prises[prof + 1] = 0;
    const int s = CASE_BIT[i];
    // Bit d: the first square along d that is not free holds a piece to jump
    // and the square beyond it is free (n[d]: that piece). Along the arrival
    // line the caller already tries every landing square, so only the next
    // square counts. The way back needs no test: the piece just jumped stays
    // on its square and is no longer one to jump.
    unsigned sauts = 0;
    int n[4];
    for (int d = 0; d < 4; ++d) {
      const uint64_t devant = RAYONS[d][s] & ~libres & (d == dir_arrivee ? VOISIN[d][s] : ~uint64_t{0});
      // Padding bits 0 and 63 stand for no piece: neither is ever one to jump.
      n[d] = d < BAS_GAUCHE ? 63 - __builtin_clzll(devant | 1) : __builtin_ctzll(devant | uint64_t{1} << 63);
      const uint64_t au_dela = d < BAS_GAUCHE ? libres << -PAS_BIT[d] : libres >> PAS_BIT[d];
      sauts |= static_cast<unsigned>((adverses & au_dela) >> n[d] & 1) << d;
    }
    if (sauts == 0) {
      // The sequence ends on the landing square the caller parked at [prof].
      if (prof > max_prises && chemin_prises[prof] != 0) {
        noter(prof - 1, chemin_prises[prof]);
        chemin_prises[prof] = 0;
      }
      return;
    }
    // A jump found here takes the sequence further: the longer captures it
    // records drop any that would end on this square.
    for (; sauts != 0; sauts &= sauts - 1) {
      const int d = __builtin_ctz(sauts);
      const int case_prise = CASE_BIT[n[d]];
      chemin_prises[prof] = static_cast<uint8_t>(case_prise);
      const uint64_t restants = adverses & ~(uint64_t{1} << n[d]);
      // The landing squares: the free squares beyond it, up to the next that is not.
      uint64_t atterrissages = glissade(d, case_prise, libres);
      if (d < BAS_GAUCHE) {
        while (atterrissages != 0) {
          const int l = 63 - __builtin_clzll(atterrissages);
          atterrissages ^= uint64_t{1} << l;
          chemin_prises[prof + 1] = CASE_BIT[l];
          dame(l, d, prof + 1, restants);
        }
      } else {
        for (; atterrissages != 0; atterrissages &= atterrissages - 1) {
          const int l = __builtin_ctzll(atterrissages);
          chemin_prises[prof + 1] = CASE_BIT[l];
          dame(l, d, prof + 1, restants);
        }
      }
    }
  }
};

// Calls f(square) for the pieces of a mask in the visiting order: white from
// 50 down to 6, then 3, 4, 1, 2, 5; black the reverse.
template <class F>
void pour_chaque_piece(int camp, uint64_t masque, F f) {
  constexpr uint64_t RANG_HAUT = 0x3Eull;  // squares 1..5
  const bool rang_haut = (masque & RANG_HAUT) != 0;
  if (camp == 1) {
    if (rang_haut)
      for (int k = 50; k >= 46; --k)
        if (masque >> BIT_CASE[ordre_cases[k]] & 1) f(ordre_cases[k]);
    for (uint64_t b = masque & ~RANG_HAUT; b; b &= b - 1) f(CASE_BIT[__builtin_ctzll(b)]);
  } else {
    for (uint64_t b = masque & ~RANG_HAUT; b;) {
      const int i = 63 - __builtin_clzll(b);
      f(CASE_BIT[i]);
      b ^= uint64_t{1} << i;
    }
    if (rang_haut)
      for (int k = 46; k <= 50; ++k)
        if (masque >> BIT_CASE[ordre_cases[k]] & 1) f(ordre_cases[k]);
  }
}

// Ordinary moves of the side, piece by piece in the visiting order; a man
// tries its left then its right forward square, a king slides in the four
// directions, nearest squares first. Each empty square is reached from at most
// four pieces, one a direction: ordinary moves never fill a list, and the list
// is written through locals (a byte store through a global would make every
// global be read again).
void generer_simples(int c, const Masques& m) {
  const int p = etage;
  Coup* const debut = listes_coups[p];
  Coup* fin = debut + nb_coups[p];
  const auto ajouter = [&fin](int de, int vers) {
    Coup& k = *fin++;
    k.de = static_cast<uint8_t>(de);
    k.vers = static_cast<uint8_t>(vers);
    k.nb_prises = 0;
    k.score = 0;
  };
  const uint64_t miens = c ? m.noirs : m.blancs;
  const uint64_t dames = miens & m.dames, hommes = miens & ~m.dames;
  // Forward steps are 6 and 5 bits for white (towards square 1), 5 and 6 for black.
  const int pas_gauche = c ? -5 : 6, pas_droite = c ? -6 : 5;
  const uint64_t gauche = c ? hommes & (m.vides >> 5) : hommes & (m.vides << 6);
  const uint64_t droite = c ? hommes & (m.vides >> 6) : hommes & (m.vides << 5);
  pour_chaque_piece(c, gauche | droite | dames, [&](int s) {
    const int i = BIT_CASE[s];
    if (dames >> i & 1) {
      for (int d = 0; d < 4; ++d)
        for (int t = VOISINS[d][s]; Damier[t] == VIDE; t = VOISINS[d][t]) ajouter(s, t);
      return;
    }
    if (gauche >> i & 1) ajouter(s, CASE_BIT[i - pas_gauche]);
    if (droite >> i & 1) ajouter(s, CASE_BIT[i - pas_droite]);
  });
  VELUNOR_VERIFIER(fin - debut <= MAX_COUPS, "ordinary moves filled a move list");
  nb_coups[p] = static_cast<uint16_t>(fin - debut);
}

void ordonner_prises(int n) {
  Coup* l = liste(etage);
  if (suivre_variante == 1 && n >= 2) {
    const Coup& v = Variante[1][etage];
    for (int i = 0; i < n; ++i) {
      Coup& c = l[i];
      c.score = static_cast<int16_t>(80 - i);
      if (c.de == v.de && c.vers == v.vers &&
          std::memcmp(c.prises, v.prises, c.nb_prises > 1 ? c.nb_prises - 1 : 0) == 0)
        c.score = 100;
    }
    trier_coups(n);
  } else if (n >= 2 && etage < profondeur - 2) {
    ordonner_coups(etage);
  }
}

void ordonner_simples(int n) {
  Coup* l = liste(etage);
  if (coup_hachage.de != 0 && etage < profondeur - 2)
    for (int i = 0; i < n; ++i)
      if (l[i].de == coup_hachage.de && l[i].vers == coup_hachage.vers) l[i].score = CLE_COUP_TABLE;
  if (etage > 1 && n >= 2 && etage < profondeur - 2) {
    ordonner_coups(etage);
  } else if (etage == 1) {
    for (int i = 0; i < n; ++i) {
      for (int j = n - 1; j >= 0; --j)
        if (racine_depart[j] == l[i].de && racine_arrivee[j] == l[i].vers) {
          l[i].score = static_cast<int16_t>(racine_score[j] - i);
          break;
        }
    }
    trier_coups(n);
  }
}

}  // namespace

void preparer_listes() {
  std::memset(nb_coups, 0, sizeof nb_coups);
  std::memset(chemin_prises, 0, sizeof chemin_prises);
  if (listes_coups[1] != nullptr) return;
  Coup* bloc = new (std::nothrow) Coup[(MAX_ETAGES + 1) * MAX_COUPS];
  if (bloc == nullptr) erreur_fatale("Allocation m\xC3\xA9moire");
  for (int p = 1; p <= MAX_ETAGES; ++p) listes_coups[p] = bloc + p * MAX_COUPS;
}

void ajouter_coup(int de, int vers, int p) {
  VELUNOR_VERIFIER(p >= 1 && p <= MAX_ETAGES, "a move list beyond the plies");
  uint16_t& n = nb_coups[p];
  if (!prise_retenue(n)) return;
  Coup& c = listes_coups[p][n++];
  c.de = static_cast<uint8_t>(de);
  c.vers = static_cast<uint8_t>(vers);
  c.nb_prises = max_prises;
  std::memcpy(c.prises, chemin_prises + 1, max_prises);
  c.score = 0;
}

int generer_coups(int camp) { return generer_coups(camp, masques_damier()); }

int generer_coups(int camp, const Masques& m) { return generer_coups(camp, m, preneurs(camp == 1 ? 1 : 0, m)); }

int generer_coups(int camp, const Masques& m, uint64_t prenantes) {
  const int p = etage;
  const int c = camp == 1 ? 1 : 0;
  nb_coups[p] = 0;
  max_prises = 0;
  chemin_prises[1] = 0;
  codes_adverses[0] = c ? PION_BLANC : PION_NOIR;
  codes_adverses[1] = c ? DAME_BLANCHE : DAME_NOIRE;
  if (prenantes != 0) {
    const uint64_t adverses = c ? m.blancs : m.noirs;
    pour_chaque_piece(c, prenantes, [&](int s) {
      const int i = BIT_CASE[s];
      case_origine = static_cast<uint8_t>(s);
      // Lifted from the board as the searches on the board lift it, for the
      // check of an overfull list.
      const uint8_t b = Damier[s];
      Damier[s] = VIDE;
      const PrisesMasques recherche{m.vides | uint64_t{1} << i};
      if (m.dames >> i & 1) recherche.dame(i, 7, 1, adverses);
      else recherche.pion(i, 1, adverses);
      Damier[s] = b;
    });
    if (nb_coups[p] > 0) {
      ordonner_prises(nb_coups[p]);
      return nb_coups[p];
    }
    // Every capture found was longer than a move can hold: the side plays on
    // with its ordinary moves, as when none was found, and the list is one of
    // ordinary moves for whoever reads its capture count.
    max_prises = 0;
  }
  generer_simples(c, m);
  ordonner_simples(nb_coups[p]);
  return nb_coups[p];
}

uint64_t pieces_preneuses(int camp, const Masques& m) { return preneurs(camp == 1 ? 1 : 0, m); }

// The bit counts are single instructions where the processor has them.
int compter_coups(int camp) { return compter_coups(camp, masques_damier()); }

__attribute__((target_clones("popcnt", "default"))) int compter_coups(int camp, const Masques& m) {
  const int c = camp == 1 ? 1 : 0;
  if (const uint64_t prenantes = preneurs(c, m)) return generer_coups(camp, m, prenantes);
  nb_coups[etage] = 0;
  max_prises = 0;
  const uint64_t miens = c ? m.noirs : m.blancs;
  const uint64_t hommes = miens & ~m.dames;
  int n = c ? __builtin_popcountll(hommes & (m.vides >> 5)) + __builtin_popcountll(hommes & (m.vides >> 6))
            : __builtin_popcountll(hommes & (m.vides << 6)) + __builtin_popcountll(hommes & (m.vides << 5));
  for (uint64_t b = miens & m.dames; b; b &= b - 1) {
    const int s = CASE_BIT[__builtin_ctzll(b)];
    for (int d = 0; d < 4; ++d)
      for (int t = VOISINS[d][s]; Damier[t] == VIDE; t = VOISINS[d][t]) ++n;
  }
  return n < MAX_COUPS ? n : MAX_COUPS;
}

int lister_coups(int camp) {
  etage = 1;
  preparer_listes();
  vider_tueurs();
  vider_refutations();
  const int n = generer_coups(camp);
  nb_coups_legaux = static_cast<uint16_t>(n);
  return n;
}

void trier_coups(int n) {
  // Insertion sort: the lists are short and mostly in order already.
  Coup* l = liste(etage);
  for (int i = 1; i < n; ++i) {
    if (l[i].score <= l[i - 1].score) continue;
    const Coup c = l[i];
    int j = i;
    for (; j > 0 && l[j - 1].score < c.score; --j) l[j] = l[j - 1];
    l[j] = c;
  }
}

void ordonner_coups(int p) {
  Coup* l = liste(p);
  const int n = nb_coups[p];
  int trouve = 0;
  int ecart = 0;
  while (trouve == 0 && ecart < 7 && p - ecart > 0 && p + ecart < 35) {
    const Coup& premier = Tueurs[p - ecart][0];
    if (premier.de != 0) {
      const Coup* t1 = l[0].nb_prises == 0 ? &premier : nullptr;
      const Coup* t2 = Tueurs[p - ecart][1].de != 0 ? &Tueurs[p - ecart][1] : nullptr;
      const Coup* r = Refutations[p + ecart].de != 0 ? &Refutations[p + ecart] : nullptr;
      bool vu1 = false, vu2 = false;
      for (int k = 0; k < n; ++k) {
        Coup& c = l[k];
        if (c.score == CLE_COUP_TABLE) {
          ecart = 8;
          continue;
        }
        c.score = static_cast<int16_t>(80 - k);
        if (t1 && !vu1 && coups_egaux(*t1, c)) {
          c.score = 250;
          vu1 = true;
          ++trouve;
        } else if (t2 && !vu2 && coups_egaux(*t2, c)) {
          c.score = 200;
          vu2 = true;
          ++trouve;
        } else if (r && coups_egaux(*r, c)) {
          c.score = static_cast<int16_t>(150 - k);
        }
      }
    }
    ecart += 2;
  }
  const int8_t etage_sauve = etage;
  etage = static_cast<int8_t>(p);
  trier_coups(n);
  etage = etage_sauve;
  for (int k = 0; k < n; ++k) l[k].score = 0;
}

void noter_tueur(const Coup& coup, int16_t score, int p) {
  Coup& premier = Tueurs[p][0];
  Coup& second = Tueurs[p][1];
  if (coups_egaux(coup, premier)) return;
  const bool meilleur_premier = p % 2 == 1 ? premier.score < score : premier.score > score;
  const bool meilleur_second = p % 2 == 1 ? second.score < score : second.score > score;
  if (meilleur_premier) {
    second.de = premier.de;
    second.vers = premier.vers;
    second.score = premier.score;
    premier.de = coup.de;
    premier.vers = coup.vers;
    premier.score = score;
  } else if (meilleur_second) {
    second.de = coup.de;
    second.vers = coup.vers;
    second.score = score;
  }
}

void noter_refutation(const Coup& coup, int16_t, int p) {
  if (coups_egaux(coup, Tueurs[p][0])) return;
  Refutations[p].de = coup.de;
  Refutations[p].vers = coup.vers;
}

void vider_tueurs() {
  for (int p = 1; p <= MAX_ETAGES; ++p) {
    vider_emplacement(Tueurs[p][0], p);
    vider_emplacement(Tueurs[p][1], p);
  }
}

void vider_refutations() {
  for (int p = 1; p <= MAX_ETAGES; ++p) {
    vider_emplacement(Refutations[p], p);
    Refutations[p].vers = 0;
  }
}

void semer_tueurs(int16_t score, int limite) {
  int i = 1;
  for (; i <= MAX_ETAGES && i <= limite && Variante[1][i].de != 0; ++i) {
    Coup& premier = Tueurs[i][0];
    Coup& second = Tueurs[i][1];
    if (Variante[1][i].nb_prises != 0) {
      vider_emplacement(premier, i);
      vider_emplacement(second, i);
      continue;
    }
    premier.de = Variante[1][i].de;
    premier.vers = Variante[1][i].vers;
    second.de = second.vers = 0;
    if (i % 2 == 1) {
      premier.score = static_cast<int16_t>(score - 290);
      second.score = -BORNE_SCORE;
    } else {
      premier.score = static_cast<int16_t>(score + 290);
      second.score = BORNE_SCORE;
    }
  }
  for (; i <= MAX_ETAGES; ++i) {
    vider_emplacement(Tueurs[i][0], i);
    vider_emplacement(Tueurs[i][1], i);
  }
}
