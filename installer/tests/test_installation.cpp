// Whole installations and uninstallations of a packed folder into a
// temporary home, through the run with a scripted user and the Linux platform.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <set>

#include "installer/Desinstallation.h"
#include "installer/Installation.h"
#include "installer/Registre.h"
#include "installer/SVZip.h"
#include "installer/packer/Paquet.h"
#include "outils.h"

using namespace sembrit;
using sembrit_test::DossierTemporaire;
using sembrit_test::ecrire;
using sembrit_test::lire;
namespace fs = std::filesystem;

namespace {
// The user: answers the dialog with a folder and a group, notes every message.
struct Utilisateur final : TInterfaceRun, TInterfaceDesinstallation {
  // dossier is the answer once the entries in essais are used up; groupe is given with every
  // answer.
  std::string dossier, groupe = "Velunor";
  // accepter false makes the dialog decline. disque is the answer to every OK/Cancel request, such
  // as the request for the next disk.
  bool accepter = true, disque = false;
  std::vector<std::string> messages, libelles;
  std::vector<std::string> essais;  // destinations tried in the dialog
  // A copy of the dialog as the run proposed it, before any answer.
  TDialogueParametres vu;
  // Stays at -1 when barre is never called.
  int dernier_pourcentage = -1;

  // Messages are stored as "title: text" and questions as "title? text", so a_vu can check either
  // kind by prefix.
  void message(const std::string& texte, const std::string& titre, Icone) override {
    messages.push_back(titre + ": " + texte);
  }
  // Every question, such as "Reboot now?", is answered yes.
  bool question(const std::string& texte, const std::string& titre) override {
    messages.push_back(titre + "? " + texte);
    return true;
  }
  bool ok_annuler(const std::string& texte, const std::string& titre) override {
    messages.push_back(titre + "? " + texte);
    return disque;
  }
  void montrer_titre(const TApplication&, const std::string&) override {}
  // Tries each entry of essais in order. Valider may rewrite the entry, and each refusal is noted
  // as "reset to" followed by that rewritten text. With {"", "Jeux/Dames"}, both are refused
  // before the fallback to dossier is validated and returned.
  bool parametres(TDialogueParametres& d) override {
    vu = d;
    if (!accepter) return false;
    for (const std::string& e : essais) {
      std::string essai = e;
      if (d.Valider(essai)) {
        d.Destination = essai;
        d.Groupe = groupe;
        return true;
      }
      messages.push_back("reset to " + essai);
    }
    d.Destination = dossier;
    d.Groupe = groupe;
    return d.Valider(d.Destination);
  }
  void progression(const std::string&) override {}
  void libelle(const std::string& texte) override { libelles.push_back(texte); }
  void barre(int p) override { dernier_pourcentage = p; }
  void fermer_progression() override {}
  void attendre(int) override {}
  void etape(const std::string&) override {}
  // rfind with position 0 tests only for a prefix.
  bool a_vu(const std::string& debut) const {
    for (const std::string& m : messages)
      if (m.rfind(debut, 0) == 0) return true;
    return false;
  }
};

// A home with its XDG folders, the environment pointed at it for the test.
struct Maison {
  DossierTemporaire d;
  std::string home, donnees, config, dest;
  // Points HOME and both XDG folders inside the temporary folder, so nothing touches the real
  // home. Each new Maison sets them again. The Desktop folder gives desktop shortcuts somewhere to
  // go.
  Maison() {
    home = d / "home";
    donnees = home + "/.local/share";
    config = home + "/.config";
    fs::create_directories(donnees);
    fs::create_directories(config);
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_DATA_HOME", donnees.c_str(), 1);
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    dest = donnees + "/Velunor";
    fs::create_directories(home + "/Desktop");
  }
  // The set of every path under home; comparing it before and after shows that an uninstallation
  // removed exactly what was added.
  std::set<std::string> arbre() const {
    std::set<std::string> chemins;
    for (const auto& f : fs::recursive_directory_iterator(home)) chemins.insert(f.path().string());
    return chemins;
  }
};

// %COMMANDE% becomes a CommandLine line or nothing. The icon named "Dames 1.2" gives a file name
// without the dot, "Absent" points to a file that is not packed, and the registry entry
// "4=ignored" has no key path.
const char* const SCRIPT =
    "[Application]\r\nName=Velunor\r\nTitle=Installation de Velunor\r\nCopyright=(c) Velunor\r\n"
    "DefaultDir=<program files>\\Velunor\r\nDefaultGroup=Velunor\r\nUninstall=1\r\nRegAppKey=Velunor\\Dames\r\n"
    "RegAppKeyUser=1\r\nRegAppKeyDelete=1\r\nRegDefAppPath=1\r\nRegAssociatedExt=dam\r\n%COMMANDE%\r\n"
    "[Pack]\r\nProgram=prog\r\n\r\n"
    "[Uninstall Messages]\r\nConfirm=Supprimer %s ?\r\nEmpty=\r\n\r\n"
    "[Icons]\r\nProg=Prog;<\\>\\<Application>\\prog;<\\>\\<Application>\\logo.xpm;;<\\>\\<Application>;;20\r\n"
    "Dames 1.2=Dames 1.2;\"<\\>\\<Application>\\prog\" 30;;;;3;0\r\n"
    "Absent=Absent;<\\>\\<Application>\\absent;;;;;0\r\n\r\n"
    "[Registry]\r\n0=HKEY_CURRENT_USER\\Software\\Autre\\\r\n1=HKEY_CURRENT_USER\\Software\\Velunor\\Dames\\Dossier;<\\>\\<Application>\r\n"
    "2=HKEY_CURRENT_USER\\Software\\Existante\\Present;x\r\n3=HKEY_CURRENT_USER\\Software\\Existante\\Nouveau;y\r\n"
    "4=ignored\r\n";

// A setup of a small program folder; prog is a copy of a real program (sleep).
struct PaquetTest {
  // taille_volume 0 keeps everything in one volume; 60000 splits the setup over several disks.
  std::string base, dossier, source;
  uint64_t taille_volume;
  PaquetTest(const std::string& b, uint64_t volume = 0, const std::string& commande = "")
      : base(b), taille_volume(volume) {
    source = base + "/src";
    dossier = base + "/setup";
    fs::create_directories(source + "/Images1d");
    fs::copy_file("/bin/sleep", source + "/prog");
    // 300000 pseudo-random bytes hardly compress, so this file stays large on disk and in the
    // volumes.
    ecrire(source + "/Images1d/grand.bin", sembrit_test::octets_pseudo_aleatoires(300000, 3));
    std::string texte;
    for (int i = 0; i < 3000; ++i) texte += "ligne " + std::to_string(i) + "\r\n";
    ecrire(source + "/texte.txt", texte);
    ecrire(source + "/vide", "");
    ecrire(source + "/logo.xpm", "/* XPM */");
    std::string script = SCRIPT;
    // 10 is the length of "%COMMANDE%".
    script.replace(script.find("%COMMANDE%"), 10, commande.empty() ? "" : "CommandLine=" + commande);
    ecrire(base + "/desc.dat", script);
    ecrire(base + "/uninstaller", "#!/bin/sh\n");
    std::string erreur;
    EXPECT_TRUE(emballer(erreur)) << erreur;
  }
  // Packs the setup from the sources and the script as they stand (again
  // after a test changed them).
  bool emballer(std::string& erreur) const {
    // Packs again from the files as they now stand, returning the packer's result with its error
    // text.
    OptionsPaquet o;
    o.description = base + "/desc.dat";
    o.source = source;
    o.sortie = dossier;
    o.taille_volume = taille_volume;
    o.desinstalleur = base + "/uninstaller";
    BilanPaquet bilan;
    return empaqueter(o, bilan, erreur);
  }
  std::string setup() const { return dossier + "/setup"; }
};

// The run finds its data in dossier_moteur, or in the setup folder by default. The result is
// executer's status: 0 when the installation went through, 1 when it stopped.
int installer(Utilisateur& u, const PaquetTest& s, const std::string& dossier_moteur = "") {
  auto p = plateforme_linux();
  TInstallation run(u, *p, dossier_moteur.empty() ? s.dossier : dossier_moteur);
  return run.executer({s.setup()});
}

int desinstaller_dans(Utilisateur& u, const std::string& dest) {
  auto p = plateforme_linux();
  return desinstaller(u, *p, dest);
}

// Each regular file of the source must have the same bytes and permissions at the destination; the
// permissions check shows that prog keeps its exec bits.
void comparer(const std::string& source, const std::string& dest) {
  for (const auto& f : fs::recursive_directory_iterator(source))
    if (f.is_regular_file()) {
      const std::string autre = dest + "/" + fs::relative(f.path(), source).string();
      EXPECT_EQ(lire(f.path()), lire(autre)) << autre;
      EXPECT_EQ(fs::status(f.path()).permissions(), fs::status(autre).permissions()) << autre;
    }
}

// "absent" as the default tells a missing key apart from an empty value.
std::string valeur_record(const std::string& dest, const char* section, const std::string& cle) {
  const TInsFile record(dest + "/uninstal.dat");
  return record.ReadString(section, cle, "absent");
}

// Without desktop-file-validate installed, every file passes.
bool valide(const std::string& desktop) {
  if (sembrit_test::executer("command -v desktop-file-validate > /dev/null") != 0) return true;
  return sembrit_test::executer("desktop-file-validate '" + desktop + "' > /dev/null") == 0;
}
}  // namespace

