// TZipFile: reads the setup's ZIP archive through its local headers (never
// the central directory), over one or more volumes ("disk.d01", "disk.d02"…)
// or appended to the setup file, and extracts members straight to their
// destination files in fixed 32 768-byte buffers.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace sembrit {

struct TFileItem {
  std::string Name;    // output file name
  std::string Folder;  // destination folder, with its trailing separator
  uint32_t PackedSize = 0, Size = 0, Signature = 0;
  uint16_t Flags = 0, Method = 0;
  uint32_t Date = 0, Crc = 0;
  uint32_t Attributes = 0x20;
  bool Skip = false;
  uint32_t HeaderOffset = 0;  // global position, the base offset included
  uint32_t DataOffset = 0;    // 0: taken from the local header
  std::string Extra;
};

inline constexpr uint32_t SIGNATURE_LOCALE = 0x04034B50;
inline constexpr uint32_t SIGNATURE_CENTRALE = 0x02014B50;
inline constexpr size_t TAILLE_BLOC = 32768;
inline constexpr uint32_t DECALAGE_SETUP = 65536;

// A time as the MS-DOS date (high half) and time (low half), in local time;
// times before 1980 give 1980-01-01.
uint32_t date_dos(int64_t instant);

// The name of volume n: the extension replaced by ".d" and n on two digits.
std::string nom_volume(const std::string& nom, int numero);

class TZipFile {
 public:
  // OpenArchive. A file that exists but cannot be opened is reported through
  // erreur_ouverture (text: the file name; caption "Couldn't open...").
  explicit TZipFile(std::string nom_fichier,
                    const std::function<void(const std::string& texte, const std::string& titre)>&
                        erreur_ouverture = {});
  ~TZipFile();
  TZipFile(const TZipFile&) = delete;
  TZipFile& operator=(const TZipFile&) = delete;

  void ScanHeaders();
  void SetMemberFolder(size_t index, const std::string& dossier);
  bool ExtractMember(size_t index);

  // The member of that name (letter case ignored), or -1.
  long IndexOf(const std::string& nom) const;
  bool a_volume() const { return fd_ >= 0; }

  std::vector<TFileItem> Members;
  uint32_t BaseOffset = 0;
  std::string DefaultFolder;
  uint64_t TotalPacked = 0;
  bool Aborted = false;
  // Next volume number and, in and out, the volume's name; an empty name gives up.
  std::function<void(int numero, std::string& nom)> OnNextVolume;
  std::function<void(int pourcentage)> OnProgress;

 private:
  bool ouvrir_volume(const std::string& nom);
  int numero_volume() const;
  // Changes to the next volume; false when it is refused or cannot be opened.
  bool volume_suivant();
  bool aller_a(uint64_t global);
  bool avancer(uint64_t nombre);
  // Reads exactly n bytes, going on into the next volumes; sets Aborted on
  // a read error or a missing volume.
  bool lire(uint8_t* tampon, size_t n);
  bool lire_entete(TFileItem& item, std::string* nom, std::string* extra);
  bool decompresser(const TFileItem& item, int sortie, uint32_t& crc, uint64_t& produit);
  uint32_t crc_suite(uint32_t crc, const uint8_t* donnees, size_t n) const;
  void progression(size_t lus);

  std::string volume_;
  int fd_ = -1;
  uint64_t taille_volume_ = 0, position_ = 0, avant_ = 0, fait_ = 0;
  std::array<uint32_t, 256> table_crc_{};
  std::vector<uint8_t> entree_, fenetre_;
};

}  // namespace sembrit
