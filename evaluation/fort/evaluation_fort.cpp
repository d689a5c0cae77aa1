#include "evaluation/fort/evaluation_fort.h"

#include <array>

namespace fort {

namespace {

// Rows of each square counted from white's back row (46-50 is row 0).
constexpr auto RANG_BLANC = [] {
  std::array<int8_t, 64> t{};
  for (int s = 1; s <= 50; ++s) t[BIT_CASE[s]] = static_cast<int8_t>(9 - (s - 1) / 5);
  return t;
}();

int cote(const Position& p, int c) {
  const uint64_t pions = p.pions(c);
  const int n_pions = __builtin_popcountll(pions), n_dames = __builtin_popcountll(p.dames_de(c));
  int avance = 0;
  for (uint64_t b = pions; b; b &= b - 1) {
    const int r = RANG_BLANC[__builtin_ctzll(b)];
    avance += c == 0 ? r : 9 - r;
  }
  return 200 * n_pions + 600 * n_dames + 3 * avance;
}

}  // namespace

int evaluer(const Position& p) {
  const int s = cote(p, 0) - cote(p, 1);
  return p.trait == 0 ? s : -s;
}

bool charger_poids(const std::string& chemin, std::string& erreur) {
  erreur = chemin + ": this evaluation has no weights to read";
  return false;
}

}  // namespace fort
