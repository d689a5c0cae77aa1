// Any line a GUI may send: either refused with a reason or read into a line
// that writes back and reads the same; positions and moves read from it are legal.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "protocoles/hub.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string texte(reinterpret_cast<const char*>(data), size);
  LigneHub l;
  std::string erreur;
  if (!lire_ligne_hub(texte, l, erreur)) {
    if (erreur.empty()) std::abort();
  } else {
    LigneHub m;
    if (!lire_ligne_hub(ecrire_ligne_hub(l), m, erreur) || m.commande != l.commande || m.champs != l.champs) std::abort();
    PlateauMatch depart;
    std::vector<CoupMatch> coups;
    if (lire_partie_hub(l, depart, coups, erreur)) {
      for (const CoupMatch& c : coups) {
        const std::vector<CoupMatch> legaux = coups_legaux_match(depart);
        if (std::find(legaux.begin(), legaux.end(), c) == legaux.end()) std::abort();
        jouer_match(depart, c);
      }
    } else if (erreur.empty()) {
      std::abort();
    }
    double x = 0;
    for (const auto& [cle, valeur] : l.champs)
      if (lire_nombre_hub(valeur, -1e9, 1e9, x) && (x < -1e9 || x > 1e9)) std::abort();
  }
  PlateauMatch p;
  if (lire_position_hub(texte, p, erreur) && ecrire_position_hub(p) != texte) std::abort();
  CoupMatch c;
  if (lire_coup_hub(texte, plateau_depart(), c, erreur)) {
    const std::vector<CoupMatch> legaux = coups_legaux_match(plateau_depart());
    if (std::find(legaux.begin(), legaux.end(), c) == legaux.end()) std::abort();
  }
  return 0;
}
