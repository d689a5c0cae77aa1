// Any book text, read against a game of a few moves, gives at most 20
// candidates, all on the board. Each of its lines is either a legal game from
// the start or refused with a reason; as both books of a library (N.ovv,
// N_b.ouv, N_n.ouv) it becomes the active books as read.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "board/fichiers.h"
#include "board/partie.h"
#include "board/plateau.h"
#include "engine/bibliotheque.h"

namespace {

void ecrire(const std::filesystem::path& chemin, const uint8_t* data, size_t size) {
  std::ofstream(chemin, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace fs = std::filesystem;
  static const fs::path dossier = fs::temp_directory_path() / "velunor_fuzz_livre";
  fs::create_directories(dossier / "Parametres");
  ecrire(dossier / "livre.ouv", data, size);
  if (!charger_livre((dossier / "livre.ouv").string(), livre_blancs)) std::abort();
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

  position_depart();
  for (const std::string& ligne : livre_blancs) {
    std::string erreur;
    const bool bonne = verifier_ligne_livre(ligne, erreur);
    if (bonne != erreur.empty() || Damier[31] != PION_BLANC || Damier[20] != PION_NOIR) std::abort();
    if (bonne)
      for (const auto& [de, vers] : coups_ligne_livre(ligne))
        if (de < 1 || de > 50 || vers < 1 || vers > 50) std::abort();
  }

  // A library change writes both active books to disk and waits for the
  // disk: the first input, then one in 200.
  static long essais = 0;
  if (essais++ % 200 != 0) return 0;
  const std::vector<std::string> lu = livre_blancs;
  repertoire_programme = dossier.string();
  ecrire(dossier / "Parametres" / "N.ovv", data, size);
  ecrire(dossier / "Parametres" / "N_b.ouv", data, size);
  ecrire(dossier / "Parametres" / "N_n.ouv", data, size);
  std::string erreur;
  if (!changer_bibliotheque((dossier / "Parametres" / "N.ovv").string(), erreur) || livre_blancs != lu ||
      livre_noirs != lu)
    std::abort();
  std::vector<std::string> actif;
  if (!charger_livre((dossier / "Ouvert_n.ouv").string(), actif) || actif != lu) std::abort();
  repertoire_programme.clear();
  return 0;
}
