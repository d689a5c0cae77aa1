// Any content of "reglages.ini" reads into settings within their bounds, whose
// text written back is CR LF only and reads the same.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "board/reglages.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const Reglages r = lire_reglages(std::string_view(reinterpret_cast<const char*>(data), size));
  if (r.moteur != ProfilMoteur::classique && r.moteur != ProfilMoteur::fort) std::abort();
  if (r.threads < 1 || r.threads > THREADS_MAX) std::abort();
  const std::string texte = ecrire_reglages(r);
  for (size_t i = 0; i < texte.size(); ++i)
    if (texte[i] == '\n' && (i == 0 || texte[i - 1] != '\r')) std::abort();
  if (!(lire_reglages(texte) == r)) std::abort();
  return 0;
}
