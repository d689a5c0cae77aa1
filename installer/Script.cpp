/*
 * Reads the installation script through TInsFile with built-in defaults, expands path macros,
 * proposes the destination folder, and computes and encodes the check value ID. It also converts
 * [Files], [Icons] and [Registry] entries to and from their split forms. The parsers split on ';'
 * with couper and read numbers with lire_decimal, lire_hexa or lire_entier, reporting unreadable
 * lines through their results instead of throwing. ecrire_ligne_fichier writes the same field
 * order that lire_ligne_fichier reads.
 */
#include "installer/Script.h"

#include <array>
#include <cstdio>
#include <utility>
#include <vector>
#include <zlib.h>

#include "installer/Texte.h"

namespace sembrit {

namespace {
using Defaut = std::pair<std::string_view, std::string_view>;

// Default texts for [Titles] keys, used when the script does not give them.
constexpr std::array<Defaut, 15> TITRES = {{
    {"Information", "Information"},
    {"Error", "Error"},
    {"Warning", "Warning"},
    {"Progression", "Progression"},
    {"Params", "Installation parameters"},
    {"DestFolder", "&Destination:"},
    {"GroupFolder", "&Program group:"},
    {"BtnBrowse", "&Browse..."},
    {"BtnContinue", "C&ontinue"},
    {"BtnCancel", "&Cancel"},
    {"Copying", "Copying files"},
    {"NextDisk", "Next disk"},
    {"Reboot", "Reboot"},
    {"Uninstall", "Uninstall"},
    {"Confirmation", "Confirmation"},
}};

constexpr std::array<Defaut, 16> MESSAGES = {{
    {"IncompleteDAT", "Incomplete data"},
    {"InvalidDAT", "Corrupted data"},
    {"NoDest", "Destination needed"},
    {"DriveError", "Drive %s does not exist"},
    {"FolderError", "Cannot create folder %s"},
    {"SizeError", "Espace insuffisant (%d nécessaires, %d libres)"},
    {"FileNotFound", "File %s not found"},
    {"NextDisk", "Please insert disk #%d"},
    {"CopyError", "Error uncompressing %s"},
    {"CreatingLinks", "Creating links"},
    {"ModifyingReg", "Updating registry"},
    {"RegisterActiveX", "Reigistering ActiveX"},
    {"EndInstall", "Installation completed"},
    {"CmdLineError", "Cannot run %s"},
    {"InstallError", "Installation interrupted"},
    {"Reboot", "Reboot now?"},
}};

// A key absent from the table has itself as its default, so an unknown key shows its own name.
template <size_t N>
std::string lire_avec_defaut(const TInsFile& script, std::string_view section, const std::array<Defaut, N>& table,
                             std::string_view cle) {
  for (const Defaut& d : table)
    if (d.first == cle) return script.ReadString(section, cle, d.second);
  return script.ReadString(section, cle, cle);
}

// Replaces the first occurrence of the macro (letter case ignored); true when found.
bool remplacer_premier(std::string& texte, std::string_view macro, std::string_view par) {
  // The search runs on lower-case copies; the replacement is made in the original text at the same
  // position, over the macro's length.
  const std::string bas = minuscules(texte);
  const size_t p = bas.find(minuscules(macro));
  if (p == std::string::npos) return false;
  texte.replace(p, macro.size(), par);
  return true;
}

// Always returns at least one field: "" gives one empty field, and "a;;b" gives "a", "" and "b".
std::vector<std::string_view> couper(std::string_view texte, char separateur) {
  std::vector<std::string_view> champs;
  size_t debut = 0;
  for (;;) {
    const size_t p = texte.find(separateur, debut);
    champs.push_back(texte.substr(debut, p == std::string_view::npos ? std::string_view::npos : p - debut));
    if (p == std::string_view::npos) return champs;
    debut = p + 1;
  }
}

// A decimal number, optionally negative, within [min, max].
bool lire_decimal(std::string_view texte, int64_t& valeur, int64_t min, int64_t max) {
  const bool negatif = !texte.empty() && texte[0] == '-';
  if (negatif) texte.remove_prefix(1);
  // At most 10 digits, so the value stays well within int64_t before the range check; "-" alone
  // and "+5" are refused.
  if (texte.empty() || texte.size() > 10) return false;
  int64_t v = 0;
  for (char c : texte) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  if (negatif) v = -v;
  if (v < min || v > max) return false;
  valeur = v;
  return true;
}

// Mask applied by exclusive-or to the ID in its written form; applying it again restores the
// value.
constexpr uint32_t CLE_ID = 0x5EB41D27;
}  // namespace

std::string titre(const TInsFile& script, std::string_view cle) {
  return lire_avec_defaut(script, SECTION_TITRES, TITRES, cle);
}

std::string message(const TInsFile& script, std::string_view cle) {
  return lire_avec_defaut(script, SECTION_MESSAGES, MESSAGES, cle);
}

TApplication TApplication::lire(const TInsFile& s) {
  const std::string_view A = SECTION_APPLICATION;
  TApplication a;
  a.ID = s.ReadString(A, "ID", "0");
  a.Name = s.ReadString(A, "Name", "Ostrane 3");
  a.Title = s.ReadString(A, "Title", "Installation");
  a.Comment1 = s.ReadString(A, "Comment1", "");
  a.Copyright = s.ReadString(A, "Copyright", "");
  a.Comment2 = s.ReadString(A, "Comment2", "");
  a.LogoFile = s.ReadString(A, "LogoFile", "");
  a.Colors = s.ReadInteger(A, "Colors", a.Colors);
  a.GradColor = s.ReadBool(A, "GradColor", a.GradColor);
  a.TitleColor = s.ReadInteger(A, "TitleColor", a.TitleColor);
  a.CopyrightColor = s.ReadInteger(A, "CopyrightColor", a.CopyrightColor);
  a.DefaultDir = s.ReadString(A, "DefaultDir", "");
  a.DefaultGroup = s.ReadString(A, "DefaultGroup", "");
  a.UserNoChangeDir = s.ReadBool(A, "UserNoChangeDir", false);
  a.TotalSize = s.ReadInteger(A, "TotalSize", 0);
  a.Uninstall = s.ReadBool(A, "Uninstall", false);
  a.AppExeIndex = s.ReadInteger(A, "AppExeIndex", -1);
  a.RegAppKey = s.ReadString(A, "RegAppKey", "");
  a.RegAppKeyLocal = s.ReadBool(A, "RegAppKeyLocal", false);
  a.RegAppKeyUser = s.ReadBool(A, "RegAppKeyUser", false);
  a.RegAppKeyDelete = s.ReadBool(A, "RegAppKeyDelete", false);
  a.RegAppPath = s.ReadString(A, "RegAppPath", "");
  a.RegDefAppPath = s.ReadBool(A, "RegDefAppPath", false);
  a.RegAssociatedExt = s.ReadString(A, "RegAssociatedExt", "");
  // Read after Name, since its default is built from it.
  a.RegDocType = s.ReadString(A, "RegDocType", "Fichier " + a.Name);
  a.CommandLine = s.ReadString(A, "CommandLine", "");
  return a;
}

std::string ExpandMacros(std::string texte, const TContexteMacros& c) {
  // Longer macros go first: replacing "<\>\<Windows>" before "<\>\<Windows>\<System>" would
  // consume the start of the system form. Each macro is replaced once only.
  remplacer_premier(texte, "<\\>\\<Application>", c.Destination);
  remplacer_premier(texte, "<\\>\\<Windows>\\<System>", c.Dossiers.System);
  remplacer_premier(texte, "<\\>\\<Windows>", c.Dossiers.Windows);
  remplacer_premier(texte, "<\\>\\<Common files>", c.Dossiers.CommonFiles);
  // A leftover "<\>" is dropped, and what lecteur_windows gives for Destination is put in front of
  // the whole text.
  if (remplacer_premier(texte, "<\\>", "")) texte = lecteur_windows(c.Destination) + texte;
  remplacer_premier(texte, "<Source>", c.Source);
  return texte;
}

std::string proposer_destination(const std::string& d, const TDossiers& dossiers) {
  const std::string& lecteur = dossiers.Lecteur;
  const std::string bas = minuscules(d);
  // 16 is the length of "<program files>\", so "<Program Files>\App" becomes ProgramFiles followed
  // directly by "App".
  const size_t p = bas.find("<program files>\\");
  std::string resultat;
  if (p != std::string::npos)
    resultat = d.substr(0, p) + dossiers.ProgramFiles + d.substr(p + 16);
  else if (const size_t q = d.find(":\\"); q != std::string::npos)
    resultat = lecteur + d.substr(q + 1);
  else if (!d.empty() && d[0] == '\\')
    resultat = lecteur + d;
  else
    resultat = lecteur + "\\" + d;
  return resultat;
}

uint32_t calculer_id(std::string_view nom, std::string_view titre_, std::string_view copyright) {
  // zlib's starting value for crc32.
  uLong somme = crc32(0L, Z_NULL, 0);
  for (std::string_view t : {nom, titre_, copyright}) {
    // Each text ends with a 0 byte, so "ab" with "c" and "a" with "bc" give different sums.
    const std::string octets = vers_1252(t) + '\0';
    somme = crc32(somme, reinterpret_cast<const Bytef*>(octets.data()), static_cast<uInt>(octets.size()));
  }
  const auto v = static_cast<uint32_t>(somme);
  // 0 is kept for text that does not decode, so a computed ID is never 0.
  return v == 0 ? 1 : v;
}

std::string encoder_id(uint32_t valeur) {
  char texte[16];
  // "SB" plus eight digits makes the ten characters decoder_id requires.
  std::snprintf(texte, sizeof texte, "SB%08X", valeur ^ CLE_ID);
  return texte;
}

uint32_t decoder_id(std::string_view texte) {
  uint32_t v;
  if (texte.size() != 10 || texte.substr(0, 2) != "SB" || !lire_hexa(texte.substr(2), v)) return 0;
  return v ^ CLE_ID;
}

std::string nom_de_fichier(std::string_view chemin) {
  const size_t p = chemin.find_last_of("\\/");
  // "a\b/c.txt" gives "c.txt"; a path with no separator is returned whole.
  return std::string(p == std::string_view::npos ? chemin : chemin.substr(p + 1));
}

LigneFichier lire_ligne_fichier(std::string_view valeur, TInstallObj& o) {
  // Source path before ";;", then the fields folder, size, date, extra1, extra2, packed size,
  // header offset, attributes, CRC, data offset, method and an optional shared count.
  const size_t p = valeur.find(";;");
  if (p == std::string_view::npos) return LigneFichier::Ignoree;
  const std::vector<std::string_view> f = couper(valeur.substr(p + 2), ';');
  if (f.size() < 11 || f.size() > 12) return LigneFichier::Invalide;
  // Reset before parsing; on Invalide, o may hold part of the line.
  o = TInstallObj{};
  o.Nom = nom_de_fichier(valeur.substr(0, p));
  o.Dossier = std::string(f[0]);
  int64_t taille, e1, e2;
  uint32_t methode;
  // Size and both extras are decimal, the rest hexadecimal; the extras accept signed or unsigned
  // 32-bit values, and the method must fit in 16 bits.
  if (!lire_decimal(f[1], taille, 0, 0xFFFFFFFFLL) || !lire_hexa(f[2], o.FileDate) ||
      !lire_decimal(f[3], e1, INT32_MIN, 0xFFFFFFFFLL) || !lire_decimal(f[4], e2, INT32_MIN, 0xFFFFFFFFLL) ||
      !lire_hexa(f[5], o.PackedSize) || !lire_hexa(f[6], o.HeaderOffset) || !lire_hexa(f[7], o.Attributes) ||
      !lire_hexa(f[8], o.Crc) || !lire_hexa(f[9], o.DataOffset) || !lire_hexa(f[10], methode) ||
      methode > 0xFFFF)
    return LigneFichier::Invalide;
  o.Size = static_cast<uint32_t>(taille);
  o.Extra1 = e1;
  o.Extra2 = e2;
  o.Method = static_cast<uint16_t>(methode);
  // An empty twelfth field is accepted and leaves Shared at 0.
  if (f.size() == 12 && !f[11].empty() && !lire_decimal(f[11], o.Shared, INT32_MIN, INT32_MAX))
    return LigneFichier::Invalide;
  // A source ending in a separator gives an empty name and is refused.
  if (o.Nom.empty() || o.Nom == "." || o.Nom == "..") return LigneFichier::Invalide;
  return LigneFichier::Lue;
}

std::string ecrire_ligne_fichier(const TInstallObj& o, std::string_view source) {
  char champs[160];
  // Same field order as lire_ligne_fichier: Size and the extras in decimal, the others in
  // upper-case hexadecimal.
  std::snprintf(champs, sizeof champs, ";%u;%X;%lld;%lld;%X;%X;%X;%X;%X;%X", o.Size, o.FileDate,
                static_cast<long long>(o.Extra1), static_cast<long long>(o.Extra2), o.PackedSize, o.HeaderOffset,
                o.Attributes, o.Crc, o.DataOffset, static_cast<unsigned>(o.Method));
  std::string ligne(source);
  ligne.append(";;").append(o.Dossier).append(champs);
  // Shared is written only when nonzero, so such a line reads back with 11 fields and Shared 0.
  if (o.Shared != 0) ligne.append(";").append(std::to_string(o.Shared));
  return ligne;
}

TRaccourci lire_ligne_icone(std::string_view valeur) {
  const std::vector<std::string_view> f = couper(valeur, ';');
  // Missing fields read as empty text.
  const auto champ = [&](size_t i) { return i < f.size() ? std::string(f[i]) : std::string(); };
  TRaccourci r;
  r.Nom = champ(0);
  const std::string cible = champ(1);
  // A quoted target ends at the next quote: "\"C:\a b.exe\" -x" gives Cible C:\a b.exe and
  // Arguments "-x", skipping the closing quote and the one character after it.
  if (!cible.empty() && cible[0] == '"') {
    const size_t fin = cible.find('"', 1);
    r.Cible = cible.substr(1, fin == std::string::npos ? std::string::npos : fin - 1);
    if (fin != std::string::npos && fin + 2 <= cible.size()) r.Arguments = cible.substr(fin + 2);
  } else {
    // Unquoted, the target ends at the first space, and the rest becomes the arguments.
    const size_t espace = cible.find(' ');
    r.Cible = cible.substr(0, espace);
    if (espace != std::string::npos) r.Arguments = cible.substr(espace + 1);
  }
  std::erase(r.Arguments, '"');
  r.FichierIcone = champ(2);
  const std::string index = champ(3);
  // An empty index counts as a valid 0; any other text must read as an integer.
  r.IndexValide = index.empty() || lire_entier(index, r.IndexIcone);
  if (index.empty()) r.IndexIcone = 0;
  r.DossierTravail = champ(4);
  const std::string affichage = champ(5);
  // An empty show field keeps the default 5; unreadable text gives 0.
  if (!affichage.empty() && !lire_entier(affichage, r.Affichage)) r.Affichage = 0;
  // Places comes from the last field, whatever its position, once there are two or more fields;
  // text that does not read gives 0.
  if (f.size() >= 2 && !lire_entier(f.back(), r.Places)) r.Places = 0;
  return r;
}

std::string nom_fichier_raccourci(std::string_view nom) {
  std::string sortie;
  for (char c : nom)
    if (std::string_view("*./:<>?\\|").find(c) == std::string_view::npos) sortie += c;
  return sortie;
}

bool lire_ligne_registre(std::string_view valeur, std::string& racine, TEntreeRegistre& e) {
  if (valeur.empty() || valeur.find("HKEY_") == std::string_view::npos) return false;
  const size_t barre = valeur.find('\\');
  if (barre == std::string_view::npos) return false;
  const std::string_view nom_racine = valeur.substr(0, barre);
  // Only an exact match of the first part updates racine, so otherwise the root carries over from
  // earlier lines.
  for (std::string_view r : {"HKEY_CLASSES_ROOT", "HKEY_LOCAL_MACHINE", "HKEY_CURRENT_USER", "HKEY_USERS"})
    if (nom_racine == r) racine = std::string(r);
  e = TEntreeRegistre{};
  e.Racine = racine;
  const std::string_view reste = valeur.substr(barre + 1);
  const size_t point_virgule = reste.find(';');
  // Without ';' the entry is a key, and trailing separators are trimmed, so "HKEY_USERS\A\B\"
  // gives the key "A\B".
  if (point_virgule == std::string_view::npos) {
    e.Cle = std::string(reste);
    while (!e.Cle.empty() && e.Cle.back() == '\\') e.Cle.pop_back();
    return true;
  }
  e.Valeur = true;
  // Example: "HKEY_CURRENT_USER\Software\X\Path;C:\App" gives the key "Software\X", the value name
  // "Path" and the data "C:\App".
  const std::string_view avant = reste.substr(0, point_virgule);
  const size_t derniere = avant.rfind('\\');
  // With no separator before ';' the key is empty, and the whole part becomes the value name.
  e.Cle = std::string(derniere == std::string_view::npos ? std::string_view() : avant.substr(0, derniere));
  e.NomValeur = std::string(derniere == std::string_view::npos ? avant : avant.substr(derniere + 1));
  e.Donnee = std::string(reste.substr(point_virgule + 1));
  return true;
}

}  // namespace sembrit
