// Any endgame file image: shorter than its table, the table gives no verdict;
// whole, every probe of its material reads inside it and gives a score within
// the decisive range or 0.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "board/plateau.h"
#include "engine/finales.h"
#include "engine/recherche.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const int t = data[0] % NB_TABLES_FINALES;
  const size_t taille = static_cast<size_t>(BASES[t].taille);
  std::vector<unsigned char> image(data + 1, data + size);
  if (image.size() < taille && size > 8) {
    // Also a whole table: the input over a fixed pseudo-random background.
    static std::vector<unsigned char> fond;
    if (fond.empty()) {
      uint32_t x = 12345;
      fond.resize(static_cast<size_t>(BASES[DDDOD].taille));
      for (unsigned char& o : fond) o = static_cast<unsigned char>((x = x * 1103515245u + 12345u) >> 24);
    }
    std::vector<unsigned char> pleine(fond.begin(), fond.begin() + static_cast<long>(taille));
    std::memcpy(pleine.data(), image.data(), image.size());
    image.swap(pleine);
  }
  const bool lue = poser_base(t, image.data(), image.size());
  if (lue != (image.size() >= taille) || lue != (base_lue[t] == 1)) std::abort();
  // Positions of the table's material picked by the input, with either side to move.
  for (size_t k = 1; k + 3 < size && k < 40; k += 4) {
    const int32_t i = static_cast<int32_t>((data[k] | data[k + 1] << 8 | data[k + 2] << 16) % taille);
    uint8_t cadre[51];
    if (!position_base(t, i, cadre)) continue;
    const int noirs = data[k + 3] & 1;
    const bool tourner = noirs && base_avec_pions(t);
    for (int s = 1; s <= 50; ++s) {
      const uint8_t c = cadre[s];
      Damier[tourner ? 51 - s : s] = noirs && c ? static_cast<uint8_t>(c <= 2 ? c + 2 : c - 2) : c;
    }
    Damier[0] = BORD;
    compter_pieces();
    const int p = 2 + (data[k + 3] >> 1) % 33;
    fixer_camp_racine(p % 2 == 1 ? noirs : 1 - noirs);
    int16_t score = 0;
    const bool verdict = sonder_finales(p, score);
    if (verdict != lue) std::abort();
    if (verdict && score != 0 && (score > -31000 + 127 - 35 && score < 31000 - 127 + 35)) std::abort();
    if (verdict && score != lire_base(t, p)) std::abort();
  }
  poser_base(t, nullptr, 0);
  return 0;
}
