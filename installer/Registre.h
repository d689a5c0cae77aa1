// The registry, and for a Linux desktop a store of our own, one readable text file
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

// The registry: four roots, keys with subkeys, string and integer values
// ("" names the default value).
class TRegistre {
 public:
  virtual ~TRegistre() = default;
  virtual bool KeyExists(const std::string& racine, const std::string& cle) const = 0;
  // False when the root is not one of the four; *creee tells whether the key is new.
  virtual bool CreateKey(const std::string& racine, const std::string& cle, bool* creee = nullptr) = 0;
  virtual bool ValueExists(const std::string& racine, const std::string& cle, const std::string& nom) const = 0;
  virtual std::optional<std::string> ReadString(const std::string& racine, const std::string& cle,
                                                const std::string& nom) const = 0;
  virtual std::optional<int32_t> ReadInteger(const std::string& racine, const std::string& cle,
                                             const std::string& nom) const = 0;
  // Into an existing key only; false otherwise.
  virtual bool WriteString(const std::string& racine, const std::string& cle, const std::string& nom,
                           const std::string& valeur) = 0;
  virtual bool WriteInteger(const std::string& racine, const std::string& cle, const std::string& nom,
                            int32_t valeur) = 0;
  virtual void DeleteValue(const std::string& racine, const std::string& cle, const std::string& nom) = 0;
  // With its subkeys.
  virtual void DeleteKey(const std::string& racine, const std::string& cle) = 0;
  // Makes the changes last; false on failure.
  virtual bool Save() = 0;
  // Where the registry is kept, for messages.
  virtual std::string nom() const = 0;
};

// The store of a Linux desktop, described above.
class TRegistreFichier final : public TRegistre {
 public:
  explicit TRegistreFichier(std::string fichier);

  bool KeyExists(const std::string& racine, const std::string& cle) const override;
  bool CreateKey(const std::string& racine, const std::string& cle, bool* creee = nullptr) override;
  bool ValueExists(const std::string& racine, const std::string& cle, const std::string& nom) const override;
  std::optional<std::string> ReadString(const std::string& racine, const std::string& cle,
                                        const std::string& nom) const override;
  std::optional<int32_t> ReadInteger(const std::string& racine, const std::string& cle,
                                     const std::string& nom) const override;
  bool WriteString(const std::string& racine, const std::string& cle, const std::string& nom,
                   const std::string& valeur) override;
  bool WriteInteger(const std::string& racine, const std::string& cle, const std::string& nom,
                    int32_t valeur) override;
  void DeleteValue(const std::string& racine, const std::string& cle, const std::string& nom) override;
  void DeleteKey(const std::string& racine, const std::string& cle) override;
  // Writes the store beside the old file, then renames it.
  bool Save() override;
  std::string nom() const override { return fichier_.FileName(); }

 private:
  static std::string section(const std::string& racine, const std::string& cle);
  static std::string nom_valeur(const std::string& nom) { return nom.empty() ? "@" : nom; }
  std::optional<std::string> brut(const std::string& racine, const std::string& cle, const std::string& nom) const;

  TInsFile fichier_;
};

// One of the four root names, written in full.
bool racine_connue(const std::string& racine);

}  // namespace sembrit
