// The GUI tests run offscreen, with one application for the whole program.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "board/fichiers.h"
#include "board/reglages.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("VELUNOR_MUET", "1");
  qputenv("VELUNOR_SANS_BOITE", "1");
  QApplication app(argc, argv);
  // The tests play in a folder of their own that sees every data file of the
  // program folder, so that the games they save, the "last50.dam" they leave
  // at quit and the players and ratings they change never reach the build's
  // program folder.
  namespace fs = std::filesystem;
  // A fresh folder each run: a test process that died earlier may have left
  // its folder behind, and process numbers come round again.
  std::string modele = (fs::temp_directory_path() / "velunor_gui_XXXXXX").string();
  if (::mkdtemp(modele.data()) == nullptr) return 1;
  const fs::path dossier = modele;
  for (const auto& e : fs::directory_iterator(VELUNOR_PROGRAM_DIR)) {
    const std::string nom = e.path().filename().string();
    if (nom == "joueurs.dat" || nom == "points.dat") fs::copy_file(e.path(), dossier / nom);
    else if (nom != "last50.dam" && nom != "Sauve" && nom != FICHIER_REGLAGES) fs::create_symlink(e.path(), dossier / nom);
  }
  repertoire_programme = dossier.string();
  // The window's tests pin down the classique engine's play; a test of the
  // engine choice puts this file back when it is done.
  std::string erreur;
  if (!sauver_reglages(chemin_programme(FICHIER_REGLAGES), {ProfilMoteur::classique, 1}, erreur)) {
    std::fprintf(stderr, "%s\n", erreur.c_str());
    return 1;
  }
  ::testing::InitGoogleTest(&argc, argv);
  const int r = RUN_ALL_TESTS();
  fs::remove_all(dossier);
  return r;
}
