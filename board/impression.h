// Where each printed line of a game or an analysis goes: its page and its
// height in printer pixels, from the line height h and the page height.
#pragma once
#include <string>
#include <vector>

struct LigneImprimee {
  int page;  // from 0
  int y;     // in printer pixels; every line is printed at x = 1
  std::string texte;
};

// The printed lines of a game: list lines 0 .. montre/2 - 1, six to a line,
// the first followed by one space and the others by two.
std::vector<std::string> lignes_imprimees_partie(const std::vector<std::string>& liste, int montre);

// Game lines are double-spaced: line j goes to slot 2j mod L of a page of
// L = hauteur_page / h slots (an odd L loses its last slot, so the lines keep
// their order down the page); a new page begins at slot 0.
std::vector<LigneImprimee> placer_lignes_partie(const std::vector<std::string>& lignes, int hauteur_page, int h);
// Analysis lines are single-spaced: line i goes to slot i mod L.
std::vector<LigneImprimee> placer_lignes_analyse(const std::vector<std::string>& lignes, int hauteur_page, int h);