// The registry already holds the key Existante with Present = old; the script writes Present = x
// and adds Nouveau = y.
TEST(Installation, InstallsEverythingAndUninstallsToTheTreeBefore) {
  Maison m;
  const PaquetTest s(m.d.chemin().string());
  // A registry that already holds a key and a value the script writes.
  {
    TRegistreFichier avant_installation(m.donnees + "/sembrit/registry.dat");
    ASSERT_TRUE(avant_installation.CreateKey("HKEY_CURRENT_USER", "Software\\Existante"));
    avant_installation.WriteString("HKEY_CURRENT_USER", "Software\\Existante", "Present", "old");
    ASSERT_TRUE(avant_installation.Save());
  }
  const std::string registre_avant = lire(m.donnees + "/sembrit/registry.dat");
  const std::set<std::string> avant = m.arbre();
  Utilisateur u;
  u.dossier = m.dest;
  ASSERT_EQ(installer(u, s), 0) << ::testing::PrintToString(u.messages);
  EXPECT_TRUE(u.messages.empty()) << ::testing::PrintToString(u.messages);
  // DefaultDir's <program files>\Velunor became a folder under the data home.
  EXPECT_EQ(u.vu.Destination, m.dest);  // the proposed destination
  EXPECT_EQ(u.vu.Groupes, std::vector<std::string>{"Velunor"});
  EXPECT_EQ(u.dernier_pourcentage, 100);
  comparer(s.source, m.dest);
  EXPECT_TRUE(fs::exists(m.dest + "/uninstal.exe"));
  // OR-ing owner_exec changes nothing only if the bit was already set.
  EXPECT_TRUE(fs::status(m.dest + "/uninstal.exe").permissions() == (fs::status(m.dest + "/uninstal.exe").permissions() | fs::perms::owner_exec));

  // Shortcuts: the group, places 20 (Startup, and the Desktop by its low bits), a name without dots.
  const std::string groupe = m.donnees + "/applications/Velunor";
  // Place 20 gives the group, autostart and the Desktop copies of Prog; "Dames 1.2" becomes "Dames
  // 12".
  for (const std::string& f : {groupe + "/Prog.desktop", m.config + "/autostart/Prog.desktop",
                               m.home + "/Desktop/Prog.desktop", groupe + "/Dames 12.desktop"}) {
    EXPECT_TRUE(fs::exists(f)) << f;
    EXPECT_TRUE(valide(f)) << f;
  }
  // An icon whose target was never installed gets no file.
  EXPECT_FALSE(fs::exists(groupe + "/Absent.desktop"));
  const std::string prog = lire(groupe + "/Prog.desktop");
  EXPECT_NE(prog.find("Exec=" + m.dest + "/prog\n"), std::string::npos) << prog;
  EXPECT_NE(prog.find("Path=" + m.dest + "\n"), std::string::npos);
  EXPECT_NE(prog.find("Icon=" + m.dest + "/logo.xpm\n"), std::string::npos);
  EXPECT_NE(prog.find("X-Sembrit-ShowCmd=5\n"), std::string::npos);
  const std::string dames = lire(groupe + "/Dames 12.desktop");
  EXPECT_NE(dames.find("Exec=" + m.dest + "/prog 30\n"), std::string::npos) << dames;
  EXPECT_NE(dames.find("X-Sembrit-ShowCmd=3\n"), std::string::npos);
  EXPECT_TRUE(fs::exists(m.config + "/menus/applications-merged/sembrit-velunor.menu"));
  // The three files of one icon are recorded as Prog, Prog1 and Prog2, and "Dames 1.2" keeps its
  // dotted name as the key.
  EXPECT_EQ(valeur_record(m.dest, "Icons", "Prog"), groupe + "/Prog.desktop");
  EXPECT_EQ(valeur_record(m.dest, "Icons", "Prog1"), m.config + "/autostart/Prog.desktop");
  EXPECT_EQ(valeur_record(m.dest, "Icons", "Prog2"), m.home + "/Desktop/Prog.desktop");
  EXPECT_EQ(valeur_record(m.dest, "Icons", "Dames 1.2"), groupe + "/Dames 12.desktop");

  // The association: a MIME type for *.dam, opened by the program.
  const std::string mime = lire(m.donnees + "/mime/packages/sembrit-velunor-dam.xml");
  EXPECT_NE(mime.find("type=\"application/x-velunor-dam\""), std::string::npos);
  EXPECT_NE(mime.find("<glob pattern=\"*.dam\"/>"), std::string::npos);
  EXPECT_NE(lire(m.config + "/mimeapps.list").find("application/x-velunor-dam=sembrit-velunor-dam.desktop"),
            std::string::npos);
  const std::string ouvrir = lire(m.donnees + "/applications/sembrit-velunor-dam.desktop");
  EXPECT_NE(ouvrir.find("Exec=" + m.dest + "/prog %f\n"), std::string::npos) << ouvrir;
  EXPECT_TRUE(valide(m.donnees + "/applications/sembrit-velunor-dam.desktop"));

  // The registry store and the record.
  TRegistreFichier r(m.donnees + "/sembrit/registry.dat");
  EXPECT_EQ(r.ReadString("HKEY_CLASSES_ROOT", ".dam", ""), "Velunor");
  EXPECT_EQ(r.ReadString("HKEY_CLASSES_ROOT", "Velunor", ""), "Fichier Velunor");
  EXPECT_EQ(r.ReadString("HKEY_CLASSES_ROOT", "velunor\\shell\\open\\command", ""), m.dest + "/prog %1");
  EXPECT_EQ(r.ReadString("HKEY_LOCAL_MACHINE", "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\prog", ""),
            m.dest + "/prog");
  EXPECT_EQ(r.ReadString("HKEY_LOCAL_MACHINE", "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Velunor",
                         "UninstallString"),
            m.dest + "/uninstal.exe");
  EXPECT_EQ(r.ReadString("HKEY_CURRENT_USER", "Software\\Velunor\\Dames", "Dossier"), m.dest);
  EXPECT_EQ(valeur_record(m.dest, "Application", "Name"), "Velunor");
  EXPECT_EQ(valeur_record(m.dest, "Titles", "Uninstall"), "Uninstall");
  EXPECT_EQ(valeur_record(m.dest, "Messages", "Confirm"), "Supprimer %s ?");
  // The empty Empty= message is not recorded.
  EXPECT_EQ(valeur_record(m.dest, "Messages", "Empty"), "absent");
  EXPECT_EQ(valeur_record(m.dest, "Files", "0"), m.dest + "/logo.xpm");
  // Folders are recorded with a trailing separator, the parent before its child.
  EXPECT_EQ(valeur_record(m.dest, "Folders", "0"), m.dest + "/");
  EXPECT_EQ(valeur_record(m.dest, "Folders", "1"), m.dest + "/Images1d/");
  EXPECT_EQ(valeur_record(m.dest, "Reg_CreateKey", "RegAppKeyUser"), "HKEY_CURRENT_USER\\Software\\Velunor");
  EXPECT_EQ(valeur_record(m.dest, "Reg_CreateKey", "AssociatedExt"), "HKEY_CLASSES_ROOT\\.dam");
  EXPECT_EQ(valeur_record(m.dest, "Reg_CreateKey", "AppID"), "HKEY_CLASSES_ROOT\\Velunor");
  EXPECT_EQ(valeur_record(m.dest, "Reg_CreateKey", "0"), "HKEY_CURRENT_USER\\Software\\Autre");
  EXPECT_EQ(valeur_record(m.dest, "Reg_CreateValue", "1"), "HKEY_CURRENT_USER\\Software\\Velunor\\Dames\\Dossier");
  // Into an existing key: an existing value records nothing, a new one its value.
  EXPECT_EQ(valeur_record(m.dest, "Reg_CreateKey", "2"), "absent");
  EXPECT_EQ(valeur_record(m.dest, "Reg_CreateValue", "2"), "absent");
  EXPECT_EQ(valeur_record(m.dest, "Reg_CreateValue", "3"), "HKEY_CURRENT_USER\\Software\\Existante\\Nouveau");
  // The existing value now holds the script's x.
  EXPECT_EQ(r.ReadString("HKEY_CURRENT_USER", "Software\\Existante", "Present"), "x");

  // A rewrite of the record cut short leaves its next version beside it; it goes too.
  ecrire(m.dest + "/uninstal.dat.~tmp", "[Application]\r\nName=Vel");
  ASSERT_EQ(desinstaller_dans(u, m.dest), 0) << ::testing::PrintToString(u.messages);
  EXPECT_TRUE(u.a_vu("Confirmation? Supprimer Velunor ?"));
  // Shortcuts, association, record and installed files are all gone.
  EXPECT_EQ(m.arbre(), avant);
  // Only the value that existed keeps what the installation wrote over it.
  std::string attendu = registre_avant;
  // Only the stored value changes from "sz:old" (6 characters) to "sz:x"; every key the run
  // created is gone from the store.
  attendu.replace(attendu.find("sz:old"), 6, "sz:x");
  EXPECT_EQ(lire(m.donnees + "/sembrit/registry.dat"), attendu);
}

