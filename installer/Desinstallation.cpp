/*
 * Undoes an installation from its record. Once the user confirms, it lowers the shared counts,
 * unregisters components, and removes files, shortcuts, created registry values and keys, and the
 * uninstall entry. The record and the uninstaller go only when nothing failed; empty folders go
 * last. The garder list must be filled from the shared counts first, because a path still shared
 * is neither unregistered nor deleted. Every failure is added to restes, which decides both the
 * warning and status 2.
 */
#include "installer/Desinstallation.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "installer/InsFile.h"
#include "installer/Texte.h"

namespace fs = std::filesystem;

namespace sembrit {

namespace {
// The key under which the shared counts and the uninstall entries are kept.
constexpr const char* CLE_WINDOWS = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion";

// "ROOT\key path" into its root and key.
std::pair<std::string, std::string> racine_et_cle(const std::string& texte) {
  const size_t barre = texte.find('\\');
  // A text without "\" is taken as a root with an empty key.
  if (barre == std::string::npos) return {texte, ""};
  return {texte.substr(0, barre), texte.substr(barre + 1)};
}

std::vector<std::string> valeurs(const TInsFile& f, std::string_view section) {
  std::vector<std::string> lignes, v;
  f.ReadSectionValues(section, lignes);
  // ReadSectionValues returns only lines holding '=', so the value is whatever follows the first
  // '='.
  for (const std::string& l : lignes) v.push_back(l.substr(l.find('=') + 1));
  return v;
}

bool supprimer(const std::string& chemin) {
  std::error_code e;
  fs::remove(chemin, e);
  // Success means nothing is left at the path, so a path already absent counts as removed;
  // symlink_status looks at a link itself, so a dangling link still counts as remaining.
  return !fs::exists(fs::symlink_status(chemin, e));
}
}  // namespace

int desinstaller(TInterfaceDesinstallation& ui, TPlateforme& p, const std::string& dossier) {
  const std::string chemin_record = dossier + "/uninstal.dat";
  TInsFile record(chemin_record);
  const std::string nom = record.ReadString("Application", "Name", "");
  const std::string titre_desinstallation = record.ReadString("Titles", "Uninstall", "Uninstall");
  // An absent or unreadable record loads as no lines, which gives an empty Name here.
  if (nom.empty()) {
    ui.message(formater("No uninstall record in %s", {dossier}), titre_desinstallation, Icone::Erreur);
    return 1;
  }
  const auto texte = [&](std::string_view cle, const char* defaut) { return record.ReadString("Messages", cle, defaut); };
  if (!ui.question(formater(texte("Confirm", "Remove %s and all of its components?"), {nom}),
                   record.ReadString("Titles", "Confirmation", "Confirmation")))
    return 1;

  TRegistre& r = p.registre();
  std::vector<std::string> restes;
  // Shared components: one user less; the file goes with its last user.
  const std::string partages = std::string(CLE_WINDOWS) + "\\SharedDLLs";
  std::vector<std::string> garder, cles;
  record.ReadSection("Reg_SharedDLLs", cles);
  for (const std::string& chemin : cles) {
    // An absent count is taken as 1, so it drops to 0 and the value is deleted; a count of 3
    // becomes 2, and the path is kept.
    const int32_t compte = r.ReadInteger("HKEY_LOCAL_MACHINE", partages, chemin).value_or(1) - 1;
    if (compte > 0) {
      r.WriteInteger("HKEY_LOCAL_MACHINE", partages, chemin, compte);
      garder.push_back(chemin);
    } else {
      r.DeleteValue("HKEY_LOCAL_MACHINE", partages, chemin);
    }
  }
  const auto garde = [&](const std::string& chemin) {
    return std::find(garder.begin(), garder.end(), chemin) != garder.end();
  };
  for (const std::string& chemin : valeurs(record, "ActiveX"))
    if (!garde(chemin)) p.enregistrer_composant(chemin, true);

  // Files, and the folders that held them.
  std::vector<std::string> dossiers = valeurs(record, "Folders");
  for (const std::string& chemin : valeurs(record, "Files")) {
    if (garde(chemin)) continue;
    ui.etape(formater(texte("Removing", "Removing %s"), {chemin}));
    if (!supprimer(chemin)) restes.push_back(chemin);
    // The file's folder is queued so the sweep below can remove it once it is empty.
    dossiers.push_back(fs::path(chemin).parent_path().string() + "/");
  }

  // Shortcuts, and the menu of a group left empty.
  for (const std::string& chemin : valeurs(record, "Icons")) {
    ui.etape(formater(texte("Removing", "Removing %s"), {chemin}));
    if (!supprimer(chemin)) restes.push_back(chemin);
    p.supprimer_groupe(fs::path(chemin).parent_path().string());
  }

  // Registry: what the installation created, values first.
  for (const std::string& v : valeurs(record, "Reg_CreateValue")) {
    const auto [racine, reste] = racine_et_cle(v);
    // The last "\" separates the value name from its key: "HKEY_CURRENT_USER\Software\App\Path"
    // gives key "Software\App" and value "Path". An entry with no key part is skipped.
    const size_t barre = reste.rfind('\\');
    if (barre != std::string::npos) r.DeleteValue(racine, reste.substr(0, barre), reste.substr(barre + 1));
  }
  for (const std::string& v : valeurs(record, "Reg_CreateKey")) {
    const auto [racine, cle] = racine_et_cle(v);
    r.DeleteKey(racine, cle);
    // A created key under HKEY_CLASSES_ROOT that starts with '.' is an extension, so the
    // extension's link to this application is also removed through dissocier.
    if (racine == "HKEY_CLASSES_ROOT" && !cle.empty() && cle[0] == '.') p.dissocier(cle, nom);
  }
  r.DeleteKey("HKEY_LOCAL_MACHINE", std::string(CLE_WINDOWS) + "\\Uninstall\\" + nom);
  // Registry changes are only stored through Save; when it fails, the store's name is listed among
  // what remains.
  if (!r.Save()) restes.push_back(r.nom());

  // The uninstaller and its record, then the folders left empty, deepest first.
  if (restes.empty()) {
    // When anything remained, the record is kept so that a later run can try again from it.
    supprimer(chemin_record);
    // The record's next version, when the installation was killed while writing it.
    supprimer(chemin_record + ".~tmp");
    supprimer(dossier + "/uninstal.exe");
  }
  dossiers.push_back(dossier + "/");
  // Longer paths sort first, so each folder comes before its parents and a parent emptied by its
  // child's removal goes in the same pass. Equal lengths sort by text, and a repeated folder is
  // simply found gone.
  std::sort(dossiers.begin(), dossiers.end(), [](const std::string& a, const std::string& b) {
    return a.size() != b.size() ? a.size() > b.size() : a < b;
  });
  std::error_code e;
  for (const std::string& d : dossiers) {
    // What a killed installation was writing, under the installer's temporary names.
    for (const auto& f : fs::directory_iterator(d, e))
      if (f.path().filename().string().ends_with(".~sembrit")) fs::remove(f.path(), e);
    // Only empty folders are removed; a folder still holding other files stays and is not
    // reported.
    if (fs::is_directory(d, e) && fs::is_empty(d, e)) fs::remove(d, e);
  }

  if (!restes.empty()) {
    std::string liste = texte("Kept", "These could not be removed:");
    for (const std::string& chemin : restes) liste += "\n" + chemin;
    ui.message(liste, record.ReadString("Titles", "Warning", "Warning"), Icone::Attention);
    // Status 2 follows the warning: the removal was incomplete.
    return 2;
  }
  ui.message(formater(texte("Done", "%s was removed."), {nom}), record.ReadString("Titles", "Information", "Information"),
             Icone::Information);
  return 0;
}

}  // namespace sembrit
