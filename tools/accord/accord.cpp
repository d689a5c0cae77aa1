// The fort evaluation's tuning tool (Texel's method): random balanced
// openings for the self-play games, the quiet positions of those games with
// their results, and the weights that best predict the results, fitted by Adam
// on the logistic loss. The terms are the evaluation's own (parcourir_termes).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "board/fen.h"
#include "board/pdn.h"
#include "engine/fort/recherche_fort.h"
#include "evaluation/fort/evaluation_fort.h"

namespace {

// Prints the usage to standard error and returns 2, the exit status main passes back for every
// command line it does not recognise.
int usage() {
  std::fprintf(stderr,
               "usage: accord openings N SEED                     random balanced openings, one FEN a line\n"
               "       accord extract [--skip N] GAMES.pdn...     quiet positions and results (white's view)\n"
               "       accord jitter WEIGHTS SEED AMPLITUDE       the weights, each moved at random\n"
               "       accord tune POSITIONS START OUT [--iterations N] [--rate R] [--hold TERM[.mg|.eg]]...\n"
               "                                                  fitted weights, the loss before and after;\n"
               "                                                  held terms keep their START values\n");
  return 2;
}

// Reads the whole file in binary mode, so no line ending is translated; false only when the file
// cannot be opened.
bool lire_texte(const std::string& chemin, std::string& texte) {
  std::ifstream in(chemin, std::ios::binary);
  if (!in) return false;
  texte.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

// Reads the file, then parses it with lire_poids; either failure prints one line naming the file
// and returns false.
bool lire_poids_fichier(const std::string& chemin, fort::Poids& w) {
  std::string texte, erreur;
  if (!lire_texte(chemin, texte)) {
    std::fprintf(stderr, "accord: cannot read %s\n", chemin.c_str());
    return false;
  }
  if (!fort::lire_poids(texte, w, erreur)) {
    std::fprintf(stderr, "accord: %s: %s\n", chemin.c_str(), erreur.c_str());
    return false;
  }
  return true;
}

// Converts the engine's bitboard position into board squares plus side to move, the form
// ecrire_fen writes.
std::string fen(const fort::Position& p) {
  ::Position b;
  fort::vers_damier(p, b.cases);
  b.camp = p.trait;
  return ecrire_fen(b);
}

// A position is quiet when neither the side to move nor its opponent has a capture; the opponent
// is checked on a copy with the side to move flipped, so p itself is left as it is.
bool calme(const fort::Position& p) {
  fort::Position autre = p;
  autre.trait ^= 1;
  return !fort::a_prise(p) && !fort::a_prise(autre);
}

// Random plies from the start, kept when the material is even, nothing is to
// be captured, and a short search finds the game level.
int ouvertures(long n, unsigned graine) {
  // The random plies come from a generator seeded with graine, so the same SEED gives the same
  // random plies.
  std::mt19937 alea(graine);
  fort::Moteur moteur;
  moteur.table().redimensionner(size_t{4} << 20);
  // The FENs already printed: the loop stops once n distinct openings are out, and duplicates are
  // dropped before the search is run.
  std::set<std::string> vues;
  ::Position b;
  std::string erreur;
  // The start: white men on 31 to 50, black men on 1 to 20, white to move.
  lire_fen("W:W31-50:B1-20", b, erreur);
  const fort::Position depart = fort::depuis_damier(b.cases, b.camp);
  while (static_cast<long>(vues.size()) < n) {
    fort::Position p = depart;
    // alea() % 9 is 0 to 8, so each try plays 6 to 14 random half-moves.
    const int plis = 6 + static_cast<int>(alea() % 9);
    bool fini = false;
    for (int i = 0; i < plis && !fini; ++i) {
      fort::Liste l;
      // A side with no move means the game ended early; fini makes the loop drop that try.
      if (fort::generer(p, l) == 0) fini = true;
      else p = fort::jouer(p, l.coups[alea() % static_cast<unsigned>(l.n)]);
    }
    // Kept only when it is quiet and has as many set bits in blancs as in noirs, e.g. 18 against
    // 18.
    if (fini || !calme(p) || __builtin_popcountll(p.blancs) != __builtin_popcountll(p.noirs)) continue;
    const std::string f = fen(p);
    if (vues.count(f)) continue;
    fort::Limites limites;
    limites.profondeur_max = 6;
    // The stop callback never asks to stop and the report callback ignores every result, so only
    // the depth limit of 6 ends the search.
    fort::Suivi suivi{[] { return false; }, [](const fort::Resultat&) {}};
    // The table is emptied before each search so that a score does not depend on what earlier
    // tries left in it.
    moteur.table().vider();
    const fort::Resultat r = moteur.chercher(p, limites, suivi);
    // Kept only when the search found a result whose score is within 40 either way: a score of 40
    // or -40 is kept, 41 is dropped.
    if (!r.trouve || std::abs(r.score) > 40) continue;
    vues.insert(f);
    std::printf("%s\n", f.c_str());
  }
  return 0;
}

// For each game with a known result and no read error, prints each quiet position met before
// half-move sauter onwards, with the result from white's view; the position after the last move is
// never printed.
int extraire(const std::vector<std::string>& fichiers, int sauter) {
  long parties = 0, positions = 0;
  for (const std::string& chemin : fichiers) {
    std::string texte;
    if (!lire_texte(chemin, texte)) {
      std::fprintf(stderr, "accord: cannot read %s\n", chemin.c_str());
      return 1;
    }
    for (const JeuPdn& jeu : lire_pdn(texte)) {
      // "2-0" maps to 1, "1-1" to 0.5 and "0-2" to 0; any other result string makes the game be
      // skipped.
      const char* resultat = jeu.resultat == "2-0" ? "1" : jeu.resultat == "1-1" ? "0.5" : jeu.resultat == "0-2" ? "0" : nullptr;
      // A game read with an error is dropped whole, its legal moves included, and is not counted.
      if (resultat == nullptr || !jeu.erreur.empty()) continue;
      ++parties;
      ::Position b = jeu.depart;
      for (size_t i = 0; i < jeu.coups.size(); ++i) {
        const fort::Position p = fort::depuis_damier(b.cases, b.camp);
        // The position printed is the one before move i. With sauter 6, the positions before
        // half-moves 0 to 5 are never printed.
        if (static_cast<int>(i) >= sauter && calme(p)) {
          std::printf("%s %s\n", fen(p).c_str(), resultat);
          ++positions;
        }
        // The move is played only after printing, so each printed position is the one before move
        // i.
        jouer_sur(b, jeu.coups[i]);
      }
    }
  }
  // The counts go to standard error so that standard output holds only position lines.
  std::fprintf(stderr, "accord: %ld games, %ld positions\n", parties, positions);
  return 0;
}

// Each mg and each eg weight gets its own uniform integer in [-amplitude, amplitude], then is
// clamped to ±POIDS_MAX. With amplitude 5, a weight of 10 becomes anything from 5 to 15.
int bruiter(const std::string& chemin, unsigned graine, int amplitude) {
  fort::Poids w;
  if (!lire_poids_fichier(chemin, w)) return 1;
  std::mt19937 alea(graine);
  std::uniform_int_distribution<int> d(-amplitude, amplitude);
  for (int t = 0; t < fort::NB_TERMES; ++t) {
    w.mg[t] = std::clamp(w.mg[t] + d(alea), -fort::POIDS_MAX, fort::POIDS_MAX);
    w.eg[t] = std::clamp(w.eg[t] + d(alea), -fort::POIDS_MAX, fort::POIDS_MAX);
  }
  std::fputs(fort::ecrire_poids(w).c_str(), stdout);
  return 0;
}

// A position as the tuner sees it: its terms from white's view, the phase and
// the result for white.
struct Terme {
  // t is the term's index; n is the total that Collecte summed for it in one position.
  uint16_t t;
  int16_t n;
};
struct Echantillon {
  // debut is the index in Donnees::termes of the sample's first term, and nombre is how many terms
  // follow it. The sample's terms are the slice [debut, debut + nombre).
  uint32_t debut;
  uint16_t nombre;
  uint8_t phase;
  // 1, 0.5 or 0 as written by extract, read with std::stof.
  float resultat;
};
struct Donnees {
  // The terms of all samples are kept in one flat vector, each sample pointing at its own slice,
  // so no sample holds its own allocation.
  std::vector<Echantillon> echantillons;
  std::vector<Terme> termes;
};

struct Collecte {
  // The callback given to parcourir_termes. A term reported several times ends with the sum of its
  // contributions.
  int n[fort::NB_TERMES] = {};
  void operator()(int t, int x) { n[t] += x; }
};

bool charger_donnees(const std::string& chemin, Donnees& d) {
  std::ifstream in(chemin);
  if (!in) return false;
  std::string ligne;
  // Each line is a FEN and a result. A line with fewer than two words is skipped; a bad FEN stops
  // the load and returns false.
  while (std::getline(in, ligne)) {
    std::istringstream mots(ligne);
    std::string f, r, erreur;
    if (!(mots >> f >> r)) continue;
    ::Position b;
    if (!lire_fen(f, b, erreur)) {
      std::fprintf(stderr, "accord: %s: %s\n", f.c_str(), erreur.c_str());
      return false;
    }
    const fort::Position p = fort::depuis_damier(b.cases, b.camp);
    Collecte c;
    fort::parcourir_termes(p, c);
    // debut is taken before this sample's terms are appended, so it points at the first of them.
    Echantillon e{static_cast<uint32_t>(d.termes.size()), 0, static_cast<uint8_t>(fort::phase(p)), std::stof(r)};
    // Only terms with a nonzero total are stored, which keeps each sample sparse.
    for (int t = 0; t < fort::NB_TERMES; ++t)
      if (c.n[t]) d.termes.push_back(Terme{static_cast<uint16_t>(t), static_cast<int16_t>(c.n[t])});
    e.nombre = static_cast<uint16_t>(d.termes.size() - e.debut);
    d.echantillons.push_back(e);
  }
  return true;
}

// Weights as the tuner moves them: mg then eg.
using Vecteur = std::vector<double>;
// The mg block of NB_TERMES weights, then the eg block of the same length.
constexpr int N = 2 * fort::NB_TERMES;

Vecteur vers_vecteur(const fort::Poids& w) {
  Vecteur v(N);
  for (int t = 0; t < fort::NB_TERMES; ++t) v[t] = w.mg[t], v[fort::NB_TERMES + t] = w.eg[t];
  return v;
}

// Clamps each weight to ±POIDS_MAX, then rounds it to the nearest integer, halves going away from
// zero: 12.5 becomes 13 and -12.5 becomes -13.
fort::Poids arrondir(const Vecteur& v) {
  fort::Poids w;
  for (int t = 0; t < fort::NB_TERMES; ++t) {
    w.mg[t] = static_cast<int32_t>(std::lround(std::clamp(v[t], -1.0 * fort::POIDS_MAX, 1.0 * fort::POIDS_MAX)));
    w.eg[t] = static_cast<int32_t>(std::lround(std::clamp(v[fort::NB_TERMES + t], -1.0 * fort::POIDS_MAX, 1.0 * fort::POIDS_MAX)));
  }
  return w;
}

// Linear in the weights: each term adds n * (m * mg + (1 - m) * eg), where m is phase / PHASE_MAX.
// At m = 0.5, a term with n = 2, mg 10 and eg 30 adds 2 * (5 + 15) = 40.
double evaluation(const Donnees& d, const Echantillon& e, const Vecteur& v) {
  const double m = e.phase / double(fort::PHASE_MAX);
  double s = 0;
  for (uint32_t i = e.debut; i < e.debut + e.nombre; ++i) {
    const Terme x = d.termes[i];
    s += x.n * (m * v[x.t] + (1 - m) * v[fort::NB_TERMES + x.t]);
  }
  return s;
}

double sigmoide(double x) { return 1 / (1 + std::exp(-x)); }

// How sure a score is depends on the pieces left (a man up decides more
// often with many pieces than in an ending): the sigmoid's scale goes from
// mg at 40 pieces to eg at none, so that the weights keep the scores in men
// in every phase.
struct Echelle {
  double mg, eg;
  // Blends linearly: m = 1 gives mg, m = 0 gives eg, m = 0.5 the mean of the two.
  double en(double m) const { return mg * m + eg * (1 - m); }
};

// Mean squared error between results and predictions over [debut, fin);
// with gradient, its derivative by each weight, then by the logarithms of
// the two scales.
double perte(const Donnees& d, size_t debut, size_t fin, const Vecteur& v, Echelle k, Vecteur* gradient) {
  double somme = 0;
  // The gradient has N + 2 entries: one per weight, then the two logarithms of the scales.
  if (gradient) gradient->assign(N + 2, 0);
  for (size_t i = debut; i < fin; ++i) {
    const Echantillon& e = d.echantillons[i];
    const double m = e.phase / double(fort::PHASE_MAX), ke = k.en(m);
    const double x = evaluation(d, e, v), s = sigmoide(ke * x), ecart = s - e.resultat;
    somme += ecart * ecart;
    if (!gradient) continue;
    // With s = σ(ke·x), the derivative of ecart² by ke·x is 2·ecart·s·(1 - s), which is brut.
    // Multiplying by ke gives the derivative by x, and x depends on each weight through n·m (mg)
    // or n·(1 - m) (eg).
    const double brut = 2 * ecart * s * (1 - s), g = brut * ke;
    for (uint32_t j = e.debut; j < e.debut + e.nombre; ++j) {
      const Terme t = d.termes[j];
      (*gradient)[t.t] += g * t.n * m;
      (*gradient)[fort::NB_TERMES + t.t] += g * t.n * (1 - m);
    }
    (*gradient)[N] += brut * x * k.mg * m;
    (*gradient)[N + 1] += brut * x * k.eg * (1 - m);
  }
  // The sum and every gradient entry are averaged over the samples of the range.
  const double n = static_cast<double>(fin - debut);
  if (gradient)
    for (double& x : *gradient) x /= n;
  return somme / n;
}

// The men's square values keep their mean, so that with the value of a man
// the scale of the scores stays put: a man is still 200.
void garder_moyenne(Vecteur& v, const Vecteur& depart) {
  // base 0 is the mg block and base NB_TERMES the eg block; each is re-centred on its own.
  for (const int base : {0, static_cast<int>(fort::NB_TERMES)}) {
    double ecart = 0;
    // Mean drift from the starting values over the terms from T_CASE to the last. Subtracting it
    // keeps their mean where it started, while their differences stay as Adam left them.
    for (int t = fort::T_CASE; t < fort::NB_TERMES; ++t) ecart += v[base + t] - depart[base + t];
    ecart /= fort::NB_TERMES - fort::T_CASE;
    for (int t = fort::T_CASE; t < fort::NB_TERMES; ++t) v[base + t] -= ecart;
  }
}

// The one scale of the sigmoid that fits the starting weights best (golden
// section on its logarithm).
double ajuster_k(const Donnees& d, size_t fin, const Vecteur& v) {
  // Golden-section search on log k between log 1e-4 and log 1e-1, with one shared scale for both
  // phases. Each of the 40 steps keeps about 0.618 of the bracket, so the bracket ends near 6.9 ·
  // 0.618⁴⁰ ≈ 3e-8 wide in log k.
  double a = std::log(1e-4), b = std::log(1e-1);
  const double r = (std::sqrt(5.0) - 1) / 2;
  for (int i = 0; i < 40; ++i) {
    const double x1 = b - r * (b - a), x2 = a + r * (b - a);
    // Both losses are recomputed at each step. If x1 is lower, the minimum is taken to lie in [a,
    // x2], otherwise in [x1, b].
    if (perte(d, 0, fin, v, {std::exp(x1), std::exp(x1)}, nullptr) < perte(d, 0, fin, v, {std::exp(x2), std::exp(x2)}, nullptr)) b = x2;
    else a = x1;
  }
  // The midpoint of the last bracket, turned back into a scale.
  return std::exp((a + b) / 2);
}

int regler(const std::string& donnees, const std::string& depart, const std::string& sortie, int iterations, double pas,
           const std::vector<std::string>& tenus) {
  fort::Poids w0;
  if (!lire_poids_fichier(depart, w0)) return 1;
  Donnees d;
  if (!charger_donnees(donnees, d) || d.echantillons.empty()) {
    std::fprintf(stderr, "accord: no positions in %s\n", donnees.c_str());
    return 1;
  }
  // A fixed shuffle, then a tenth held out to see whether the fit generalises.
  std::mt19937 alea(20240601);
  std::shuffle(d.echantillons.begin(), d.echantillons.end(), alea);
  // Integer tenth: with n = 1005, 100 samples are held out and 905 are learned.
  const size_t n = d.echantillons.size(), appris = n - n / 10;
  Vecteur v = vers_vecteur(w0);
  // The scale is fitted to the starting weights on the learned samples only, so the "before" loss
  // is measured at its best scale.
  const double k0 = ajuster_k(d, appris, v);
  Echelle k{k0, k0};
  std::printf("positions %zu (%zu to learn, %zu held out), K %.6f\n", n, appris, n - appris, k0);
  std::printf("loss before: learned %.6f, held out %.6f\n", perte(d, 0, appris, v, k, nullptr), perte(d, appris, n, v, k, nullptr));
  // A man stays the unit in both phases; the scales of the sigmoid move with
  // the other weights (as their logarithms, the last two entries).
  std::vector<bool> fixe(N + 2, false);
  // The man's weights are fixed in both phases so that they stay the unit the other weights are
  // measured in.
  fixe[fort::T_PION] = fixe[fort::NB_TERMES + fort::T_PION] = true;
  for (const std::string& nom : tenus) {
    const size_t point = nom.find('.');
    // "TERM" holds both phases, "TERM.mg" only the mg weight, "TERM.eg" only the eg weight. Any
    // other suffix, or a name no nom_terme(t) matches, gives exit status 2.
    const std::string terme = nom.substr(0, point), phase = point == std::string::npos ? "" : nom.substr(point + 1);
    int t = 0;
    while (t < fort::NB_TERMES && terme != fort::nom_terme(t)) ++t;
    if (t == fort::NB_TERMES || (phase != "" && phase != "mg" && phase != "eg")) {
      std::fprintf(stderr, "accord: --hold %s: no such term\n", nom.c_str());
      return 2;
    }
    if (phase != "eg") fixe[t] = true;
    if (phase != "mg") fixe[fort::NB_TERMES + t] = true;
  }
  const Vecteur depart_v = v;
  // Adam's first and second moment estimates, one per entry of the gradient; g is refilled by
  // perte on each iteration.
  Vecteur m1(N + 2, 0), m2(N + 2, 0), g;
  double log_k[2] = {std::log(k.mg), std::log(k.eg)};
  const double b1 = 0.9, b2 = 0.999;
  for (int it = 1; it <= iterations; ++it) {
    // One full-batch step per iteration over the learned samples; l is the loss before this step.
    const double l = perte(d, 0, appris, v, k, &g);
    for (int i = 0; i < N + 2; ++i) {
      if (fixe[i]) continue;
      m1[i] = b1 * m1[i] + (1 - b1) * g[i];
      m2[i] = b2 * m2[i] + (1 - b2) * g[i] * g[i];
      // Bias correction: at it = 1, c1 = g and c2 = g², so the first step moves each free entry by
      // about pas against the sign of its gradient.
      const double c1 = m1[i] / (1 - std::pow(b1, it)), c2 = m2[i] / (1 - std::pow(b2, it));
      // The two log-scales take steps of pas / 200. With pas 1, that is about 0.005 in log k,
      // roughly a 0.5% change in k per step.
      const double pas_i = i >= N ? pas / 200 : pas;
      (i >= N ? log_k[i - N] : v[i]) -= pas_i * c1 / (std::sqrt(c2) + 1e-12);
    }
    // Re-centring runs after every step, before the scales are rebuilt from their logarithms.
    garder_moyenne(v, depart_v);
    k = {std::exp(log_k[0]), std::exp(log_k[1])};
    if (it % 100 == 0) std::fprintf(stderr, "iteration %d, loss %.6f, K %.6f .. %.6f\n", it, l, k.mg, k.eg);
  }
  // The "after" loss is computed on the rounded weights, so it measures exactly what gets written.
  const fort::Poids w = arrondir(v);
  const Vecteur va = vers_vecteur(w);
  std::printf("K %.6f (40 pieces) .. %.6f (none)\n", k.mg, k.eg);
  std::printf("loss after:  learned %.6f, held out %.6f\n", perte(d, 0, appris, va, k, nullptr), perte(d, appris, n, va, k, nullptr));
  std::ofstream out(sortie, std::ios::binary);
  out << fort::ecrire_poids(w);
  // Checked after writing, so the check covers both opening the file and writing to it.
  if (!out) {
    std::fprintf(stderr, "accord: cannot write %s\n", sortie.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> a(argv + 1, argv + argc);
  if (a.empty()) return usage();
  if (a[0] == "openings" && a.size() == 3) return ouvertures(std::atol(a[1].c_str()), static_cast<unsigned>(std::atol(a[2].c_str())));
  if (a[0] == "extract" && a.size() >= 2) {
    int sauter = 6;
    size_t i = 1;
    // --skip is taken only right after "extract" and with at least one file after its value;
    // otherwise 6 half-moves are skipped.
    if (a[1] == "--skip" && a.size() >= 4) sauter = std::atoi(a[2].c_str()), i = 3;
    return extraire(std::vector<std::string>(a.begin() + static_cast<long>(i), a.end()), sauter);
  }
  if (a[0] == "jitter" && a.size() == 4) return bruiter(a[1], static_cast<unsigned>(std::atol(a[2].c_str())), std::atoi(a[3].c_str()));
  if (a[0] == "tune" && a.size() >= 4) {
    int iterations = 1000;
    std::vector<std::string> tenus;
    double pas = 1.0;
    // Options after the three paths come in name-value pairs; any unknown name prints the usage.
    for (size_t i = 4; i + 1 < a.size(); i += 2) {
      if (a[i] == "--iterations") iterations = std::atoi(a[i + 1].c_str());
      else if (a[i] == "--rate") pas = std::atof(a[i + 1].c_str());
      else if (a[i] == "--hold") tenus.push_back(a[i + 1]);
      else return usage();
    }
    return regler(a[1], a[2], a[3], iterations, pas, tenus);
  }
  return usage();
}
