/*
 * Test helpers. A temporary folder is made by mkdtemp and erased with everything in it by the
 * destructor. Other helpers read and write whole files in binary, run a shell command and return
 * its exit status, and make reproducible pseudo-random bytes.
 */
#include "outils.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace sembrit_test {

DossierTemporaire::DossierTemporaire() {
  std::string modele = (std::filesystem::temp_directory_path() / "sembrit-test-XXXXXX").string();
  // mkdtemp replaces the XXXXXX in place, hence the writable buffer of the string.
  if (!mkdtemp(modele.data())) throw std::runtime_error("mkdtemp");
  chemin_ = modele;
}

// Every error goes into e and is ignored, so the destructor never throws.
DossierTemporaire::~DossierTemporaire() {
  std::error_code e;
  // Read-only files and folders the tests made must not stop the clean-up.
  for (auto it = std::filesystem::recursive_directory_iterator(chemin_, e);
       !e && it != std::filesystem::recursive_directory_iterator(); it.increment(e))
    std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all, std::filesystem::perm_options::add, e);
  std::filesystem::remove_all(chemin_, e);
}

std::string lire(const std::filesystem::path& chemin) {
  std::ifstream f(chemin, std::ios::binary);
  // A missing file reads as an empty string.
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

void ecrire(const std::filesystem::path& chemin, const std::string& octets) {
  if (chemin.has_parent_path()) std::filesystem::create_directories(chemin.parent_path());
  std::ofstream f(chemin, std::ios::binary | std::ios::trunc);
  f.write(octets.data(), static_cast<std::streamsize>(octets.size()));
}

int executer(const std::string& commande) {
  const int r = std::system(commande.c_str());
  // A command ended by a signal gives -1.
  return WIFEXITED(r) ? WEXITSTATUS(r) : -1;
}

std::string octets_pseudo_aleatoires(size_t n, unsigned graine) {
  std::mt19937 alea(graine);
  std::string s(n, '\0');
  // std::mt19937 is fully specified by the standard, so a seed gives the same bytes everywhere.
  for (char& c : s) c = static_cast<char>(alea() & 0xFF);
  return s;
}

}  // namespace sembrit_test
