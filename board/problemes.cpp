/*
 * Lists the ".dam" problem files of a folder, steps from one to the next in name order, and finds
 * the companion text of a file. probleme_suivant rebuilds the listing from the current file's
 * folder on every call, so files added or removed since the last call are seen. texte_compagnon
 * tries the exact name first and only then scans the folder without regard to case.
 */
#include "board/problemes.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {
std::string minuscules(std::string t) {
  for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return t;
}
}  // namespace

std::vector<std::string> lister_problemes(const std::string& dossier) {
  std::vector<std::string> r;
  std::error_code e;
  // The error-code form of the iterator ends the loop on the first read error instead of throwing,
  // so a folder that cannot be opened gives an empty list.
  for (fs::directory_iterator it(dossier, e), fin; !e && it != fin; it.increment(e)) {
    if (!it->is_regular_file(e)) continue;
    if (minuscules(it->path().extension().string()) == ".dam") r.push_back(it->path().string());
  }
  std::sort(r.begin(), r.end());
  return r;
}

std::string probleme_suivant(const std::string& courant) {
  const std::vector<std::string> liste = lister_problemes(fs::path(courant).parent_path().string());
  if (liste.empty()) return "";
  // upper_bound finds the first name strictly greater than courant, so a listed courant is passed
  // over and a vanished one still lands on its successor; past the end wraps to the front.
  const auto apres = std::upper_bound(liste.begin(), liste.end(), courant);
  return apres == liste.end() ? liste.front() : *apres;
}

std::string texte_compagnon(const std::string& fichier) {
  const fs::path chemin = fichier + "t";
  std::error_code e;
  if (fs::exists(chemin, e)) return chemin.string();
  const std::string voulu = minuscules(chemin.filename().string());
  for (fs::directory_iterator it(chemin.parent_path(), e), fin; !e && it != fin; it.increment(e))
    if (minuscules(it->path().filename().string()) == voulu) return it->path().string();
  // When nothing matches, the exact name is still returned, so the caller always gets a path.
  return chemin.string();
}
