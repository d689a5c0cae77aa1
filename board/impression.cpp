/*
 * Turns the game list into printed lines and spreads printed lines over pages; y_de puts slot s at
 * s*h + h + 150 pixels.
 */
#include "board/impression.h"

#include <algorithm>

namespace {
int y_de(int s, int h) { return s * h + h + 150; }
}  // namespace

std::vector<std::string> lignes_imprimees_partie(const std::vector<std::string>& liste, int montre) {
  // montre half-moves give montre/2 list lines, held to 0..size: montre 15 with 12 entries gives
  // 7.
  const int n = std::min(std::max(montre / 2, 0), static_cast<int>(liste.size()));
  std::vector<std::string> r;
  for (int i = 0; i < n; i += 6) {
    std::string ligne = liste[static_cast<size_t>(i)] + " ";
    for (int j = i + 1; j < std::min(i + 6, n); ++j) ligne += liste[static_cast<size_t>(j)] + "  ";
    r.push_back(ligne);
  }
  return r;
}

std::vector<LigneImprimee> placer_lignes_partie(const std::vector<std::string>& lignes, int hauteur_page, int h) {
  // With hauteur_page 1000 and h 30: L is 33, then 32, so lines use slots 0, 2 .. 30, sixteen a
  // page. L stays at least 2, so the modulo never divides by zero.
  int L = h > 0 ? hauteur_page / h : 0;
  if (L % 2) --L;
  L = std::max(L, 2);
  std::vector<LigneImprimee> r;
  int page = 0;
  for (size_t j = 0; j < lignes.size(); ++j) {
    const int s = static_cast<int>((2 * j) % static_cast<size_t>(L));
    if (s == 0 && j > 0) ++page;
    r.push_back({page, y_de(s, h), lignes[j]});
  }
  return r;
}

std::vector<LigneImprimee> placer_lignes_analyse(const std::vector<std::string>& lignes, int hauteur_page, int h) {
  // At least one slot, so the modulo never divides by zero.
  const int L = std::max(h > 0 ? hauteur_page / h : 0, 1);
  std::vector<LigneImprimee> r;
  int page = 0;
  for (size_t i = 0; i < lignes.size(); ++i) {
    const int s = static_cast<int>(i % static_cast<size_t>(L));
    if (s == 0 && i > 0) ++page;
    r.push_back({page, y_de(s, h), lignes[i]});
  }
  return r;
}
