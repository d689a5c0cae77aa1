// The platform on a freedesktop desktop (see Dossiers.h for the folders):
// shortcuts are desktop entries, a program group is a submenu of the
// applications menu, the registry is our own store (Registre.h), the file
// association is a MIME type of shared-mime-info with the program as its
// default application, components are shared libraries.
#include <cerrno>
#include <cstdio>
#include <dlfcn.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "installer/Plateforme.h"
#include "installer/Texte.h"

// The process environment, handed to helpers started by posix_spawnp.
extern char** environ;

namespace fs = std::filesystem;

namespace sembrit {

// Splits at spaces outside double quotes. Quotes toggle the state and are dropped, runs of spaces
// are skipped, and a word made only of quotes still counts: a "" b gives three words, the middle
// one empty.
std::vector<std::string> mots_commande(const std::string& commande) {
  std::vector<std::string> mots;
  std::string mot;
  bool dans_guillemets = false, commence = false;
  for (char c : commande) {
    if (c == '"') {
      dans_guillemets = !dans_guillemets;
      commence = true;
    } else if (c == ' ' && !dans_guillemets) {
      if (commence) mots.push_back(mot);
      mot.clear();
      commence = false;
    } else {
      mot += c;
      commence = true;
    }
  }
  if (commence) mots.push_back(mot);
  return mots;
}

namespace {
// Letters, digits and "-" only: for file names and categories made from a name.
std::string identifiant(const std::string& nom) {
  // After minuscules, every character that is not a-z or 0-9 becomes '-': "My App 2" gives
  // "my-app-2". An empty name gives "x".
  std::string id;
  for (char c : minuscules(nom))
    id += (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ? c : '-';
  return id.empty() ? std::string("x") : id;
}

// A value of a desktop entry: one line, backslashes doubled.
std::string valeur_entree(const std::string& texte) {
  // Line breaks become spaces so that the value stays on its key's line.
  std::string v;
  for (char c : texte) {
    if (c == '\n' || c == '\r') v += ' ';
    else if (c == '\\') v += "\\\\";
    else v += c;
  }
  return v;
}

// One argument of Exec, quoted when it holds a reserved character; "%" doubled.
std::string argument_exec(const std::string& a) {
  std::string sortie;
  const bool guillemets = a.empty() || a.find_first_of(" \t\"'\\><~|&;$*?#()`=") != std::string::npos;
  for (char c : a) {
    if (c == '%') sortie += "%%";
    else if (guillemets && (c == '"' || c == '`' || c == '$' || c == '\\')) (sortie += '\\') += c;
    else sortie += c;
  }
  return guillemets ? "\"" + sortie + "\"" : sortie;
}

// Creates the parent folders, writes a .~tmp sibling, then renames it over the target, so the
// target is replaced in one step. Returns false when the flush or the rename fails.
bool ecrire_fichier(const fs::path& chemin, const std::string& texte, fs::perms droits = fs::perms::none) {
  std::error_code e;
  fs::create_directories(chemin.parent_path(), e);
  const fs::path provisoire = chemin.string() + ".~tmp";
  {
    std::ofstream f(provisoire, std::ios::binary | std::ios::trunc);
    f << texte;
    // A failed write leaves the target untouched.
    if (!f.flush()) return false;
  }
  // Set before the rename, so the final file appears with these permissions.
  if (droits != fs::perms::none) fs::permissions(provisoire, droits, e);
  fs::rename(provisoire, chemin, e);
  return !e;
}

// Runs a helper of the desktop (update-mime-database…), quietly; nothing when it is missing.
void executer_aide(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The helper's output and errors go to /dev/null.
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid;
  // Waits for the helper only when it started, so its result is in place before the caller goes
  // on.
  if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ) == 0) waitpid(pid, nullptr, 0);
  posix_spawn_file_actions_destroy(&actions);
}

// Sets (or with an empty value removes) a key of a freedesktop key file such as mimeapps.list.
void cle_fichier_bureau(const fs::path& chemin, const std::string& section, const std::string& cle,
                        const std::string& valeur) {
  // Reads the whole file (a missing file gives no lines), edits it in memory, then writes it back.
  std::vector<std::string> lignes;
  {
    std::ifstream f(chemin);
    for (std::string l; std::getline(f, l);) lignes.push_back(l);
  }
  const std::string entete = "[" + section + "]";
  size_t i = 0;
  while (i < lignes.size() && lignes[i] != entete) ++i;
  // A missing section is appended only when there is a value to set.
  if (i == lignes.size()) {
    if (valeur.empty()) return;
    lignes.push_back(entete);
  }
  size_t fin = i + 1;
  while (fin < lignes.size() && (lignes[fin].empty() || lignes[fin][0] != '[')) ++fin;
  bool fait = false;
  for (size_t k = i + 1; k < fin; ++k)
    if (lignes[k].rfind(cle + "=", 0) == 0) {
      if (valeur.empty()) lignes.erase(lignes.begin() + static_cast<long>(k));
      else lignes[k] = cle + "=" + valeur;
      fait = true;
      break;
    }
  if (!fait && !valeur.empty()) {
    while (fin > i + 1 && lignes[fin - 1].empty()) --fin;
    lignes.insert(lignes.begin() + static_cast<long>(fin), cle + "=" + valeur);
  }
  // A section left without keys goes, and the file with its last section.
  if (valeur.empty()) {
    size_t f = i + 1;
    while (f < lignes.size() && lignes[f].empty()) ++f;
    // The header and its following blank lines are erased when no key remains before the next
    // section or the end.
    if (f == lignes.size() || lignes[f][0] == '[') lignes.erase(lignes.begin() + static_cast<long>(i), lignes.begin() + static_cast<long>(f));
  }
  std::error_code e;
  // A file left with no lines is removed instead of written.
  if (lignes.empty()) {
    fs::remove(chemin, e);
    return;
  }
  std::string texte;
  for (const std::string& l : lignes) texte += l + "\n";
  ecrire_fichier(chemin, texte);
}

class PlateformeLinux final : public TPlateforme {
 public:
  // The registry store is a file in the Windows folder of TDossiers.
  PlateformeLinux() : dossiers_(TDossiers::linux_depuis_environnement()), registre_(dossiers_.Windows + "/registry.dat") {}

