// Any bytes given as an installation script are read without fault: every
// key, line format and macro of the engine; a written key reads back, and
// the text written reads again as the same lines.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "installer/InsFile.h"
#include "installer/Script.h"

using namespace sembrit;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // depuis_texte gives an object with no file name, so the WriteString below never reaches the
  // disk.
  TInsFile script = TInsFile::depuis_texte(std::string_view(reinterpret_cast<const char*>(data), size));
  const TApplication a = TApplication::lire(script);
  decoder_id(a.ID);
  TDossiers dossiers;
  dossiers.ProgramFiles = "/home/u/.local/share/";
  dossiers.Lecteur = "/home/u";
  TContexteMacros c{chemin_natif(proposer_destination(a.DefaultDir, dossiers)), "/media/cd/", dossiers};
  std::vector<std::string> cles;
  script.ReadSection(SECTION_FICHIERS, cles);
  for (const std::string& cle : cles) {
    TInstallObj o;
    if (lire_ligne_fichier(script.ReadString(SECTION_FICHIERS, cle, ""), o) == LigneFichier::Lue) {
      // A file entry that reads must name a plain file, never an empty name or a path.
      if (o.Nom.empty() || o.Nom.find_first_of("/\\") != std::string::npos) std::abort();
      ExpandMacros(o.Dossier, c);
    }
  }
  script.ReadSectionValues(SECTION_ICONES, cles);
  for (const std::string& ligne : cles) {
    // ReadSectionValues keeps only lines holding '=', so the shortcut's text starts just after the
    // first one.
    const TRaccourci r = lire_ligne_icone(ligne.substr(ligne.find('=') + 1));
    ExpandMacros(r.Cible, c);
    if (nom_fichier_raccourci(r.Nom).find_first_of("*./:<>?\\|") != std::string::npos) std::abort();
  }
  script.ReadSectionValues(SECTION_REGISTRE, cles);
  std::string racine = "HKEY_LOCAL_MACHINE";
  for (const std::string& ligne : cles) {
    TEntreeRegistre e;
    lire_ligne_registre(ligne.substr(ligne.find('=') + 1), racine, e);
  }
  // Writing the lines as text and loading it again must give the same lines, which checks that CR
  // LF and the Windows-1252 conversion go both ways.
  const std::vector<std::string> avant = TInsFile::depuis_texte(script.texte()).Lignes();
  if (avant != script.Lignes()) std::abort();
  script.WriteString("Files", "7", "valeur=;x");
  // Section names match with letter case ignored, so "files" finds the key written under "Files";
  // the '=' and ';' in the value must come back as written.
  if (script.ReadString("files", "7", "") != "valeur=;x") std::abort();
  return 0;
}
