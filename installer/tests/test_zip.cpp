// The archive reader TZipFile, on archives written by other tools and by
// hand: scanning, stored and deflated members, volumes, and hostile input.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>

#include "installer/SVZip.h"
#include "outils.h"

using namespace sembrit;
using sembrit_test::DossierTemporaire;
using sembrit_test::ecrire;
using sembrit_test::lire;

namespace {
// Files a.txt (text, deflates well), b.bin (random, 100 000 bytes), vide (empty).
struct Contenus {
  // Built once per test so that every archive and every check in the test compares against the
  // same bytes.
  std::string a, b;
  Contenus() : b(sembrit_test::octets_pseudo_aleatoires(100000, 7)) {
    // Each line carries its counter, so the text is repetitive enough to shrink under deflate yet
    // no two lines are equal.
    for (int i = 0; i < 5000; ++i) a += "ligne " + std::to_string(i) + " du fichier texte\n";
  }
};

// The files go under src, so the archiving commands can run from there and store bare names in the
// order a.txt, b.bin, vide, which the tests index by position.
void ecrire_contenus(const DossierTemporaire& d, const Contenus& c) {
  ecrire(d / "src/a.txt", c.a);
  ecrire(d / "src/b.bin", c.b);
  ecrire(d / "src/vide", "");
}

// Python's zipfile: a.txt deflated, b.bin stored, vide stored.
std::string archive_python(const DossierTemporaire& d) {
  const std::string zip = d / "python.zip";
  // The Python program travels in one double-quoted shell argument with embedded newlines and
  // writes the members in that order.
  const std::string commande = "cd " + (d / "src") + " && python3 -c \"import zipfile\n"
      "z = zipfile.ZipFile('" + zip + "', 'w')\n"
      "z.write('a.txt', compress_type=zipfile.ZIP_DEFLATED)\n"
      "z.write('b.bin', compress_type=zipfile.ZIP_STORED)\n"
      "z.write('vide', compress_type=zipfile.ZIP_DEFLATED)\n"
      "z.close()\"";
  // EXPECT rather than ASSERT, because gtest's ASSERT cannot be used in a function returning a
  // value; a failed command still returns the path and the test fails later.
  EXPECT_EQ(sembrit_test::executer(commande), 0);
  return zip;
}

std::string archive_info_zip(const DossierTemporaire& d) {
  const std::string zip = d / "infozip.zip";
  // -X leaves out the extra fields, so each local header is the 30 fixed bytes plus the name,
  // which the base-offset test relies on.
  EXPECT_EQ(sembrit_test::executer("cd " + (d / "src") + " && zip -q -X " + zip + " a.txt b.bin vide"), 0);
  return zip;
}

// Every member is extracted under dossier through DefaultFolder; a failure reports the member's
// name through the streamed message.
void extraire_tout(TZipFile& z, const std::string& dossier) {
  z.DefaultFolder = dossier;
  for (size_t i = 0; i < z.Members.size(); ++i) EXPECT_TRUE(z.ExtractMember(i)) << z.Members[i].Name;
}

void verifier(const std::string& dossier, const Contenus& c) {
  EXPECT_EQ(lire(dossier + "/a.txt"), c.a);
  EXPECT_EQ(lire(dossier + "/b.bin"), c.b);
  EXPECT_TRUE(std::filesystem::exists(dossier + "/vide"));
  EXPECT_EQ(std::filesystem::file_size(dossier + "/vide"), 0u);
}

// Reads 4 bytes at p in host byte order, the same order the test's signature constants are
// compared in.
uint32_t lire32(const std::string& s, size_t p) {
  uint32_t v;
  std::memcpy(&v, s.data() + p, 4);
  return v;
}
void ecrire32(std::string& s, size_t p, uint32_t v) { std::memcpy(s.data() + p, &v, 4); }
}  // namespace

