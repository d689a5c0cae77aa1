// A Hub engine for the match tests: always plays the first legal move.
// --last: the last legal move instead, as "dernier-coup"; --crash-on TEXT:
// dies when asked to think in a game whose "pos" line holds TEXT;
// --threads-name: named after the VELUNOR_THREADS it was given.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "protocoles/hub.h"

int main(int argc, char** argv) {
  bool dernier = false;
  std::string plantage, nom = "premier-coup";
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--last")) {
      dernier = true;
      nom = "dernier-coup";
    } else if (!std::strcmp(argv[i], "--crash-on") && i + 1 < argc) {
      plantage = argv[++i];
    } else if (!std::strcmp(argv[i], "--threads-name")) {
      const char* t = std::getenv("VELUNOR_THREADS");
      nom = std::string("threads-") + (t ? t : "unset");
    }
  }
  PlateauMatch p = plateau_depart();
  std::string texte, pos;
  while (std::getline(std::cin, texte)) {
    LigneHub l;
    std::string erreur;
    if (!lire_ligne_hub(texte, l, erreur)) continue;
    if (l.commande == "hub") std::printf("id name=%s version=1\nwait\n", nom.c_str());
    else if (l.commande == "init") std::printf("ready\n");
    else if (l.commande == "ping") std::printf("pong\n");
    else if (l.commande == "quit") return 0;
    else if (l.commande == "pos") {
      pos = texte;
      PlateauMatch d;
      std::vector<CoupMatch> coups;
      if (lire_partie_hub(l, d, coups, erreur)) {
        p = d;
        for (const CoupMatch& c : coups) jouer_match(p, c);
      }
    } else if (l.commande == "go") {
      if (!plantage.empty() && pos.find(plantage) != std::string::npos) return 3;
      const std::vector<CoupMatch> legaux = coups_legaux_match(p);
      if (legaux.empty()) std::printf("done\n");
      else std::printf("done move=%s\n", ecrire_coup_hub(dernier ? legaux.back() : legaux.front()).c_str());
    }
    std::fflush(stdout);
  }
  return 0;
}
