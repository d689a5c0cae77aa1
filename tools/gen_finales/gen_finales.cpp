// Writes the eighteen endgame tables by retrograde analysis, checks them and
// prints their figures. Usage: gen_finales OUTPUT_FOLDER
//
// Each position is solved in the frame of its table: the side to move (T) has
// the white codes and moves up. A move that captures or promotes leaves the
// material, so its result comes from a table solved before; the quiet moves
// stay within the pair of tables of the same material with the other side to
// move, which are solved together, backwards from the decided positions, one
// ply of distance at a time. What is left undecided is a draw.
//
// Byte convention (see engine/finales.h): +d T wins with the game ending d
// plies on, -d T loses, 0 draw, -1 T has no legal move.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "board/plateau.h"
#include "engine/finales.h"
#include "engine/generateur.h"

namespace {

// OUVERTE: undecided so far; A_PROPAGER: decided, its predecessors not told yet;
// CLOSE: decided and told; NULLE: a draw known before the end.
enum Etat : uint8_t { ABSENTE = 0, OUVERTE = 1, A_PROPAGER = 2, CLOSE = 3, NULLE = 4 };

struct Resolution {
  std::vector<uint8_t> etat, compteur, distance, perte, gain;
  std::vector<uint8_t> gagnee, nulle_possible;
};

Resolution res[NB_TABLES_FINALES];
bool resolue[NB_TABLES_FINALES];
constexpr int DISTANCE_MAX = 127;
std::vector<std::pair<uint8_t, int32_t>> seaux[DISTANCE_MAX + 2];

[[noreturn]] void echec(const std::string& m) {
  std::fprintf(stderr, "gen_finales: %s\n", m.c_str());
  std::exit(1);
}

constexpr uint8_t inverse(uint8_t c) { return c == VIDE ? uint8_t{VIDE} : static_cast<uint8_t>(c <= 2 ? c + 2 : c - 2); }

int inverse_de[NB_TABLES_FINALES];

// The pieces of a frame board, and the same grouped by code for the index.
struct Pieces {
  int n = 0;
  uint8_t cases[4], codes[4];
};
struct Groupes {
  int cases[5][3];
  int n[5] = {};
  void ajouter(int code, int s) {
    int k = n[code]++;
    for (; k > 0 && cases[code][k - 1] > s; --k) cases[code][k] = cases[code][k - 1];
    cases[code][k] = s;
  }
};

Pieces lister(const uint8_t* cadre) {
  Pieces p;
  for (int s = 1; s <= 50; ++s)
    if (cadre[s] != VIDE) {
      p.cases[p.n] = static_cast<uint8_t>(s);
      p.codes[p.n++] = cadre[s];
    }
  return p;
}

// What a successor means for its side to move.
struct Issue {
  enum { PERDUE, GAGNEE, PARTIE_NULLE, INTERNE } sorte;
  int distance;
};

Issue lire_issue(int8_t w) {
  if (w == 0) return {Issue::PARTIE_NULLE, 0};
  if (w > 0) return {Issue::GAGNEE, w};
  return {Issue::PERDUE, w == -1 ? 0 : -w};
}

// The position after move c of T (white in the frame), seen by the other side:
// turned, colours exchanged. True when the move stays within the material.
bool successeur(const Pieces& p, const Coup& c, Groupes& g) {
  bool promotion = false;
  for (int k = 0; k < p.n; ++k) {
    int s = p.cases[k];
    uint8_t code = p.codes[k];
    bool prise = false;
    for (int q = 0; q < c.nb_prises; ++q) prise = prise || c.prises[q] == s;
    if (prise) continue;
    if (s == c.de) {
      s = c.vers;
      if (sur_rangee_promotion(code, s)) {
        code = DAME_BLANCHE;
        promotion = true;
      }
    }
    g.ajouter(inverse(code), 51 - s);
  }
  return c.nb_prises == 0 && !promotion;
}

// The result of a successor that left table t's material; its table is solved.
Issue issue_externe(int t, const Groupes& g) {
  if (g.n[1] + g.n[2] == 0) return {Issue::PERDUE, 0};
  const int y = table_materiel(g.n[1], g.n[2], g.n[3], g.n[4]);
  if (y < 0 || !resolue[y]) echec(std::string("a move of ") + BASES[t].nom + " leads to a table not solved yet");
  return lire_issue(table_finale(y)[indice_groupes(y, g.cases, g.n)]);
}

int generer(const uint8_t* cadre) {
  std::memcpy(Damier, cadre, 51);
  Damier[0] = BORD;
  etage = 2;
  return generer_coups(0);
}

void resoudre(int t, int d, bool gagne, int32_t i) {
  Resolution& r = res[t];
  if (d > DISTANCE_MAX) echec(std::string(BASES[t].nom) + ": a result beyond 127 plies");
  r.etat[i] = A_PROPAGER;
  r.distance[i] = static_cast<uint8_t>(d);
  r.gagnee[i] = gagne;
  seaux[d].emplace_back(static_cast<uint8_t>(t), i);
}

// First pass: every position of table t, its moves counted or judged.
void examiner(int t) {
  Resolution& r = res[t];
  const size_t n = static_cast<size_t>(BASES[t].taille);
  for (auto* v : {&r.etat, &r.compteur, &r.distance, &r.perte, &r.gain, &r.gagnee, &r.nulle_possible}) v->assign(n, 0);
  uint8_t cadre[51];
  for (int32_t i = 0; i < BASES[t].taille; ++i) {
    if (!position_base(t, i, cadre)) continue;
    const Pieces pieces = lister(cadre);
    r.etat[i] = OUVERTE;
    const int nb = generer(cadre);
    if (nb == 0) {
      resoudre(t, 0, false, i);
      continue;
    }
    int gain = 0, perte = 0, internes = 0;
    bool nulle = false;
    for (int k = 0; k < nb; ++k) {
      Groupes g;
      const Issue e = successeur(pieces, liste(2)[k], g) ? Issue{Issue::INTERNE, 0} : issue_externe(t, g);
      switch (e.sorte) {
        case Issue::INTERNE: ++internes; break;
        case Issue::PERDUE: if (gain == 0 || e.distance + 1 < gain) gain = e.distance + 1; break;
        case Issue::GAGNEE: if (e.distance > perte) perte = e.distance; break;
        case Issue::PARTIE_NULLE: nulle = true; break;
      }
    }
    if (internes > 255) echec("too many moves");
    r.compteur[i] = static_cast<uint8_t>(internes);
    r.perte[i] = static_cast<uint8_t>(perte);
    r.gain[i] = static_cast<uint8_t>(gain);
    r.nulle_possible[i] = nulle;
    if (internes == 0) {
      if (gain) resoudre(t, gain, true, i);
      else if (nulle) r.etat[i] = NULLE;
      else resoudre(t, perte + 1, false, i);
    } else if (gain) {
      if (gain > DISTANCE_MAX) echec("distance");
      seaux[gain].emplace_back(static_cast<uint8_t>(t), i);  // a win unless a quicker one turns up
    }
  }
}

// A decided position of table y tells the positions that reach it by a quiet move.
void propager(int y, int32_t j) {
  const int x = inverse_de[y];
  const Resolution& q = res[y];
  Resolution& r = res[x];
  const int d = q.distance[j];
  const bool gagne = q.gagnee[j];
  uint8_t b[51];
  position_base(y, j, b);
  const Pieces pieces = lister(b);
  for (int k = 0; k < pieces.n; ++k) {
    const int s = pieces.cases[k];
    const uint8_t piece = pieces.codes[k];
    if (piece != PION_NOIR && piece != DAME_NOIRE) continue;  // the side that has just moved
    Groupes autres;
    for (int m = 0; m < pieces.n; ++m)
      if (m != k) autres.ajouter(inverse(pieces.codes[m]), 51 - pieces.cases[m]);
    for (int dir = 0; dir < 4; ++dir) {
      if (piece == PION_NOIR && dir >= 2) break;  // a man came from above
      for (int o = VOISINS[dir][s]; o != 0 && b[o] == VIDE; o = VOISINS[dir][o]) {
        Groupes avant = autres;
        avant.ajouter(inverse(piece), 51 - o);
        const int32_t i = indice_groupes(x, avant.cases, avant.n);
        if (i >= 0 && r.etat[i] == OUVERTE) {
          if (!gagne) {
            resoudre(x, d + 1, true, i);
          } else {
            if (d > r.perte[i]) r.perte[i] = static_cast<uint8_t>(d);
            if (--r.compteur[i] == 0 && r.gain[i] == 0) {
              if (r.nulle_possible[i]) r.etat[i] = NULLE;
              else resoudre(x, r.perte[i] + 1, false, i);
            }
          }
        }
        if (piece == PION_NOIR) break;
      }
    }
  }
}

void resoudre_classe(int a) {
  const int b = inverse_de[a];
  for (auto& s : seaux) s.clear();
  examiner(a);
  if (b != a) examiner(b);
  for (int d = 0; d <= DISTANCE_MAX; ++d) {
    for (size_t k = 0; k < seaux[d].size(); ++k) {
      const auto [t, i] = seaux[d][k];
      Resolution& r = res[t];
      if (r.etat[i] == OUVERTE) {
        r.etat[i] = A_PROPAGER;
        r.distance[i] = static_cast<uint8_t>(d);
        r.gagnee[i] = 1;
      } else if (r.etat[i] != A_PROPAGER || r.distance[i] != d) {
        continue;
      }
      r.etat[i] = CLOSE;
      propager(t, i);
    }
  }
  for (int t : {a, b}) {
    int8_t* table = table_finale(t);
    std::memset(table, 0, static_cast<size_t>(BASES[t].taille));
    const Resolution& r = res[t];
    for (int32_t i = 0; i < BASES[t].taille; ++i) {
      if (r.etat[i] != CLOSE) continue;  // no position, or a draw
      const int dist = r.distance[i];
      table[i] = static_cast<int8_t>(r.gagnee[i] ? dist : (dist == 0 ? -1 : -dist));
    }
    resolue[t] = true;
    base_lue[t] = 1;
  }
}

// Every stored value must follow from the values of all its successors.
long verifier(int t) {
  long fautes = 0;
  uint8_t cadre[51];
  const int8_t* table = table_finale(t);
  const int x = inverse_de[t];
  for (int32_t i = 0; i < BASES[t].taille; ++i) {
    if (!position_base(t, i, cadre)) {
      if (table[i] != 0) ++fautes;
      continue;
    }
    const Pieces pieces = lister(cadre);
    const int nb = generer(cadre);
    int attendu;
    if (nb == 0) {
      attendu = -1;
    } else {
      int gain = 0, perte = 0;
      bool nulle = false;
      for (int k = 0; k < nb; ++k) {
        Groupes g;
        const Issue e = successeur(pieces, liste(2)[k], g) ? lire_issue(table_finale(x)[indice_groupes(x, g.cases, g.n)])
                                                           : issue_externe(t, g);
        if (e.sorte == Issue::PERDUE && (gain == 0 || e.distance + 1 < gain)) gain = e.distance + 1;
        if (e.sorte == Issue::GAGNEE && e.distance > perte) perte = e.distance;
        if (e.sorte == Issue::PARTIE_NULLE) nulle = true;
      }
      attendu = gain ? gain : nulle ? 0 : -(perte + 1);
    }
    if (table[i] != attendu) {
      if (fautes < 5) std::fprintf(stderr, "%s byte %d: %d, its successors say %d\n", BASES[t].nom, i, table[i], attendu);
      ++fautes;
    }
  }
  return fautes;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: gen_finales OUTPUT_FOLDER\n");
    return 2;
  }
  const auto debut = std::chrono::steady_clock::now();
  preparer_listes();
  for (int t = 0; t < NB_TABLES_FINALES; ++t) inverse_de[t] = table_inverse(t);
  profondeur = 0;
  coup_hachage.de = 0;
  suivre_variante = 0;
  // Each material after those its captures and promotions lead to.
  for (int t : {DOD, POD, POP, DDOD, DDDOD, DDOP, PDOD, PDOP, PPOD, PPOP}) resoudre_classe(t);
  const double resolution = std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();