TEST(TZipFile, ReadsArchivesOfPythonAndInfoZip) {
  DossierTemporaire d;
  const Contenus c;
  ecrire_contenus(d, c);
  for (const std::string& zip : {archive_python(d), archive_info_zip(d)}) {
    SCOPED_TRACE(zip);
    TZipFile z(zip);
    z.ScanHeaders();  // stops at the central directory
    ASSERT_EQ(z.Members.size(), 3u);
    EXPECT_EQ(z.Members[0].Name, "a.txt");
    // Method 8 is deflate.
    EXPECT_EQ(z.Members[0].Method, 8);
    EXPECT_EQ(z.Members[2].Size, 0u);
    // 0x20 is the DOS archive attribute bit.
    EXPECT_EQ(z.Members[1].Attributes, 0x20u);
    // IndexOf ignores case: "B.BIN" finds b.bin at index 1.
    EXPECT_EQ(z.IndexOf("B.BIN"), 1);
    // The sum is taken in 64 bits, the first operand being widened before the additions.
    EXPECT_EQ(z.TotalPacked, uint64_t{z.Members[0].PackedSize} + z.Members[1].PackedSize + z.Members[2].PackedSize);
    int dernier = -1;
    // Only the last report is kept; after the last member it must be 100.
    z.OnProgress = [&](int p) { dernier = p; };
    // One output folder per archive (sortie-python, sortie-infozip), so the second pass cannot
    // pass on files written by the first.
    const std::string sortie = d / ("sortie-" + std::filesystem::path(zip).stem().string());
    extraire_tout(z, sortie);
    verifier(sortie, c);
    EXPECT_EQ(dernier, 100);
    EXPECT_FALSE(z.Aborted);
  }
}

TEST(TZipFile, DateAndAttributesOfTheMember) {
  DossierTemporaire d;
  const Contenus c;
  ecrire_contenus(d, c);
  TZipFile z(archive_info_zip(d));
  z.ScanHeaders();
  ASSERT_EQ(z.Members.size(), 3u);
  // DOS date and time: year-1980 in bits 25-31, month 21-24, day 16-20, hour 11-15, minute 5-10,
  // seconds/2 in 0-4; here 2001-07-14 13:30:10.
  z.Members[0].Date = (uint32_t{2001 - 1980} << 25) | (7u << 21) | (14u << 16) | (13u << 11) | (30u << 5) | 5u;
  z.Members[0].Attributes = 0x21 | (0755u << 16);  // read-only, and Unix permissions from the packer
  z.Members[2].Date = z.Members[0].Date;
  extraire_tout(z, d / "x");
  struct stat etat{};
  ASSERT_EQ(stat((d / "x/a.txt").c_str(), &etat), 0);
  std::tm t{};
  // The DOS date carries no time zone, so it is checked as local time.
  localtime_r(&etat.st_mtime, &t);
  // tm_year counts from 1900 (2001 gives 101) and tm_mon from 0 (July gives 6).
  EXPECT_EQ(t.tm_year, 101);
  EXPECT_EQ(t.tm_mon, 6);
  EXPECT_EQ(t.tm_mday, 14);
  EXPECT_EQ(t.tm_hour, 13);
  EXPECT_EQ(t.tm_min, 30);
  // 10 seconds, from the stored 5 doubled.
  EXPECT_EQ(t.tm_sec, 10);
  // The DOS read-only bit 0x01 takes the write bits off 0755, leaving 0555.
  EXPECT_EQ(etat.st_mode & 0777, 0555u);
  // An empty member gets its date too, or a second installation would take it
  // for a newer file of the user's.
  ASSERT_EQ(stat((d / "x/vide").c_str(), &etat), 0);
  localtime_r(&etat.st_mtime, &t);
  EXPECT_EQ(t.tm_year, 101);
  EXPECT_EQ(t.tm_sec, 10);
}

