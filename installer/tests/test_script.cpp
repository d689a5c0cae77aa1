// The script reader TInsFile and the script's keys, macros and line formats.
#include <gtest/gtest.h>

#include "installer/InsFile.h"
#include "installer/Script.h"
#include "installer/Texte.h"
#include "outils.h"

using namespace sembrit;
using sembrit_test::DossierTemporaire;

namespace {
// Builds a script straight from text, without touching the disk.
TInsFile script(const std::string& texte) { return TInsFile::depuis_texte(texte); }
}  // namespace

TEST(TInsFile, ReadsSectionsAndKeysWithoutLetterCase) {
  const TInsFile f = script(
      "[Application]\r\nUserName=Bob\r\n\r\nName=Dames=3;x \r\n[application]\r\nName=second\r\n"
      "[Other] \r\nName=not a header\r\n");
  // The later [application] section is never read, because the first section matching without
  // letter case wins.
  EXPECT_EQ(f.ReadString("APPLICATION", "name", "?"), "Dames=3;x ");  // first section, empty lines skipped, no trim
  EXPECT_EQ(f.ReadString("Application", "UserName", "?"), "Bob");
  // A key that is only a prefix of another does not match.
  EXPECT_EQ(f.ReadString("Application", "User", "?"), "?");
  EXPECT_EQ(f.ReadString("Other", "Name", "?"), "?");  // "[Other] " is not a header
  EXPECT_EQ(f.ReadString("Missing", "Name", "defaut"), "defaut");
}

TEST(TInsFile, BooleansAndIntegers) {
  const TInsFile f = script(
      "[A]\nVide=\nZero=0\nUn=1\nTexte=non\nHexa=$FF00\nDecimal=-12\nMauvais=12a\nDollar=$\nGrand=99999999999\n");
  // An empty value reads as true, and so does "non". Only "0" reads false among these values.
  EXPECT_TRUE(f.ReadBool("A", "Vide", false));
  EXPECT_FALSE(f.ReadBool("A", "Zero", true));
  EXPECT_TRUE(f.ReadBool("A", "Texte", false));
  EXPECT_FALSE(f.ReadBool("A", "Absent", false));
  // A leading '$' marks hexadecimal.
  EXPECT_EQ(f.ReadInteger("A", "Hexa", 0), 0xFF00);
  EXPECT_EQ(f.ReadInteger("A", "Decimal", 0), -12);
  // Trailing letters, a lone '$', a value beyond 32 bits, an empty value and a missing key all
  // give the default.
  for (const char* cle : {"Mauvais", "Dollar", "Grand", "Vide", "Absent"}) EXPECT_EQ(f.ReadInteger("A", cle, 7), 7) << cle;
  const TInsFile g = script("[A]\nX=$FFFFFFFF\n");
  // $FFFFFFFF is taken as 32 bits and comes back as -1.
  EXPECT_EQ(g.ReadInteger("A", "X", 0), -1);
}

TEST(TInsFile, WriteStringPlacesTheLineAsTheRecordExpects) {
  DossierTemporaire d;
  const std::string chemin = d / "uninstal.dat";
  // The file holds both [Files] and [files]. Writes go only to the first one, and the later 9=z
  // line is left untouched.
  sembrit_test::ecrire(chemin, "[Files]\r\n0=a\r\n\r\n[Folders]\r\n0=b\r\n[files]\r\n9=z\r\n");
  {
    TInsFile f(chemin);
    f.WriteString("FILES", "1", "c");   // before the blank line
    f.WriteString("Files", "0", "a2");  // replaced in place
    f.WriteString("Folders", "1", "d"); // at the next header
    f.WriteInteger("New", "N", -5);     // a new section after a blank line
    // Modified reports pending changes. The file is written when f leaves this block, which is why
    // the contents are checked afterwards.
    EXPECT_TRUE(f.Modified());
  }
  EXPECT_EQ(sembrit_test::lire(chemin),
            "[Files]\r\n0=a2\r\n1=c\r\n\r\n[Folders]\r\n0=b\r\n1=d\r\n[files]\r\n9=z\r\n\r\n[New]\r\nN=-5\r\n");
  // The list starts non-empty to show that ReadSection replaces its contents rather than
  // appending.
  std::vector<std::string> liste{"old"};
  TInsFile relu(chemin);
  // Only the first matching section is listed, so key 9 from the later [files] is absent.
  relu.ReadSection("files", liste);
  EXPECT_EQ(liste, (std::vector<std::string>{"0", "1"}));
  relu.ReadSectionValues("Folders", liste);
  EXPECT_EQ(liste, (std::vector<std::string>{"0=b", "1=d"}));
}