  const TDossiers& dossiers() const override { return dossiers_; }

  int64_t espace_libre(const std::string& chemin) const override {
    // A relative or empty path gives -1. For a missing path, the nearest existing ancestor is
    // measured: /opt/new/app, when only /opt exists, measures /opt.
    if (chemin.empty() || chemin[0] != '/') return -1;
    fs::path p(chemin);
    std::error_code e;
    while (!fs::exists(p, e) && p.has_parent_path() && p != p.parent_path()) p = p.parent_path();
    struct statvfs s{};
    if (statvfs(p.c_str(), &s) != 0) return -1;
    // Blocks free to unprivileged users, times the fragment size.
    return static_cast<int64_t>(s.f_bavail) * static_cast<int64_t>(s.f_frsize);
  }

  std::string lecteur(const std::string& chemin) const override {
    // Text up to the second '/': "/home/u/app" gives "/home", and "/opt" gives "/opt".
    const size_t barre = chemin.find('/', 1);
    return chemin.substr(0, barre);
  }

  bool en_service(const std::string& chemin) const override {
    std::error_code e;
    if (!fs::exists(chemin, e)) return false;
    // A file that cannot be opened for reading and writing counts as in use, whatever the reason,
    // permissions included.
    const int fd = ::open(chemin.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return true;
    ::close(fd);
    return false;
  }

  Remplacement remplacer(const std::string& provisoire, const std::string& chemin) override {
    // A running program keeps the old file; the name points at the new one at once.
    return std::rename(provisoire.c_str(), chemin.c_str()) == 0 ? Remplacement::Fait : Remplacement::Echec;
  }

  // Nothing waits for a restart here (see remplacer).
  void redemarrer() override {}

  std::string extension_lien() const override { return ".desktop"; }

  bool creer_groupe(const std::string& dossier, const std::string& nom) override {
    std::error_code e;
    fs::create_directories(dossier, e);
    if (!fs::is_directory(dossier, e)) return false;
    // The menu file shows a submenu holding every entry of category X-sembrit-<id>. creer_lien
    // writes that category for links that carry Groupe.
    const std::string id = "sembrit-" + identifiant(nom);
    ecrire_fichier(fs::path(dossiers_.Donnees) / "desktop-directories" / (id + ".directory"),
                   "[Desktop Entry]\nType=Directory\nName=" + valeur_entree(nom) + "\nIcon=folder\n");
    ecrire_fichier(fs::path(dossiers_.Config) / "menus/applications-merged" / (id + ".menu"),
                   "<!DOCTYPE Menu PUBLIC \"-//freedesktop//DTD Menu 1.0//EN\"\n"
                   " \"http://www.freedesktop.org/standards/menu-spec/menu-1.0.dtd\">\n"
                   "<Menu>\n  <Name>Applications</Name>\n  <Menu>\n    <Name>" + id + "</Name>\n"
                   "    <Directory>" + id + ".directory</Directory>\n"
                   "    <Include><Category>X-" + id + "</Category></Include>\n  </Menu>\n</Menu>\n");
    return true;
  }

  void supprimer_groupe(const std::string& dossier) override {
    std::error_code e;
    // Nothing is done unless the folder exists and is empty.
    if (!fs::is_directory(dossier, e) || !fs::is_empty(dossier, e)) return;
    enlever_vides(dossier);
    // The menu files go only for a folder directly under Programs, that is, a group.
    if (fs::path(dossier).parent_path() != fs::path(dossiers_.Programs)) return;
    // The same id as creer_groupe, recovered from the folder's name.
    const std::string id = "sembrit-" + identifiant(fs::path(dossier).filename().string());
    fs::remove(fs::path(dossiers_.Donnees) / "desktop-directories" / (id + ".directory"), e);
    fs::remove(fs::path(dossiers_.Config) / "menus/applications-merged" / (id + ".menu"), e);
    enlever_vides(fs::path(dossiers_.Donnees) / "desktop-directories");
    enlever_vides(fs::path(dossiers_.Config) / "menus/applications-merged");
  }

  bool creer_lien(const TLien& l) override {
    std::string exec = argument_exec(l.Cible);
    // Arguments are split by mots_commande, and each one is quoted for Exec on its own.
    for (const std::string& a : mots_commande(l.Arguments)) exec.append(" ").append(argument_exec(a));
    std::string texte = "[Desktop Entry]\nType=Application\nVersion=1.0\nName=" + valeur_entree(l.Description) +
                        "\nExec=" + valeur_entree(exec) + "\nTerminal=false\n";
    if (!l.DossierTravail.empty()) texte += "Path=" + valeur_entree(l.DossierTravail) + "\n";
    if (!l.FichierIcone.empty()) texte += "Icon=" + valeur_entree(l.FichierIcone) + "\n";
    // Matches the category included by the group's menu file.
    if (!l.Groupe.empty()) texte += "Categories=X-sembrit-" + identifiant(l.Groupe) + ";\n";
    // Desktop entries have no show command; it is kept for whoever wants it.
    texte += "X-Sembrit-ShowCmd=" + std::to_string(l.Affichage) + "\n";
    if (l.IndexIcone != 0) texte += "X-Sembrit-IconIndex=" + std::to_string(l.IndexIcone) + "\n";
    // Executable, as desktops ask of launchers placed on the desktop.
    return ecrire_fichier(l.Fichier, texte, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                                fs::perms::others_read | fs::perms::others_exec);
  }

  TRegistre& registre() override { return registre_; }

  void associer(const std::string& extension, const std::string& type, const std::string& description,
                const std::string& programme) override {
    // The text after the last dot, or the whole string when there is no dot: ".dam" gives "dam".
    const std::string ext = extension.substr(extension.rfind('.') + 1);
    // The names derive only from type and extension, so dissocier can rebuild them: "MyDoc" with
    // ".dam" gives sembrit-mydoc-dam and application/x-mydoc-dam.
    const std::string id = "sembrit-" + identifiant(type) + "-" + identifiant(ext);
    const std::string mime = "application/x-" + identifiant(type) + "-" + identifiant(ext);
    const fs::path base_mime = fs::path(dossiers_.Donnees) / "mime";
    ecrire_fichier(base_mime / "packages" / (id + ".xml"),
                   "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                   "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                   "  <mime-type type=\"" + mime + "\">\n    <comment>" + xml(description) + "</comment>\n"
                   "    <glob pattern=\"*." + xml(ext) + "\"/>\n  </mime-type>\n</mime-info>\n");  // globs ignore case
    // The database is rebuilt so that the new glob takes effect.
    executer_aide({"update-mime-database", base_mime.string()});
    const fs::path applications = fs::path(dossiers_.Donnees) / "applications";
    // A hidden application entry that opens the file (%f) with the program, run from the program's
    // folder.
    ecrire_fichier(applications / (id + ".desktop"),
                   "[Desktop Entry]\nType=Application\nVersion=1.0\nName=" + valeur_entree(type) +
                       "\nExec=" + valeur_entree(argument_exec(programme)) + " %f\nPath=" +
                       valeur_entree(fs::path(programme).parent_path().string()) + "\nMimeType=" + mime +
                       ";\nNoDisplay=true\nTerminal=false\n");
    // Made the default application for the new type in the user's mimeapps.list.
    cle_fichier_bureau(fs::path(dossiers_.Config) / "mimeapps.list", "Default Applications", mime, id + ".desktop");
  }

  void dissocier(const std::string& extension, const std::string& type) override {
    const std::string ext = extension.substr(extension.rfind('.') + 1);
    const std::string id = "sembrit-" + identifiant(type) + "-" + identifiant(ext);
    const std::string mime = "application/x-" + identifiant(type) + "-" + identifiant(ext);
    const fs::path base_mime = fs::path(dossiers_.Donnees) / "mime";
    std::error_code e;
    // The database is rebuilt or removed only when the package file existed.
    if (fs::remove(base_mime / "packages" / (id + ".xml"), e)) {
      // The database is made from the packages alone: without any, it goes too.
      if (fs::is_empty(base_mime / "packages", e)) fs::remove_all(base_mime, e);
      else executer_aide({"update-mime-database", base_mime.string()});
    }
    const fs::path applications = fs::path(dossiers_.Donnees) / "applications";
    fs::remove(applications / (id + ".desktop"), e);
    enlever_vides(applications);
    // An empty value removes the default; an emptied section and file go too.
    cle_fichier_bureau(fs::path(dossiers_.Config) / "mimeapps.list", "Default Applications", mime, "");
  }

  bool enregistrer_composant(const std::string& chemin, bool desenregistrer) override {
    // RTLD_LOCAL keeps its symbols out of later lookups, and the library is closed again after the
    // call.
    void* bibliotheque = dlopen(chemin.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!bibliotheque) return false;
    using Export = long (*)();
    const auto fonction =
        reinterpret_cast<Export>(dlsym(bibliotheque, desenregistrer ? "DllUnregisterServer" : "DllRegisterServer"));
    // A missing export counts as failure; only a return of 0 counts as success.
    const bool fait = fonction && fonction() == 0;
    dlclose(bibliotheque);
    return fait;
  }

  bool lancer(const std::string& commande, const std::string& dossier) override {
    const std::vector<std::string> mots = mots_commande(commande);
    if (mots.empty()) return false;
    int tube[2];
    // The close-on-exec pipe reports the outcome of exec. On success the child's end closes and
    // read returns 0. On failure the child writes one byte before _exit.
    if (pipe2(tube, O_CLOEXEC) != 0) return false;
    const pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
      // The program outlives the installer: its own session, started from the destination.
      setsid();
      std::vector<char*> args;
      for (const std::string& m : mots) args.push_back(const_cast<char*>(m.c_str()));
      args.push_back(nullptr);
      // As on Windows, a program named alone is looked for in the folder first.
      const std::string local = "./" + mots[0];
      // If the folder cannot be entered, exec is skipped and the launch counts as failed.
      if (chdir(dossier.c_str()) == 0) {
        // A bare name that is executable in the folder runs as ./name. Otherwise, or if that exec
        // fails, PATH is searched.
        if (mots[0].find('/') == std::string::npos && access(local.c_str(), X_OK) == 0) execv(local.c_str(), args.data());
        execvp(args[0], args.data());
      }
      const char echec = 1;
      [[maybe_unused]] const ssize_t n = write(tube[1], &echec, 1);
      _exit(127);
    }
    close(tube[1]);
    char echec;
    ssize_t n;
    // Retries when a signal interrupts the read.
    do n = read(tube[0], &echec, 1);
    while (n < 0 && errno == EINTR);
    close(tube[0]);
    // Only a failed child is reaped; a started program keeps running.
    if (n > 0) waitpid(pid, nullptr, 0);
    return n == 0;
  }