TEST(TZipFile, VolumesCutByHand) {
  DossierTemporaire d;
  const Contenus c;
  ecrire_contenus(d, c);
  const std::string zip = lire(archive_python(d));
  // Cut inside a local header, then inside b.bin's data.
  const size_t coupes[] = {0, 40 + c.a.size() / 8, 60000, zip.size()};
  std::filesystem::create_directories(d / "cd");
  for (int v = 0; v < 3; ++v)
    ecrire(nom_volume(d / "cd/disk.d01", v + 1), zip.substr(coupes[v], coupes[v + 1] - coupes[v]));
  std::vector<std::pair<int, std::string>> demandes;
  // Records the volume number asked for and the name passed in, then points the name at that
  // volume.
  const auto demander = [&](int n, std::string& nom) {
    demandes.emplace_back(n, nom);
    nom = nom_volume(nom, n);
  };
  {
    TZipFile scan(d / "cd/disk.d01");
    scan.OnNextVolume = demander;
    scan.ScanHeaders();
    ASSERT_EQ(scan.Members.size(), 3u);
  }
  ASSERT_EQ(demandes.size(), 2u);
  // Each request carries the name of the volume just finished: number 2 comes with disk.d01,
  // number 3 with disk.d02.
  EXPECT_EQ(demandes[0], std::make_pair(2, d / "cd/disk.d01"));
  EXPECT_EQ(demandes[1], std::make_pair(3, d / "cd/disk.d02"));
  TZipFile z(d / "cd/disk.d01");
  z.OnNextVolume = demander;
  z.ScanHeaders();
  demandes.clear();
  // A fresh reader given the scanned members starts again on volume 1, so extraction has to ask
  // for volumes 2 and 3 again, two requests.
  TZipFile lecteur(d / "cd/disk.d01");
  lecteur.OnNextVolume = demander;
  lecteur.Members = z.Members;
  extraire_tout(lecteur, d / "out");
  verifier(d / "out", c);
  EXPECT_EQ(demandes.size(), 2u);
}

TEST(TZipFile, RefusedVolumeAbortsAndLeavesNoFileUnderItsName) {
  DossierTemporaire d;
  const Contenus c;
  ecrire_contenus(d, c);
  const std::string zip = lire(archive_python(d));
  TZipFile complet(d / "python.zip");
  complet.ScanHeaders();
  ecrire(d / "disk.d01", zip.substr(0, 70000));  // ends inside b.bin
  TZipFile z(d / "disk.d01");
  z.Members = complet.Members;
  int demande = 0;
  z.OnNextVolume = [&](int n, std::string& nom) {
    demande = n;
    // An emptied name refuses the volume.
    nom.clear();
  };
  z.DefaultFolder = d / "out";
  // a.txt lies wholly inside the first 70 000 bytes, so it needs no other volume.
  EXPECT_TRUE(z.ExtractMember(0));
  EXPECT_FALSE(z.Aborted);
  // b.bin needs volume 2; the refusal fails this member and sets Aborted for the archive.
  EXPECT_FALSE(z.ExtractMember(1));
  EXPECT_TRUE(z.Aborted);
  EXPECT_EQ(demande, 2);
  EXPECT_FALSE(std::filesystem::exists(d / "out/b.bin"));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(d / "out"), {}), 1);  // nothing half-written beside
}