TEST(TInsFile, EmptyOrAbsentFileAndNoWriteWhenUnmodified) {
  DossierTemporaire d;
  { TInsFile f(d / "absent.dat"); EXPECT_TRUE(f.Lignes().empty()); }
  EXPECT_FALSE(std::filesystem::exists(d / "absent.dat"));
  {
    TInsFile f(d / "neuf.dat");
    f.WriteString("S", "K", "V");
  }
  EXPECT_EQ(sembrit_test::lire(d / "neuf.dat"), "[S]\r\nK=V\r\n");  // no blank line first
}

TEST(TInsFile, Windows1252TextRoundTrips) {
  DossierTemporaire d;
  // The file bytes are Windows-1252. Reading turns E8, 80 and 9C into è, € and œ in UTF-8.
  const std::string octets = "[Titres]\r\nT=Param\xE8tres \x80 \x9C\r\n";
  sembrit_test::ecrire(d / "s.dat", octets);
  {
    TInsFile f(d / "s.dat");
    EXPECT_EQ(f.ReadString("titres", "t", ""), "Paramètres € œ");
    // Writing converts back to Windows-1252. ✓ has no byte there and is written as '?'.
    f.WriteString("Titres", "U", "Élève ✓");
  }
  EXPECT_EQ(sembrit_test::lire(d / "s.dat"), octets + "U=\xC9l\xE8ve ?\r\n");
  // Case folding also covers accented letters.
  EXPECT_TRUE(egal_sans_casse("ÉLÈVE", "élève"));
}

TEST(Script, DefaultsOfTheApplicationTitlesAndMessages) {
  const TInsFile vide = script("");
  // An empty script yields the built-in defaults for every field, title and message.
  const TApplication a = TApplication::lire(vide);
  EXPECT_EQ(a.ID, "0");
  EXPECT_EQ(a.Name, "Ostrane 3");
  EXPECT_EQ(a.Title, "Installation");
  EXPECT_EQ(a.Colors, 0x800000);
  EXPECT_TRUE(a.GradColor);
  EXPECT_EQ(a.TitleColor, 0x00FFFF);
  EXPECT_EQ(a.AppExeIndex, -1);
  EXPECT_EQ(a.RegDocType, "Fichier Ostrane 3");
  EXPECT_EQ(titre(vide, "Params"), "Installation parameters");
  EXPECT_EQ(titre(vide, "BtnContinue"), "C&ontinue");
  EXPECT_EQ(message(vide, "SizeError"), "Espace insuffisant (%d nécessaires, %d libres)");
  EXPECT_EQ(message(vide, "RegisterActiveX"), "Reigistering ActiveX");
  const TInsFile s = script("[Application]\nName=Dames\nColors=$00FF00\nGradColor=0\n[Titles]\nError=Erreur\n");
  const TApplication b = TApplication::lire(s);
  // RegDocType is "Fichier " followed by Name, so it follows a Name set in the script.
  EXPECT_EQ(b.RegDocType, "Fichier Dames");
  EXPECT_EQ(b.Colors, 0xFF00);
  EXPECT_FALSE(b.GradColor);
  EXPECT_EQ(titre(s, "Error"), "Erreur");
  // formater fills the %d placeholders in order with the given strings.
  EXPECT_EQ(formater(message(vide, "SizeError"), {"12", "3"}), "Espace insuffisant (12 nécessaires, 3 libres)");
}

