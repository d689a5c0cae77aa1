/*
 * Resolves names relative to the program folder one component at a time, falling back to a
 * case-blind match inside each folder, and reads and writes whole files. Writing goes through a
 * "name.part" file that is written in full, synced and closed before a rename puts it in place, so
 * the target holds either its old or its new content.
 */
#include "board/fichiers.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
// Lengths must match first; then each byte goes through std::tolower, cast to unsigned char so
// bytes above 127 are never passed as negative values.
bool egal_sans_casse(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}
}  // namespace

std::string chemin_programme(const std::string& relatif) {
  fs::path courant = repertoire_programme.empty() ? fs::current_path() : fs::path(repertoire_programme);
  std::string reste = relatif;
  // Backslashes become slashes so that a Windows-style name such as "Parametres\defaut_dam.par"
  // splits into its components.
  std::replace(reste.begin(), reste.end(), '\\', '/');
  for (const fs::path& composant : fs::path(reste)) {
    const std::string nom = composant.string();
    // A leading "/" is skipped like ".", so even an absolute name is resolved under the program
    // folder.
    if (nom.empty() || nom == "/" || nom == ".") continue;
    fs::path exact = courant / nom;
    std::error_code e;
    // The folder is scanned only when the exact spelling is absent; errors land in e and end the
    // scan, and the first case-blind match in directory order wins.
    if (!fs::exists(exact, e) && fs::is_directory(courant, e)) {
      for (const auto& entree : fs::directory_iterator(courant, e)) {
        if (egal_sans_casse(entree.path().filename().string(), nom)) {
          exact = entree.path();
          break;
        }
      }
    }
    // Once a component is not found, courant is no folder, so every later component keeps its
    // given spelling too.
    courant = exact;
  }
  return courant.string();
}

bool lire_fichier(const std::string& chemin, std::string& contenu) {
  std::ifstream in(chemin, std::ios::binary);
  if (!in) return false;
  // A folder opens, then fails at the first read, which libstdc++ throws.
  try {
    contenu.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  } catch (const std::ios_base::failure&) {
    return false;
  }
  // Reaching end of file sets only eof and fail; bad marks a real read error.
  return !in.bad();
}

bool ecrire_fichier(const std::string& chemin, const std::string& contenu, std::string& erreur) {
  const std::string provisoire = chemin + ".part";
  // O_TRUNC reuses a ".part" left by an earlier failed write.
  const int fd = ::open(provisoire.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    erreur = "cannot create " + provisoire + ": " + std::strerror(errno);
    return false;
  }
  size_t ecrits = 0;
  int cause = 0;
  while (cause == 0 && ecrits < contenu.size()) {
    const ssize_t n = ::write(fd, contenu.data() + ecrits, contenu.size() - ecrits);
    if (n < 0 && errno == EINTR) continue;
    // EINTR is retried; a write of zero bytes counts as ENOSPC so the loop cannot spin.
    if (n <= 0) cause = n < 0 ? errno : ENOSPC;
    else ecrits += static_cast<size_t>(n);
  }
  // The data reaches the disk before rename makes the name point at it; a failing close also
  // counts.
  if (cause == 0 && ::fsync(fd) != 0) cause = errno;
  if (::close(fd) != 0 && cause == 0) cause = errno;
  if (cause != 0) {
    erreur = "cannot write " + provisoire + ": " + std::strerror(cause);
    std::remove(provisoire.c_str());
    return false;
  }
  if (std::rename(provisoire.c_str(), chemin.c_str()) != 0) {
    erreur = "cannot replace " + chemin + ": " + std::strerror(errno);
    std::remove(provisoire.c_str());
    return false;
  }
  return true;
}
