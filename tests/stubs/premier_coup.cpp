// A Hub engine for the match tests: always plays the first legal move.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "protocoles/hub.h"

int main() {
  PlateauMatch p = plateau_depart();
  std::string texte;
  while (std::getline(std::cin, texte)) {
    LigneHub l;
    std::string erreur;
    if (!lire_ligne_hub(texte, l, erreur)) continue;
    if (l.commande == "hub") std::printf("id name=premier-coup version=1\nwait\n");
    else if (l.commande == "init") std::printf("ready\n");
    else if (l.commande == "ping") std::printf("pong\n");
    else if (l.commande == "quit") return 0;
    else if (l.commande == "pos") {
      PlateauMatch d;
      std::vector<CoupMatch> coups;
      if (lire_partie_hub(l, d, coups, erreur)) {
        p = d;
        for (const CoupMatch& c : coups) jouer_match(p, c);
      }
    } else if (l.commande == "go") {
      const std::vector<CoupMatch> legaux = coups_legaux_match(p);
      if (legaux.empty()) std::printf("done\n");
      else std::printf("done move=%s\n", ecrire_coup_hub(legaux.front()).c_str());
    }
    std::fflush(stdout);
  }
  return 0;
}