 private:
  // Removes the folder and its parents while they are empty, up to the XDG base folders.
  void enlever_vides(fs::path dossier) const {
    // Only in the desktop's data and configuration: the user's own folders (the desktop…) stay.
    const std::string texte = dossier.string();
    if (texte.rfind(dossiers_.Donnees + "/", 0) != 0 && texte.rfind(dossiers_.Config + "/", 0) != 0) return;
    std::error_code e;
    // Stops at the base folders themselves, at a missing or non-empty folder, or at the root.
    while (dossier != fs::path(dossiers_.Donnees) && dossier != fs::path(dossiers_.Config) &&
           dossier.has_parent_path() && fs::is_directory(dossier, e) && fs::is_empty(dossier, e)) {
      fs::remove(dossier, e);
      dossier = dossier.parent_path();
    }
  }

  // Escapes the four characters that would break the package's XML text and its double-quoted
  // attribute.
  static std::string xml(const std::string& texte) {
    std::string s;
    for (char c : texte) {
      if (c == '<') s += "&lt;";
      else if (c == '>') s += "&gt;";
      else if (c == '&') s += "&amp;";
      else if (c == '"') s += "&quot;";
      else s += c;
    }
    return s;
  }

  TDossiers dossiers_;
  TRegistreFichier registre_;
};
}  // namespace

std::unique_ptr<TPlateforme> plateforme_linux() { return std::make_unique<PlateformeLinux>(); }

}  // namespace sembrit