TEST(Installation, SecondInstallationNewerFileAndFileInUse) {
  Maison m;
  const PaquetTest s(m.d.chemin().string());
  Utilisateur u;
  u.dossier = m.dest;
  ASSERT_EQ(installer(u, s), 0);
  const std::string record = lire(m.dest + "/uninstal.dat");
  // Over the first: the same files, the record updated in place.
  ASSERT_EQ(installer(u, s), 0) << ::testing::PrintToString(u.messages);
  // The second run leaves the record byte for byte as the first one wrote it.
  EXPECT_EQ(lire(m.dest + "/uninstal.dat"), record);

  // A newer file is kept; a running program is replaced under it.
  ecrire(m.dest + "/texte.txt", "mine, newer");
  // An access and modification time one hour ahead makes the file newer than the packed one.
  const timespec plus_tard[2] = {{time(nullptr) + 3600, 0}, {time(nullptr) + 3600, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, (m.dest + "/texte.txt").c_str(), plus_tard, 0), 0);
  // The child runs prog, a copy of sleep, for 30 seconds, so the installed file is busy.
  const pid_t enfant = fork();
  if (enfant == 0) {
    execl((m.dest + "/prog").c_str(), "prog", "30", nullptr);
    // If exec fails the child leaves at once, without running the rest of the test.
    _exit(127);
  }
  usleep(200000);
  ASSERT_EQ(::open((m.dest + "/prog").c_str(), O_RDWR), -1);  // in use: cannot be opened for writing
  EXPECT_EQ(errno, ETXTBSY);
  u.libelles.clear();
  EXPECT_EQ(installer(u, s), 0) << ::testing::PrintToString(u.messages);
  EXPECT_TRUE(lire(m.dest + "/texte.txt") == "mine, newer");
  // The new prog is in place while the child keeps running its old file.
  EXPECT_EQ(lire(m.dest + "/prog"), lire(s.source + "/prog"));
  int statut = 0;
  // With WNOHANG, 0 means the child has not ended.
  EXPECT_EQ(waitpid(enfant, &statut, WNOHANG), 0) << statut;  // still running, on the old file
  kill(enfant, SIGKILL);
  waitpid(enfant, nullptr, 0);
  // prog stays recorded after logo.xpm.
  EXPECT_EQ(valeur_record(m.dest, "Files", "1"), m.dest + "/prog");
  // No temporary ".~" name remains beside the installed files.
  for (const auto& f : fs::recursive_directory_iterator(m.dest))
    EXPECT_EQ(f.path().string().find(".~"), std::string::npos) << f.path();
  ASSERT_EQ(desinstaller_dans(u, m.dest), 0);
  EXPECT_FALSE(fs::exists(m.dest + "/prog"));
  EXPECT_TRUE(fs::exists(m.dest + "/texte.txt"));  // not ours any more: it stays, with its folder
}

