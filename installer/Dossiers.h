// The Windows folders the scripts name, and what each one is on a Linux
// desktop (one user, no administrator rights, freedesktop conventions):
//
//   drive (of the program files) the user's home folder: proposed destinations
//                                always lie in it; the macro "<\>" puts
//                                nothing in front (paths are absolute)
//   program files                $XDG_DATA_HOME (~/.local/share)
//   common files                 $XDG_DATA_HOME/Common Files
//   Windows folder               $XDG_DATA_HOME/sembrit (the registry store)
//   system folder                ~/.local/lib (shared libraries)
//   temporary folder             $TMPDIR, else /tmp
//   Programs, Start Menu         $XDG_DATA_HOME/applications (the menu)
//   Startup                      $XDG_CONFIG_HOME/autostart
//   Desktop                      XDG_DESKTOP_DIR of user-dirs.dirs, else ~/Desktop
//   SendTo                       $XDG_DATA_HOME/sembrit/SendTo (no desktop reads it)
//
// Folders are held without a trailing separator, except the program files
// folder, which ends with one as the registry value it stands for is used.
#pragma once
#include <string>

namespace sembrit {

struct TDossiers {
  std::string Lecteur;  // what "the drive of the program files folder" puts in front
  std::string Windows, System, Temp;
  std::string Programs, StartMenu, Desktop, SendTo, Startup;
  std::string ProgramFiles;  // with a trailing separator
  std::string CommonFiles;
  std::string Donnees, Config;  // $XDG_DATA_HOME and $XDG_CONFIG_HOME, for the desktop's own files

  // From HOME, the XDG variables and user-dirs.dirs.
  static TDossiers linux_depuis_environnement();
};

// The part of a path that names its drive: "C:" for a Windows path, else empty.
std::string lecteur_windows(const std::string& chemin);

}  // namespace sembrit

namespace sembrit {
// A path of the scripts ("\" separators, possibly doubled by the macros) as
// this system writes it: "/" on Linux, and no doubled separator.
std::string chemin_natif(const std::string& chemin);
}  // namespace sembrit
