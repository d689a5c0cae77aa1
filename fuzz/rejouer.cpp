// Without libFuzzer: runs a fuzz target over its seed corpus and over
// pseudo-random mutations of it, so that every build checks the targets.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

// Defined by whichever fuzz target is linked with this file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv) {
  std::vector<std::string> graines;
  for (int i = 1; i < argc; ++i)
    for (const auto& f : std::filesystem::directory_iterator(argv[i])) {
      std::ifstream in(f.path(), std::ios::binary);
      graines.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
  // With no folder given, or only empty ones, a single empty input is used as the seed.
  if (graines.empty()) graines.emplace_back();
  // A fixed seed makes every run replay the same mutations, so a fault shows again on the next
  // run.
  std::mt19937 alea(12345);
  // Mutations draw from these bytes, which are characters the game-text formats use plus two
  // non-text bytes.
  const std::string octets_utiles = "WBK:,-0123456789 .\"wbk\x01\xff";
  long essais = 0;
  for (const std::string& g : graines) {
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(g.data()), g.size());
    for (int k = 0; k < 3000; ++k, ++essais) {
      std::string m = g;
      // Each mutant is a copy of its seed with 1 to 4 edits.
      const int changements = 1 + static_cast<int>(alea() % 4);
      for (int c = 0; c < changements; ++c) {
        // pos may equal m.size(), which only an insertion uses; erasing and replacing skip it
        // there.
        const size_t pos = m.empty() ? 0 : alea() % (m.size() + 1);
        switch (alea() % 3) {
          case 0: m.insert(m.begin() + static_cast<long>(pos), octets_utiles[alea() % octets_utiles.size()]); break;
          case 1: if (pos < m.size()) m.erase(pos, 1); break;
          default: if (pos < m.size()) m[pos] = octets_utiles[alea() % octets_utiles.size()]; break;
        }
      }
      LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(m.data()), m.size());
    }
  }
  // essais counts the mutants only, and each seed was also run once: 2 seeds give 6000 + 2 = 6002.
  std::printf("%ld inputs, no fault\n", essais + static_cast<long>(graines.size()));
  return 0;
}
