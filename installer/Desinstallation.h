// The uninstaller's work on the record "uninstal.dat" that the installation
// left in the destination folder: it removes the files, the shortcuts and
// their menu, the association, the registry keys and values the record says
// were created (and only those), decrements the shared counts, removes the
// folders that became empty and the uninstall entry.
//
// Its texts come from the record's [Titles] and [Messages]; the keys of
// [Messages] it knows (from the script's [Uninstall Messages]) are
//   Confirm  the question before anything is removed ("%s": the name)
//   Removing the line shown for each file ("%s": its path)
//   Done     the end of a complete removal ("%s": the name)
//   Kept     the heading of what could not be removed
#pragma once
#include <string>

#include "installer/Installation.h"
#include "installer/Plateforme.h"

namespace sembrit {

class TInterfaceDesinstallation {
 public:
  virtual ~TInterfaceDesinstallation() = default;
  virtual void message(const std::string& texte, const std::string& titre, Icone icone) = 0;
  virtual bool question(const std::string& texte, const std::string& titre) = 0;
  virtual void etape(const std::string& texte) = 0;
};

// dossier: the folder of "uninstal.dat". Returns the exit status: 0 when
// everything recorded is gone, 1 when refused, 2 when something stays.
int desinstaller(TInterfaceDesinstallation& ui, TPlateforme& plateforme, const std::string& dossier);

}  // namespace sembrit
