// Replays the opening lines of data/ouvertures/match.txt from the start
// position and writes the positions reached, one PDN FEN a line (CR LF), each
// followed by its moves as a comment. A line with an illegal move, or one that
// leaves the material unequal, stops the build.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "board/fen.h"
#include "board/plateau.h"
#include "protocoles/hub.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: gen_ouvertures_match SOURCE OUTPUT\n");
    return 2;
  }
  std::ifstream in(argv[1]);
  if (!in) {
    std::fprintf(stderr, "gen_ouvertures_match: cannot read %s\n", argv[1]);
    return 1;
  }
  std::string ligne, sortie;
  int numero = 0, positions = 0;
  while (std::getline(in, ligne)) {
    ++numero;
    if (!ligne.empty() && ligne.back() == '\r') ligne.pop_back();
    if (ligne.empty() || ligne[0] == '#') continue;
    PlateauMatch p = plateau_depart();
    std::istringstream mots(ligne);
    std::string mot, erreur;
    while (mots >> mot) {
      CoupMatch c;
      if (!lire_coup_hub(mot, p, c, erreur)) {
        std::fprintf(stderr, "%s:%d: %s\n", argv[1], numero, erreur.c_str());
        return 1;
      }
      jouer_match(p, c);
    }
    int blancs = 0, noirs = 0;
    for (int s = 1; s <= 50; ++s) {
      blancs += est_blanc(p.cases[s]);
      noirs += est_noir(p.cases[s]);
    }
    if (blancs != noirs) {
      std::fprintf(stderr, "%s:%d: unequal material after the line\n", argv[1], numero);
      return 1;
    }
    sortie += ecrire_fen(position_de(p)) + " ; " + ligne + "\r\n";
    ++positions;
  }
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out << sortie;
  if (!out) {
    std::fprintf(stderr, "gen_ouvertures_match: cannot write %s\n", argv[2]);
    return 1;
  }
  std::printf("%d opening positions\n", positions);
  return 0;
}
