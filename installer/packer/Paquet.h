// The packer: makes a setup of a program folder for Sembrit. It writes the
// script "install.dat" (the description's sections, then every [Files] entry,
// ID, TotalSize and AppExeIndex), the archive of the folder (each member
// deflated, or stored when that is not larger), and the launcher "setup":
// a shell script padded to 65 536 bytes that starts the engine beside it on
// itself. The archive either follows the launcher in "setup" or is cut into
// volumes "disk.d01", "disk.d02"…; with volumes, "setup" still carries the
// logo and the uninstaller, which the engine looks for there.
//
// The description is a script without [Files] and with a section [Pack]:
//   Program=  path in the folder of the main program (gives AppExeIndex)
//   Logo=     picture beside the description, archived for LogoFile
//   Include=  files beside the description installed with the folder ("a;b")
//   Folder=   destination of the folder (default <\>\<Application>)
//   Shared=   paths in the folder of shared components ("a;b"): counted and self-registered
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace sembrit {

struct OptionsPaquet {
  std::string description;   // the script's fixed sections, plus [Pack]
  std::string source;        // the folder to install
  std::string sortie;        // created if missing
  uint64_t taille_volume = 0;  // 0: one file
  std::string moteur;        // the engine copied beside the script (optional)
  std::string desinstalleur; // archived as "uninstal.exe" (optional)
  int niveau = 6;            // Deflate level
};

struct BilanPaquet {
  uint64_t taille_installee = 0;  // bytes of the files to install
  uint64_t taille_archive = 0;    // bytes of the archive data
  uint64_t taille_setup = 0;      // the whole setup: script, engine, launcher and volumes
  size_t fichiers = 0;
  double secondes = 0;
  std::vector<std::string> volumes;  // the files holding the archive, in order
};

bool empaqueter(const OptionsPaquet& options, BilanPaquet& bilan, std::string& erreur);

}  // namespace sembrit
