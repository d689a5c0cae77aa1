/*
 * Turns the [Files] entries of a script into the list the copy works from, then into the archive's
 * member list. lire_fichiers reads each entry and expands its folder against the macro context
 * into a native destination path. remplir_membres then rebuilds the members from that list, one
 * per entry in the same order, so member i and entry i describe the same file. State 2 entries
 * take the name from nom_provisoire.
 */
#include "installer/Copie.h"

#include "installer/Dossiers.h"

namespace sembrit {

bool lire_fichiers(const TInsFile& script, const TContexteMacros& contexte, std::vector<TFichier>& fichiers,
                   std::string& erreur) {
  fichiers.clear();
  std::vector<std::string> cles;
  script.ReadSection(SECTION_FICHIERS, cles);
  // Position is the index among all keys of the section, ignored entries included, so it stays the
  // entry's place in [Files].
  for (size_t i = 0; i < cles.size(); ++i) {
    const std::string valeur = script.ReadString(SECTION_FICHIERS, cles[i], "");
    TFichier f;
    f.Position = static_cast<int>(i);
    switch (lire_ligne_fichier(valeur, f.Objet)) {
      case LigneFichier::Ignoree: continue;
      // The first invalid entry stops the reading; fichiers keeps the entries read before it.
      case LigneFichier::Invalide: erreur = cles[i] + "=" + valeur; return false;
      case LigneFichier::Lue: break;
    }
    // An entry without a folder goes into the destination folder.
    const std::string dossier = f.Objet.Dossier.empty() ? contexte.Destination : ExpandMacros(f.Objet.Dossier, contexte);
    // Joining with "\" and then calling chemin_natif gives a single "/" even when the folder
    // already ends with one: "/home/u/App/" + "\" + "a.txt" gives "/home/u/App/a.txt".
    f.Destination = chemin_natif(dossier + "\\" + f.Objet.Nom);
    fichiers.push_back(std::move(f));
  }
  return true;
}

std::string nom_provisoire(const std::string& nom) {
  const size_t point = nom.rfind('.');
  if (point == std::string::npos) return nom + ".~";
  // At most two characters after the last dot are kept: "prog.dll" gives "prog.~dl", "a.c" gives
  // "a.~c", and "README" gives "README.~".
  return nom.substr(0, point) + ".~" + nom.substr(point + 1, 2);
}

void remplir_membres(TZipFile& archive, const std::vector<TFichier>& fichiers, uint32_t base) {
  archive.Members.clear();
  archive.TotalPacked = 0;
  for (const TFichier& f : fichiers) {
    const TInstallObj& o = f.Objet;
    // Without any '/', rfind gives npos and npos + 1 wraps to 0, so Folder is empty.
    const size_t barre = f.Destination.rfind('/');
    TFileItem m;
    m.Name = o.State == 2 ? nom_provisoire(o.Nom) : o.Nom;
    m.Folder = f.Destination.substr(0, barre + 1);
    m.PackedSize = o.PackedSize;
    m.Size = o.Size;
    m.Method = o.Method;
    m.Date = o.FileDate;
    m.Crc = o.Crc;
    m.Attributes = o.Attributes;
    m.DataOffset = o.DataOffset;
    // The entry's offset is moved by the base: offset 100 with base 5000 gives 5100.
    m.HeaderOffset = o.HeaderOffset + base;
    m.Skip = o.State == 3;
    // Skipped members are not counted in TotalPacked.
    if (!m.Skip) archive.TotalPacked += o.PackedSize;
    archive.Members.push_back(std::move(m));
  }
}

}  // namespace sembrit
