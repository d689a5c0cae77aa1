// What the installer and the uninstaller ask of the system, behind one
// interface: the shell folders, free space, files in use, shortcuts,
// program groups, the registry, the file association, component
// self-registration and starting a program.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "installer/Dossiers.h"
#include "installer/Registre.h"

namespace sembrit {

// A shortcut, its fields already expanded.
struct TLien {
  std::string Fichier;  // where it is saved: folder + name + extension_lien()
  std::string Cible, Arguments, Description, FichierIcone, DossierTravail;
  int32_t IndexIcone = 0;
  int32_t Affichage = 5;
  std::string Groupe;  // program group the shortcut belongs to, empty elsewhere
};

class TPlateforme {
 public:
  virtual ~TPlateforme() = default;
  virtual const TDossiers& dossiers() const = 0;
  // Free bytes where the path would lie (its nearest existing folder); -1 when
  // the path cannot lie anywhere (no such drive, not absolute).
  virtual int64_t espace_libre(const std::string& chemin) const = 0;
  // The text that names the drive of a destination in messages.
  virtual std::string lecteur(const std::string& chemin) const = 0;
  // The file exists and cannot be opened for reading and writing.
  virtual bool en_service(const std::string& chemin) const = 0;
  // Puts a file written under a temporary name in place of one in use: now,
  // or at the next start of the system.
  enum class Remplacement { Fait, AuDemarrage, Echec };
  virtual Remplacement remplacer(const std::string& provisoire, const std::string& chemin) = 0;
  // Restarts the system, for the replacements left to its next start.
  virtual void redemarrer() = 0;
  virtual std::string extension_lien() const = 0;
  // Creates the group folder and whatever makes it a group of the menu.
  virtual bool creer_groupe(const std::string& dossier, const std::string& nom) = 0;
  // Removes a folder of shortcuts that became empty, with its empty parents
  // that the desktop does not own, and for a group what creer_groupe made.
  virtual void supprimer_groupe(const std::string& dossier) = 0;
  virtual bool creer_lien(const TLien& lien) = 0;
  virtual TRegistre& registre() = 0;
  // The association of an extension (".dam") with a program, beyond the registry keys.
  virtual void associer(const std::string& extension, const std::string& type, const std::string& description,
                        const std::string& programme) = 0;
  virtual void dissocier(const std::string& extension, const std::string& type) = 0;
  // Calls the component's DllRegisterServer (or DllUnregisterServer); true when it returns 0.
  virtual bool enregistrer_composant(const std::string& chemin, bool desenregistrer) = 0;
  // Starts the command in the folder, shown normally; false when it cannot start.
  virtual bool lancer(const std::string& commande, const std::string& dossier) = 0;
};

// The freedesktop platform, its folders from the environment (HOME, XDG_*).
std::unique_ptr<TPlateforme> plateforme_linux();
// Windows itself: its registry, shell links and shell folders (PlateformeWindows.cpp).
std::unique_ptr<TPlateforme> plateforme_windows();

// The argv of a command line: a quoted first word runs to its closing quote;
// the rest is cut at spaces, double quotes grouping.
std::vector<std::string> mots_commande(const std::string& commande);

}  // namespace sembrit
