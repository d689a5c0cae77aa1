// The uninstaller, installed as "uninstal.exe" beside the record "uninstal.dat".
//   uninstal.exe [--silent] [FOLDER]   FOLDER: where the record lies (default: its own folder)
#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QMessageBox>
#include <filesystem>
#include <string>

#include "installer/Desinstallation.h"
#include "installer/Silencieux.h"

namespace {
// Shows the uninstaller's messages and questions as modal Qt boxes.
class TDesinstallationFenetre final : public sembrit::TInterfaceDesinstallation {
 public:
  void message(const std::string& texte, const std::string& titre, sembrit::Icone icone) override {
    // Every icon other than Information shows as a warning.
    QMessageBox(icone == sembrit::Icone::Information ? QMessageBox::Information : QMessageBox::Warning,
                QString::fromStdString(titre), QString::fromStdString(texte))
        .exec();
  }
  bool question(const std::string& texte, const std::string& titre) override {
    // Any answer but Yes gives false.
    return QMessageBox::question(nullptr, QString::fromStdString(titre), QString::fromStdString(texte),
                                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
  }
  // The step text is not shown; pending Qt events are processed so the window stays responsive.
  void etape(const std::string&) override { QApplication::processEvents(); }
};
}  // namespace

int main(int argc, char** argv) {
  bool silencieux = false;
  std::error_code e;
  // Defaults to the folder of the running executable; if /proc/self/exe cannot be resolved, the
  // error goes to e and the path is empty.
  std::string dossier = std::filesystem::canonical("/proc/self/exe", e).parent_path().string();
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--silent") silencieux = true;
    else dossier = std::filesystem::absolute(a).string();
  }
  auto plateforme = sembrit::plateforme_linux();
  // The silent mode runs before any QApplication exists, prints ok or failed, and exits with the
  // uninstaller's status.
  if (silencieux) {
    sembrit::TDesinstallationSilencieuse ui;
    const int statut = sembrit::desinstaller(ui, *plateforme, dossier);
    std::printf("%s\n", statut == 0 ? "ok" : "failed");
    return statut;
  }
  QApplication application(argc, argv);
  // The standard buttons (Yes, No, Cancel) in the user's language, where Qt's translations are installed.
  QTranslator traduction;
  if (traduction.load(QLocale(), "qtbase", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    application.installTranslator(&traduction);
  TDesinstallationFenetre ui;
  return sembrit::desinstaller(ui, *plateforme, dossier);
}
