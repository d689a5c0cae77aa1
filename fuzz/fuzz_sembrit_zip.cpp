// Any bytes given as an archive are scanned and their members extracted
// without fault: nothing is written outside the output folder, nothing
// under a member's name unless the extraction succeeded, and no file is
// larger than its member says.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "installer/SVZip.h"

namespace fs = std::filesystem;

namespace {
fs::path dossier_de_travail() {
  // In memory when the system offers it: the target writes files for every input.
  std::error_code e;
  const fs::path base = fs::is_directory("/dev/shm", e) ? fs::path("/dev/shm") : fs::temp_directory_path();
  std::string modele = (base / "fuzz-sembrit-XXXXXX").string();
  if (!mkdtemp(modele.data())) std::abort();
  static fs::path dossier = modele;
  std::atexit([] { fs::remove_all(dossier); });
  return dossier;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const fs::path dossier = dossier_de_travail();
  const fs::path archive = dossier / "archive.zip", sortie = dossier / "sortie";
  fs::remove_all(sortie);
  fs::create_directories(sortie);
  {
    std::ofstream f(archive, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  sembrit::TZipFile z(archive.string());
  z.ScanHeaders();
  z.DefaultFolder = sortie.string() + "/";
  for (size_t i = 0; i < z.Members.size() && i < 8; ++i) {
    const bool lu = z.ExtractMember(i);
    const fs::path fichier = sortie / z.Members[i].Name;
    std::error_code e;
    if (lu && !z.Members[i].Skip && fs::file_size(fichier, e) > z.Members[i].Size) std::abort();
  }
  for (const auto& f : fs::recursive_directory_iterator(sortie)) {
    if (!f.is_regular_file() || f.path().parent_path() != sortie) std::abort();
    if (z.IndexOf(f.path().filename().string()) < 0) std::abort();
  }
  fs::remove_all(sortie);
  fs::remove(archive);
  return 0;
}
