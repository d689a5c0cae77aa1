/*
 * Holds a text file as a list of lines in UTF-8 without line ends. Lines are converted from
 * Windows-1252 on loading and written back with CR LF. Every lookup scans the lines: a section is
 * found by its first header, letter case ignored, and runs until the next line starting with '['.
 * A key matches, case ignored, when '=' follows it. Each change sets modifie_ and the destructor
 * calls UpdateFile, so edits to a file-backed object reach the disk by the time it is destroyed at
 * the latest.
 */
#include "installer/InsFile.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "installer/Texte.h"

namespace sembrit {

namespace {
bool est_entete(std::string_view ligne) { return !ligne.empty() && ligne[0] == '['; }

// The line "key=..." for this key, letter case ignored.
bool ligne_de_cle(std::string_view ligne, std::string_view cle) {
  return ligne.size() > cle.size() && ligne[cle.size()] == '=' && commence_sans_casse(ligne, cle);
}
}  // namespace

TInsFile::TInsFile(std::string nom_fichier) : nom_(std::move(nom_fichier)) {
  std::ifstream entree(nom_, std::ios::binary);
  // An absent or unreadable file leaves the list empty.
  if (!entree) return;
  const std::string octets{std::istreambuf_iterator<char>(entree), std::istreambuf_iterator<char>()};
  charger(octets);
}

TInsFile TInsFile::depuis_texte(std::string_view octets) {
  TInsFile f;
  f.charger(octets);
  return f;
}

void TInsFile::charger(std::string_view octets) {
  size_t debut = 0;
  while (debut < octets.size()) {
    size_t fin = octets.find('\n', debut);
    // suivant steps past the '\n', and a final line with no '\n' ends at the end of the text. A
    // trailing "\n" adds no empty line: "a\r\nb" gives "a" and "b", and "a\n" gives "a".
    const size_t suivant = fin == std::string_view::npos ? octets.size() : fin + 1;
    if (fin == std::string_view::npos) fin = octets.size();
    // Only a CR just before the line end is dropped; a CR elsewhere stays in the line.
    if (fin > debut && octets[fin - 1] == '\r') --fin;
    lignes_.push_back(depuis_1252(octets.substr(debut, fin - debut)));
    debut = suivant;
  }
}

TInsFile::~TInsFile() { UpdateFile(); }

std::string TInsFile::texte() const {
  std::string sortie;
  for (const std::string& l : lignes_) {
    sortie += vers_1252(l);
    // Every line, the last one included, gets CR LF, so the text always ends with a line end.
    sortie += "\r\n";
  }
  return sortie;
}

bool TInsFile::UpdateFile() {
  // An unmodified object, or one with no file name as from depuis_texte, has nothing to write and
  // counts as success.
  if (!modifie_ || nom_.empty()) return true;
  const std::string temporaire = nom_ + ".~tmp";
  {
    std::ofstream sortie(temporaire, std::ios::binary | std::ios::trunc);
    const std::string octets = texte();
    sortie.write(octets.data(), static_cast<std::streamsize>(octets.size()));
    sortie.flush();
    // The stream state is checked after flush, so a failed write is caught before the rename; the
    // partial temporary file is then removed.
    if (!sortie) {
      sortie.close();
      std::remove(temporaire.c_str());
      return false;
    }
  }
  std::error_code erreur;
  // The rename replaces the old file in one step, so the name holds either the old content or the
  // complete new one.
  std::filesystem::rename(temporaire, nom_, erreur);
  if (erreur) {
    std::filesystem::remove(temporaire, erreur);
    return false;
  }
  modifie_ = false;
  return true;
}

long TInsFile::entete(std::string_view section) const {
  for (size_t i = 0; i < lignes_.size(); ++i) {
    const std::string& l = lignes_[i];
    // The length test makes the header exactly "[" + name + "]", so "[Files ]" does not match
    // "Files".
    if (l.size() == section.size() + 2 && l.front() == '[' && l.back() == ']' &&
        egal_sans_casse(std::string_view(l).substr(1, section.size()), section))
      return static_cast<long>(i);
  }
  return -1;
}

long TInsFile::ligne_cle(std::string_view section, std::string_view cle) const {
  const long h = entete(section);
  if (h < 0) return -1;
  // Keys are looked for only up to the next header, so a later repeat of the section is never
  // searched.
  for (size_t i = static_cast<size_t>(h) + 1; i < lignes_.size() && !est_entete(lignes_[i]); ++i)
    if (ligne_de_cle(lignes_[i], cle)) return static_cast<long>(i);
  return -1;
}

std::string TInsFile::ReadString(std::string_view section, std::string_view cle, std::string_view defaut) const {
  const long i = ligne_cle(section, cle);
  if (i < 0) return std::string(defaut);
  // The value is everything after the key's '=', later '=' included: "a=b=c" read with key "a"
  // gives "b=c".
  return lignes_[static_cast<size_t>(i)].substr(cle.size() + 1);
}

bool TInsFile::ReadBool(std::string_view section, std::string_view cle, bool defaut) const {
  const long i = ligne_cle(section, cle);
  if (i < 0) return defaut;
  // Any value other than exactly "0" is true, an empty one included.
  return lignes_[static_cast<size_t>(i)].substr(cle.size() + 1) != "0";
}

int32_t TInsFile::ReadInteger(std::string_view section, std::string_view cle, int32_t defaut) const {
  const long i = ligne_cle(section, cle);
  if (i < 0) return defaut;
  int32_t valeur;
  // A value lire_entier cannot read gives the default.
  return lire_entier(std::string_view(lignes_[static_cast<size_t>(i)]).substr(cle.size() + 1), valeur) ? valeur
                                                                                                       : defaut;
}

void TInsFile::WriteString(std::string_view section, std::string_view cle, std::string_view valeur) {
  std::string ligne(cle);
  ligne += '=';
  ligne += valeur;
  modifie_ = true;
  const long h = entete(section);
  if (h < 0) {
    AddSection(section);
    // A new section goes at the end, after the blank line AddSection puts before it.
    lignes_.push_back(std::move(ligne));
    return;
  }
  size_t i = static_cast<size_t>(h) + 1;
  // The search also stops at an empty line, so a new key is inserted before the blank line that
  // separates sections and stays with its own section.
  for (; i < lignes_.size() && !lignes_[i].empty() && !est_entete(lignes_[i]); ++i)
    if (ligne_de_cle(lignes_[i], cle)) {
      lignes_[i] = std::move(ligne);
      return;
    }
  lignes_.insert(lignes_.begin() + static_cast<long>(i), std::move(ligne));
}

void TInsFile::AddSection(std::string_view section) {
  if (entete(section) >= 0) return;
  // A blank line separates the new header from earlier content, but none is added at the start of
  // an empty file.
  if (!lignes_.empty()) lignes_.emplace_back();
  std::string ligne = "[";
  ligne.append(section).append("]");
  lignes_.push_back(std::move(ligne));
  modifie_ = true;
}

void TInsFile::EraseSection(std::string_view section) {
  // The header is searched again after each erase because the indexes have shifted; the loop ends
  // once no copy of the section is left.
  for (long h = entete(section); h >= 0; h = entete(section)) {
    auto fin = lignes_.begin() + h + 1;
    while (fin != lignes_.end() && !est_entete(*fin)) ++fin;
    // The blank line that parted it from the section before goes too.
    auto debut = lignes_.begin() + h;
    // Dropping the blank line before the header keeps two blank lines from meeting where the
    // section was.
    if (debut != lignes_.begin() && (debut - 1)->empty()) --debut;
    lignes_.erase(debut, fin);
    modifie_ = true;
  }
}

void TInsFile::DeleteKey(std::string_view section, std::string_view cle) {
  const long i = ligne_cle(section, cle);
  if (i < 0) return;
  // Only the first matching line goes; repeats of the key stay.
  lignes_.erase(lignes_.begin() + i);
  modifie_ = true;
}

std::vector<std::string> TInsFile::Sections() const {
  std::vector<std::string> noms;
  for (const std::string& l : lignes_)
    if (l.size() >= 2 && l.front() == '[' && l.back() == ']') {
      std::string nom = l.substr(1, l.size() - 2);
      bool deja = false;
      for (const std::string& n : noms) deja = deja || egal_sans_casse(n, nom);
      if (!deja) noms.push_back(std::move(nom));
    }
  return noms;
}

void TInsFile::WriteInteger(std::string_view section, std::string_view cle, int32_t valeur) {
  WriteString(section, cle, std::to_string(valeur));
}

void TInsFile::ReadSection(std::string_view section, std::vector<std::string>& cles) const {
  cles.clear();
  const long h = entete(section);
  if (h < 0) return;
  for (size_t i = static_cast<size_t>(h) + 1; i < lignes_.size() && !est_entete(lignes_[i]); ++i) {
    const size_t egal = lignes_[i].find('=');
    // Lines without '=' are skipped, and keys keep their written letter case.
    if (egal != std::string::npos) cles.push_back(lignes_[i].substr(0, egal));
  }
}

void TInsFile::ReadSectionValues(std::string_view section, std::vector<std::string>& lignes) const {
  lignes.clear();
  const long h = entete(section);
  if (h < 0) return;
  for (size_t i = static_cast<size_t>(h) + 1; i < lignes_.size() && !est_entete(lignes_[i]); ++i)
    if (lignes_[i].find('=') != std::string::npos) lignes.push_back(lignes_[i]);
}

}  // namespace sembrit
