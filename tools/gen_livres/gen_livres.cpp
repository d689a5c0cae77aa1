// Writes an opening book in the program's format ("%2d-%2d " per half-move,
// CR LF lines) from a readable list of opening lines, checking that every
// line is legal from the start position.
//   gen_livres SOURCE BOOK
// A source line holds half-moves in the usual notation (32-28, 28x19, move
// numbers such as "1." allowed); a "|" between two half-moves marks where the
// opening theory ends and the engine's continuation begins; "#" starts a
// comment.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "board/fen.h"
#include "board/plateau.h"
#include "engine/bibliotheque.h"
#include "engine/generateur.h"
#include "engine/jouer.h"
#include "engine/recherche.h"

namespace {

bool lire_coup(const std::string& mot, int& de, int& vers) {
  const size_t sep = mot.find_first_of("-x");
  if (sep == std::string::npos || sep == 0 || sep + 1 >= mot.size()) return false;
  try {
    size_t fin1 = 0, fin2 = 0;
    de = std::stoi(mot.substr(0, sep), &fin1);
    vers = std::stoi(mot.substr(sep + 1), &fin2);
    return fin1 == sep && fin2 == mot.size() - sep - 1;
  } catch (...) {
    return false;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: gen_livres SOURCE BOOK\n");
    return 2;
  }
  std::ifstream in(argv[1]);
  if (!in) {
    std::fprintf(stderr, "gen_livres: cannot read %s\n", argv[1]);
    return 1;
  }
  std::vector<std::string> livre;
  std::string ligne;
  int numero = 0, erreurs = 0;
  while (std::getline(in, ligne)) {
    ++numero;
    if (const size_t d = ligne.find('#'); d != std::string::npos) ligne.erase(d);
    std::istringstream mots(ligne);
    std::vector<std::pair<int, int>> coups;
    Position depart;
    std::string erreur;
    lire_fen("W:W31-50:B1-20", depart, erreur);
    poser_position(depart);
    std::string mot;
    bool bonne = true;
    while (bonne && mots >> mot) {
      if (mot.back() == '.' || mot == "|") continue;
      int de = 0, vers = 0;
      if (!lire_coup(mot, de, vers)) {
        std::fprintf(stderr, "%s:%d: \"%s\" is not a move\n", argv[1], numero, mot.c_str());
        bonne = false;
        break;
      }
      const int n = lister_coups(trait);
      fixer_camp_racine(trait);
      int trouve = -1;
      for (int i = 0; i < n && trouve < 0; ++i)
        if (liste(1)[i].de == de && liste(1)[i].vers == vers) trouve = i;
      if (trouve < 0 || (mot.find('x') != std::string::npos) != (liste(1)[trouve].nb_prises > 0)) {
        std::fprintf(stderr, "%s:%d: %s is not legal after %zu half-moves\n", argv[1], numero, mot.c_str(), coups.size());
        bonne = false;
        break;
      }
      etage = 1;
      jouer_coup(trouve);
      trait = static_cast<uint8_t>(1 - trait);
      coups.emplace_back(de, vers);
    }
    if (!bonne) ++erreurs;
    else if (!coups.empty()) livre.push_back(ecrire_ligne_livre(coups));
  }
  if (erreurs) return 1;
  std::sort(livre.begin(), livre.end());
  std::string erreur;
  if (!sauver_livre(argv[2], livre, erreur)) {
    std::fprintf(stderr, "gen_livres: %s\n", erreur.c_str());
    return 1;
  }
  return 0;
}
