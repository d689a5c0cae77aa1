// The packer: its setup extracts through TZipFile to the very files of the
// folder, in one file or in volumes, and unzip accepts its archive.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "installer/Copie.h"
#include "installer/InsFile.h"
#include "installer/SVZip.h"
#include "installer/Script.h"
#include "installer/packer/Paquet.h"
#include "outils.h"

using namespace sembrit;
using sembrit_test::DossierTemporaire;
using sembrit_test::ecrire;
using sembrit_test::lire;
namespace fs = std::filesystem;

namespace {
const char* const DESCRIPTION =
    "[Application]\r\nName=Velunor\r\nTitle=Installation de Velunor\r\nCopyright=(c) Velunor\r\n"
    "DefaultDir=<program files>\\Velunor\r\nUninstall=1\r\n\r\n"
    "[Pack]\r\nProgram=Velunor\r\nLogo=logo.xpm\r\n\r\n"
    "[Icons]\r\nVelunor=<\\>\\<Application>\\Velunor;;;;<\\>\\<Application>;;0\r\n";

// Puts five regular files under src: random bytes, a repetitive text, a run of 'x', a name with
// accents and a space, and an empty file. That count is why the packing test expects
// bilan.fichiers to be 5. The logo, description and uninstaller sit outside src, so
// comparer_dossiers never sees them.
void dossier_source(const DossierTemporaire& d) {
  ecrire(d / "src/Velunor", sembrit_test::octets_pseudo_aleatoires(150000, 1));
  // The 0755 mode is read back from Attributes >> 16, and comparer_dossiers checks it again after
  // extraction.
  chmod((d / "src/Velunor").c_str(), 0755);
  std::string texte;
  for (int i = 0; i < 20000; ++i) texte += "ligne " + std::to_string(i) + "\r\n";
  ecrire(d / "src/Ouvert_b.ouv", texte);
  ecrire(d / "src/Images1d/damier.bmp", std::string(70000, 'x'));
  ecrire(d / "src/Images1d/Pièce é.bmp", "accents");
  ecrire(d / "src/Sauve/vide.dam", "");
  ecrire(d / "logo.xpm", "/* XPM */");
  ecrire(d / "desc.dat", DESCRIPTION);
  ecrire(d / "uninstaller", "uninstaller program");
}

// A zero volume size and an empty uninstaller path are the defaults used by the refusal test.
OptionsPaquet options(const std::string& description, const std::string& source, const std::string& sortie,
                      uint64_t taille_volume = 0, const std::string& desinstalleur = "") {
  OptionsPaquet o;
  o.description = description;
  o.source = source;
  o.sortie = sortie;
  o.taille_volume = taille_volume;
  o.desinstalleur = desinstalleur;
  return o;
}

// Extracts every [Files] entry as the run does, into dest.
void extraire_selon_script(const std::string& script_chemin, const std::string& archive, uint32_t base,
                           const std::string& dest) {
  // The [Files] entries are read the same way the installer reads them, with Destination set to
  // dest so the folder macros resolve under it.
  const TInsFile script(script_chemin);
  TContexteMacros c;
  c.Destination = dest;
  std::vector<TFichier> fichiers;
  std::string erreur;
  ASSERT_TRUE(lire_fichiers(script, c, fichiers, erreur)) << erreur;
  TZipFile z(archive);
  // When a member runs past the end of a volume, this callback renames the archive to volume n, so
  // one TZipFile can extract across every disk file.
  z.OnNextVolume = [](int n, std::string& nom) { nom = nom_volume(nom, n); };
  // base is where the zip data starts inside the file: DECALAGE_SETUP for the single-file setup
  // and 0 for the volumes.
  remplir_membres(z, fichiers, base);
  for (size_t i = 0; i < z.Members.size(); ++i) EXPECT_TRUE(z.ExtractMember(i)) << z.Members[i].Name;
}

// Every regular file of a must exist in b with equal bytes and permissions. Counting b's files
// afterwards also makes extra files in b fail.
void comparer_dossiers(const fs::path& a, const fs::path& b) {
  size_t n = 0;
  for (const auto& f : fs::recursive_directory_iterator(a)) {
    if (!f.is_regular_file()) continue;
    ++n;
    const fs::path autre = b / fs::relative(f.path(), a);
    EXPECT_EQ(lire(f.path()), lire(autre)) << autre;
    EXPECT_EQ(fs::status(f.path()).permissions(), fs::status(autre).permissions()) << autre;
  }
  size_t m = 0;
  for (const auto& f : fs::recursive_directory_iterator(b)) m += f.is_regular_file();
  EXPECT_EQ(n, m);
}
}  // namespace