TEST(Script, MacrosAreReplacedOnceInOrder) {
  TContexteMacros c;
  c.Destination = "C:\\Jeux\\Dames";
  c.Source = "D:\\";
  c.Dossiers.System = "C:\\WINDOWS\\SYSTEM";
  c.Dossiers.Windows = "C:\\WINDOWS";
  c.Dossiers.CommonFiles = "C:\\Program Files\\Common Files";
  // A "<\>\<X>" prefix is replaced as one unit. For example, <\>\<Windows>\<System> becomes the
  // System folder, not "C:" followed by both folders. <Source> on its own is replaced only at its
  // first occurrence.
  const struct { const char* texte; const char* attendu; } cas[] = {
      {"<\\>\\<Application>\\aide.txt", "C:\\Jeux\\Dames\\aide.txt"},
      {"<Source>a<Source>", "D:\\a<Source>"},
      {"<\\>\\<Windows>\\<System>\\x.dll", "C:\\WINDOWS\\SYSTEM\\x.dll"},
      {"<\\>\\<Windows>\\win.ini", "C:\\WINDOWS\\win.ini"},
      {"<\\>\\<Common files>\\Dames", "C:\\Program Files\\Common Files\\Dames"},
      {"<\\>\\Jeux\\x", "C:\\Jeux\\x"},
      {"<Source>lisez.txt", "D:\\lisez.txt"},
      {"sans macro", "sans macro"},
  };
  for (const auto& k : cas) EXPECT_EQ(ExpandMacros(k.texte, c), k.attendu) << k.texte;
  // Without a drive letter in Destination, <\> expands to nothing, so "<\>\Jeux" leaves "\Jeux".
  c.Destination = "/home/u/.local/share/Velunor";  // a Linux destination has no drive
  EXPECT_EQ(ExpandMacros("<\\>\\Jeux", c), "\\Jeux");
  // chemin_natif turns the backslashes into '/', which gives a usable Linux path.
  EXPECT_EQ(chemin_natif(ExpandMacros("<\\>\\<Application>\\Images1d\\x.bmp", c)),
            "/home/u/.local/share/Velunor/Images1d/x.bmp");
}

TEST(Script, ProposedDestinationLiesOnTheProgramFilesDrive) {
  TDossiers w;
  w.ProgramFiles = "E:\\Program Files\\";
  w.Lecteur = "E:";
  // Whatever the proposed drive, the result moves onto the drive of Program Files, here F: to E:.
  EXPECT_EQ(proposer_destination("F:\\Jeux\\Dames", w), "E:\\Jeux\\Dames");
  EXPECT_EQ(proposer_destination("<Program Files>\\Dames", w), "E:\\Program Files\\Dames");
  // Both a bare name and a rooted path are placed at the drive root.
  EXPECT_EQ(proposer_destination("Dames", w), "E:\\Dames");
  EXPECT_EQ(proposer_destination("\\Dames", w), "E:\\Dames");
  TDossiers l;
  l.ProgramFiles = "/home/u/.local/share/";
  l.Lecteur = "/home/u";
  // The <program files> macro matches without letter case. On Linux, Lecteur is the home folder
  // and stands in for the drive.
  EXPECT_EQ(chemin_natif(proposer_destination("<program files>\\Velunor", l)), "/home/u/.local/share/Velunor");
  EXPECT_EQ(chemin_natif(proposer_destination("C:\\Jeux\\Dames", l)), "/home/u/Jeux/Dames");
  EXPECT_EQ(chemin_natif(proposer_destination("Dames", l)), "/home/u/Dames");
}

TEST(Script, LinuxFoldersFollowTheXdgVariables) {
  DossierTemporaire d;
  // The desktop comes from user-dirs.dirs under XDG_CONFIG_HOME, with $HOME expanded.
  sembrit_test::ecrire(d / "config/user-dirs.dirs", "# x\nXDG_DESKTOP_DIR=\"$HOME/Bureau\"\n");
  // setenv changes the environment of the whole test process, including tests that run later.
  setenv("HOME", (d / "maison").c_str(), 1);
  setenv("XDG_DATA_HOME", (d / "donnees").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (d / "config").c_str(), 1);
  const TDossiers f = TDossiers::linux_depuis_environnement();
  // ProgramFiles keeps a trailing '/', and Programs is its applications subfolder.
  EXPECT_EQ(f.ProgramFiles, d / "donnees/");
  EXPECT_EQ(f.Programs, d / "donnees/applications");
  EXPECT_EQ(f.Startup, d / "config/autostart");
  EXPECT_EQ(f.Desktop, d / "maison/Bureau");
  EXPECT_EQ(f.Lecteur, d / "maison");
  unsetenv("XDG_DATA_HOME");
  // Without XDG_DATA_HOME, ProgramFiles falls back to HOME/.local/share/.
  EXPECT_EQ(TDossiers::linux_depuis_environnement().ProgramFiles, d / "maison/.local/share/");
}

