// The installation script "install.dat": its keys with their defaults, the
// path macros, the proposed destination, the line formats of [Files],
// [Icons] and [Registry], and the check value ID.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "installer/Dossiers.h"
#include "installer/InsFile.h"

namespace sembrit {

inline constexpr std::string_view SECTION_APPLICATION = "Application";
inline constexpr std::string_view SECTION_TITRES = "Titles";
inline constexpr std::string_view SECTION_MESSAGES = "Install Messages";
inline constexpr std::string_view SECTION_MESSAGES_DESINSTALLATION = "Uninstall Messages";
inline constexpr std::string_view SECTION_FICHIERS = "Files";
inline constexpr std::string_view SECTION_ICONES = "Icons";
inline constexpr std::string_view SECTION_REGISTRE = "Registry";

// [Titles] and [Install Messages] with the engine's defaults.
std::string titre(const TInsFile& script, std::string_view cle);
std::string message(const TInsFile& script, std::string_view cle);

// The [Application] keys, read with their defaults.
struct TApplication {
  std::string ID, Name, Title, Comment1, Copyright, Comment2, LogoFile;
  int32_t Colors = 0x800000;
  bool GradColor = true;
  int32_t TitleColor = 0x00FFFF, CopyrightColor = 0xFFFFFF;
  std::string DefaultDir, DefaultGroup;
  bool UserNoChangeDir = false;
  int32_t TotalSize = 0;
  bool Uninstall = false;
  int32_t AppExeIndex = -1;
  std::string RegAppKey;
  bool RegAppKeyLocal = false, RegAppKeyUser = false, RegAppKeyDelete = false;
  std::string RegAppPath;
  bool RegDefAppPath = false;
  std::string RegAssociatedExt, RegDocType, CommandLine;

  static TApplication lire(const TInsFile& script);
};

// What the macros stand for in one run.
struct TContexteMacros {
  std::string Destination;  // the chosen folder, without a trailing separator
  std::string Source;       // folder of the archive, with its trailing separator
  TDossiers Dossiers;
};
std::string ExpandMacros(std::string texte, const TContexteMacros& contexte);

// DefaultDir turned into the proposed destination (program files folder and its drive from dossiers).
std::string proposer_destination(const std::string& default_dir, const TDossiers& dossiers);

// ID: CRC-32 (the ZIP polynomial) of the Windows-1252 bytes of Name, Title and
// Copyright, each followed by a 0 byte; 1 when that sum is 0. Written as "SB"
// and the eight upper-case hexadecimal digits of the sum exclusive-or
// 0x5EB41D27. Any other text decodes to 0.
uint32_t calculer_id(std::string_view nom, std::string_view titre_, std::string_view copyright);
std::string encoder_id(uint32_t valeur);
uint32_t decoder_id(std::string_view texte);

// One [Files] entry (TInstallObj), with the installed file's name and folder.
struct TInstallObj {
  std::string Nom;     // file name part of the source
  std::string Dossier; // folder field as written (macros not yet expanded)
  uint32_t Size = 0, FileDate = 0;
  int64_t Extra1 = 0, Extra2 = 0;
  uint32_t PackedSize = 0, HeaderOffset = 0, Attributes = 0, Crc = 0, DataOffset = 0;
  uint16_t Method = 0;
  int64_t Shared = 0;
  int State = 0;  // set by the run: 0 new, 1 replace, 2 in use, 3 newer kept
};
enum class LigneFichier { Ignoree, Lue, Invalide };
// An entry without ";;" is ignored; one whose fields do not read is invalid.
LigneFichier lire_ligne_fichier(std::string_view valeur, TInstallObj& objet);
// The line as the packer writes it.
std::string ecrire_ligne_fichier(const TInstallObj& objet, std::string_view source);

// One [Icons] entry, split; macros not yet expanded.
struct TRaccourci {
  std::string Nom, Cible, Arguments, FichierIcone, DossierTravail;
  int32_t IndexIcone = 0;
  bool IndexValide = true;  // an icon index that is not a number makes the shortcut fail
  int32_t Affichage = 5;    // the SW_ show command
  int32_t Places = 0;
};
TRaccourci lire_ligne_icone(std::string_view valeur);
// The name without * . / : < > ? \ | (the shortcut file's name, before its extension).
std::string nom_fichier_raccourci(std::string_view nom);

// One [Registry] entry; Racine keeps the previously selected root when the
// entry names none of the four.
struct TEntreeRegistre {
  bool Valeur = false;  // a value entry, else a key entry
  std::string Racine, Cle, NomValeur, Donnee;
};
// False for an ignored entry.
bool lire_ligne_registre(std::string_view valeur, std::string& racine_courante, TEntreeRegistre& entree);

// The file name part of a script path ("\" or "/" separators).
std::string nom_de_fichier(std::string_view chemin);

}  // namespace sembrit
