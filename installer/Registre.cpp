/*
 * Keeps a registry in one text file through TInsFile, with each key as a section named after its
 * root and path, and each value as a line whose text begins with "sz:" or "dword:". Reads and
 * writes work on fichier_, and the file on disk is rewritten only when Save calls UpdateFile.
 * KeyExists is the gate for every read and write, so a value can only go into a key that CreateKey
 * made first. DeleteKey also removes sections below the key, then parents left empty.
 */
#include "installer/Registre.h"

#include <filesystem>
#include <vector>

#include "installer/Texte.h"

namespace sembrit {

TRegistreFichier::TRegistreFichier(std::string fichier) : fichier_(std::move(fichier)) {}

bool racine_connue(const std::string& racine) {
  for (const char* r : RACINES)
    if (racine == r) return true;
  return false;
}

// The section name is the root, then a backslash and the key when there is one:
// ("HKEY_CURRENT_USER", "Software\X") gives "HKEY_CURRENT_USER\Software\X".
std::string TRegistreFichier::section(const std::string& racine, const std::string& cle) {
  std::string s = racine;
  if (!cle.empty()) s.append("\\").append(cle);
  return s;
}

bool TRegistreFichier::KeyExists(const std::string& racine, const std::string& cle) const {
  // A root with an empty key always exists.
  return racine_connue(racine) && (cle.empty() || fichier_.SectionExists(section(racine, cle)));
}

bool TRegistreFichier::CreateKey(const std::string& racine, const std::string& cle, bool* creee) {
  if (creee) *creee = false;
  // Keys are made of non-empty names; brackets would break the file's sections.
  if (!racine_connue(racine) || cle.empty() || cle.find_first_of("[]\r\n") != std::string::npos) return false;
  // Walks each backslash so every ancestor gets its own section: "A\B" adds "A", then "A\B". A
  // doubled or trailing backslash gives a part ending in '\' and is refused.
  for (size_t p = 0; p != std::string::npos;) {
    p = cle.find('\\', p + 1);
    const std::string partie = cle.substr(0, p);
    if (partie.empty() || partie.back() == '\\') return false;
    if (!fichier_.SectionExists(section(racine, partie))) {
      fichier_.AddSection(section(racine, partie));
      // Reports true only when the full key itself was added.
      if (creee && p == std::string::npos) *creee = true;
    }
  }
  return true;
}

std::optional<std::string> TRegistreFichier::brut(const std::string& racine, const std::string& cle,
                                           const std::string& nom) const {
  if (!KeyExists(racine, cle)) return std::nullopt;
  // A one-character null default marks a missing value, so an empty stored value still counts as
  // present.
  const std::string absent(1, '\0');
  const std::string v = fichier_.ReadString(section(racine, cle), nom_valeur(nom), absent);
  if (v == absent) return std::nullopt;
  return v;
}

bool TRegistreFichier::ValueExists(const std::string& racine, const std::string& cle, const std::string& nom) const {
  return brut(racine, cle, nom).has_value();
}

std::optional<std::string> TRegistreFichier::ReadString(const std::string& racine, const std::string& cle,
                                                 const std::string& nom) const {
  const auto v = brut(racine, cle, nom);
  if (!v) return std::nullopt;
  // The type prefix is stripped; a dword is read as its digits, and a line without a prefix is
  // returned as is.
  if (v->rfind("sz:", 0) == 0) return v->substr(3);
  if (v->rfind("dword:", 0) == 0) return v->substr(6);
  return v;
}

std::optional<int32_t> TRegistreFichier::ReadInteger(const std::string& racine, const std::string& cle,
                                              const std::string& nom) const {
  // Goes through ReadString, so "dword:42" is parsed from "42".
  const auto v = ReadString(racine, cle, nom);
  int32_t n;
  if (!v || !lire_entier(*v, n)) return std::nullopt;
  return n;
}

bool TRegistreFichier::WriteString(const std::string& racine, const std::string& cle, const std::string& nom,
                            const std::string& valeur) {
  // One line per value: a line break would make another entry.
  if (!KeyExists(racine, cle) || cle.empty() || nom.find_first_of("=\r\n") != std::string::npos ||
      valeur.find_first_of("\r\n") != std::string::npos)
    return false;
  fichier_.WriteString(section(racine, cle), nom_valeur(nom), "sz:" + valeur);
  return true;
}

bool TRegistreFichier::WriteInteger(const std::string& racine, const std::string& cle, const std::string& nom,
                             int32_t valeur) {
  // As in WriteString, values can't be written at root level because an empty cle is refused.
  if (!KeyExists(racine, cle) || cle.empty() || nom.find_first_of("=\r\n") != std::string::npos) return false;
  fichier_.WriteString(section(racine, cle), nom_valeur(nom), "dword:" + std::to_string(valeur));
  return true;
}

void TRegistreFichier::DeleteValue(const std::string& racine, const std::string& cle, const std::string& nom) {
  if (KeyExists(racine, cle) && !cle.empty()) fichier_.DeleteKey(section(racine, cle), nom_valeur(nom));
}

void TRegistreFichier::DeleteKey(const std::string& racine, const std::string& cle) {
  if (!racine_connue(racine) || cle.empty()) return;
  // Collects the section and every section below it, ignoring letter case; with seulement_si_vide,
  // a parent that has values or another subsection is kept, and false is returned.
  const auto effacer = [&](const std::string& nom, bool seulement_si_vide) {
    const std::vector<std::string> sections = fichier_.Sections();
    std::vector<std::string> sous;
    for (const std::string& s : sections)
      if (egal_sans_casse(s, nom) || (s.size() > nom.size() && s[nom.size()] == '\\' && commence_sans_casse(s, nom)))
        sous.push_back(s);
    std::vector<std::string> valeurs;
    fichier_.ReadSectionValues(nom, valeurs);
    // sous includes the section itself, so more than one entry means another subkey remains.
    if (seulement_si_vide && (sous.size() > 1 || !valeurs.empty())) return false;
    for (const std::string& s : sous) fichier_.EraseSection(s);
    return true;
  };
  effacer(section(racine, cle), false);
  // In this store the parents exist only for their subkeys: those left empty go too.
  for (std::string parent = cle; parent.find('\\') != std::string::npos;) {
    parent.resize(parent.rfind('\\'));
    if (!effacer(section(racine, parent), true)) break;
  }
}

bool TRegistreFichier::Save() {
  std::error_code e;
  const std::filesystem::path chemin(fichier_.FileName());
  // An empty store leaves no file behind, nor the folder made for it.
  if (fichier_.Sections().empty()) {
    std::filesystem::remove(chemin, e);
    if (chemin.has_parent_path() && std::filesystem::is_empty(chemin.parent_path(), e))
      std::filesystem::remove(chemin.parent_path(), e);
    return true;
  }
  // Creates the parent folders before writing.
  if (chemin.has_parent_path()) std::filesystem::create_directories(chemin.parent_path(), e);
  return fichier_.UpdateFile();
}

}  // namespace sembrit
