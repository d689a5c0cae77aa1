// Any game file either loads into a record the rules can play from, or is
// refused with a reason and leaves the record alone. Short inputs are also
// laid as patches (offset, byte) over a sound file, to reach deep fields.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "board/fichier_partie.h"
#include "board/partie.h"
#include "board/plateau.h"
#include "engine/generateur.h"

namespace {

void essayer(const std::string& image) {
  ReglagesPartie r;
  std::string erreur;
  const int nb_avant = nb_demi_coups;
  if (!charger_image_partie(image, r, erreur)) {
    if (erreur.empty() || nb_demi_coups != nb_avant) std::abort();
    return;
  }
  if (nb_demi_coups > MAX_DEMI_COUPS_FICHIER || demi_coup > nb_demi_coups || trait > 1) std::abort();
  for (int k = 0; k <= nb_demi_coups; ++k)
    if (!position_jouable(Partie[k].damier, erreur)) std::abort();
  reconstruire_partie();
  lister_coups(trait);
  // What was loaded saves and loads again the same.
  const EntreePartie fin = Partie[nb_demi_coups];
  ReglagesPartie relu;
  if (!charger_image_partie(image_partie(r), relu, erreur)) std::abort();
  if (std::memcmp(&fin, &Partie[nb_demi_coups], sizeof fin) != 0 || relu.niveau_index != r.niveau_index) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string brut(reinterpret_cast<const char*>(data), size);
  essayer(brut);
  if (size < 3 * 64) {
    remplir();
    std::string image = image_partie(ReglagesPartie{});
    for (size_t i = 0; i + 2 < size; i += 3) {
      const size_t offset = ((size_t{data[i]} << 8 | data[i + 1]) * 7) % TAILLE_FICHIER_PARTIE;
      image[offset] = static_cast<char>(data[i + 2]);
    }
    essayer(image);
  }
  return 0;
}
