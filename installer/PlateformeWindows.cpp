// The platform on Windows, as the scripts mean it: the real registry, shell
// links through IShellLink and IPersistFile, the shell folders of the
// registry, drive free space, the "Rename" section of WININIT.INI for files in
// use, CreateProcess, and DllRegisterServer. Built with mingw-w64.
#include <windows.h>
#include <objbase.h>
#include <shlobj.h>
#include <shlguid.h>

#include <filesystem>

#include "installer/Plateforme.h"

namespace fs = std::filesystem;

namespace sembrit {

namespace {
// Converts UTF-8 to UTF-16 in two calls: the first measures the length in wide characters and the
// second fills the buffer. Empty input returns early, because a zero result also means failure.
std::wstring large(const std::string& utf8) {
  if (utf8.empty()) return {};
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring w(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), w.data(), n);
  return w;
}

// The reverse of large, UTF-16 to UTF-8, with the same measure-then-fill pattern.
std::string etroit(const std::wstring& w) {
  if (w.empty()) return {};
  const int n = WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), nullptr, 0, nullptr, nullptr);
  std::string s(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), s.data(), n, nullptr, nullptr);
  return s;
}

// Accepts only the four root names written in full; any other name gives null, so every caller
// then fails or does nothing.
HKEY racine_de(const std::string& racine) {
  if (racine == "HKEY_CLASSES_ROOT") return HKEY_CLASSES_ROOT;
  if (racine == "HKEY_CURRENT_USER") return HKEY_CURRENT_USER;
  if (racine == "HKEY_LOCAL_MACHINE") return HKEY_LOCAL_MACHINE;
  if (racine == "HKEY_USERS") return HKEY_USERS;
  return nullptr;
}

// An open key, closed with the object.
struct Cle {
  HKEY h = nullptr;
  // h stays null when the root is unknown or the key can't be opened with the requested access, so
  // callers only need to test h.
  Cle(const std::string& racine, const std::string& cle, REGSAM acces) {
    const HKEY r = racine_de(racine);
    if (r && RegOpenKeyExW(r, large(cle).c_str(), 0, acces, &h) != ERROR_SUCCESS) h = nullptr;
  }
  ~Cle() {
    if (h) RegCloseKey(h);
  }
  Cle(const Cle&) = delete;
  Cle& operator=(const Cle&) = delete;
};