// With 60000-byte volumes the setup spans several disks; disk 4 is removed.
TEST(Installation, RefusedNextDiskLeavesARecordOfWhatWasDone) {
  Maison m;
  const std::set<std::string> avant = m.arbre();
  const PaquetTest s(m.d.chemin().string(), 60000);
  fs::remove(s.dossier + "/disk.d04");
  Utilisateur u;
  u.dossier = m.dest;
  // disque is false, so the request for disk 4 is declined and the run ends with 1.
  EXPECT_EQ(installer(u, s), 1);
  EXPECT_TRUE(u.a_vu("Next disk? Please insert disk #4"));
  EXPECT_FALSE(u.a_vu("Warning: Error uncompressing"));
  EXPECT_TRUE(u.a_vu("Information: Installation interrupted"));
  EXPECT_FALSE(fs::exists(m.dest + "/Images1d/grand.bin"));
  for (const auto& f : fs::recursive_directory_iterator(m.dest))
    EXPECT_EQ(f.path().string().find(".~"), std::string::npos) << f.path();
  EXPECT_EQ(valeur_record(m.dest, "Files", "0"), m.dest + "/logo.xpm");
  // No shortcut is recorded, because the copy stopped before shortcuts were made.
  EXPECT_EQ(valeur_record(m.dest, "Icons", "Prog"), "absent");  // no shortcut before the copy is done
  // With the disk there, the request is answered.
  Utilisateur v;
  v.dossier = m.dest;
  v.disque = true;
  // v answers OK, and disk 4 is now a copy of disk 3.
  fs::copy_file(s.dossier + "/disk.d03", s.dossier + "/disk.d04");
  EXPECT_EQ(installer(v, s), 1);  // the copied volume is the wrong one: its data do not check
  ASSERT_EQ(desinstaller_dans(u, m.dest), 0);
  // Undoing the partial record brings the home back to what it was before.
  EXPECT_EQ(m.arbre(), avant);
}

