/*
 * Reads a ZIP archive by walking its local headers one after another from BaseOffset, across
 * numbered volumes, and extracts members either by plain copy or by zlib raw inflate. Offsets are
 * global: avant_ holds the total size of the volumes already left and position_ the offset inside
 * the open one, so aller_a, avancer and lire can hide volume changes, which ask OnNextVolume for
 * each next file name. ScanHeaders must run first to fill Members; callers may then set folders or
 * Skip. ExtractMember writes each member to a temporary file, which replaces its destination only
 * once the member's size and CRC match.
 */
#include "installer/SVZip.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include "installer/Dossiers.h"
#include "installer/Texte.h"

namespace sembrit {

namespace {
// Fixed part of a local file header, before the name and the extra field.
constexpr size_t LONGUEUR_ENTETE = 30;
// Upper bound for both the name and the extra field read by lire_entete, since both pass through
// one stack buffer of this size.
constexpr size_t LONGUEUR_NOM_MAX = 260;

// Little-endian 16-bit value, as ZIP header fields are stored; double_mot joins two of them into
// 32 bits.
uint16_t mot(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t double_mot(const uint8_t* p) { return mot(p) | (static_cast<uint32_t>(mot(p + 2)) << 16); }

// A member name is a plain file name: nothing that leads out of its folder.
bool nom_sur(const std::string& nom) {
  // Example: "a.txt" passes, while "../a", "sub/a" and "sub\a" are refused, so the joined output
  // path gets no further folder parts.
  return !nom.empty() && nom != "." && nom != ".." && nom.find_first_of("/\\") == std::string::npos &&
         nom.find('\0') == std::string::npos;
}

// Loops because write may accept fewer bytes than asked; an interrupted call is retried, while an
// error or a zero-byte write fails the whole output.
bool ecrire_tout(int fd, const uint8_t* donnees, size_t n) {
  while (n > 0) {
    const ssize_t e = ::write(fd, donnees, n);
    if (e < 0 && errno == EINTR) continue;
    if (e <= 0) return false;
    donnees += e;
    n -= static_cast<size_t>(e);
  }
  return true;
}

// The MS-DOS date (high half) and time (low half), as local time.
void dater(int fd, uint32_t date_dos) {
  std::tm t{};
  // Example: 2000-01-02 03:04:06 is stored as year 20 counted from 1980, month 1, day 2, hour 3,
  // minute 4 and 3 two-second units, the layout date_dos writes.
  t.tm_year = static_cast<int>((date_dos >> 25) & 0x7F) + 80;
  t.tm_mon = static_cast<int>((date_dos >> 21) & 0x0F) - 1;
  t.tm_mday = static_cast<int>((date_dos >> 16) & 0x1F);
  t.tm_hour = static_cast<int>((date_dos >> 11) & 0x1F);
  t.tm_min = static_cast<int>((date_dos >> 5) & 0x3F);
  t.tm_sec = static_cast<int>(date_dos & 0x1F) * 2;
  // Lets mktime decide whether daylight saving applies on that local date.
  t.tm_isdst = -1;
  const std::time_t instant = std::mktime(&t);
  // An impossible date leaves the file's times as they were.
  if (instant == static_cast<std::time_t>(-1)) return;
  // Access and modification times both take the archive's time.
  const timespec temps[2] = {{instant, 0}, {instant, 0}};
  ::futimens(fd, temps);
}

// Windows attributes in the low byte (0x01 read-only); the Unix permission
// bits, when the packer knew them, in the high half as Info-ZIP keeps them.
void attribuer(int fd, uint32_t attributs) {
  struct stat etat{};
  if (::fstat(fd, &etat) != 0) return;
  // Starts from the mode the file was created with, so a member without Unix bits keeps that mode.
  mode_t mode = etat.st_mode & 07777;
  // Example: attributes 0x81A40000 give a high half of 0x81A4, whose low nine bits are 0644.
  if (attributs >> 16) mode = static_cast<mode_t>((attributs >> 16) & 0777);
  // Read-only clears every write bit, on top of any Unix bits.
  if (attributs & 0x01) mode &= static_cast<mode_t>(~0222);
  ::fchmod(fd, mode);
}
}  // namespace

uint32_t date_dos(int64_t instant) {
  const auto t_instant = static_cast<std::time_t>(instant);
  std::tm t{};
  localtime_r(&t_instant, &t);
  // Years before 1980 cannot be stored, so they become year 0, month 1, day 1, which is
  // 1980-01-01.
  if (t.tm_year < 80) return (1u << 21) | (1u << 16);
  // Year offset from 1980 goes in bits 25-31, month in 21-24, day in 16-20, hour in 11-15, minute
  // in 5-10 and halved seconds in 0-4, so odd seconds round down.
  return (static_cast<uint32_t>(t.tm_year - 80) << 25) | (static_cast<uint32_t>(t.tm_mon + 1) << 21) |
         (static_cast<uint32_t>(t.tm_mday) << 16) | (static_cast<uint32_t>(t.tm_hour) << 11) |
         (static_cast<uint32_t>(t.tm_min) << 5) | (static_cast<uint32_t>(t.tm_sec) / 2);
}

std::string nom_volume(const std::string& nom, int numero) {
  // Example: "media/disk.dat" with 2 gives "media/disk.d02"; for "v1.0/disk" the last dot lies
  // before the last separator, so the whole name is kept and ".d02" is appended.
  const size_t point = nom.rfind('.');
  const size_t barre = nom.find_last_of("/\\");
  const std::string base =
      point == std::string::npos || (barre != std::string::npos && point < barre) ? nom : nom.substr(0, point);
  char extension[16];
  std::snprintf(extension, sizeof extension, ".d%02d", numero);
  return base + extension;
}

TZipFile::TZipFile(std::string nom_fichier,
                   const std::function<void(const std::string&, const std::string&)>& erreur_ouverture)
    : entree_(TAILLE_BLOC), fenetre_(TAILLE_BLOC) {
  // Table for the reflected CRC-32 polynomial used by ZIP, one entry per byte value, read by
  // crc_suite.
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table_crc_[n] = c;
  }
  volume_ = std::move(nom_fichier);
  std::error_code e;
  // A missing file is not reported; the object just has no open volume, which a_volume shows. Only
  // an existing file that fails to open, or that is not a regular file, reaches erreur_ouverture.
  if (std::filesystem::exists(volume_, e) && !ouvrir_volume(volume_) && erreur_ouverture)
    erreur_ouverture(volume_, "Couldn't open...");
}

TZipFile::~TZipFile() {
  if (fd_ >= 0) ::close(fd_);
}

bool TZipFile::ouvrir_volume(const std::string& nom) {
  const int fd = ::open(chemin_natif(nom).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat etat{};
  if (::fstat(fd, &etat) != 0 || !S_ISREG(etat.st_mode)) {
    ::close(fd);
    return false;
  }
  // The previous volume is closed only after the new one has opened, so a failure leaves the
  // current volume in use.
  if (fd_ >= 0) ::close(fd_);
  fd_ = fd;
  volume_ = nom;
  taille_volume_ = static_cast<uint64_t>(etat.st_size);
  position_ = 0;
  return true;
}

int TZipFile::numero_volume() const {
  const size_t point = volume_.rfind('.');
  // Reads the two digits after ".d" or ".D", so "disk.d07" gives 7; any other name counts as
  // volume 1, which makes the first next volume 2.
  if (point != std::string::npos && point + 3 < volume_.size() && (volume_[point + 1] == 'd' || volume_[point + 1] == 'D') &&
      std::isdigit(static_cast<unsigned char>(volume_[point + 2])) &&
      std::isdigit(static_cast<unsigned char>(volume_[point + 3])))
    return (volume_[point + 2] - '0') * 10 + (volume_[point + 3] - '0');
  return 1;
}

bool TZipFile::volume_suivant() {
  std::string nom = volume_;
  const int numero = numero_volume() + 1;
  // OnNextVolume gets the current name and may change it; with no handler, or past 99, the change
  // is given up, matching the two digits nom_volume writes.
  if (OnNextVolume && numero <= 99) OnNextVolume(numero, nom);
  else nom.clear();
  const uint64_t taille_quittee = taille_volume_;
  if (nom.empty() || !ouvrir_volume(nom)) {
    Aborted = true;
    return false;
  }
  // The size of the volume just left is added only on success, so global offsets keep pointing at
  // the same bytes.
  avant_ += taille_quittee;
  return true;
}

bool TZipFile::aller_a(uint64_t global) {
  // Offsets before the open volume cannot be reached, since earlier volumes are never reopened.
  if (fd_ < 0 || global < avant_) return false;
  uint64_t cible = global - avant_;
  // A member larger than a volume may need several changes in one seek.
  while (cible > taille_volume_) {
    const uint64_t taille_quittee = taille_volume_;
    if (!volume_suivant()) return false;
    cible -= taille_quittee;
  }
  if (::lseek(fd_, static_cast<off_t>(cible), SEEK_SET) < 0) return false;
  position_ = cible;
  return true;
}

// Relative move from the current global position.
bool TZipFile::avancer(uint64_t nombre) { return aller_a(avant_ + position_ + nombre); }

bool TZipFile::lire(uint8_t* tampon, size_t n) {
  if (fd_ < 0) return false;
  while (n > 0) {
    const ssize_t r = ::read(fd_, tampon, n);
    if (r < 0 && errno == EINTR) continue;
    if (r > 0) {
      position_ += static_cast<uint64_t>(r);
      tampon += r;
      n -= static_cast<size_t>(r);
      continue;
    }
    // Nothing more here: a read error while the volume still has bytes, else its end.
    if (r < 0 || position_ < taille_volume_) {
      Aborted = true;
      return false;
    }
    if (!volume_suivant()) return false;
  }
  return true;
}

uint32_t TZipFile::crc_suite(uint32_t crc, const uint8_t* donnees, size_t n) const {
  // Table-driven update; the caller starts from 0xFFFFFFFF and inverts the final value.
  for (size_t i = 0; i < n; ++i) crc = table_crc_[(crc ^ donnees[i]) & 0xFF] ^ (crc >> 8);
  return crc;
}

void TZipFile::progression(size_t lus) {
  fait_ += lus;
  if (OnProgress && TotalPacked > 0)
    OnProgress(static_cast<int>(std::min<uint64_t>(fait_ * 100 / TotalPacked, 100)));
}

bool TZipFile::lire_entete(TFileItem& item, std::string* nom, std::string* extra) {
  uint8_t e[LONGUEUR_ENTETE];
  if (!lire(e, sizeof e)) return false;
  item.Signature = double_mot(e);
  // Any other signature, such as the central directory's, makes this fail, which ends ScanHeaders.
  if (item.Signature != SIGNATURE_LOCALE && item.Signature != 0x50000000) return false;
  item.Flags = mot(e + 6);
  item.Method = mot(e + 8);
  // Date half high and time half low, the layout dater and date_dos use.
  item.Date = (static_cast<uint32_t>(mot(e + 12)) << 16) | mot(e + 10);
  item.Crc = double_mot(e + 14);
  item.PackedSize = double_mot(e + 18);
  item.Size = double_mot(e + 22);
  const size_t longueur_nom = mot(e + 26), longueur_extra = mot(e + 28);
  // With no name wanted, the name and extra are only skipped, which leaves the reader at the
  // member's data.
  if (!nom) return avancer(longueur_nom + longueur_extra);
  // An empty name, or a name or extra longer than the buffer, rejects the header.
  if (longueur_nom == 0 || longueur_nom > LONGUEUR_NOM_MAX || longueur_extra > LONGUEUR_NOM_MAX) return false;
  uint8_t tampon[LONGUEUR_NOM_MAX];
  if (!lire(tampon, longueur_nom)) return false;
  nom->assign(reinterpret_cast<const char*>(tampon), longueur_nom);
  if (longueur_extra > 0) {
    if (!lire(tampon, longueur_extra)) return false;
    // extra must be non-null whenever nom is.
    extra->assign(reinterpret_cast<const char*>(tampon), longueur_extra);
  }
  return true;
}

void TZipFile::ScanHeaders() {
  if (!aller_a(BaseOffset)) return;
  for (;;) {
    const uint64_t debut = avant_ + position_;
    TFileItem item;
    std::string nom, extra;
    // HeaderOffset has 32 bits, so a header past that range ends the scan.
    if (debut > UINT32_MAX || !lire_entete(item, &nom, &extra)) return;
    // Names are stored in the archive's code page; UTF-8 names (bit 11) are kept as they are.
    item.Name = item.Flags & 0x800 ? nom : depuis_1252(nom);
    item.Extra = std::move(extra);
    item.HeaderOffset = static_cast<uint32_t>(debut);
    TotalPacked += item.PackedSize;
    Members.push_back(item);
    // Data follows its header directly, so skipping PackedSize reaches the next header; the loop
    // ends at the first position that does not read as a local header.
    if (!avancer(item.PackedSize)) return;
  }
}

void TZipFile::SetMemberFolder(size_t index, const std::string& dossier) {
  if (index < Members.size()) Members[index].Folder = dossier;
}

long TZipFile::IndexOf(const std::string& nom) const {
  for (size_t i = 0; i < Members.size(); ++i)
    if (egal_sans_casse(Members[i].Name, nom)) return static_cast<long>(i);
  return -1;
}

bool TZipFile::decompresser(const TFileItem& item, int sortie, uint32_t& crc, uint64_t& produit) {
  uint64_t reste = item.PackedSize;
  if (item.Method == 0) {
    // Stored data must be exactly as large as announced.
    if (item.PackedSize != item.Size) return false;
    while (reste > 0) {
      const size_t n = static_cast<size_t>(std::min<uint64_t>(reste, TAILLE_BLOC));
      if (!lire(entree_.data(), n)) return false;
      reste -= n;
      progression(n);
      crc = crc_suite(crc, entree_.data(), n);
      produit += n;
      if (!ecrire_tout(sortie, entree_.data(), n)) return false;
    }
    return true;
  }
  z_stream z{};
  // Negative window bits select raw deflate with no zlib header, as ZIP stores it.
  if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return false;
  bool fini = false, bon = true;
  while (bon && !fini) {
    // Input is refilled only once zlib has consumed the whole block, at most TAILLE_BLOC bytes and
    // never past PackedSize.
    if (z.avail_in == 0) {
      if (reste == 0) {
        bon = false;  // the data ends before the last block
        break;
      }
      const size_t n = static_cast<size_t>(std::min<uint64_t>(reste, TAILLE_BLOC));
      if (!lire(entree_.data(), n)) {
        bon = false;
        break;
      }
      reste -= n;
      progression(n);
      z.next_in = entree_.data();
      z.avail_in = static_cast<uInt>(n);
    }
    z.next_out = fenetre_.data();
    z.avail_out = static_cast<uInt>(fenetre_.size());
    const int r = inflate(&z, Z_NO_FLUSH);
    if (r == Z_STREAM_END) fini = true;
    const size_t n = fenetre_.size() - z.avail_out;
    // Z_BUF_ERROR with no input left only means zlib needs more; the next turn refills, or fails
    // when nothing remains.
    if (r != Z_OK && r != Z_STREAM_END && !(r == Z_BUF_ERROR && z.avail_in == 0)) bon = false;
    // More than the header announced: refused before it is written.
    if (produit + n > item.Size) bon = false;
    if (bon && n > 0) {
      crc = crc_suite(crc, fenetre_.data(), n);
      produit += n;
      bon = ecrire_tout(sortie, fenetre_.data(), n);
    }
  }
  inflateEnd(&z);
  return bon;
}

bool TZipFile::ExtractMember(size_t index) {
  if (index >= Members.size()) return false;
  const TFileItem& item = Members[index];
  // A skipped member counts as done without touching the disk.
  if (item.Skip) return true;
  // Only stored (0) and deflated (8) members can be extracted.
  if (item.Method != 0 && item.Method != 8) return false;
  if (!nom_sur(item.Name)) return false;
  if (!aller_a(item.HeaderOffset)) return false;
  // DataOffset 0 means the local header is read again to skip its name and extra; otherwise the
  // data starts DataOffset bytes after the header.
  if (item.DataOffset == 0) {
    TFileItem local;
    if (!lire_entete(local, nullptr, nullptr)) return false;
  } else if (!avancer(item.DataOffset)) {
    return false;
  }

  std::string dossier = item.Folder.empty() ? DefaultFolder : item.Folder;
  if (!dossier.empty() && dossier.back() != '/' && dossier.back() != '\\') dossier += '/';
  const std::string chemin = chemin_natif(dossier + item.Name);
  std::error_code e;
  // Folder creation errors are not checked here; the open below fails instead.
  if (!dossier.empty()) std::filesystem::create_directories(chemin_natif(dossier), e);
  // Written beside the destination, which is replaced only when the file is whole and checked.
  const std::string provisoire = chemin + ".~sembrit";
  // O_NOFOLLOW makes the open fail if the temporary name is a symbolic link.
  const int sortie = ::open(provisoire.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0666);
  if (sortie < 0) return false;
  bool bon = true;
  uint32_t crc = 0xFFFFFFFFu;
  // An empty member reads nothing and gets no CRC check.
  if (item.PackedSize > 0) {
    uint64_t produit = 0;
    bon = decompresser(item, sortie, crc, produit) && produit == item.Size;
    crc = ~crc;
    // A stored CRC of 0 skips the check.
    if (bon && item.Crc != 0 && item.Crc != crc) bon = false;
  }
  // An empty member is dated too: left at the time of extraction, it would
  // look newer than the archive's copy at the next installation.
  if (bon) {
    dater(sortie, item.Date);
    attribuer(sortie, item.Attributes);
  }
  // A failed close counts as a failed write.
  if (::close(sortie) != 0) bon = false;
  if (bon) bon = std::rename(provisoire.c_str(), chemin.c_str()) == 0;
  // On any failure the destination stays as it was and the partial file is removed.
  if (!bon) ::unlink(provisoire.c_str());
  return bon;
}

}  // namespace sembrit
