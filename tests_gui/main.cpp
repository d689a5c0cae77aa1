// The GUI tests run offscreen, with one application for the whole program.
#include <gtest/gtest.h>

#include <QApplication>
#include <filesystem>
#include <unistd.h>

#include "board/fichiers.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("VELUNOR_MUET", "1");
  qputenv("VELUNOR_SANS_BOITE", "1");
  QApplication app(argc, argv);
  // The tests play in a folder of their own that sees every data file of the
  // program folder, so that the games they save and the "last50.dam" they
  // leave at quit never reach the build's program folder.
  namespace fs = std::filesystem;
  const fs::path dossier = fs::temp_directory_path() / ("velunor_gui_" + std::to_string(::getpid()));
  fs::create_directories(dossier);
  for (const auto& e : fs::directory_iterator(VELUNOR_PROGRAM_DIR)) {
    const std::string nom = e.path().filename().string();
    if (nom != "last50.dam" && nom != "Sauve") fs::create_symlink(e.path(), dossier / nom);
  }
  repertoire_programme = dossier.string();
  ::testing::InitGoogleTest(&argc, argv);
  const int r = RUN_ALL_TESTS();
  fs::remove_all(dossier);
  return r;
}
