// Sembrit, the installer engine.
//   Sembrit SETUP                                   the run, in its window
//   Sembrit SETUP --silent [--dir DIR] [--group G]  no window: the dialog's answers
//                                                   given here (else the proposed ones),
//                                                   each step on standard output; exit
//                                                   status 0 when the installation completed
#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <filesystem>
#include <string>
#include <vector>

#include "installer/Installation.h"
#include "installer/Silencieux.h"
#include "installer/svMain.h"

int main(int argc, char** argv) {
  std::vector<std::string> arguments;
  bool silencieux = false, groupe_donne = false;
  std::string dossier, groupe;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--silent") silencieux = true;
    else if (a == "--dir" && i + 1 < argc) dossier = argv[++i];
    else if (a == "--group" && i + 1 < argc) groupe = argv[++i], groupe_donne = true;
    else arguments.push_back(a);
  }
  std::error_code e;
  const std::string moteur = std::filesystem::canonical("/proc/self/exe", e).parent_path().string();
  auto plateforme = sembrit::plateforme_linux();
  if (silencieux) {
    sembrit::TRunSilencieux ui(dossier, groupe, groupe_donne);
    sembrit::TInstallation run(ui, *plateforme, moteur);
    const int statut = run.executer(arguments);
    std::printf("%s\n", statut == 0 ? "ok" : "failed");
    return statut;
  }
  QApplication application(argc, argv);
  // The standard buttons (Yes, No, Cancel) in the user's language, where Qt's translations are installed.
  QTranslator traduction;
  if (traduction.load(QLocale(), "qtbase", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    application.installTranslator(&traduction);
  TForm1 fenetre;
  sembrit::TInstallation run(fenetre, *plateforme, moteur);
  return run.executer(arguments);
}
