// Helpers of Sembrit's tests: a fresh temporary folder, whole files, commands.
#pragma once
#include <filesystem>
#include <string>

namespace sembrit_test {

// A new empty folder under the system's temporary folder, removed at the end.
class DossierTemporaire {
 public:
  DossierTemporaire();
  ~DossierTemporaire();
  const std::filesystem::path& chemin() const { return chemin_; }
  std::string operator/(const std::string& nom) const { return (chemin_ / nom).string(); }

 private:
  std::filesystem::path chemin_;
};

std::string lire(const std::filesystem::path& chemin);
void ecrire(const std::filesystem::path& chemin, const std::string& octets);
// Runs a shell command; its exit status.
int executer(const std::string& commande);
// Bytes that Deflate cannot shrink much, reproducible from the seed.
std::string octets_pseudo_aleatoires(size_t n, unsigned graine);

}  // namespace sembrit_test