TEST(Script, IdEncodesNameTitleAndCopyright) {
  const uint32_t id = calculer_id("Velunor", "Installation de Velunor", "(c) Velunor");
  EXPECT_NE(id, 0u);
  // Encoding then decoding returns the same number.
  EXPECT_EQ(decoder_id(encoder_id(id)), id);
  EXPECT_NE(calculer_id("Velunor2", "Installation de Velunor", "(c) Velunor"), id);
  // A trailing space in the title is enough to change the ID.
  EXPECT_NE(calculer_id("Velunor", "Installation de Velunor ", "(c) Velunor"), id);
  EXPECT_NE(calculer_id("Velunor", "Installation de Velunor", "(c) Velunorr"), id);
  EXPECT_NE(calculer_id("Velu", "norInstallation de Velunor", "(c) Velunor"), id);  // the texts stay apart
  // Each of these encodings decodes to 0: the default ID "0", empty, a bare prefix,
  // non-hexadecimal digits, a lower-case prefix and nine digits.
  for (const char* mauvais : {"0", "", "SB", "SBXXXXXXXX", "sb12345678", "SB123456789"}) EXPECT_EQ(decoder_id(mauvais), 0u) << mauvais;
}

TEST(Script, FilesLines) {
  TInstallObj o;
  // A line without ";;" is skipped as Ignoree rather than reported as Invalide.
  EXPECT_EQ(lire_ligne_fichier("sans double point-virgule;x", o), LigneFichier::Ignoree);
  // After "name;;folder", the size is decimal (1234) and the later numeric fields are hexadecimal
  // (1F0 gives 0x1F0). Only the last part of the path, Dames.exe, is kept as the name.
  ASSERT_EQ(lire_ligne_fichier("C:\\src\\Dames.exe;;<\\>\\<Application>;1234;2B2C5C60;0;0;1F0;3A;20;DEADBEEF;2F;8", o),
            LigneFichier::Lue);
  EXPECT_EQ(o.Nom, "Dames.exe");
  EXPECT_EQ(o.Dossier, "<\\>\\<Application>");
  EXPECT_EQ(o.Size, 1234u);
  EXPECT_EQ(o.FileDate, 0x2B2C5C60u);
  EXPECT_EQ(o.PackedSize, 0x1F0u);
  EXPECT_EQ(o.HeaderOffset, 0x3Au);
  EXPECT_EQ(o.Attributes, 0x20u);
  EXPECT_EQ(o.Crc, 0xDEADBEEFu);
  EXPECT_EQ(o.DataOffset, 0x2Fu);
  EXPECT_EQ(o.Method, 8);
  // With no fourteenth field, Shared is 0.
  EXPECT_EQ(o.Shared, 0);
  ASSERT_EQ(lire_ligne_fichier("x.dll;;<\\>\\<Windows>\\<System>;1;0;0;0;1;0;20;0;0;0;1", o), LigneFichier::Lue);
  EXPECT_EQ(o.Shared, 1);
  const char* invalides[] = {
      "x;;d;1;0;0;0;1;0;20;0",             // a field missing
      "x;;d;abc;0;0;0;1;0;20;0;0;0",       // size not a number
      "x;;d;1;0;0;0;1;0;20;0;0;10000",     // method above 16 bits
      "x;;d;1;0;0;0;1G;0;20;0;0;0",        // packed size not hexadecimal
      ";;d;1;0;0;0;1;0;20;0;0;0",          // no file name
      "a\\..;;d;1;0;0;0;1;0;20;0;0;0",     // a name that leaves its folder
  };
  for (const char* l : invalides) EXPECT_EQ(lire_ligne_fichier(l, o), LigneFichier::Invalide) << l;
  TInstallObj e;
  e.Dossier = "<\\>\\<Application>\\Images1d";
  e.Size = 4000000000u;
  e.Method = 8;
  e.Crc = 0xABCDEF01u;
  e.Shared = 2;
  TInstallObj relu;
  // The written line must read back to the same values. The folder part of "Images1d\a.bmp" is
  // dropped from the name, and a size above the signed 32-bit range survives.
  ASSERT_EQ(lire_ligne_fichier(ecrire_ligne_fichier(e, "Images1d\\a.bmp"), relu), LigneFichier::Lue);
  EXPECT_EQ(relu.Nom, "a.bmp");
  EXPECT_EQ(relu.Size, e.Size);
  EXPECT_EQ(relu.Crc, e.Crc);
  EXPECT_EQ(relu.Shared, 2);
}

