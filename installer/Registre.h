// The registry of a Linux desktop: a store of our own, one readable text file
// (TInsFile format). Each key is a section "[ROOT\path]" (letter case
// ignored, as Windows does); each value a line "name=sz:text" or
// "name=dword:number", the default value named "@". Creating a key creates
// its missing parents; deleting one deletes its subkeys.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "installer/InsFile.h"

namespace sembrit {

inline constexpr const char* RACINES[] = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE",
                                          "HKEY_USERS"};

class TRegistre {
 public:
  explicit TRegistre(std::string fichier);

  bool KeyExists(const std::string& racine, const std::string& cle) const;
  // False when the root is not one of the four; *creee tells whether the key is new.
  bool CreateKey(const std::string& racine, const std::string& cle, bool* creee = nullptr);
  bool ValueExists(const std::string& racine, const std::string& cle, const std::string& nom) const;
  std::optional<std::string> ReadString(const std::string& racine, const std::string& cle,
                                        const std::string& nom) const;
  std::optional<int32_t> ReadInteger(const std::string& racine, const std::string& cle,
                                     const std::string& nom) const;
  // Into an existing key only; false otherwise.
  bool WriteString(const std::string& racine, const std::string& cle, const std::string& nom,
                   const std::string& valeur);
  bool WriteInteger(const std::string& racine, const std::string& cle, const std::string& nom, int32_t valeur);
  void DeleteValue(const std::string& racine, const std::string& cle, const std::string& nom);
  void DeleteKey(const std::string& racine, const std::string& cle);
  // Writes the store (beside the old file, then renamed); false on failure.
  bool Save();

  const TInsFile& fichier() const { return fichier_; }

 private:
  static bool racine_connue(const std::string& racine);
  static std::string section(const std::string& racine, const std::string& cle);
  static std::string nom_valeur(const std::string& nom) { return nom.empty() ? "@" : nom; }
  std::optional<std::string> brut(const std::string& racine, const std::string& cle, const std::string& nom) const;

  TInsFile fichier_;
};

}  // namespace sembrit