TEST(TZipFile, MembersFromTheScriptWithBaseOffset) {
  DossierTemporaire d;
  const Contenus c;
  ecrire_contenus(d, c);
  TZipFile source(archive_info_zip(d));
  source.ScanHeaders();
  // The archive appended to a setup file at 65 536, members listed by the caller.
  ecrire(d / "setup", std::string(DECALAGE_SETUP, '#') + lire(d / "infozip.zip"));
  TZipFile z(d / "setup");
  z.BaseOffset = DECALAGE_SETUP;
  for (TFileItem item : source.Members) {
    // Scanning the plain archive gives offsets from its start; the prefix length makes them
    // positions in the setup file, as the scan with BaseOffset also reports.
    item.HeaderOffset += DECALAGE_SETUP;
    // A member's own Folder is used here, as no DefaultFolder is set; the subfolder "sous" does
    // not exist beforehand.
    item.Folder = d / "dest/sous/";
    // a.txt is given its data offset from the header: 30 + 5 = 35, with no extra field; b.bin and
    // vide are given 0.
    item.DataOffset = item.Name == "a.txt" ? static_cast<uint32_t>(30 + item.Name.size()) : 0;
    z.Members.push_back(item);
  }
  // The renamed member is written under its new name.
  z.Members[1].Name = "b.~bi";
  // A skipped member writes no file but still counts as a success.
  z.Members[2].Skip = true;
  for (size_t i = 0; i < 3; ++i) EXPECT_TRUE(z.ExtractMember(i));
  EXPECT_EQ(lire(d / "dest/sous/a.txt"), c.a);
  EXPECT_EQ(lire(d / "dest/sous/b.~bi"), c.b);
  EXPECT_FALSE(std::filesystem::exists(d / "dest/sous/vide"));
  TZipFile scan(d / "setup");
  scan.BaseOffset = DECALAGE_SETUP;
  scan.ScanHeaders();
  EXPECT_EQ(scan.Members.size(), 3u);
  EXPECT_EQ(scan.Members[0].HeaderOffset, DECALAGE_SETUP);
}

TEST(TZipFile, BadMembersFailWithoutHarm) {
  DossierTemporaire d;
  const Contenus c;
  ecrire_contenus(d, c);
  const std::string zip = archive_python(d);
  TZipFile modele(zip);
  modele.ScanHeaders();
  ASSERT_EQ(modele.Members.size(), 3u);
  // An older a.txt that every failed extraction must leave as it is.
  ecrire(d / "out/a.txt", "old");
  // Each case changes one copy of a scanned member, then expects failure, the given Aborted state,
  // and no trace on disk.
  const struct Cas {
    const char* nom;
    size_t membre;
    void (*changer)(TFileItem&);
    bool abandon;
  } cas[] = {
      {"wrong CRC", 0, [](TFileItem& m) { m.Crc ^= 1; }, false},
      {"inflates past its size", 0, [](TFileItem& m) { m.Size -= 1; m.Crc = 0; }, false},
      {"inflates short of its size", 0, [](TFileItem& m) { m.Size += 1; m.Crc = 0; }, false},
      {"method 12", 0, [](TFileItem& m) { m.Method = 12; }, false},
      {"stored sizes that differ", 1, [](TFileItem& m) { m.Size += 1; }, false},
      {"header beyond the file", 0, [](TFileItem& m) { m.HeaderOffset = 50000000; }, true},
      {"header at a data byte", 0, [](TFileItem& m) { m.HeaderOffset += 40; }, false},
      {"data past the end", 1, [](TFileItem& m) { m.PackedSize = m.Size = 0x7FFFFFFF; m.Crc = 0; }, true},
      {"name leaving its folder", 0, [](TFileItem& m) { m.Name = ".."; }, false},
      {"name with a folder", 0, [](TFileItem& m) { m.Name = "../evil"; }, false},
      {"deflate data cut short", 0, [](TFileItem& m) { m.PackedSize /= 2; m.Crc = 0; }, false},
  };
  for (const Cas& k : cas) {
    SCOPED_TRACE(k.nom);
    TZipFile z(zip);
    z.Members = modele.Members;
    k.changer(z.Members[k.membre]);
    z.DefaultFolder = d / "out";
    EXPECT_FALSE(z.ExtractMember(k.membre));
    EXPECT_EQ(z.Aborted, k.abandon);
    EXPECT_EQ(lire(d / "out/a.txt"), "old");  // the old file is untouched
    EXPECT_FALSE(std::filesystem::exists(d / "out/b.bin"));
    // evil would sit one level above out, the folder the ".." name climbs out of.
    EXPECT_FALSE(std::filesystem::exists(d / "evil"));
    // out still holds only a.txt: no temporary file is left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(d / "out"), {}), 1);
  }
  TZipFile z(zip);
  // No scan was made, so Members is empty and index 3 does not exist.
  EXPECT_FALSE(z.ExtractMember(3));  // no such member
  TZipFile absent(d / "absent.zip");
  absent.ScanHeaders();
  EXPECT_FALSE(absent.a_volume());
  EXPECT_TRUE(absent.Members.empty());
}