TEST(Installation, FullDisk) {
  Maison m;
  const PaquetTest s(m.d.chemin().string());
  const std::string petit = m.d / "petit";
  fs::create_directories(petit);
  // Mounting needs privileges; without them the test is skipped. 256 KiB cannot hold the
  // 300000-byte file.
  if (mount("tmpfs", petit.c_str(), "tmpfs", 0, "size=256k") != 0) GTEST_SKIP() << "no tmpfs can be mounted here";
  Utilisateur u;
  u.dossier = petit + "/Velunor";
  EXPECT_EQ(installer(u, s), 1);
  // The space check stops the run before any copying.
  EXPECT_TRUE(u.a_vu("Warning: Espace insuffisant (")) << ::testing::PrintToString(u.messages);
  // Without the space check, the copy itself stops on the full disk.
  std::string script = lire(s.dossier + "/install.dat");
  // "TotalSize=" (10 characters) becomes "TotalSize=0" followed by a new line "X=", so the old
  // number is the value of a key X and the check sees a size of 0.
  script.replace(script.find("TotalSize="), 10, "TotalSize=0\r\nX=");
  ecrire(s.dossier + "/install.dat", script);
  Utilisateur v;
  v.dossier = petit + "/Velunor";
  EXPECT_EQ(installer(v, s), 1);
  EXPECT_TRUE(v.a_vu("Warning: Error uncompressing " + petit + "/Velunor/Images1d/grand.bin"))
      << ::testing::PrintToString(v.messages);
  // The partly written file is not left under its own name.
  EXPECT_FALSE(fs::exists(petit + "/Velunor/Images1d/grand.bin"));
  // logo.xpm, copied before the failure, stays recorded.
  EXPECT_EQ(valeur_record(petit + "/Velunor", "Files", "0"), petit + "/Velunor/logo.xpm");
  umount(petit.c_str());
}

