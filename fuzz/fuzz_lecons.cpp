// Any lesson file (".dal", "dam.dat") lays whole records over the learned table
// and nothing past it, whether read from memory or from a file ("Charger des
// leçons"); the looked-up record is the one of the slot.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "board/fenetre.h"
#include "engine/apprises.h"
#include "engine/hachage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FenetreMemoire muette;
  installer_fenetre(&muette);
  std::memset(TableApprise, 0, sizeof TableApprise);
  const size_t n = poser_apprises(data, size);
  if (n != size / 8 || n > static_cast<size_t>(NB_APPRISES)) std::abort();
  for (size_t i = n; i < 4 && i < static_cast<size_t>(NB_APPRISES); ++i)
    if (TableApprise[i].verrou != 0 || TableApprise[i].score != 0) std::abort();
  for (size_t i = 0; i < n && i < 4; ++i) {
    cle1 = static_cast<uint32_t>(i) + 131071u * 7u;
    cle2 = static_cast<uint32_t>(TableApprise[i].verrou);
    const EntreeApprise* e = chercher_apprise();
    if (e != &TableApprise[i]) std::abort();
  }

  // The same bytes as a lesson file: the same table, no message.
  static const std::string chemin = (std::filesystem::temp_directory_path() / "velunor_fuzz_lecon.dal").string();
  std::ofstream(chemin, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  static EntreeApprise attendu[4];
  std::memcpy(attendu, TableApprise, sizeof attendu);
  std::memset(TableApprise, 0, sizeof TableApprise);
  lire_lecons(chemin);
  if (std::memcmp(attendu, TableApprise, sizeof attendu) != 0 || !muette.messages.empty()) std::abort();
  installer_fenetre(nullptr);
  return 0;
}
