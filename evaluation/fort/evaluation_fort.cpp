/*
 * Holds the fort evaluation's weights and scores positions with them. The built-in weights text is
 * parsed once by `lire_poids`, the single parser for both embedded and file text, and
 * `charger_poids` may later replace `poids_en_cours` with weights read from a file. `evaluer_avec`
 * walks every term through `Somme`, blends the middle-game and endgame sums by the piece count,
 * clamps the result and turns it to the side to move. `ecrire_poids` writes the format
 * `lire_poids` reads, with `nom_terme` giving the names both use.
 */
#include "evaluation/fort/evaluation_fort.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace fort {

namespace {

// The names of the terms before `T_CASE`, in the enum's order: the index is the term, so both
// lists must keep the same order.
constexpr const char* NOMS[T_CASE] = {
    "pion",         "dame",          "trait",          "mobilite",        "bloques",
    "ailes",        "appui",         "avant_poste",    "garde_menacee",   "echappe",
    "echappe_rangs", "dame_diagonale", "dame_double",   "dames_seules"};

constexpr char TEXTE_INTEGRE[] =
#include "evaluation/fort/poids_integres.inc"
    ;

Poids lire_integres() {
  Poids w;
  std::string erreur;
  if (!lire_poids(TEXTE_INTEGRE, w, erreur)) {
    // The build copies the file unchecked; the tests read it, so this is a broken build.
    std::fprintf(stderr, "evaluation/fort/poids.txt: %s\n", erreur.c_str());
    std::abort();
  }
  return w;
}

const Poids& integres() {
  // The local static is parsed once, on first use, even when that use is the initializer of
  // `poids_en_cours` below.
  static const Poids w = lire_integres();
  return w;
}

// Set once, from the built-in weights or charger_poids, before any search reads it.
Poids poids_en_cours = integres();

// The score can never come near the decisive ones, whatever the weights.
constexpr int BORNE = 15000;

// The visitor handed to `parcourir_termes`: it adds each count times its weight to both phase
// sums.
struct Somme {
  const Poids& w;
  int mg = 0, eg = 0;
  void operator()(int t, int n) {
    mg += w.mg[t] * n;
    eg += w.eg[t] * n;
  }
};

// Accepts an optional sign and then only digits, six characters at most, so a bare "-" or "+"
// fails. The caller checks the range against `POIDS_MAX`.
bool lire_entier(const std::string& mot, int& v) {
  if (mot.empty() || mot.size() > 6) return false;
  size_t i = mot[0] == '-' || mot[0] == '+';
  if (i == mot.size()) return false;
  int x = 0;
  for (; i < mot.size(); ++i) {
    if (mot[i] < '0' || mot[i] > '9') return false;
    x = 10 * x + (mot[i] - '0');
  }
  v = mot[0] == '-' ? -x : x;
  return true;
}

}  // namespace

const char* nom_terme(int t) {
  if (t < T_CASE) return NOMS[t];
  // Square names come after the named terms: `T_CASE` gives "case_06", and `T_CASE + 44` gives
  // "case_50".
  static const auto cases = [] {
    std::array<std::array<char, 8>, 45> n{};
    for (int s = 6; s <= 50; ++s) std::snprintf(n[s - 6].data(), 8, "case_%02d", s);
    return n;
  }();
  return cases[t - T_CASE].data();
}

int evaluer_avec(const Position& p, const Poids& w) {
  Somme s{w};
  parcourir_termes(p, s);
  const int ph = phase(p);
  // Example: mg 400, eg 200 and 20 pieces give (400*20 + 200*20) / 40 = 300. With 40 pieces or
  // more, only mg counts.
  int e = (s.mg * ph + s.eg * (PHASE_MAX - ph)) / PHASE_MAX;
  e = e > BORNE ? BORNE : e < -BORNE ? -BORNE : e;
  return p.trait == 0 ? e : -e;
}

int evaluer(const Position& p) { return evaluer_avec(p, poids_en_cours); }

const Poids& poids_actuels() { return poids_en_cours; }
const Poids& poids_integres() { return integres(); }

bool lire_poids(std::string_view texte, Poids& w, std::string& erreur) {
  Poids lu;
  std::array<bool, NB_TERMES> vu{};
  std::istringstream in{std::string(texte)};
  std::string ligne;
  // Reads into the local `lu` and copies it to `w` only at the end, so a failure leaves `w`
  // untouched.
  for (int numero = 1; std::getline(in, ligne); ++numero) {
    if (const size_t d = ligne.find('#'); d != std::string::npos) ligne.erase(d);
    std::istringstream mots(ligne);
    std::string nom, mg, eg, reste;
    if (!(mots >> nom)) continue;
    const auto ou = "line " + std::to_string(numero) + ": ";
    int t = 0;
    while (t < NB_TERMES && nom != nom_terme(t)) ++t;
    if (t == NB_TERMES) return erreur = ou + "unknown term \"" + nom.substr(0, 40) + "\"", false;
    if (vu[t]) return erreur = ou + "term \"" + nom + "\" given twice", false;
    int a = 0, b = 0;
    // Exactly two values: a third word on the line is refused.
    if (!(mots >> mg >> eg) || (mots >> reste) || !lire_entier(mg, a) || !lire_entier(eg, b))
      return erreur = ou + "\"" + nom + "\" takes two whole numbers, its middle-game and endgame values", false;
    if (std::abs(a) > POIDS_MAX || std::abs(b) > POIDS_MAX)
      return erreur = ou + "\"" + nom + "\" beyond +-" + std::to_string(POIDS_MAX), false;
    vu[t] = true;
    lu.mg[t] = a;
    lu.eg[t] = b;
  }
  for (int t = 0; t < NB_TERMES; ++t)
    if (!vu[t]) return erreur = std::string("term \"") + nom_terme(t) + "\" missing", false;
  w = lu;
  return true;
}

std::string ecrire_poids(const Poids& w) {
  std::string r =
      "# Weights of the strong evaluation, in 1/200 of a man for a side: term, middle-game value\n"
      "# (40 pieces on the board), endgame value (none left); between, by the number of pieces.\n"
      "# case_NN: a man on square NN for white, on 51 - NN for black.\n";
  for (int t = 0; t < NB_TERMES; ++t) {
    char l[64];
    std::snprintf(l, sizeof l, "%-15s %5d %5d\n", nom_terme(t), w.mg[t], w.eg[t]);
    r += l;
  }
  return r;
}

bool charger_poids(const std::string& chemin, std::string& erreur) {
  std::error_code ec;
  std::ifstream in(chemin, std::ios::binary);
  // A directory is refused before it could be read as if it were a file.
  if (!std::filesystem::is_regular_file(chemin, ec) || !in) return erreur = chemin + ": cannot read the weights", false;
  const std::string texte{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) return erreur = chemin + ": cannot read the weights", false;
  Poids w;
  if (!lire_poids(texte, w, erreur)) return erreur = chemin + ": " + erreur, false;
  // Replaced only after the whole file has parsed.
  poids_en_cours = w;
  return true;
}

}  // namespace fort
