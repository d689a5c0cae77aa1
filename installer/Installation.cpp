/*
 * Drives one installation from the setup file to the final report. executer checks the command
 * line and the engine's script, then runs lire_script, montrer_titre, choisir_destination,
 * lire_etats, verifier_espace, copier, creer_liens, mettre_a_jour_registre and
 * enregistrer_composants in that order, and each step that returns false skips the steps after it.
 * The script (script_) and the settings read from it (a_) feed every later step, and fichiers_ is
 * filled by lire_etats and then read by copier and by the registry step. When the application has
 * an uninstaller, uninstall_data_ is opened before copying, and each change to the system is
 * recorded through enregistrer. Dialogs go through TInterfaceRun, system work goes through
 * TPlateforme, and finir closes every run.
 */
#include "installer/Installation.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>

#include "installer/SVZip.h"
#include "installer/Texte.h"

namespace fs = std::filesystem;

namespace sembrit {

namespace {
// Registry path under HKEY_LOCAL_MACHINE where App Paths, SharedDLLs and the Uninstall entry are
// written.
constexpr const char* CLE_WINDOWS = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion";

// Errors are swallowed, so a path that cannot be checked counts as absent.
bool existe(const std::string& chemin) {
  std::error_code e;
  return fs::exists(chemin, e);
}

// Strips every trailing slash or backslash but keeps a lone one: "/opt/app//" becomes "/opt/app",
// while "/" stays "/".
std::string sans_separateur_final(std::string chemin) {
  while (chemin.size() > 1 && (chemin.back() == '/' || chemin.back() == '\\')) chemin.pop_back();
  return chemin;
}

// The system's language is French (the engine's only other language for its first message).
bool systeme_francais() {
  // The first of these variables that is set and non-empty decides alone. LANG=fr_FR.UTF-8 with
  // the other two unset gives true, but LC_ALL=C wins over a French LANG.
  for (const char* nom : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(nom);
    if (v && *v) return std::string(v).rfind("fr", 0) == 0;
  }
  return false;
}

// Rounds to the nearest kilobyte: 1536 bytes give (1536+512)/1024 = 2, and 1535 bytes give 1.
std::string kilo_octets(int64_t octets) { return std::to_string((octets + 512) / 1024); }
}  // namespace

// Cuts the text from its end, one separator-led piece at a time, until what is left is a folder
// according to est_dossier, or nothing is left. Reste keeps only the last piece cut, with its
// leading separator. Example: if only /opt exists, "/opt/app/bin" first loses "/bin", then "/app",
// giving Depart "/opt" and Reste "/app". A colon also counts as a separator.
TParcours preparer_parcours(const std::string& texte, const std::function<bool(const std::string&)>& est_dossier) {
  TParcours p;
  std::string reste = texte;
  while (!reste.empty() && !est_dossier(reste)) {
    const size_t coupe = reste.find_last_of("/\\:");
    p.Reste = coupe == std::string::npos ? reste : reste.substr(coupe);
    reste.resize(coupe == std::string::npos ? 0 : coupe);
  }
  // A typed "/opt/" that is itself a folder becomes "/opt". A lone "/" is kept.
  if (reste.size() > 1 && (reste.back() == '/' || reste.back() == '\\')) reste.pop_back();
  p.Depart = reste;
  return p;
}

std::string apres_parcours(const std::string& choisi, const TParcours& parcours) {
  // The chosen folder loses its trailing separators before Reste is appended: choosing "/home/u"
  // with Reste "/app" gives "/home/u/app".
  if (parcours.Reste == "/" || parcours.Reste == "\\") return choisi;
  return sans_separateur_final(choisi) + parcours.Reste;
}

TInstallation::TInstallation(TInterfaceRun& ui, TPlateforme& plateforme, std::string dossier_moteur)
    : ui_(ui), p_(plateforme), dossier_moteur_(std::move(dossier_moteur)) {}

TInstallation::~TInstallation() = default;

int TInstallation::executer(const std::vector<std::string>& arguments) {
  // 1. Started on its own.
  if (arguments.empty() || arguments[0].empty()) {
    // script_ is not loaded yet (t and m would dereference it), so the messages before lire_script
    // are fixed text.
    ui_.message("Ce fichier ne peut pas être exécuté ici. Sa présence est nécessaire pour être compressé lors de "
                "la génération des supports d'installation",
                "Erreur", Icone::Attention);
    return 1;
  }
  // 2.
  setup_ = fs::absolute(arguments[0]).string();
  // source_ always ends in "/" so that volume and file names can be appended directly.
  source_ = fs::path(setup_).parent_path().string() + "/";
  // A first volume named disk.d01 beside the setup means a multi-volume archive. Without it,
  // copier reads the payload from the setup file itself.
  single_file_ = !existe(source_ + "disk.d01");
  macros_.Source = source_;
  // macros_ later lets ExpandMacros resolve the source, the system folders and, once chosen, the
  // destination.
  macros_.Dossiers = p_.dossiers();
  // 3.
  if (!existe(dossier_moteur_ + "/install.dat")) {
    // The script's texts are not available here, so the message picks between two fixed languages.
    ui_.message(systeme_francais() ? "Fichier INSTALL.DAT introuvable. Veuillez relancer INSTALL.EXE"
                                   : "File INSTALL.DAT not found. Please run INSTALL.EXE again",
                "Install", Icone::Erreur);
    return 1;
  }
  // 4. to 8.
  ui_.sablier(true);
  // Any failure in this chain falls through to finir with Completed still false, giving exit
  // status 1.
  if (lire_script()) {
    montrer_titre();
    // 9. to 20.
    if (choisir_destination()) {
      if (lire_etats() && verifier_espace()) {
        if (a_.Uninstall) {
          std::string desinstalleur;
          // The uninstaller goes into the destination before anything is recorded. If the setup
          // does not hold it, desinstalleur stays empty and no permissions are changed.
          extraire_annexe("uninstal.exe", dest_dir_, &desinstalleur);
          // A program: a scanned member carries no permissions of its own.
          std::error_code e;
          if (!desinstalleur.empty())
            fs::permissions(desinstalleur, fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec,
                            fs::perm_options::add, e);
          // Opened before copier so that every folder and file it writes is recorded. Without
          // Uninstall, enregistrer does nothing for the whole run.
          commencer_enregistrement();
        }
        ui_.progression(t("Copying"));
        ui_.libelle("");
        if (copier()) {
          creer_liens();
          // Set before the registry and component steps, so their problems no longer make the run
          // fail.
          Completed = true;
          mettre_a_jour_registre();
          enregistrer_composants();
          ui_.progression(progression_);
          ui_.libelle(m("EndInstall"));
          ui_.attendre(800);
          // A command that cannot start only warns; the run still counts as completed.
          if (!a_.CommandLine.empty() && !p_.lancer(a_.CommandLine, dest_dir_))
            ui_.message(formater(m("CmdLineError"), {a_.CommandLine}), error_, Icone::Attention);
        }
      }
    }
  }
  // Reached on every path, failures included, to close the progress window, report and clean up.
  finir();
  return Completed ? 0 : 1;
}

bool TInstallation::lire_script() {
  script_ = std::make_unique<TInsFile>(dossier_moteur_ + "/install.dat");
  // The captions are read first so that the error messages below already have titles.
  information_ = t("Information");
  error_ = t("Error");
  warning_ = t("Warning");
  progression_ = t("Progression");
  a_ = TApplication::lire(*script_);
  const uint32_t id = decoder_id(a_.ID);
  if (id == 0) {
    ui_.message(m("IncompleteDAT"), error_, Icone::Attention);
    return false;
  }
  if (id != calculer_id(a_.Name, a_.Title, a_.Copyright)) {
    ui_.message(m("InvalidDAT"), error_, Icone::Attention);
    return false;
  }
  // Starting total, which lire_etats corrects for files already on disk.
  total_size_ = a_.TotalSize;
  return true;
}

void TInstallation::montrer_titre() {
  // 7. The logo goes through a folder of our own: the setup's folder may be read-only.
  std::string logo;
  // mkdtemp replaces the XXXXXX in place, so after the call modele holds the created folder's
  // path.
  std::string modele = (fs::path(p_.dossiers().Temp) / "sembrit-XXXXXX").string();
  // If there is no logo file or mkdtemp fails, logo stays empty, which the interface takes as no
  // logo.
  const bool dossier_logo = !a_.LogoFile.empty() && mkdtemp(modele.data());
  if (dossier_logo) extraire_annexe(a_.LogoFile, modele, &logo);
  // 8.
  ui_.montrer_titre(a_, logo);
  // Removed right after the title screen, because the interface reads the logo at once.
  if (dossier_logo) {
    std::error_code e;
    fs::remove_all(modele, e);
  }
}

// Opens the setup as an archive starting at DECALAGE_SETUP, finds the member by name and extracts
// it into dossier. A missing member or a failed extraction leaves *chemin untouched. chemin may be
// null.
void TInstallation::extraire_annexe(const std::string& nom, const std::string& dossier, std::string* chemin) {
  TZipFile archive(setup_);
  archive.BaseOffset = DECALAGE_SETUP;
  archive.ScanHeaders();
  const long i = archive.IndexOf(nom);
  if (i < 0) return;
  archive.SetMemberFolder(static_cast<size_t>(i), dossier + "/");
  if (archive.ExtractMember(static_cast<size_t>(i)) && chemin)
    *chemin = dossier + "/" + archive.Members[static_cast<size_t>(i)].Name;
}

bool TInstallation::choisir_destination() {
  // 9.
  const std::string proposee = chemin_natif(proposer_destination(a_.DefaultDir, p_.dossiers()));
  TDialogueParametres d;
  d.Destination = proposee;
  d.Groupe = a_.DefaultGroup;
  if (!a_.DefaultGroup.empty()) d.Groupes.push_back(a_.DefaultGroup);
  std::error_code e;
  std::vector<std::string> noms;
  // Entries of the Programs folder whose names have no dot become group choices, sorted and placed
  // after the default group, which comes first and is not repeated. If the folder cannot be read,
  // only the default group is offered.
  for (const auto& f : fs::directory_iterator(p_.dossiers().Programs, e)) {
    const std::string nom = f.path().filename().string();
    if (nom.find('.') == std::string::npos && nom != a_.DefaultGroup) noms.push_back(nom);
  }
  std::sort(noms.begin(), noms.end());
  d.Groupes.insert(d.Groupes.end(), noms.begin(), noms.end());
  // 10.
  d.Titre = t("Params");
  d.LibelleDossier = t("DestFolder");
  d.LibelleGroupe = t("GroupFolder");
  d.Parcourir = t("BtnBrowse");
  d.Continuer = t("BtnContinue");
  d.Annuler = t("BtnCancel");
  d.DossierFige = a_.UserNoChangeDir;
  // An empty destination, or one where espace_libre returns -1 (for example a relative path), is
  // refused with a warning.
  d.Valider = [&](std::string& destination) {
    if (destination.empty()) {
      ui_.message(m("NoDest"), warning_, Icone::Attention);
      destination = proposee;
      return false;
    }
    if (p_.espace_libre(destination) < 0) {
      ui_.message(formater(m("DriveError"), {p_.lecteur(destination)}), warning_, Icone::Attention);
      destination = proposee;
      return false;
    }
    return true;
  };
  // The hourglass is off while the user works in the dialog, and is back on for the steps that
  // follow.
  ui_.sablier(false);
  const bool accepte = ui_.parametres(d);
  ui_.sablier(true);
  if (!accepte) return false;
  // Trailing separators are removed so that later "/" joins do not double them.
  dest_dir_ = sans_separateur_final(chemin_natif(d.Destination));
  group_name_ = d.Groupe;
  if (dest_dir_.empty()) return false;
  // 11.
  fs::create_directories(dest_dir_, e);
  if (!fs::is_directory(dest_dir_, e)) {
    ui_.message(formater(m("FolderError"), {dest_dir_}), error_, Icone::Erreur);
    return false;
  }
  // From here on, ExpandMacros can place file lines, shortcuts and registry data in the chosen
  // folder.
  macros_.Destination = dest_dir_;
  return true;
}

bool TInstallation::lire_etats() {
  // 12. and 13.
  std::string erreur;
  // Must run after choisir_destination, because the file lines are expanded with macros_ and that
  // includes the destination.
  if (!lire_fichiers(*script_, macros_, fichiers_, erreur)) {
    // A line the packer did not write: nothing is installed from a damaged script.
    ui_.message(m("InvalidDAT") + "\n" + erreur, error_, Icone::Attention);
    return false;
  }
  // State of each file: 0 absent, 2 present and in use, 3 present with a later DOS date than the
  // packed copy, 1 present otherwise. The in-use test comes first, so a newer file that is in use
  // gets 2. An in-use file adds its current size to the total; a newer user file takes the packed
  // size off it.
  for (TFichier& f : fichiers_) {
    struct stat etat{};
    if (::stat(f.Destination.c_str(), &etat) != 0) {
      f.Objet.State = 0;
    } else if (p_.en_service(f.Destination)) {
      f.Objet.State = 2;
      total_size_ += etat.st_size;
    } else if (date_dos(etat.st_mtime) > f.Objet.FileDate) {
      f.Objet.State = 3;
      total_size_ -= f.Objet.Size;
    } else {
      f.Objet.State = 1;
    }
  }
  return true;
}

bool TInstallation::verifier_espace() {
  // 14.
  if (total_size_ == 0) return true;
  const int64_t libre = p_.espace_libre(dest_dir_);
  // Unknown free space (-1) never blocks; only a known shortfall does. For example, 3000000 bytes
  // needed with 1048576 free are shown as 2930 and 1024 kilobytes.
  if (libre >= 0 && libre < total_size_) {
    ui_.message(formater(m("SizeError"), {kilo_octets(total_size_), kilo_octets(libre)}), warning_, Icone::Attention);
    return false;
  }
  return true;
}

void TInstallation::enregistrer(std::string_view section, const std::string& cle, const std::string& valeur) {
  // Does nothing until commencer_enregistrement has opened the record, that is, for applications
  // without an uninstaller.
  if (!uninstall_data_) return;
  uninstall_data_->WriteString(section, cle, valeur);
  // Saved at once: a run that is killed leaves the record of what it did.
  uninstall_data_->UpdateFile();
}

void TInstallation::commencer_enregistrement() {
  // The record lies in the destination, beside uninstal.exe.
  uninstall_data_ = std::make_unique<TInsFile>(dest_dir_ + "/uninstal.dat");
  enregistrer("Application", "Name", a_.Name);
  // Each title falls back to its own key name when the script lacks it.
  for (const char* cle : {"Uninstall", "Confirmation", "Information", "Warning"})
    enregistrer("Titles", cle, script_->ReadString(SECTION_TITRES, cle, cle));
  std::vector<std::string> cles;
  script_->ReadSection(SECTION_MESSAGES_DESINSTALLATION, cles);
  // Only non-empty uninstaller messages are copied into the record.
  for (const std::string& cle : cles) {
    const std::string texte = script_->ReadString(SECTION_MESSAGES_DESINSTALLATION, cle, "");
    if (!texte.empty()) enregistrer("Messages", cle, texte);
  }
}

void TInstallation::nouveau_disque(int numero, std::string& nom) {
  // Volume callback of the archive reader. It asks again until the next volume's file exists. If
  // the user cancels, nom comes back empty.
  const std::string suivant = nom_volume(nom, numero);
  while (!existe(suivant))
    if (!ui_.ok_annuler(formater(m("NextDisk"), {std::to_string(numero)}), t("NextDisk"))) {
      nom.clear();
      return;
    }
  // Lets the screen repaint after the dialog before reading goes on.
  ui_.attendre(0);
  nom = suivant;
}

bool TInstallation::copier() {
  // 1.
  const std::string chemin_archive = single_file_ ? setup_ : source_ + "disk.d01";
  if (!existe(chemin_archive)) {
    ui_.message(formater(m("FileNotFound"), {chemin_archive}), warning_, Icone::Attention);
    return false;
  }
  // 2.
  TZipFile archive(chemin_archive, [&](const std::string& texte, const std::string& titre) {
    ui_.message(texte, titre, Icone::Erreur);
  });
  // The loop below uses index i both for fichiers_ and for the archive's members, so member i must
  // be fichiers_[i].
  remplir_membres(archive, fichiers_, single_file_ ? DECALAGE_SETUP : 0);
  archive.OnProgress = [&](int pourcentage) { ui_.barre(pourcentage); };
  archive.OnNextVolume = [&](int numero, std::string& nom) { nouveau_disque(numero, nom); };
  std::vector<std::string> dossiers;
  bool bon = true;
  std::vector<size_t> en_service;
  // 3. and 4.
  for (size_t i = 0; i < fichiers_.size() && bon; ++i) {
    const TFichier& f = fichiers_[i];
    ui_.libelle(f.Destination);
    // The folder is made before the file is written: it is recorded at once, even if the file fails.
    const std::string dossier = f.Destination.substr(0, f.Destination.rfind('/') + 1);
    // Folders are recorded in order of first appearance under keys 0, 1, 2 and so on. A file the
    // user keeps (state 3) adds no folder.
    if (f.Objet.State != 3 && std::find(dossiers.begin(), dossiers.end(), dossier) == dossiers.end()) {
      enregistrer("Folders", std::to_string(dossiers.size()), dossier);
      dossiers.push_back(dossier);
    }
    // A failed extraction ends the loop. After a user abort, no second message is shown.
    if (!archive.ExtractMember(i)) {
      if (!archive.Aborted) ui_.message(formater(m("CopyError"), {f.Destination}), warning_, Icone::Attention);
      bon = false;
      break;
    }
    if (f.Objet.State == 3) {
      // A newer file of the user's is not ours to remove, whatever an earlier installation recorded.
      if (uninstall_data_) uninstall_data_->DeleteKey("Files", std::to_string(f.Position));
      continue;
    }
    // In-use files are recorded only once their replacement below succeeds.
    if (f.Objet.State == 2) {
      en_service.push_back(i);
      continue;
    }
    // Only a file actually on disk after extraction is recorded, under its Position in the script.
    // Shared files are also queued for the SharedDLLs count and for registration.
    if (uninstall_data_ && existe(f.Destination)) {
      if (f.Objet.Shared) shared_list_.push_back(f.Destination);
      enregistrer("Files", std::to_string(f.Position), f.Destination);
    }
  }
  // 5. Files in use were written under their temporary names; each takes the
  // place of the old file now (on Linux, where the running program keeps the
  // old one) or at the next start of the system.
  for (size_t i : en_service) {
    const TFichier& f = fichiers_[i];
    const std::string provisoire = archive.Members[i].Folder + archive.Members[i].Name;
    // Fait is recorded like any copied file. AuDemarrage is not recorded, and a restart is offered
    // in finir. Echec stops like a failed extraction.
    const TPlateforme::Remplacement r = p_.remplacer(provisoire, f.Destination);
    if (r == TPlateforme::Remplacement::Echec) {
      ui_.message(formater(m("CopyError"), {f.Destination}), warning_, Icone::Attention);
      bon = false;
      break;
    }
    if (r == TPlateforme::Remplacement::AuDemarrage) {
      need_reboot_ = true;
      continue;
    }
    if (uninstall_data_) {
      if (f.Objet.Shared) shared_list_.push_back(f.Destination);
      enregistrer("Files", std::to_string(f.Position), f.Destination);
    }
  }
  // The folders once more, now sorted, also after a failure.
  std::sort(dossiers.begin(), dossiers.end(),
            [](const std::string& x, const std::string& y) { return minuscules(x) < minuscules(y); });
  // Writes the same keys 0 to n-1 again, in case-insensitive order, over the first-seen order
  // written during the loop.
  for (size_t k = 0; k < dossiers.size(); ++k) enregistrer("Folders", std::to_string(k), dossiers[k]);
  return bon;
}

bool TInstallation::creer_lien(const std::string& entree, const std::string& dossier, int numero) {
  // Builds one shortcut from an icon line. It returns false when the line's index is invalid, the
  // expanded target does not exist, or the platform fails. numero is 0 for the group, 1 for the
  // startup folder and 2 for the extra place. Numbers above 0 are appended to the record key so
  // that they do not overwrite the group link's key.
  const TRaccourci r = lire_ligne_icone(entree);
  if (!r.IndexValide) return false;
  TLien l;
  l.Cible = chemin_natif(ExpandMacros(r.Cible, macros_));
  if (!existe(l.Cible)) return false;
  l.Arguments = ExpandMacros(r.Arguments, macros_);
  // Without a name, the target's file name becomes the description, and it also names the shortcut
  // file.
  l.Description = r.Nom.empty() ? fs::path(l.Cible).filename().string() : r.Nom;
  if (!r.FichierIcone.empty()) l.FichierIcone = chemin_natif(ExpandMacros(r.FichierIcone, macros_));
  l.IndexIcone = r.IndexIcone;
  if (!r.DossierTravail.empty()) l.DossierTravail = chemin_natif(ExpandMacros(r.DossierTravail, macros_));
  l.Affichage = r.Affichage;
  // Only the group's link carries the group name.
  if (numero == 0) l.Groupe = group_name_;
  l.Fichier = dossier + "/" + nom_fichier_raccourci(l.Description) + p_.extension_lien();
  if (!p_.creer_lien(l)) return false;
  enregistrer("Icons", numero > 0 ? l.Description + std::to_string(numero) : l.Description, l.Fichier);
  return true;
}

void TInstallation::creer_liens() {
  const TDossiers& d = p_.dossiers();
  // With no group chosen or no Programs folder, no shortcuts are made at all, extra places
  // included.
  if (group_name_.empty() || d.Programs.empty()) return;
  ui_.progression(progression_);
  ui_.libelle(m("CreatingLinks"));
  ui_.barre(0);
  std::vector<std::string> entrees;
  script_->ReadSectionValues(SECTION_ICONES, entrees);
  if (entrees.empty()) return;
  const std::string groupe = d.Programs + "/" + group_name_;
  std::error_code e;
  if (!p_.creer_groupe(groupe, group_name_) || !fs::is_directory(groupe, e)) {
    ui_.message(formater(m("FolderError"), {groupe}), warning_, Icone::Attention);
    return;
  }
  const size_t n = entrees.size();
  for (size_t i = 0; i < n; ++i) {
    // The percentage after each line: with 3 lines it is 33, 66, then 100.
    ui_.barre(static_cast<int>((i + 1) * 100 / n));
    ui_.attendre(0);
    // The value is the text after the first '='. A line without '=' is taken whole, because npos+1
    // wraps to 0.
    const std::string valeur = entrees[i].substr(entrees[i].find('=') + 1);
    // The extra places are tried only after the group link succeeded.
    if (!creer_lien(valeur, groupe, 0)) continue;
    // A negative value means no other place. Above 15 adds a startup link, and the low four bits
    // pick one more place. For example, 18 gives a startup link and, since 18 & 15 = 2, a Start
    // menu link; 1 puts a second link in the Programs folder itself.
    const int32_t places = lire_ligne_icone(valeur).Places;
    if (places < 0) continue;
    if (places > 15) creer_lien(valeur, d.Startup, 1);
    const std::string* autre = nullptr;
    switch (places & 15) {
      case 1: autre = &d.Programs; break;
      case 2: autre = &d.StartMenu; break;
      case 3: autre = &d.SendTo; break;
      case 4: autre = &d.Desktop; break;
      default: break;
    }
    if (autre) {
      fs::create_directories(*autre, e);
      creer_lien(valeur, *autre, 2);
    }
  }
}

void TInstallation::mettre_a_jour_registre() {
  ui_.progression(progression_);
  ui_.libelle(m("ModifyingReg"));
  ui_.attendre(300);
  TRegistre& r = p_.registre();
  const std::string HKLM = "HKEY_LOCAL_MACHINE", HKCU = "HKEY_CURRENT_USER", HKCR = "HKEY_CLASSES_ROOT";
  // 2. The application key.
  if (!a_.RegAppKey.empty()) {
    // The first component of RegAppKey. The record names this top key, so "Vendor\\App" records
    // HKEY_LOCAL_MACHINE\\Software\\Vendor.
    const std::string premier = a_.RegAppKey.substr(0, a_.RegAppKey.find('\\'));
    // Recorded only when the key was created and RegAppKeyDelete asks for its removal.
    if (a_.RegAppKeyLocal && r.CreateKey(HKLM, "SOFTWARE\\" + a_.RegAppKey) && a_.RegAppKeyDelete)
      enregistrer("Reg_CreateKey", "RegAppKeyLocal", HKLM + "\\Software\\" + premier);
    if (a_.RegAppKeyUser && r.CreateKey(HKCU, "SOFTWARE\\" + a_.RegAppKey) && a_.RegAppKeyDelete)
      enregistrer("Reg_CreateKey", "RegAppKeyUser", HKCU + "\\Software\\" + premier);
  }
  // 3. App Paths and the association.
  const TFichier* programme = nullptr;
  // The program is the file whose Position equals AppExeIndex. If several match, the last one
  // wins.
  for (const TFichier& f : fichiers_)
    if (f.Position == a_.AppExeIndex) programme = &f;
  if (a_.AppExeIndex >= 0 && programme) {
    const std::string& E = programme->Destination;
    if (a_.RegDefAppPath || !a_.RegAppPath.empty()) {
      // The key is named after the program's file name, and its default value is the full path.
      const std::string cle = std::string(CLE_WINDOWS) + "\\App Paths\\" + fs::path(E).filename().string();
      if (r.CreateKey(HKLM, cle)) {
        r.WriteString(HKLM, cle, "", E);
        if (!a_.RegAppPath.empty()) r.WriteString(HKLM, cle, "Path", chemin_natif(ExpandMacros(a_.RegAppPath, macros_)));
        enregistrer("Reg_CreateKey", "RegAppPath", HKLM + "\\" + cle);
      }
    }
    if (!a_.RegAssociatedExt.empty()) {
      // An extension given without a dot gets one: "dam" becomes ".dam".
      const std::string ext =
          a_.RegAssociatedExt.find('.') == std::string::npos ? "." + a_.RegAssociatedExt : a_.RegAssociatedExt;
      if (r.CreateKey(HKCR, ext)) {
        r.WriteString(HKCR, ext, "", a_.Name);
        enregistrer("Reg_CreateKey", "AssociatedExt", HKCR + "\\" + ext);
      }
      if (r.CreateKey(HKCR, a_.Name)) {
        r.WriteString(HKCR, a_.Name, "", a_.RegDocType);
        enregistrer("Reg_CreateKey", "AppID", HKCR + "\\" + a_.Name);
      }
      // The icon and open-command keys are not recorded on their own; they lie under the
      // application key recorded above.
      if (r.CreateKey(HKCR, a_.Name + "\\DefaultIcon")) r.WriteString(HKCR, a_.Name + "\\DefaultIcon", "", E + ",0");
      if (r.CreateKey(HKCR, a_.Name + "\\Shell\\Open\\Command"))
        r.WriteString(HKCR, a_.Name + "\\Shell\\Open\\Command", "", E + " %1");
      p_.associer(ext, a_.Name, a_.RegDocType, E);
    }
  }
  // 4. Shared components are counted only where the count key exists.
  const std::string partages = std::string(CLE_WINDOWS) + "\\SharedDLLs";
  // Counts are touched only where the SharedDLLs key already exists. Each path's count rises by
  // one, and the old count (0 when missing) is recorded for the uninstaller.
  if (!shared_list_.empty() && r.KeyExists(HKLM, partages))
    for (const std::string& chemin : shared_list_) {
      const int32_t ancien = r.ReadInteger(HKLM, partages, chemin).value_or(0);
      r.WriteInteger(HKLM, partages, chemin, ancien + 1);
      enregistrer("Reg_SharedDLLs", chemin, std::to_string(ancien));
    }
  // 5. The uninstall entry.
  if (a_.Uninstall && existe(dest_dir_ + "/uninstal.exe")) {
    const std::string cle = std::string(CLE_WINDOWS) + "\\Uninstall\\" + a_.Name;
    if (r.CreateKey(HKLM, cle)) {
      r.WriteString(HKLM, cle, "DisplayName", a_.Name);
      r.WriteString(HKLM, cle, "UninstallString", dest_dir_ + "/uninstal.exe");
    }
  }
  // 6. The [Registry] entries.
  std::vector<std::string> cles;
  script_->ReadSection(SECTION_REGISTRE, cles);
  // Starts at HKEY_CURRENT_USER, and the same variable is handed to every line of the section.
  std::string racine = HKCU;
  for (size_t k = 0; k < cles.size(); ++k) {
    TEntreeRegistre e;
    if (!lire_ligne_registre(script_->ReadString(SECTION_REGISTRE, cles[k], ""), racine, e)) continue;
    const std::string chemin_cle = e.Racine + "\\" + e.Cle;
    // A line without a value only creates a key, and it is recorded only when this run created it.
    if (!e.Valeur) {
      bool creee = false;
      if (r.CreateKey(e.Racine, e.Cle, &creee) && creee) enregistrer("Reg_CreateKey", std::to_string(k), chemin_cle);
      continue;
    }
    bool creee = false;
    // A key made here is recorded, which covers its value. In a key that already existed, only a
    // value that did not exist before gets a Reg_CreateValue record.
    if (!r.KeyExists(e.Racine, e.Cle)) {
      if (!r.CreateKey(e.Racine, e.Cle, &creee)) continue;
      creee = true;
      enregistrer("Reg_CreateKey", std::to_string(k), chemin_cle);
    }
    if (!creee && !r.ValueExists(e.Racine, e.Cle, e.NomValeur))
      enregistrer("Reg_CreateValue", std::to_string(k), chemin_cle + "\\" + e.NomValeur);
    // Data that names a folder through a macro gets this system's separators.
    const std::string donnee = ExpandMacros(e.Donnee, macros_);
    r.WriteString(e.Racine, e.Cle, e.NomValeur, donnee == e.Donnee ? donnee : chemin_natif(donnee));
  }
  ui_.attendre(300);
  // All writes of this step are saved by one call at the end.
  r.Save();
}

void TInstallation::enregistrer_composants() {
  // The record key is the index in shared_list_, so a number is skipped wherever a file is missing
  // or its registration fails.
  if (shared_list_.empty()) return;
  ui_.progression(progression_);
  ui_.libelle(m("RegisterActiveX"));
  ui_.attendre(300);
  for (size_t n = 0; n < shared_list_.size(); ++n)
    if (existe(shared_list_[n]) && p_.enregistrer_composant(shared_list_[n], false))
      enregistrer("ActiveX", std::to_string(n), shared_list_[n]);
}

void TInstallation::finir() {
  ui_.sablier(false);
  ui_.fermer_progression();
  // Falls back to a fixed caption when the script's titles were never read.
  if (!Completed) ui_.message(m("InstallError"), information_.empty() ? "Information" : information_, Icone::Information);
  // Copies of the script that a launcher left in the temporary folder; a
  // setup run from its own folder keeps its script.
  std::error_code e;
  // Only when the engine's folder is the temporary folder itself. If either path is missing,
  // equivalent reports an error and nothing is removed.
  if (fs::equivalent(dossier_moteur_, p_.dossiers().Temp, e))
    for (const char* nom : {"install.dat", "msgins.dat"}) fs::remove(fs::path(dossier_moteur_) / nom, e);
  // A restart is offered only when some file was left for the next start of the system.
  if (need_reboot_ && ui_.question(m("Reboot"), t("Reboot"))) p_.redemarrer();
}

}  // namespace sembrit
