// The [Files] entries as the run uses them: each with its destination path,
// and the archive's member list built from them.
#pragma once
#include <string>
#include <vector>

#include "installer/InsFile.h"
#include "installer/SVZip.h"
#include "installer/Script.h"

namespace sembrit {

struct TFichier {
  int Position = 0;         // of the entry in [Files], from 0
  std::string Destination;  // expanded folder + file name, native separators
  TInstallObj Objet;
};

// The entries in section order; ignored ones are left out. False, with the
// faulty line in erreur, when an entry does not read.
bool lire_fichiers(const TInsFile& script, const TContexteMacros& contexte, std::vector<TFichier>& fichiers,
                   std::string& erreur);

// The name under which a file in use is installed: prog.dll becomes prog.~dl.
std::string nom_provisoire(const std::string& nom);

// One member per entry, in the same order: the destination file name (the
// temporary name for State 2), its folder, the entry's fields, the header
// offset moved by the base, Skip for State 3. Sets TotalPacked.
void remplir_membres(TZipFile& archive, const std::vector<TFichier>& fichiers, uint32_t base);

}  // namespace sembrit
