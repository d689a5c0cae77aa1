// The Windows platform layer under Wine (or Windows): registry, shell
// folders, free space, files in use and WININIT.INI, shell links,
// self-registration and starting a program. Leaves a key and a link for
// the script to check with "wine reg query" and lnkinfo.
//   test_plateforme.exe FOLDER COMPONENT.dll
#include <windows.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "installer/Plateforme.h"

using namespace sembrit;

namespace {
// Number of failed checks; it decides the exit status.
int echecs = 0;
void verifier(bool condition, const char* quoi) {
  std::printf("%s %s\n", condition ? "ok    " : "FAILED", quoi);
  if (!condition) ++echecs;
}
}  // namespace

int main(int argc, char** argv) {
  // With "--rien" the program exits at once with 0: it serves as the program started by the launch
  // check.
  if (argc == 2 && std::string(argv[1]) == "--rien") return 0;
  // Wrong usage exits with 2.
  if (argc != 3) return 2;
  const std::string dossier = argv[1], composant = argv[2];
  auto p = plateforme_windows();
  const TDossiers& d = p->dossiers();
  std::printf("Windows %s, Programs %s, program files %s\n", d.Windows.c_str(), d.Programs.c_str(),
              d.ProgramFiles.c_str());
  verifier(!d.Windows.empty() && !d.System.empty() && !d.Temp.empty(), "Windows, system and temporary folders");
  verifier(!d.Programs.empty() && !d.Desktop.empty() && !d.Startup.empty(), "shell folders of the registry");
  // The program files folder must end with a backslash and be longer than a bare drive such as
  // "C:\".
  verifier(d.ProgramFiles.size() > 3 && d.ProgramFiles.back() == '\\' && d.Lecteur == "C:", "program files and its drive");

  TRegistre& r = p->registre();
  const std::string cle = "Software\\SembritTest\\Dames";
  // Removes what an earlier run left, so the first CreateKey really creates and reports creee
  // true.
  r.DeleteKey("HKEY_CURRENT_USER", "Software\\SembritTest");
  bool creee = false;
  verifier(r.CreateKey("HKEY_CURRENT_USER", cle, &creee) && creee, "a new key");
  verifier(r.CreateKey("HKEY_CURRENT_USER", cle, &creee) && !creee, "an existing key");
  verifier(!r.CreateKey("HKEY_AUTRE", cle, &creee), "an unknown root");
  verifier(!r.ValueExists("HKEY_CURRENT_USER", cle, "Dossier"), "no value yet");
  verifier(r.WriteString("HKEY_CURRENT_USER", cle, "Dossier", "C:\\Jeux\\Velunor é"), "a string value");
  verifier(r.ReadString("HKEY_CURRENT_USER", cle, "Dossier") == "C:\\Jeux\\Velunor é", "read back");
  // An empty value name writes the key's default value.
  verifier(r.WriteString("HKEY_CURRENT_USER", cle, "", "défaut"), "the default value");
  verifier(r.WriteInteger("HKEY_CURRENT_USER", cle, "Compte", 3) && r.ReadInteger("HKEY_CURRENT_USER", cle, "Compte") == 3,
           "an integer value");
  r.WriteString("HKEY_CURRENT_USER", cle, "Temporaire", "x");
  r.DeleteValue("HKEY_CURRENT_USER", cle, "Temporaire");
  verifier(!r.ValueExists("HKEY_CURRENT_USER", cle, "Temporaire"), "a value deleted");
  r.CreateKey("HKEY_CURRENT_USER", "Software\\SembritTest\\Efface\\Sous");
  // Deleting the parent must take the subkey "Sous" with it.
  r.DeleteKey("HKEY_CURRENT_USER", "Software\\SembritTest\\Efface");
  verifier(!r.KeyExists("HKEY_CURRENT_USER", "Software\\SembritTest\\Efface"), "a key deleted with its subkeys");

  verifier(p->espace_libre("C:\\Jeux") > 0, "free space of C:");
  // A drive that does not exist gives -1.
  verifier(p->espace_libre("Q:\\Jeux") == -1, "no drive Q:");

  // A file held without sharing is in use; its replacement waits for the next start.
  const std::string fichier = dossier + "\\prog.dll", provisoire = dossier + "\\prog.~dl";
  std::ofstream(fichier) << "old";
  std::ofstream(provisoire) << "new";
  // Share mode 0 lets no other handle open the file while tenu is held, so it counts as in use.
  const HANDLE tenu = CreateFileA(fichier.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  verifier(tenu != INVALID_HANDLE_VALUE && p->en_service(fichier), "a file in use");
  verifier(p->remplacer(provisoire, fichier) == TPlateforme::Remplacement::AuDemarrage, "replaced at the next start");
  CloseHandle(tenu);
  char renomme[MAX_PATH] = {};
  // A deferred replacement is recorded in WININIT.INI under [Rename] as destination=temporary
  // file.
  GetPrivateProfileStringA("Rename", fichier.c_str(), "", renomme, MAX_PATH, (d.Windows + "\\WININIT.INI").c_str());
  verifier(provisoire == renomme, "WININIT.INI [Rename] destination=temporary");
  verifier(!p->en_service(fichier), "a file free again");
  verifier(p->remplacer(provisoire, fichier) == TPlateforme::Remplacement::Fait, "replaced at once");
  // A null key name deletes the whole [Rename] section, so later runs start clean.
  WritePrivateProfileStringA("Rename", nullptr, nullptr, (d.Windows + "\\WININIT.INI").c_str());

  TLien l;
  l.Fichier = dossier + "\\Dames 12.lnk";
  // The link points at this test program itself.
  l.Cible = argv[0];
  l.Arguments = "-x \"une partie.dam\"";
  l.Description = "Dames 1.2";
  l.DossierTravail = dossier;
  l.IndexIcone = 1;
  l.Affichage = 3;
  verifier(p->creer_groupe(dossier + "\\Groupe\\Velunor", "Velunor"), "a group folder");
  verifier(p->creer_lien(l), "a shell link");

  const std::string marque = dossier + "\\enregistre";
  // The marker path is set both in the Win32 environment and in the C runtime's copy; registering
  // the component must create the marker, and unregistering must remove it.
  SetEnvironmentVariableA("SEMBRIT_MARQUE", marque.c_str());
  _putenv_s("SEMBRIT_MARQUE", marque.c_str());
  verifier(p->enregistrer_composant(composant, false) && GetFileAttributesA(marque.c_str()) != INVALID_FILE_ATTRIBUTES,
           "DllRegisterServer");
  verifier(p->enregistrer_composant(composant, true) && GetFileAttributesA(marque.c_str()) == INVALID_FILE_ATTRIBUTES,
           "DllUnregisterServer");
  verifier(!p->enregistrer_composant(dossier + "\\absent.dll", false), "a missing component");
  // The program starts itself with --rien, which returns at once.
  verifier(p->lancer("\"" + std::string(argv[0]) + "\" --rien", dossier), "a program started");
  verifier(!p->lancer("absent-program.exe", dossier), "a missing program");
  std::printf("%s\n", echecs == 0 ? "ok" : "failed");
  return echecs == 0 ? 0 : 1;
}