class TRegistreWindows final : public TRegistre {
 public:
  bool KeyExists(const std::string& racine, const std::string& cle) const override {
    return Cle(racine, cle, KEY_READ).h != nullptr;
  }
  // *creee becomes true only when the system reports REG_CREATED_NEW_KEY; opening a key that
  // already exists still returns true.
  bool CreateKey(const std::string& racine, const std::string& cle, bool* creee) override {
    if (creee) *creee = false;
    const HKEY r = racine_de(racine);
    HKEY h;
    DWORD disposition = 0;
    if (!r || RegCreateKeyExW(r, large(cle).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &h, &disposition) !=
                  ERROR_SUCCESS)
      return false;
    // The handle is only needed to create the key; values are later written through a fresh Cle.
    RegCloseKey(h);
    if (creee) *creee = disposition == REG_CREATED_NEW_KEY;
    return true;
  }
  bool ValueExists(const std::string& racine, const std::string& cle, const std::string& nom) const override {
    const Cle k(racine, cle, KEY_READ);
    return k.h && RegQueryValueExW(k.h, large(nom).c_str(), nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
  }
  std::optional<std::string> ReadString(const std::string& racine, const std::string& cle,
                                        const std::string& nom) const override {
    const Cle k(racine, cle, KEY_READ);
    DWORD type = 0, taille = 0;
    // The first query reads only the type and byte size, so that the buffer can be sized; a value
    // that is not a string gives nullopt.
    if (!k.h || RegQueryValueExW(k.h, large(nom).c_str(), nullptr, &type, nullptr, &taille) != ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ))
      return std::nullopt;
    // One extra wide character beyond the stored size guarantees a terminator, even when the
    // stored data lacks one.
    std::wstring w(taille / sizeof(wchar_t) + 1, L'\0');
    if (RegQueryValueExW(k.h, large(nom).c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(w.data()), &taille) !=
        ERROR_SUCCESS)
      return std::nullopt;
    // Cuts at the first null, which drops the terminator and any padding.
    w.resize(wcsnlen(w.c_str(), w.size()));
    return etroit(w);
  }
  std::optional<int32_t> ReadInteger(const std::string& racine, const std::string& cle,
                                     const std::string& nom) const override {
    const Cle k(racine, cle, KEY_READ);
    DWORD type = 0, valeur = 0, taille = sizeof valeur;
    // The size is fixed at four bytes, so only a REG_DWORD that fits is accepted; any other type
    // gives nullopt.
    if (!k.h || RegQueryValueExW(k.h, large(nom).c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&valeur), &taille) !=
                    ERROR_SUCCESS ||
        type != REG_DWORD)
      return std::nullopt;
    // A DWORD of 0xFFFFFFFF comes back as -1, mirroring WriteInteger.
    return static_cast<int32_t>(valeur);
  }
  bool WriteString(const std::string& racine, const std::string& cle, const std::string& nom,
                   const std::string& valeur) override {
    const Cle k(racine, cle, KEY_SET_VALUE);
    const std::wstring w = large(valeur);
    // The byte count includes the terminator: "abc" is stored as (3 + 1) * 2 = 8 bytes.
    return k.h && RegSetValueExW(k.h, large(nom).c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(w.c_str()),
                                 static_cast<DWORD>((w.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
  }
  bool WriteInteger(const std::string& racine, const std::string& cle, const std::string& nom,
                    int32_t valeur) override {
    const Cle k(racine, cle, KEY_SET_VALUE);
    // A negative value keeps its bits, so -1 is stored as 0xFFFFFFFF.
    const auto v = static_cast<DWORD>(valeur);
    return k.h && RegSetValueExW(k.h, large(nom).c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v),
                                 sizeof v) == ERROR_SUCCESS;
  }
  void DeleteValue(const std::string& racine, const std::string& cle, const std::string& nom) override {
    const Cle k(racine, cle, KEY_SET_VALUE);
    // A missing key or value is ignored.
    if (k.h) RegDeleteValueW(k.h, large(nom).c_str());
  }
  void DeleteKey(const std::string& racine, const std::string& cle) override {
    const HKEY r = racine_de(racine);
    // An empty cle is refused, so a whole root is never deleted.
    if (!r || cle.empty()) return;
    // Errors are not reported, so deleting a key that is absent does nothing.
    RegDeleteTreeW(r, large(cle).c_str());
    RegDeleteKeyW(r, large(cle).c_str());
  }
  // Each call already changed the real registry, so there is nothing left to write.
  bool Save() override { return true; }
  std::string nom() const override { return "registry"; }
};

// Strips trailing slashes but keeps at least three characters, so "C:\Windows\" becomes
// "C:\Windows" while "C:\" stays intact.
std::string sans_barre(std::string chemin) {
  while (chemin.size() > 3 && (chemin.back() == '\\' || chemin.back() == '/')) chemin.pop_back();
  return chemin;
}

template <typename F>
std::string dossier_systeme(F f) {
  wchar_t tampon[MAX_PATH + 1] = {};
  const UINT n = f(tampon, MAX_PATH);
  // A result above MAX_PATH is the size the buffer would need, not a path, so it is treated like
  // failure and gives an empty string.
  return n > 0 && n <= MAX_PATH ? sans_barre(etroit(tampon)) : std::string();
}

class PlateformeWindows final : public TPlateforme {
 public:
  PlateformeWindows() {
    // COM must be initialised before creer_lien calls CoCreateInstance; the destructor balances it
    // with CoUninitialize.
    CoInitialize(nullptr);
    dossiers_.Windows = dossier_systeme([](wchar_t* t, UINT n) { return GetWindowsDirectoryW(t, n); });
    dossiers_.System = dossier_systeme([](wchar_t* t, UINT n) { return GetSystemDirectoryW(t, n); });
    // GetTempPathW takes its arguments in the opposite order and returns a path ending in a
    // backslash, which sans_barre removes.
    dossiers_.Temp = dossier_systeme([](wchar_t* t, UINT n) { return static_cast<UINT>(GetTempPathW(n, t)); });
    const std::string shell = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
    const auto lire = [&](const char* racine, const std::string& cle, const char* nom) {
      // A missing shell folder becomes an empty string instead of an error.
      return registre_.ReadString(racine, cle, nom).value_or("");
    };
    dossiers_.Programs = lire("HKEY_CURRENT_USER", shell, "Programs");
    dossiers_.StartMenu = lire("HKEY_CURRENT_USER", shell, "Start Menu");
    dossiers_.Desktop = lire("HKEY_CURRENT_USER", shell, "Desktop");
    dossiers_.SendTo = lire("HKEY_CURRENT_USER", shell, "SendTo");
    dossiers_.Startup = lire("HKEY_CURRENT_USER", shell, "Startup");
    const std::string version = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion";
    dossiers_.ProgramFiles = lire("HKEY_LOCAL_MACHINE", version, "ProgramFilesDir");
    // Unlike the other folders, ProgramFiles keeps a trailing backslash when it is known.
    if (!dossiers_.ProgramFiles.empty()) dossiers_.ProgramFiles += "\\";
    dossiers_.CommonFiles = lire("HKEY_LOCAL_MACHINE", version, "CommonFilesDir");
    // Computed last because it depends on ProgramFiles having been read.
    dossiers_.Lecteur = lecteur_windows(dossiers_.ProgramFiles);
  }
  ~PlateformeWindows() override { CoUninitialize(); }

  const TDossiers& dossiers() const override { return dossiers_; }

  int64_t espace_libre(const std::string& chemin) const override {
    // Only a path that starts with a drive letter and colon can be measured; any other path gives
    // -1.
    if (chemin.size() < 2 || chemin[1] != ':') return -1;
    ULARGE_INTEGER libre;
    // The drive root is used, so "D:\Apps" is measured as "D:\".
    if (!GetDiskFreeSpaceExW(large(chemin.substr(0, 2) + "\\").c_str(), &libre, nullptr, nullptr)) return -1;
    return static_cast<int64_t>(libre.QuadPart);
  }

  // Keeps only the first character, so "C:\Apps" gives "C:".
  std::string lecteur(const std::string& chemin) const override { return chemin.substr(0, 1) + ":"; }

  bool en_service(const std::string& chemin) const override {
    // A file that does not exist is not in use.
    if (GetFileAttributesW(large(chemin).c_str()) == INVALID_FILE_ATTRIBUTES) return false;
    // Opens the file for reading and writing while letting others read and write; if it can't be
    // opened, it is counted as in use.
    const HANDLE h = CreateFileW(large(chemin).c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                 nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return true;
    CloseHandle(h);
    return false;
  }

  Remplacement remplacer(const std::string& provisoire, const std::string& chemin) override {
    // Replaces the target at once when it is free.
    if (MoveFileExW(large(provisoire).c_str(), large(chemin).c_str(), MOVEFILE_REPLACE_EXISTING))
      return Remplacement::Fait;
    // Otherwise records a pair under "Rename" in WININIT.INI, with the target as the name and the
    // temporary file as the value, and reports AuDemarrage so the caller knows the swap waits for
    // the next start.
    const std::wstring wininit = large(dossiers_.Windows + "\\WININIT.INI");
    return WritePrivateProfileStringW(L"Rename", large(chemin).c_str(), large(provisoire).c_str(), wininit.c_str())
               ? Remplacement::AuDemarrage
               : Remplacement::Echec;
  }

  void redemarrer() override {
    HANDLE jeton;
    // ExitWindowsEx needs SeShutdownPrivilege enabled in the process token; the reboot is still
    // attempted if the token can't be opened.
    if (OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &jeton)) {
      TOKEN_PRIVILEGES p{};
      LookupPrivilegeValueW(nullptr, L"SeShutdownPrivilege", &p.Privileges[0].Luid);
      p.PrivilegeCount = 1;
      p.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
      AdjustTokenPrivileges(jeton, FALSE, &p, 0, nullptr, nullptr);
      CloseHandle(jeton);
    }
    ExitWindowsEx(EWX_REBOOT, 0);
  }

  std::string extension_lien() const override { return ".lnk"; }

  // The group is just a folder; the name argument is ignored, and an existing folder counts as
  // success.
  bool creer_groupe(const std::string& dossier, const std::string&) override {
    std::error_code e;
    // The path is widened from UTF-8 first, so the narrow code page never touches it.
    fs::create_directories(fs::path(large(dossier)), e);
    return fs::is_directory(fs::path(large(dossier)), e);
  }

  // Errors are ignored, so a folder that still holds files stays in place.
  void supprimer_groupe(const std::string& dossier) override { RemoveDirectoryW(large(dossier).c_str()); }

  bool creer_lien(const TLien& l) override {
    IShellLinkW* lien = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                reinterpret_cast<void**>(&lien))))
      return false;
    // Each step runs only if all before it succeeded; the first failure skips the rest and the
    // link is not saved.
    bool bon = SUCCEEDED(lien->SetPath(large(l.Cible).c_str()));
    if (bon && !l.Arguments.empty()) bon = SUCCEEDED(lien->SetArguments(large(l.Arguments).c_str()));
    if (bon) bon = SUCCEEDED(lien->SetDescription(large(l.Description).c_str()));
    // An explicit icon file wins; otherwise a positive index takes the icon from the target
    // itself.
    if (bon && !l.FichierIcone.empty()) bon = SUCCEEDED(lien->SetIconLocation(large(l.FichierIcone).c_str(), l.IndexIcone));
    else if (bon && l.IndexIcone > 0) bon = SUCCEEDED(lien->SetIconLocation(large(l.Cible).c_str(), l.IndexIcone));
    if (bon && !l.DossierTravail.empty()) bon = SUCCEEDED(lien->SetWorkingDirectory(large(l.DossierTravail).c_str()));
    if (bon) bon = SUCCEEDED(lien->SetShowCmd(l.Affichage));
    IPersistFile* fichier = nullptr;
    if (bon) bon = SUCCEEDED(lien->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&fichier)));
    if (bon) {
      bon = SUCCEEDED(fichier->Save(large(l.Fichier).c_str(), TRUE));
      // Both interfaces are released on every path that obtained them.
      fichier->Release();
    }
    lien->Release();
    return bon;
  }

  TRegistre& registre() override { return registre_; }

  // The registry keys are the association here; the shell is told they changed.
  void associer(const std::string&, const std::string&, const std::string&, const std::string&) override {
    // The arguments are unused; this only tells the shell to refresh its associations.
    SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr);
  }
  void dissocier(const std::string&, const std::string&) override {
    SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr);
  }

  // Loads the library and calls its DllRegisterServer or DllUnregisterServer; only S_OK counts as
  // success, and the library is freed afterwards.
  bool enregistrer_composant(const std::string& chemin, bool desenregistrer) override {
    const HMODULE bibliotheque = LoadLibraryW(large(chemin).c_str());
    if (!bibliotheque) return false;
    using Export = HRESULT(STDAPICALLTYPE*)();
    const auto fonction = reinterpret_cast<Export>(reinterpret_cast<void*>(
        GetProcAddress(bibliotheque, desenregistrer ? "DllUnregisterServer" : "DllRegisterServer")));
    const bool fait = fonction && fonction() == S_OK;
    FreeLibrary(bibliotheque);
    return fait;
  }

  bool lancer(const std::string& commande, const std::string& dossier) override {
    // CreateProcessW may write into the command line, so it gets a writable copy.
    std::wstring ligne = large(commande);
    STARTUPINFOW demarrage{};
    demarrage.cb = sizeof demarrage;
    demarrage.dwFlags = STARTF_USESHOWWINDOW;
    demarrage.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION processus{};
    if (!CreateProcessW(nullptr, ligne.data(), nullptr, nullptr, FALSE, 0, nullptr, large(dossier).c_str(), &demarrage,
                        &processus))
      return false;
    // Both handles are closed at once, so the caller does not wait for the process.
    CloseHandle(processus.hThread);
    CloseHandle(processus.hProcess);
    return true;
  }

 private:
  TDossiers dossiers_;
  TRegistreWindows registre_;
};
}  // namespace

// Returns the Windows platform behind the TPlateforme interface.
std::unique_ptr<TPlateforme> plateforme_windows() { return std::make_unique<PlateformeWindows>(); }

}  // namespace sembrit
