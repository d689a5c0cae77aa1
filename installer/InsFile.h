// TInsFile: reader and writer of the installer's INI-like text files (the
// script "install.dat" and the uninstall record "uninstal.dat").
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sembrit {

class TInsFile {
 public:
  // Loads the whole file; an absent or unreadable file gives an empty list.
  explicit TInsFile(std::string nom_fichier);
  // An object built from text in memory (Windows-1252 bytes) is never written back.
  static TInsFile depuis_texte(std::string_view octets);
  // Writes the lines back when they were modified.
  ~TInsFile();
  TInsFile(TInsFile&&) = default;
  TInsFile(const TInsFile&) = delete;
  TInsFile& operator=(const TInsFile&) = delete;

  std::string ReadString(std::string_view section, std::string_view cle, std::string_view defaut) const;
  bool ReadBool(std::string_view section, std::string_view cle, bool defaut) const;
  int32_t ReadInteger(std::string_view section, std::string_view cle, int32_t defaut) const;
  void WriteString(std::string_view section, std::string_view cle, std::string_view valeur);
  void WriteInteger(std::string_view section, std::string_view cle, int32_t valeur);
  void ReadSection(std::string_view section, std::vector<std::string>& cles) const;
  void ReadSectionValues(std::string_view section, std::vector<std::string>& lignes) const;
  bool SectionExists(std::string_view section) const { return entete(section) >= 0; }
  // Adds the header of an absent section (after an empty line), as WriteString does.
  void AddSection(std::string_view section);
  // Removes every occurrence of the section with its lines.
  void EraseSection(std::string_view section);
  // Removes the key's line from the section's first occurrence.
  void DeleteKey(std::string_view section, std::string_view cle);
  // The names of all sections, in file order (repeated ones once).
  std::vector<std::string> Sections() const;

  // Writes the lines now (CR LF, Windows-1252) when modified: beside the old
  // file, which is replaced only once the new one is complete. False when
  // the file could not be written; the modified flag then stays set.
  bool UpdateFile();

  const std::string& FileName() const { return nom_; }
  bool Modified() const { return modifie_; }
  const std::vector<std::string>& Lignes() const { return lignes_; }
  // The file as it would be written.
  std::string texte() const;

 private:
  TInsFile() = default;
  void charger(std::string_view octets);
  // Index of the first header of the section, or -1.
  long entete(std::string_view section) const;
  // Index of the section's first line with the key, or -1.
  long ligne_cle(std::string_view section, std::string_view cle) const;

  std::string nom_;
  std::vector<std::string> lignes_;  // UTF-8, without line ends
  bool modifie_ = false;
};

}  // namespace sembrit