TEST(Paquet, SingleFileSetupExtractsTheFolderByteForByte) {
  DossierTemporaire d;
  dossier_source(d);
  const OptionsPaquet o = options(d / "desc.dat", d / "src", d / "setup", 0, d / "uninstaller");
  BilanPaquet bilan;
  std::string erreur;
  ASSERT_TRUE(empaqueter(o, bilan, erreur)) << erreur;
  EXPECT_EQ(bilan.fichiers, 5u);
  // The compressible text and 'x' files are expected to make the archive smaller than the
  // installed total.
  EXPECT_LT(bilan.taille_archive, bilan.taille_installee);
  const TInsFile script(d / "setup/install.dat");
  const TApplication a = TApplication::lire(script);
  // install.dat stores the ID encoded. Decoding it must give the value computed from the three
  // description fields.
  EXPECT_EQ(decoder_id(a.ID), calculer_id("Velunor", "Installation de Velunor", "(c) Velunor"));
  EXPECT_EQ(a.LogoFile, "logo.xpm");
  EXPECT_EQ(a.TotalSize, static_cast<int32_t>(bilan.taille_installee));
  EXPECT_EQ(script.ReadString("Pack", "Program", "absent"), "absent");
  EXPECT_EQ(script.ReadString("Icons", "Velunor", ""), "<\\>\\<Application>\\Velunor;;;;<\\>\\<Application>;;0");
  std::vector<std::string> cles;
  script.ReadSection(SECTION_FICHIERS, cles);
  ASSERT_EQ(cles.size(), 5u);
  TInstallObj programme;
  // AppExeIndex is a position in the key list of [Files]; it selects the line of the program named
  // in [Pack].
  ASSERT_EQ(lire_ligne_fichier(script.ReadString("Files", cles[static_cast<size_t>(a.AppExeIndex)], ""), programme),
            LigneFichier::Lue);
  EXPECT_EQ(programme.Nom, "Velunor");
  EXPECT_EQ(programme.Method, 0);  // random bytes are stored
  // The upper 16 bits of Attributes carry the Unix mode.
  EXPECT_EQ(programme.Attributes >> 16, 0755u);

  const std::string setup = d / "setup/setup";
  // The setup begins as a shell script, with the archive following at DECALAGE_SETUP.
  EXPECT_EQ(lire(setup).substr(0, 10), "#!/bin/sh\n");
  EXPECT_TRUE(fs::status(setup).permissions() == (fs::status(setup).permissions() | fs::perms::owner_exec));
  extraire_selon_script(d / "setup/install.dat", setup, DECALAGE_SETUP, d / "dest");
  comparer_dossiers(d / "src", d / "dest");
  // unzip -tqq tests every member quietly; exit status 0 means the embedded archive is readable by
  // standard tools.
  EXPECT_EQ(sembrit_test::executer("unzip -tqq " + setup + " > /dev/null 2>&1"), 0);
  TZipFile scan(setup);  // the logo and the uninstaller are found by scanning the setup
  scan.BaseOffset = DECALAGE_SETUP;
  scan.ScanHeaders();
  // Seven members: the five source files plus the logo and the uninstaller.
  EXPECT_EQ(scan.Members.size(), 7u);
  EXPECT_GE(scan.IndexOf("UNINSTAL.EXE"), 0);
  EXPECT_GE(scan.IndexOf("logo.xpm"), 0);
}

TEST(Paquet, VolumesExtractTheFolderAndJoinIntoOneZip) {
  DossierTemporaire d;
  dossier_source(d);
  // A leftover volume from an earlier run; the packer is expected to delete it.
  ecrire(d / "setup/disk.d09", "stale volume");
  const OptionsPaquet o = options(d / "desc.dat", d / "src", d / "setup", 40000, d / "uninstaller");
  BilanPaquet bilan;
  std::string erreur;
  ASSERT_TRUE(empaqueter(o, bilan, erreur)) << erreur;
  // About 150 KB of random data alone needs several 40000-byte volumes, while the compressible
  // files keep the count below nine.
  ASSERT_GE(bilan.volumes.size(), 5u);
  ASSERT_LT(bilan.volumes.size(), 9u);
  EXPECT_FALSE(fs::exists(d / "setup/disk.d09"));
  // Every volume except the last is filled to exactly the volume size.
  for (size_t i = 0; i + 1 < bilan.volumes.size(); ++i) EXPECT_EQ(fs::file_size(bilan.volumes[i]), 40000u);
  extraire_selon_script(d / "setup/install.dat", d / "setup/disk.d01", 0, d / "dest");
  comparer_dossiers(d / "src", d / "dest");
  std::string joint;
  // Concatenating the volumes in order must give one zip that unzip accepts.
  for (const std::string& v : bilan.volumes) joint += lire(v);
  ecrire(d / "joint.zip", joint);
  EXPECT_EQ(sembrit_test::executer("unzip -tqq " + (d / "joint.zip") + " > /dev/null 2>&1"), 0);
  TZipFile scan(d / "setup/setup");
  scan.BaseOffset = DECALAGE_SETUP;
  scan.ScanHeaders();
  // With volumes, the setup file itself holds only two members; the folder's files live in the
  // disk files.
  EXPECT_EQ(scan.Members.size(), 2u);
  EXPECT_EQ(sembrit_test::executer("unzip -tqq " + (d / "setup/setup") + " > /dev/null 2>&1"), 0);
}

TEST(Paquet, RefusesWhatItCannotPack) {
  DossierTemporaire d;
  dossier_source(d);
  BilanPaquet bilan;
  std::string erreur;
  // A missing source folder makes packing fail.
  const OptionsPaquet sans_source = options(d / "desc.dat", d / "absent", d / "setup");
  EXPECT_FALSE(empaqueter(sans_source, bilan, erreur));
  // A program named in [Pack] but absent from the source fails, and the error names it.
  ecrire(d / "desc2.dat", "[Pack]\r\nProgram=Absent\r\n");
  const OptionsPaquet sans_programme = options(d / "desc2.dat", d / "src", d / "setup");
  EXPECT_FALSE(empaqueter(sans_programme, bilan, erreur));
  EXPECT_NE(erreur.find("Absent"), std::string::npos);
  // The command-line packer exits with 2 when given no arguments. Given a description, a source
  // and an output, it exits with 0 and writes cli/setup.
  EXPECT_EQ(sembrit_test::executer(std::string(SEMBRIT_PACK) + " > /dev/null 2>&1"), 2);
  EXPECT_EQ(sembrit_test::executer(std::string(SEMBRIT_PACK) + " " + (d / "desc.dat") + " " + (d / "src") + " " +
                                   (d / "cli") + " > /dev/null"),
            0);
  EXPECT_TRUE(fs::exists(d / "cli/setup"));
}
