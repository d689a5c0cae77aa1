/*
 * Builds a setup from a description script and a program folder. It lists and sorts the folder,
 * then deflates each file into an in-memory ZIP archive while filling that file's [Files] entry.
 * It then writes install.dat, the launcher with the archive or its volumes, and optionally a copy
 * of the engine. Archive offsets count from a base: DECALAGE_SETUP when the archive follows the
 * launcher in "setup", 0 in volumes. The logo and uninstaller join the files' archive, or a second
 * archive appended to "setup" when volumes are made.
 */
#include "installer/packer/Paquet.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <zlib.h>

#include "installer/InsFile.h"
#include "installer/SVZip.h"
#include "installer/Script.h"
#include "installer/Texte.h"

namespace fs = std::filesystem;

namespace sembrit {

namespace {
constexpr std::string_view SECTION_PAQUET = "Pack";

// ZIP fields are little-endian, low byte first, so 0x1234 is written 0x34 0x12.
void mot(std::string& s, uint32_t v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>((v >> 8) & 0xFF);
}
void double_mot(std::string& s, uint32_t v) {
  mot(s, v & 0xFFFF);
  mot(s, v >> 16);
}

bool lire_fichier(const fs::path& chemin, std::string& octets) {
  std::ifstream f(chemin, std::ios::binary);
  if (!f) return false;
  octets.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  return !f.bad();
}

bool ecrire_fichier(const fs::path& chemin, std::string_view octets) {
  std::ofstream f(chemin, std::ios::binary | std::ios::trunc);
  f.write(octets.data(), static_cast<std::streamsize>(octets.size()));
  // True only if every byte reached the file; a failed open also shows here, since the write and
  // flush then fail.
  return static_cast<bool>(f.flush());
}

std::string deflater(const std::string& donnees, int niveau) {
  z_stream z{};
  // Negative window bits give raw Deflate with no zlib header or checksum, as ZIP members hold.
  // The output is sized by deflateBound so that one Z_FINISH call completes the stream.
  deflateInit2(&z, niveau, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
  std::string sortie(deflateBound(&z, static_cast<uLong>(donnees.size())), '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(donnees.data()));
  z.avail_in = static_cast<uInt>(donnees.size());
  z.next_out = reinterpret_cast<Bytef*>(sortie.data());
  z.avail_out = static_cast<uInt>(sortie.size());
  deflate(&z, Z_FINISH);
  sortie.resize(z.total_out);
  deflateEnd(&z);
  return sortie;
}

// One ZIP archive being written in memory: local headers and data, then the
// central directory, whose offsets count from the start of the file that
// will hold the archive (the base), so that unzip reads the setup as it is.
struct Archive {
  // Added to the offsets written in the central directory and end record, but not to HeaderOffset,
  // which stays relative to donnees.
  uint32_t base = 0;
  std::string donnees, centrale;
  size_t membres = 0;

  // Adds a member; fills the fields of its [Files] entry.
  void ajouter(const std::string& nom_zip, const std::string& contenu, uint32_t date, uint32_t attributs,
               int niveau, TInstallObj& o) {
    // Member names are stored as Windows-1252 bytes.
    const std::string nom = vers_1252(nom_zip);
    const std::string comprime = deflater(contenu, niveau);
    // A member is stored (method 0) when deflating does not make it smaller, as with an empty
    // file.
    const bool stocke = comprime.size() >= contenu.size();
    const std::string& donnee = stocke ? contenu : comprime;
    o.Size = static_cast<uint32_t>(contenu.size());
    o.FileDate = date;
    o.PackedSize = static_cast<uint32_t>(donnee.size());
    o.HeaderOffset = static_cast<uint32_t>(donnees.size());
    o.Attributes = attributs;
    o.Crc = static_cast<uint32_t>(crc32(0L, reinterpret_cast<const Bytef*>(contenu.data()),
                                        static_cast<uInt>(contenu.size())));
    // The local header is 30 fixed bytes plus the name with no extra field, so the data start 30 +
    // name length bytes after HeaderOffset.
    o.DataOffset = static_cast<uint32_t>(30 + nom.size());
    o.Method = stocke ? 0 : 8;
    const auto entete = [&](std::string& s, bool central) {
      double_mot(s, central ? SIGNATURE_CENTRALE : SIGNATURE_LOCALE);
      if (central) mot(s, 0x0314);  // made by: Unix, so the permission bits are read
      mot(s, 20);
      mot(s, 0);
      mot(s, o.Method);
      double_mot(s, o.FileDate);
      double_mot(s, o.Crc);
      double_mot(s, o.PackedSize);
      double_mot(s, o.Size);
      mot(s, static_cast<uint32_t>(nom.size()));
      mot(s, 0);
      if (central) {
        mot(s, 0);  // comment
        mot(s, 0);  // disk
        mot(s, 0);  // internal attributes
        double_mot(s, o.Attributes);
        // The local header's offset from the start of the file that holds the archive.
        double_mot(s, base + o.HeaderOffset);
      }
      s += nom;
    };
    entete(donnees, false);
    donnees += donnee;
    entete(centrale, true);
    ++membres;
  }

  // Appends the end record after the directory: disk numbers 0, the member count for this disk and
  // in all, the directory's size, its offset from the base, and an empty comment.
  std::string terminer() const {
    std::string fin = donnees + centrale;
    double_mot(fin, 0x06054B50);
    mot(fin, 0);
    mot(fin, 0);
    mot(fin, static_cast<uint32_t>(membres));
    mot(fin, static_cast<uint32_t>(membres));
    double_mot(fin, static_cast<uint32_t>(centrale.size()));
    double_mot(fin, static_cast<uint32_t>(base + donnees.size()));
    mot(fin, 0);
    return fin;
  }
};

std::string lanceur() {
  std::string s =
      "#!/bin/sh\n"
      "# Setup: starts the installer engine that lies beside this file on it.\n"
      "# The installation archive follows at byte 65536.\n"
      "exec \"$(dirname \"$0\")/Sembrit\" \"$0\" \"$@\"\n"
      "exit 1\n";
  // Padding with newlines puts the archive exactly at DECALAGE_SETUP. exec replaces the shell, so
  // the shell never reads the archive, and exit 1 runs only if exec fails.
  s.resize(DECALAGE_SETUP, '\n');
  return s;
}

uint32_t attributs_de(const fs::path& chemin) {
  struct stat etat{};
  if (::stat(chemin.c_str(), &etat) != 0) return 0x20;
  // The mode goes to the upper 16 bits with 0x20 below it, plus 0x01 when the owner cannot write:
  // mode 0644 gives 0x01A40020 and 0444 gives 0x01240021. A failed stat gives 0x20.
  uint32_t a = 0x20 | (static_cast<uint32_t>(etat.st_mode & 0777) << 16);
  if (!(etat.st_mode & 0200)) a |= 0x01;
  return a;
}

// A file laid in the archive outside [Files] (the logo, the uninstaller).
bool ajouter_annexe(Archive& archive, const fs::path& chemin, const std::string& nom, int niveau,
                    std::string& erreur) {
  std::string contenu;
  if (!lire_fichier(chemin, contenu)) {
    erreur = "cannot read " + chemin.string();
    return false;
  }
  TInstallObj o;
  struct stat etat{};
  ::stat(chemin.c_str(), &etat);
  archive.ajouter(nom, contenu, date_dos(etat.st_mtime), attributs_de(chemin), niveau, o);
  return true;
}
}  // namespace

bool empaqueter(const OptionsPaquet& opt, BilanPaquet& bilan, std::string& erreur) {
  const auto debut = std::chrono::steady_clock::now();
  bilan = BilanPaquet{};
  std::error_code e;
  if (!fs::is_directory(opt.source, e)) {
    erreur = "no folder " + opt.source;
    return false;
  }
  std::string octets_description;
  if (!lire_fichier(opt.description, octets_description)) {
    erreur = "cannot read " + opt.description;
    return false;
  }
  const TInsFile description = TInsFile::depuis_texte(octets_description);
  const std::string programme = description.ReadString(SECTION_PAQUET, "Program", "");
  const std::string logo = description.ReadString(SECTION_PAQUET, "Logo", "");
  const std::string dossier_base = description.ReadString(SECTION_PAQUET, "Folder", "<\\>\\<Application>");
  const fs::path dossier_description = fs::path(opt.description).parent_path();
  // Wrapping the list in semicolons lets a search for ";path;" match whole entries only.
  const std::string partages = ";" + description.ReadString(SECTION_PAQUET, "Shared", "") + ";";

  // Every file of the folder, in a fixed order: by path, a folder's own files first.
  std::vector<fs::path> relatifs;
  for (auto it = fs::recursive_directory_iterator(opt.source, e); !e && it != fs::recursive_directory_iterator();
       it.increment(e))
    if (it->is_regular_file()) relatifs.push_back(fs::relative(it->path(), opt.source));
  if (e) {
    erreur = "cannot list " + opt.source + ": " + e.message();
    return false;
  }
  std::sort(relatifs.begin(), relatifs.end(), [](const fs::path& a, const fs::path& b) {
    return std::make_pair(a.parent_path().string(), a.filename().string()) <
           std::make_pair(b.parent_path().string(), b.filename().string());
  });
  // Each file and its place in the destination; the description's own files come last.
  std::vector<std::pair<fs::path, fs::path>> fichiers;
  for (const fs::path& r : relatifs) fichiers.emplace_back(r, fs::path(opt.source) / r);
  const std::string inclus = description.ReadString(SECTION_PAQUET, "Include", "");
  for (size_t p = 0; p < inclus.size();) {
    // A missing semicolon gives npos, which is clamped to the end; empty pieces, as in "a;;b", are
    // skipped.
    const size_t fin = std::min(inclus.find(';', p), inclus.size());
    if (fin > p) {
      const fs::path f = inclus.substr(p, fin - p);
      // An included file goes to the top of the destination under its file name alone, whatever
      // its path beside the description.
      fichiers.emplace_back(f.filename(), dossier_description / f);
    }
    p = fin + 1;
  }

  fs::create_directories(opt.sortie, e);
  const fs::path sortie(opt.sortie);
  const bool volumes = opt.taille_volume > 0;
  Archive principale, setup;
  setup.base = DECALAGE_SETUP;
  // With volumes, the main archive counts from 0 and the annexes go to a second archive after the
  // launcher; without volumes, one archive after the launcher holds both.
  principale.base = volumes ? 0 : DECALAGE_SETUP;
  Archive& annexes = volumes ? setup : principale;
  // A logo installed with the folder is already in a single archive under its name.
  const bool logo_installe =
      !volumes && std::any_of(fichiers.begin(), fichiers.end(), [&](const auto& f) {
        // Only a file at the top of the folder matches, by name with case ignored.
        return !f.first.has_parent_path() && egal_sans_casse(f.first.string(), nom_de_fichier(logo));
      });
  if (!logo.empty() && !logo_installe &&
      !ajouter_annexe(annexes, dossier_description / logo, nom_de_fichier(logo), opt.niveau, erreur))
    return false;
  if (!opt.desinstalleur.empty() &&
      !ajouter_annexe(annexes, opt.desinstalleur, "uninstal.exe", opt.niveau, erreur))
    return false;

  std::vector<std::string> lignes;
  int32_t index_programme = -1;
  uint64_t total = 0;
  for (const auto& [relatif, chemin] : fichiers) {
    std::string contenu;
    // A file larger than 32 bits cannot fit the ZIP size fields and stops the pack.
    if (!lire_fichier(chemin, contenu) || contenu.size() > UINT32_MAX) {
      erreur = "cannot read " + chemin.string();
      return false;
    }
    struct stat etat{};
    ::stat(chemin.c_str(), &etat);
    TInstallObj o;
    o.Dossier = dossier_base;
    // Each subfolder is appended with a backslash, so "sub/x.dll" under the default goes to
    // <\>\<Application>\sub.
    for (const auto& partie : relatif.parent_path()) o.Dossier.append("\\").append(partie.string());
    std::string nom_zip = relatif.generic_string();
    principale.ajouter(nom_zip, contenu, date_dos(etat.st_mtime), attributs_de(chemin), opt.niveau, o);
    // Shared paths are matched with forward slashes, so this must run before the next line turns
    // the name into the script's backslash form.
    if (partages.find(";" + nom_zip + ";") != std::string::npos) o.Shared = 1;
    std::replace(nom_zip.begin(), nom_zip.end(), '/', '\\');
    // AppExeIndex is the program's [Files] number, found by comparing forward-slash paths.
    if (relatif.generic_string() == programme) index_programme = static_cast<int32_t>(lignes.size());
    lignes.push_back(ecrire_ligne_fichier(o, nom_zip));
    total += contenu.size();
  }
  // Every offset in the end record, base included, must fit 32 bits.
  if (principale.donnees.size() + principale.centrale.size() + DECALAGE_SETUP > UINT32_MAX) {
    erreur = "the archive passes 4 GiB";
    return false;
  }
  if (!programme.empty() && index_programme < 0) {
    erreur = "the program " + programme + " is not in " + opt.source;
    return false;
  }

  // The script: the description without [Pack], then the computed keys and [Files].
  std::string texte;
  bool dans_paquet = false;
  for (const std::string& l : description.Lignes()) {
    // A line starting with "[" opens a section; only [Pack], matched with case ignored and closed
    // by "]", is left out together with its keys.
    if (!l.empty() && l[0] == '[') dans_paquet = l.size() > 2 && egal_sans_casse(l.substr(1, l.size() - 2), SECTION_PAQUET) && l.back() == ']';
    if (!dans_paquet) texte += vers_1252(l) + "\r\n";
  }
  const fs::path chemin_script = sortie / "install.dat";
  if (!ecrire_fichier(chemin_script, texte)) {
    erreur = "cannot write " + chemin_script.string();
    return false;
  }
  {
    // The written text is reopened as a script so the computed keys land in their sections;
    // UpdateFile writes them back to the file.
    TInsFile script(chemin_script.string());
    const TApplication a = TApplication::lire(script);
    script.WriteString(SECTION_APPLICATION, "ID", encoder_id(calculer_id(a.Name, a.Title, a.Copyright)));
    if (!logo.empty()) script.WriteString(SECTION_APPLICATION, "LogoFile", nom_de_fichier(logo));
    // TotalSize is capped at INT32_MAX because the key holds a 32-bit integer.
    script.WriteInteger(SECTION_APPLICATION, "TotalSize", static_cast<int32_t>(std::min<uint64_t>(total, INT32_MAX)));
    // Stays -1 when the description names no program.
    script.WriteInteger(SECTION_APPLICATION, "AppExeIndex", index_programme);
    for (size_t i = 0; i < lignes.size(); ++i) script.WriteString(SECTION_FICHIERS, std::to_string(i), lignes[i]);
    if (!script.UpdateFile()) {
      erreur = "cannot write " + chemin_script.string();
      return false;
    }
  }

  // Volumes of an earlier setup would make the engine read them instead.
  for (const auto& f : fs::directory_iterator(sortie, e)) {
    const std::string nom = f.path().filename().string();
    // Removes names of eight characters that start with "disk.d", such as "disk.d07".
    if (nom.size() == 8 && nom.rfind("disk.d", 0) == 0) fs::remove(f.path(), e);
  }
  const std::string archive = principale.terminer();
  std::string fichier_setup = lanceur();
  if (volumes) {
    fichier_setup += setup.terminer();
    // Each volume takes taille_volume bytes and the last takes the rest, so a 250-byte archive
    // with size 100 gives disk.d01, disk.d02 and disk.d03 of 100, 100 and 50 bytes.
    for (size_t debut_volume = 0, n = 1; debut_volume < archive.size() || n == 1; debut_volume += opt.taille_volume, ++n) {
      const fs::path v = sortie / nom_volume("disk.d01", static_cast<int>(n));
      // The check comes before the write, so the hundredth volume is never written.
      if (n > 99 || !ecrire_fichier(v, std::string_view(archive).substr(debut_volume, opt.taille_volume))) {
        erreur = n > 99 ? "more than 99 volumes" : "cannot write " + v.string();
        return false;
      }
      bilan.volumes.push_back(v.string());
    }
  } else {
    fichier_setup += archive;
    bilan.volumes.push_back((sortie / "setup").string());
  }
  const fs::path chemin_setup = sortie / "setup";
  if (!ecrire_fichier(chemin_setup, fichier_setup)) {
    erreur = "cannot write " + chemin_setup.string();
    return false;
  }
  // Adds execute bits for owner, group and others and keeps the existing bits, so the launcher
  // runs as a command.
  fs::permissions(chemin_setup, fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec,
                  fs::perm_options::add, e);
  if (!opt.moteur.empty()) {
    fs::copy_file(opt.moteur, sortie / "Sembrit", fs::copy_options::overwrite_existing, e);
    if (e) {
      erreur = "cannot copy " + opt.moteur + ": " + e.message();
      return false;
    }
  }

  bilan.fichiers = fichiers.size();
  bilan.taille_installee = total;
  bilan.taille_archive = archive.size();
  // The setup size counts every regular file in the output folder, including files placed there by
  // other means.
  for (const auto& f : fs::directory_iterator(sortie, e))
    if (f.is_regular_file()) bilan.taille_setup += f.file_size();
  bilan.secondes = std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();
  return true;
}

}  // namespace sembrit
