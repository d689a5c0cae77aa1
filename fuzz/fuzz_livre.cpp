// Any book text, read against a game of a few moves, gives at most 20
// candidates, all on the board.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "board/partie.h"
#include "board/plateau.h"
#include "engine/bibliotheque.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string chemin = (std::filesystem::temp_directory_path() / "velunor_fuzz_livre.ouv").string();
  {
    std::ofstream out(chemin, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  if (!charger_livre(chemin, livre_blancs)) std::abort();
  livre_noirs = livre_blancs;
  const uint8_t partie[][2] = {{32, 28}, {19, 23}, {28, 19}, {14, 23}};
  for (int n = 0; n <= 4; ++n) {
    for (int k = 1; k <= n; ++k) {
      Partie[k].de = partie[k - 1][0];
      Partie[k].vers = partie[k - 1][1];
    }
    demi_coup = static_cast<uint8_t>(n);
    trait = static_cast<uint8_t>(n % 2);
    consulter_bibliotheque();
    if (coups_bibliotheque.nombre < 0 || coups_bibliotheque.nombre > 20) std::abort();
    for (int i = 0; i < coups_bibliotheque.nombre; ++i)
      if (coups_bibliotheque.de[i] < 1 || coups_bibliotheque.de[i] > 50 || coups_bibliotheque.vers[i] < 1 ||
          coups_bibliotheque.vers[i] > 50)
        std::abort();
  }
  return 0;
}
