// Writes "hashkey51.dat" (K1 then K2, 255 little-endian 32-bit values each, from
// a fixed seed: every build writes the same file) and "dam.dat", the learned
// positions installed with the program: 131071 empty records, no knowledge.
// Usage: gen_cles OUTPUT_FOLDER
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/apprises.h"
#include "engine/hachage.h"

namespace {
bool ecrire(const std::filesystem::path& chemin, const std::vector<unsigned char>& octets) {
  const auto provisoire = chemin.string() + ".tmp";
  std::FILE* f = std::fopen(provisoire.c_str(), "wb");
  if (f == nullptr) return false;
  const bool ok = std::fwrite(octets.data(), 1, octets.size(), f) == octets.size();
  if (std::fclose(f) != 0 || !ok) return false;
  std::error_code e;
  std::filesystem::rename(provisoire, chemin, e);
  return !e;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: gen_cles OUTPUT_FOLDER\n");
    return 2;
  }
  int32_t cles[2][NB_CLES];
  cles_par_defaut(cles);
  std::vector<unsigned char> octets;
  for (const auto& k : cles)
    for (int32_t v : k)
      for (int b = 0; b < 4; ++b) octets.push_back(static_cast<unsigned char>(static_cast<uint32_t>(v) >> (8 * b)));
  const std::filesystem::path dossier(argv[1]);
  if (!ecrire(dossier / "hashkey51.dat", octets) ||
      !ecrire(dossier / "dam.dat", std::vector<unsigned char>(sizeof(EntreeApprise) * NB_APPRISES, 0))) {
    std::fprintf(stderr, "gen_cles: cannot write into %s\n", argv[1]);
    return 1;
  }
  return 0;
}