  long fautes = 0;
  for (int t = 0; t < NB_TABLES_FINALES; ++t) fautes += verifier(t);
  const double total = std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();

  std::printf("%-10s %9s %9s %9s %12s\n", "table", "won", "drawn", "lost", "longest win");
  for (int t = 0; t < NB_TABLES_FINALES; ++t) {
    const BilanBase b = bilan_base(t);
    std::printf("%-10s %9ld %9ld %9ld %12d\n", BASES[t].nom, b.gagnes, b.nuls, b.perdus, b.plus_long_gain);
  }
  std::printf("solved in %.2f s, checked in %.2f s\n", resolution, total - resolution);
  if (fautes != 0) {
    std::fprintf(stderr, "gen_finales: %ld values disagree with their successors; nothing written\n", fautes);
    return 1;
  }

  const std::filesystem::path dossier(argv[1]);
  for (int t = 0; t < NB_TABLES_FINALES; ++t) {
    const auto chemin = dossier / BASES[t].nom;
    const auto provisoire = dossier / (std::string(BASES[t].nom) + ".tmp");
    std::FILE* f = std::fopen(provisoire.string().c_str(), "wb");
    if (f == nullptr) echec("cannot write " + provisoire.string());
    const size_t n = static_cast<size_t>(BASES[t].taille);
    const bool ok = std::fwrite(table_finale(t), 1, n, f) == n;
    if (std::fclose(f) != 0 || !ok) echec("cannot write " + provisoire.string());
    std::error_code e;
    std::filesystem::rename(provisoire, chemin, e);
    if (e) echec("cannot write " + chemin.string());
  }
  return 0;
}
