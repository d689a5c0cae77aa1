// Any key file: 2040 bytes or more give K1 and K2 from its start, anything
// shorter the built-in keys; the keys of a position are then the same however
// they are reached.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "board/plateau.h"
#include "engine/hachage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const bool lue = poser_cles(data, size);
  if (lue != (size >= 2040)) std::abort();
  if (!lue) {
    int32_t attendues[2][NB_CLES];
    cles_par_defaut(attendues);
    if (std::memcmp(attendues, cles_hachage, sizeof attendues) != 0) std::abort();
  } else if (static_cast<uint32_t>(cles_hachage[1][254]) !=
             (data[2036] | data[2037] << 8 | data[2038] << 16 | static_cast<uint32_t>(data[2039]) << 24)) {
    std::abort();
  }
  std::memset(Damier, 0, sizeof Damier);
  Damier[0] = BORD;
  for (size_t i = 0; i < size && i < 50; ++i) Damier[i + 1] = data[i] % 5;
  calculer_cles();
  uint32_t k1 = 0, k2 = 0;
  for (int s = 50; s >= 1; --s)
    if (Damier[s]) {
      k1 ^= static_cast<uint32_t>(cles_hachage[0][50 * Damier[s] + s]);
      k2 ^= static_cast<uint32_t>(cles_hachage[1][50 * Damier[s] + s]);
    }
  if (k1 != cle1 || k2 != cle2) std::abort();
  return 0;
}