TEST(Installation, StopsEarlyOnBadStartsAndDestinations) {
  Maison m;
  const PaquetTest s(m.d.chemin().string());
  auto p = plateforme_linux();
  {
    Utilisateur u;
    TInstallation run(u, *p, s.dossier);
    // Without the setup's path among the arguments, the run stops with a single message.
    EXPECT_EQ(run.executer({}), 1);
    ASSERT_EQ(u.messages.size(), 1u);
    EXPECT_EQ(u.messages[0].rfind("Erreur: Ce fichier ne peut pas être exécuté ici.", 0), 0u);
  }
  {
    Utilisateur u;
    // The run's data folder does not exist, so INSTALL.DAT is not found.
    TInstallation run(u, *p, m.d / "nowhere");
    EXPECT_EQ(run.executer({s.setup()}), 1);
    EXPECT_TRUE(u.a_vu("Install: File INSTALL.DAT not found")) << ::testing::PrintToString(u.messages);
  }
  const std::string script = lire(s.dossier + "/install.dat");
  // Each case changes one part of install.dat, and each should stop the run with its message: a
  // changed ID gives incomplete data, and a changed title or extra fields on a file line give
  // corrupted data.
  const struct { const char* avant; const char* apres; const char* attendu; } cas[] = {
      {"ID=SB", "ID=0", "Error: Incomplete data"},
      {"Title=Installation", "Title=Installation!", "Error: Corrupted data"},
      {"[Files]\r\n0=logo.xpm;;", "[Files]\r\n0=logo.xpm;;x;x;", "Error: Corrupted data"},
  };
  for (const auto& k : cas) {
    std::string change = script;
    change.replace(change.find(k.avant), std::strlen(k.avant), k.apres);
    ecrire(s.dossier + "/install.dat", change);
    Utilisateur u;
    u.dossier = m.dest;
    EXPECT_EQ(installer(u, s), 1);
    EXPECT_TRUE(u.a_vu(k.attendu)) << ::testing::PrintToString(u.messages);
    EXPECT_TRUE(u.a_vu("Information: Installation interrupted"));
  }
  // The original script is put back before the dialog checks.
  ecrire(s.dossier + "/install.dat", script);
  Utilisateur u;
  // The empty entry is refused and rewritten to the proposed folder, and "Jeux/Dames" is refused
  // for its unknown drive; dossier is then accepted.
  u.essais = {"", "Jeux/Dames"};
  u.accepter = true;
  u.dossier = m.dest;
  EXPECT_EQ(installer(u, s), 0);
  EXPECT_TRUE(u.a_vu("Warning: Destination needed"));
  EXPECT_TRUE(u.a_vu("Warning: Drive Jeux does not exist"));
  EXPECT_TRUE(u.a_vu("reset to " + m.dest));
  Utilisateur annule;
  annule.accepter = false;
  // Declining the dialog gives only the interruption notice.
  EXPECT_EQ(installer(annule, s), 1);
  EXPECT_EQ(annule.messages, std::vector<std::string>{"Information: Installation interrupted"});
}

TEST(Installation, CommandLineThatCannotStart) {
  Maison m;
  // The command of CommandLine cannot start; the installation still ends with 0, and only one
  // error message is shown.
  const PaquetTest s(m.d.chemin().string(), 0, "absent-program --x");
  Utilisateur u;
  u.dossier = m.dest;
  EXPECT_EQ(installer(u, s), 0);
  ASSERT_FALSE(u.libelles.empty());
  EXPECT_EQ(u.libelles.back(), "Installation completed");
  EXPECT_EQ(u.messages, std::vector<std::string>{"Error: Cannot run absent-program --x"});
  // A separate setup whose command is the quoted installed prog with the argument 0 starts without
  // any message.
  const PaquetTest t(m.d / "deux", 0, "\"prog\" 0");
  Utilisateur v;
  v.dossier = m.dest;
  EXPECT_EQ(installer(v, t), 0);
  EXPECT_TRUE(v.messages.empty()) << ::testing::PrintToString(v.messages);
}