TEST(TZipFile, DeflateDataThatDecodesWrongIsRefused) {
  DossierTemporaire d;
  const Contenus c;
  ecrire_contenus(d, c);
  std::string zip = lire(archive_python(d));
  TZipFile modele(d / "python.zip");
  modele.ScanHeaders();
  const TFileItem& a = modele.Members[0];
  // Garbage in the middle of the deflated data: a decoding error or a CRC mismatch.
  for (size_t k = 0; k < 64; ++k) zip[a.HeaderOffset + 30 + a.Name.size() + 100 + k] = static_cast<char>(0xA5 ^ k);
  ecrire(d / "abime.zip", zip);
  TZipFile z(d / "abime.zip");
  z.Members = modele.Members;
  z.DefaultFolder = d / "out";
  EXPECT_FALSE(z.ExtractMember(0));
  EXPECT_FALSE(std::filesystem::exists(d / "out/a.txt"));
  // Without its CRC the damage is still seen when the size or the stream does not add up.
  z.Members[0].Crc = 0;
  // Either outcome is allowed; if the member is accepted, it must still have the full size.
  const bool lu = z.ExtractMember(0);
  if (lu) {
    EXPECT_EQ(std::filesystem::file_size(d / "out/a.txt"), c.a.size());
  }
}

TEST(TZipFile, ScanStopsAtOddHeaders) {
  DossierTemporaire d;
  const Contenus c;
  ecrire_contenus(d, c);
  std::string zip = lire(archive_info_zip(d));
  TZipFile modele(d / "infozip.zip");
  modele.ScanHeaders();
  // The cases overwrite fields of the second member's local header: name length at +26, packed
  // size at +18, signature at +0.
  const size_t deuxieme = modele.Members[1].HeaderOffset;
  // attendus is the number of members the scan keeps before it stops.
  const struct { const char* nom; size_t position; uint32_t valeur; size_t attendus; } cas[] = {
      {"central signature", deuxieme, SIGNATURE_CENTRALE, 1},
      {"empty name", deuxieme + 26, 0, 1},
      {"long name", deuxieme + 26, 261, 1},
      {"packed size past the end", deuxieme + 18, 0xFFFFFFF0u, 2},
      {"the other signature", deuxieme, 0x50000000, 3},
  };
  for (const auto& k : cas) {
    SCOPED_TRACE(k.nom);
    std::string abime = zip;
    // The name length is a 2-byte field, written low byte first so the extra-field length beside
    // it is kept.
    if (k.position == deuxieme + 26) {
      abime[k.position] = static_cast<char>(k.valeur & 0xFF);
      abime[k.position + 1] = static_cast<char>(k.valeur >> 8);
    } else {
      ecrire32(abime, k.position, k.valeur);
    }
    ecrire(d / "abime.zip", abime);
    TZipFile z(d / "abime.zip");
    z.ScanHeaders();
    EXPECT_EQ(z.Members.size(), k.attendus);
  }
  EXPECT_EQ(lire32(zip, 0), SIGNATURE_LOCALE);
  ecrire(d / "vide.zip", "");
  TZipFile vide(d / "vide.zip");
  vide.ScanHeaders();
  EXPECT_TRUE(vide.Members.empty());
}

TEST(TZipFile, VolumeNames) {
  EXPECT_EQ(nom_volume("/cd/disk.d01", 2), "/cd/disk.d02");
  EXPECT_EQ(nom_volume("/cd/disk.d09", 10), "/cd/disk.d10");
  // A name without a .dNN suffix gets one appended; the dot in the folder name is not taken for
  // it.
  EXPECT_EQ(nom_volume("/cd.x/setup", 2), "/cd.x/setup.d02");
}
