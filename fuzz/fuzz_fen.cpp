// Any text given as a position either reads into a legal board or is refused
// with a reason; a position read is listed and written back the same way.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "board/fen.h"
#include "board/plateau.h"
#include "engine/generateur.h"
#include "engine/perft.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string texte(reinterpret_cast<const char*>(data), size);
  Position p;
  std::string erreur;
  if (!lire_fen(texte, p, erreur)) {
    if (erreur.empty()) std::abort();
    return 0;
  }
  Position q;
  if (!lire_fen(ecrire_fen(p), q, erreur) || std::memcmp(p.cases, q.cases, sizeof p.cases) != 0 || p.camp != q.camp)
    std::abort();
  poser_position(p);
  uint8_t avant[51];
  std::memcpy(avant, Damier, sizeof avant);
  lister_coups(trait);
  OptionsPerft o;
  perft(2, trait, o);
  if (std::memcmp(avant, Damier, sizeof avant) != 0) std::abort();
  return 0;
}
