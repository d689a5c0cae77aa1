// The GUI tests run offscreen, with one application for the whole program.
#include <gtest/gtest.h>

#include <QApplication>

#include "board/fichiers.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("VELUNOR_MUET", "1");
  qputenv("VELUNOR_SANS_BOITE", "1");
  QApplication app(argc, argv);
  repertoire_programme = VELUNOR_PROGRAM_DIR;
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
