/*
 * Builds the Linux counterparts of the Windows folders the scripts name, and converts script paths
 * to native ones. The folders come from HOME, the XDG base variables and the desktop line of
 * user-dirs.dirs, and each one falls back to a fixed default. Values from the environment are used
 * only when they are absolute paths.
 */
#include "installer/Dossiers.h"

#include <cstdlib>
#include <fstream>

namespace sembrit {

namespace {
std::string variable(const char* nom) {
  const char* v = std::getenv(nom);
  return v ? std::string(v) : std::string();
}

// An XDG base folder: the variable when it holds an absolute path, else the default.
std::string base_xdg(const char* nom, const std::string& defaut) {
  const std::string v = variable(nom);
  // An empty or relative value is ignored, as the XDG base directory rules require.
  return !v.empty() && v[0] == '/' ? v : defaut;
}

// XDG_DESKTOP_DIR="$HOME/Bureau" from user-dirs.dirs.
std::string bureau(const std::string& config, const std::string& maison) {
  std::ifstream f(config + "/user-dirs.dirs");
  std::string ligne;
  const std::string cle = "XDG_DESKTOP_DIR=\"";
  while (std::getline(f, ligne)) {
    // Only lines starting with the key count, and the first of them decides, whether or not it
    // yields a usable folder.
    if (ligne.rfind(cle, 0) != 0) continue;
    std::string v = ligne.substr(cle.size());
    const size_t fin = v.find('"');
    if (fin == std::string::npos) break;
    v.resize(fin);
    // "$HOME/Bureau" with home "/home/u" gives "/home/u/Bureau". A value with no closing quote, or
    // one still not absolute after this, falls back to ~/Desktop.
    if (v.rfind("$HOME", 0) == 0) v = maison + v.substr(5);
    if (!v.empty() && v[0] == '/') return v;
    break;
  }
  return maison + "/Desktop";
}
}  // namespace

TDossiers TDossiers::linux_depuis_environnement() {
  // Without HOME, /tmp serves as the home folder.
  const std::string maison = variable("HOME").empty() ? std::string("/tmp") : variable("HOME");
  const std::string donnees = base_xdg("XDG_DATA_HOME", maison + "/.local/share");
  const std::string config = base_xdg("XDG_CONFIG_HOME", maison + "/.config");
  TDossiers d;
  d.Lecteur = maison;
  d.ProgramFiles = donnees + "/";
  d.CommonFiles = donnees + "/Common Files";
  d.Windows = donnees + "/sembrit";
  d.System = maison + "/.local/lib";
  d.Temp = base_xdg("TMPDIR", "/tmp");
  d.Programs = donnees + "/applications";
  d.StartMenu = d.Programs;
  d.Startup = config + "/autostart";
  d.Desktop = bureau(config, maison);
  d.SendTo = d.Windows + "/SendTo";
  d.Donnees = donnees;
  d.Config = config;
  return d;
}

std::string lecteur_windows(const std::string& chemin) {
  const size_t deux_points = chemin.find(':');
  // The drive runs up to the first colon and includes it: "C:\Apps" gives "C:".
  return deux_points == std::string::npos ? std::string() : chemin.substr(0, deux_points + 1);
}

}  // namespace sembrit

namespace sembrit {
std::string chemin_natif(const std::string& chemin) {
  std::string sortie;
  sortie.reserve(chemin.size());
  for (char c : chemin) {
    if (c == '\\') c = '/';
    // Runs of separators collapse into one while a leading one is kept: "\a\\b//c" gives "/a/b/c".
    if (c == '/' && !sortie.empty() && sortie.back() == '/') continue;
    sortie += c;
  }
  return sortie;
}
}  // namespace sembrit
