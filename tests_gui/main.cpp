// The GUI tests run offscreen, with one application for the whole program.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <filesystem>

#include "board/fichiers.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("VELUNOR_MUET", "1");
  qputenv("VELUNOR_SANS_BOITE", "1");
  QApplication app(argc, argv);
  // The tests add players and play rated matches: the players files are
  // copies in a folder of this run, whose other entries link to the program folder.
  QTemporaryDir dossier;
  namespace fs = std::filesystem;
  const fs::path programme = dossier.path().toStdString();
  for (const auto& e : fs::directory_iterator(VELUNOR_PROGRAM_DIR)) {
    const fs::path nom = e.path().filename();
    if (nom == "joueurs.dat" || nom == "points.dat") fs::copy_file(e.path(), programme / nom);
    else fs::create_symlink(e.path(), programme / nom);
  }
  repertoire_programme = programme.string();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
