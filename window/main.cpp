// Velunor: the draughts program's window.
#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <cstdlib>
#include <ctime>

#include "board/fichiers.h"
#include "window/tform1.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QString::fromUtf8("Grivolat 3D Analyse"));
  // Data files lie beside the program.
  repertoire_programme = QCoreApplication::applicationDirPath().toStdString();
  std::srand(static_cast<unsigned>(std::time(nullptr)));
  QFont police("DejaVu Sans");
  police.setPixelSize(12);
  QApplication::setFont(police);
  TForm1 fenetre;
  // A game file as first argument: the desktop opens ".dam" files this way.
  const QStringList arguments = QCoreApplication::arguments();
  if (arguments.size() > 1) fenetre.ouvrir_au_demarrage(arguments.at(1));
  fenetre.show();
  return QApplication::exec();
}
