// Any text file lists its games and reads each into squares the rules know;
// replaying one never leaves a position the rules cannot play from.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "board/fichier_partie.h"
#include "board/partie.h"
#include "board/plateau.h"
#include "board/texte_partie.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string texte(reinterpret_cast<const char*>(data), size);
  const size_t nb = lister_parties_texte(texte).size();
  if (nb == 0) std::abort();
  for (size_t g = 0; g < nb && g < 3; ++g) {
    const PartieTexte p = lire_partie_texte(texte, static_cast<int>(g));
    if (p.depart.size() != p.arrivee.size() || p.depart.size() > MAX_COUPS_TEXTE) std::abort();
    if (p.blanc.size() > 19 || p.noir.size() > 19) std::abort();
    for (size_t i = 0; i < p.depart.size(); ++i)
      if (p.depart[i] < 0 || p.depart[i] > 50 || p.arrivee[i] < 0 || p.arrivee[i] > 50) std::abort();
    const int joues = rejouer_partie_texte(p);
    std::string erreur;
    if (joues != nb_demi_coups || !position_jouable(Damier, erreur)) std::abort();
  }
  return 0;
}