TEST(Script, IconLines) {
  // The quoted target loses its quotes, and the quotes are removed inside the arguments. An empty
  // icon field gives index 0, still valid, and an empty show field gives 5.
  TRaccourci r = lire_ligne_icone("Dames 1.2;\"<\\>\\<Application>\\Mes Dames.exe\" -x \"f\";;;<\\>\\<Application>;;20");
  EXPECT_EQ(r.Nom, "Dames 1.2");
  EXPECT_EQ(r.Cible, "<\\>\\<Application>\\Mes Dames.exe");
  EXPECT_EQ(r.Arguments, "-x f");
  EXPECT_EQ(r.IndexIcone, 0);
  EXPECT_TRUE(r.IndexValide);
  EXPECT_EQ(r.Affichage, 5);
  EXPECT_EQ(r.Places, 20);
  // nom_fichier_raccourci drops '.' and the characters that file names cannot hold.
  EXPECT_EQ(nom_fichier_raccourci(r.Nom), "Dames 12");
  EXPECT_EQ(nom_fichier_raccourci("a*b./c:d<e>f?g\\h|i"), "abcdefghi");
  // Without quotes, the target ends at the first space. An icon index of "x" leaves IndexValide
  // false.
  r = lire_ligne_icone(";C:\\d\\dames.exe /s;C:\\d\\i.ico;x;;3;-1");
  EXPECT_EQ(r.Cible, "C:\\d\\dames.exe");
  EXPECT_EQ(r.Arguments, "/s");
  EXPECT_FALSE(r.IndexValide);
  EXPECT_EQ(r.Affichage, 3);
  EXPECT_EQ(r.Places, -1);
  r = lire_ligne_icone("n;t;;2;;max;a;b;4");  // show command not a number; places after the last ";"
  EXPECT_EQ(r.IndexIcone, 2);
  EXPECT_EQ(r.Affichage, 0);
  EXPECT_EQ(r.Places, 4);
}

TEST(Script, RegistryLines) {
  std::string racine = "HKEY_CURRENT_USER";
  TEntreeRegistre e;
  // An empty line, a key without a known root and a root alone are not entries.
  for (const char* ignoree : {"", "Software\\x", "HKEY_LOCAL_MACHINE"}) EXPECT_FALSE(lire_ligne_registre(ignoree, racine, e));
  // A trailing backslash marks a key with no value.
  ASSERT_TRUE(lire_ligne_registre("HKEY_LOCAL_MACHINE\\Software\\Dames\\", racine, e));
  EXPECT_FALSE(e.Valeur);
  EXPECT_EQ(e.Racine, "HKEY_LOCAL_MACHINE");
  EXPECT_EQ(e.Cle, "Software\\Dames");
  // The first ';' ends the key and the rest is the data, kept with its own ';'. A key ending in
  // '\' has an empty value name.
  ASSERT_TRUE(lire_ligne_registre("HKEY_CLASSES_ROOT\\.dam\\;Dames;x", racine, e));
  EXPECT_TRUE(e.Valeur);
  EXPECT_EQ(e.Cle, ".dam");
  EXPECT_EQ(e.NomValeur, "");
  EXPECT_EQ(e.Donnee, "Dames;x");
  ASSERT_TRUE(lire_ligne_registre("HKEY_OTHER\\Software\\Dames\\Chemin;<\\>\\<Application>", racine, e));
  // racine is passed by reference and was set to HKEY_CLASSES_ROOT by the line before. The unknown
  // root leaves it unchanged, and the last path part becomes the value name.
  EXPECT_EQ(e.Racine, "HKEY_CLASSES_ROOT");  // the root selected before stays
  EXPECT_EQ(e.Cle, "Software\\Dames");
  EXPECT_EQ(e.NomValeur, "Chemin");
}
