// Not a check: saves pictures of the window for a person to look at, when
// VELUNOR_CAPTURES names a folder.
#include <QDir>

#include "outils_gui.h"

TEST(Capture, Images) {
  const QString dossier = qEnvironmentVariable("VELUNOR_CAPTURES");
  if (dossier.isEmpty()) GTEST_SKIP();
  QDir().mkpath(dossier);
  TForm1 intro;
  intro.show();
  QApplication::processEvents();
  intro.grab().save(dossier + "/intro.png");
  PartieGui g;
  g.f->grab().save(dossier + "/depart.png");
  g.cliquer(32);
  g.f->grab().save(dossier + "/selection.png");
  g.cliquer(28);
  g.calme();
  g.f->grab().save(dossier + "/apres_coup.png");
}