TEST(Installation, BrowseKeepsTheMissingLastLevel) {
  // Only "/home/u" and "/" exist for these checks.
  const auto existe = [](const std::string& c) { return c == "/home/u" || c == "/home/u/" || c == "/"; };
  TParcours p = preparer_parcours("/home/u/Dames", existe);
  EXPECT_EQ(p.Depart, "/home/u");
  EXPECT_EQ(p.Reste, "/Dames");
  EXPECT_EQ(apres_parcours("/media/jeux", p), "/media/jeux/Dames");
  p = preparer_parcours("/home/u/Jeux/Dames", existe);
  EXPECT_EQ(p.Reste, "/Jeux");  // only the last cut is kept
  p = preparer_parcours("/home/u/", existe);
  EXPECT_EQ(p.Depart, "/home/u");
  EXPECT_EQ(p.Reste, "");
  // The chosen folder loses its trailing separator when there is no tail to add.
  EXPECT_EQ(apres_parcours("/media/", p), "/media");
  // A relative path has no existing start.
  p = preparer_parcours("relatif", existe);
  EXPECT_EQ(p.Depart, "");
  EXPECT_EQ(apres_parcours("/media", TParcours{"", "/"}), "/media");  // a lone separator is not kept
}

// SEMBRIT_COMPOSANT is copied in as composant.so, and a Shared= line is inserted after
// "Program=prog" (12 characters). Its registration writes the file named by SEMBRIT_MARQUE.
TEST(Installation, SharedComponentsAreCountedAndRegisterThemselves) {
  Maison m;
  const PaquetTest s(m.d.chemin().string());
  // The same setup with a component marked shared.
  fs::copy_file(SEMBRIT_COMPOSANT, s.source + "/composant.so");
  std::string description = lire(m.d / "desc.dat");
  description.replace(description.find("Program=prog"), 12, "Program=prog\r\nShared=composant.so");
  ecrire(m.d / "desc.dat", description);
  std::string erreur;
  ASSERT_TRUE(s.emballer(erreur)) << erreur;
  const std::string marque = m.d / "enregistre";
  setenv("SEMBRIT_MARQUE", marque.c_str(), 1);
  const std::string composant = m.dest + "/composant.so";
  const std::string cle = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs";
  {
    TRegistreFichier r(m.donnees + "/sembrit/registry.dat");
    ASSERT_TRUE(r.CreateKey("HKEY_LOCAL_MACHINE", cle));
    // The usage count starts at 2, as if two other products used the component.
    r.WriteInteger("HKEY_LOCAL_MACHINE", cle, composant, 2);
    ASSERT_TRUE(r.Save());
  }
  Utilisateur u;
  u.dossier = m.dest;
  ASSERT_EQ(installer(u, s), 0) << ::testing::PrintToString(u.messages);
  EXPECT_TRUE(fs::exists(marque));
  EXPECT_EQ(TRegistreFichier(m.donnees + "/sembrit/registry.dat").ReadInteger("HKEY_LOCAL_MACHINE", cle, composant), 3);
  // The record keeps the count from before the installation, 2, while the store now holds 3.
  EXPECT_EQ(valeur_record(m.dest, "Reg_SharedDLLs", composant), "2");
  EXPECT_EQ(valeur_record(m.dest, "ActiveX", "0"), composant);
  // Another product still counts on it: it stays, registered.
  ASSERT_EQ(desinstaller_dans(u, m.dest), 0);
  EXPECT_TRUE(fs::exists(composant));
  EXPECT_TRUE(fs::exists(marque));
  // Uninstalling takes the count back to 2, and the file and its registration stay.
  EXPECT_EQ(TRegistreFichier(m.donnees + "/sembrit/registry.dat").ReadInteger("HKEY_LOCAL_MACHINE", cle, composant), 2);
  // Its last user gone, it goes, unregistered.
  {
    TRegistreFichier r(m.donnees + "/sembrit/registry.dat");
    // With the count at 0, the next installation raises it to 1 and the uninstallation takes it
    // back to 0, so the component is unregistered, deleted and its value removed.
    r.WriteInteger("HKEY_LOCAL_MACHINE", cle, composant, 0);
    ASSERT_TRUE(r.Save());
  }
  ASSERT_EQ(installer(u, s), 0);
  ASSERT_EQ(desinstaller_dans(u, m.dest), 0);
  EXPECT_FALSE(fs::exists(composant));
  EXPECT_FALSE(fs::exists(marque));
  EXPECT_FALSE(TRegistreFichier(m.donnees + "/sembrit/registry.dat").ValueExists("HKEY_LOCAL_MACHINE", cle, composant));
}

