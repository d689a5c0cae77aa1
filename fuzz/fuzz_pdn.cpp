// Any text read as PDN gives games of legal moves; each written back as PDN
// reads again to the same moves, without error.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "board/pdn.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string texte(reinterpret_cast<const char*>(data), size);
  for (const JeuPdn& jeu : lire_pdn(texte)) {
    const std::vector<JeuPdn> relu = lire_pdn(ecrire_jeu_pdn(jeu));
    if (relu.size() != 1 || !relu[0].erreur.empty() || relu[0].coups.size() != jeu.coups.size()) std::abort();
    for (size_t i = 0; i < jeu.coups.size(); ++i)
      if (relu[0].coups[i].de != jeu.coups[i].de || relu[0].coups[i].vers != jeu.coups[i].vers) std::abort();
  }
  return 0;
}
