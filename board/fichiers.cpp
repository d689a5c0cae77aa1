#include "board/fichiers.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace fs = std::filesystem;

namespace {
bool egal_sans_casse(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}
}  // namespace

std::string chemin_programme(const std::string& relatif) {
  fs::path courant = repertoire_programme.empty() ? fs::current_path() : fs::path(repertoire_programme);
  std::string reste = relatif;
  std::replace(reste.begin(), reste.end(), '\\', '/');
  for (const fs::path& composant : fs::path(reste)) {
    const std::string nom = composant.string();
    if (nom.empty() || nom == "/" || nom == ".") continue;
    fs::path exact = courant / nom;
    std::error_code e;
    if (!fs::exists(exact, e) && fs::is_directory(courant, e)) {
      for (const auto& entree : fs::directory_iterator(courant, e)) {
        if (egal_sans_casse(entree.path().filename().string(), nom)) {
          exact = entree.path();
          break;
        }
      }
    }
    courant = exact;
  }
  return courant.string();
}

bool lire_fichier(const std::string& chemin, std::string& contenu) {
  std::ifstream in(chemin, std::ios::binary);
  if (!in) return false;
  contenu.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}