TEST(Installation, ReplacementAtTheNextStartAsksTheRestartQuestion) {
  // A platform whose files in use wait for the next start, as on Windows.
  struct Differee final : TPlateforme {
    // Every call goes to the Linux platform except en_service, remplacer and redemarrer.
    std::unique_ptr<TPlateforme> p = plateforme_linux();
    int redemarrages = 0;
    const TDossiers& dossiers() const override { return p->dossiers(); }
    int64_t espace_libre(const std::string& c) const override { return p->espace_libre(c); }
    std::string lecteur(const std::string& c) const override { return p->lecteur(c); }
    // Any path ending in "/prog" counts as in use.
    bool en_service(const std::string& c) const override { return c.ends_with("/prog") || p->en_service(c); }
    // Every replacement is put off until the next start.
    Remplacement remplacer(const std::string&, const std::string&) override { return Remplacement::AuDemarrage; }
    void redemarrer() override { ++redemarrages; }
    std::string extension_lien() const override { return p->extension_lien(); }
    bool creer_groupe(const std::string& d, const std::string& n) override { return p->creer_groupe(d, n); }
    void supprimer_groupe(const std::string& d) override { p->supprimer_groupe(d); }
    bool creer_lien(const TLien& l) override { return p->creer_lien(l); }
    TRegistre& registre() override { return p->registre(); }
    void associer(const std::string& e, const std::string& t, const std::string& d, const std::string& c) override {
      p->associer(e, t, d, c);
    }
    void dissocier(const std::string& e, const std::string& t) override { p->dissocier(e, t); }
    bool enregistrer_composant(const std::string& c, bool d) override { return p->enregistrer_composant(c, d); }
    bool lancer(const std::string& c, const std::string& d) override { return p->lancer(c, d); }
  };
  Maison m;
  const PaquetTest s(m.d.chemin().string());
  Utilisateur u;
  u.dossier = m.dest;
  ASSERT_EQ(installer(u, s), 0);
  // Without the old record, this run writes the record anew.
  fs::remove(m.dest + "/uninstal.dat");
  Differee p;
  TInstallation run(u, p, s.dossier);
  EXPECT_EQ(run.executer({s.setup()}), 0);
  EXPECT_TRUE(u.a_vu("Reboot? Reboot now?")) << ::testing::PrintToString(u.messages);
  EXPECT_EQ(p.redemarrages, 1);
  EXPECT_TRUE(fs::exists(m.dest + "/prog.~"));  // left for the next start
  // prog waits for the next start, so texte.txt takes the next entry after logo.xpm.
  EXPECT_EQ(valeur_record(m.dest, "Files", "1"), "absent");  // not in the record while it waits
  EXPECT_EQ(valeur_record(m.dest, "Files", "2"), m.dest + "/texte.txt");
}

TEST(Installation, KilledRunLeavesNoHalfFileAndCanBeUndone) {
  Maison m;
  const std::set<std::string> avant = m.arbre();
  const PaquetTest s(m.d.chemin().string());
  // A large file makes the copy last long enough to be cut.
  ecrire(s.source + "/Images1d/enorme.bin", sembrit_test::octets_pseudo_aleatoires(24 << 20, 5));
  std::string erreur;
  ASSERT_TRUE(s.emballer(erreur)) << erreur;
  // Killed as soon as the record exists, while the large file is written, and while the association is made.
  const std::string enorme = m.dest + "/Images1d/enorme.bin.~sembrit";
  const std::string association = m.donnees + "/mime/packages/sembrit-velunor-dam.xml";
  // Each pass kills a new installation once its path appears: the record, the large file being
  // written, then the association.
  for (const std::string& signe : {m.dest + "/uninstal.dat", enorme, association}) {
    SCOPED_TRACE(signe);
    const pid_t enfant = fork();
    if (enfant == 0) {
      Utilisateur u;
      u.dossier = m.dest;
      _exit(installer(u, s));
    }
    // Polls for up to 20000 x 500 microseconds, about 10 seconds.
    for (int attente = 0; attente < 20000 && !fs::exists(signe); ++attente) usleep(500);
    kill(enfant, SIGKILL);
    waitpid(enfant, nullptr, 0);
    // Whatever was reached: a file under its own name is whole, and so is every recorded one.
    if (fs::exists(m.dest))
      for (const auto& f : fs::recursive_directory_iterator(m.dest)) {
        // Temporary files and the uninstal files are skipped; every other regular file must match
        // its source.
        const std::string nom = f.path().filename().string();
        if (!f.is_regular_file() || nom.ends_with(".~sembrit") || nom.rfind("uninstal", 0) == 0) continue;
        EXPECT_EQ(lire(f.path()), lire(s.source + "/" + fs::relative(f.path(), m.dest).string())) << f.path();
      }
    // Killed before the record existed: the destination is cleared for the next pass.
    if (!fs::exists(m.dest + "/uninstal.dat")) {
      fs::remove_all(m.dest);
      continue;
    }
    const TInsFile record(m.dest + "/uninstal.dat");
    std::vector<std::string> lignes;
    record.ReadSectionValues("Files", lignes);
    // Each Files line is key=path, and every recorded path must exist.
    for (const std::string& l : lignes) EXPECT_TRUE(fs::exists(l.substr(l.find('=') + 1))) << l;
    Utilisateur u;
    EXPECT_EQ(desinstaller_dans(u, m.dest), 0) << ::testing::PrintToString(u.messages);
    // The uninstallation brings the home back to its first tree.
    EXPECT_EQ(m.arbre(), avant);
  }
}
