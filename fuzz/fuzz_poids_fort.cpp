// Any text given as the strong evaluation's weights is either refused with a
// reason or read into weights that write back and read again the same.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "evaluation/fort/evaluation_fort.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string texte(reinterpret_cast<const char*>(data), size);
  fort::Poids w, relu;
  w.mg[0] = 12345;
  const fort::Poids avant = w;
  std::string erreur;
  if (!fort::lire_poids(texte, w, erreur)) {
    if (erreur.empty() || !(w == avant)) std::abort();
    return 0;
  }
  if (!fort::lire_poids(fort::ecrire_poids(w), relu, erreur) || !(relu == w)) std::abort();
  return 0;
}
