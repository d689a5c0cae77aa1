// Not a check: saves pictures of the window for a person to look at, when
// VELUNOR_CAPTURES names a folder.
#include <QDir>
#include <QPrinter>

#include "outils_gui.h"
#include "window/ouvertures.h"

TEST(Capture, Images) {
  const QString dossier = qEnvironmentVariable("VELUNOR_CAPTURES");
  // Without VELUNOR_CAPTURES the test is skipped, so no folder is made and no picture is written.
  if (dossier.isEmpty()) GTEST_SKIP();
  QDir().mkpath(dossier);
  // Pending events are handled before each grab, so the picture shows the window after its last
  // clicks and layout changes.
  auto photo = [&](TForm1& f, const char* nom) {
    QApplication::processEvents();
    f.grab().save(dossier + "/" + nom + ".png");
  };
  {
    TForm1 intro;
    intro.show();
    photo(intro, "intro");
  }
  PartieGui g;
  photo(*g.f, "depart");
  g.cliquer(32);
  photo(*g.f, "selection");
  g.cliquer(28);
  photo(*g.f, "apres_coup");

  g.poser_position("W:W43,47:B38,28,39,29,5,K3");
  g.cliquer(43);
  photo(*g.f, "prise_ambigue_bleu");
  g.cliquer(43);
  g.poser_position("W:W32,45:B27,28,5");
  g.cliquer(32);
  photo(*g.f, "prise_fuchsia");
  g.cliquer(32);

  // Each action is triggered twice, so numbering and the reversed board are back to normal for the
  // later pictures.
  g.declencher("Numroterlescase1");
  g.declencher("Inverserdamier1");
  photo(*g.f, "numeros_inverse");
  g.declencher("Inverserdamier1");
  g.declencher("Numroterlescase1");

  g.declencher("N8Autre1");
  photo(*g.f, "autre");
  // BitBtn25 is clicked to leave the panel that N8Autre1 opened.
  QTest::mouseClick(g.f->BitBtn25, Qt::LeftButton);

  g.poser_position("B:WK46,33:BK5,14");
  // Entries 0 to 30 of the record all hold the same position, and the game counts 30 half-moves.
  for (int e = 0; e <= 30; ++e) Partie[e] = Partie[0];
  demi_coup = 30;
  nb_demi_coups = 30;
  // With ordinateur_joue set, planifier_tour gives the move to the computer, and calme waits for
  // it to finish.
  ordinateur_joue = 1;
  g.f->planifier_tour();
  g.calme();
  // The Calcul tab is brought forward so that it appears in the "nul_propose" picture.
  g.f->Onglet->setCurrentWidget(g.f->Calcul);
  photo(*g.f, "nul_propose");
  QTest::mouseClick(g.f->BitBtn14, Qt::LeftButton);
  g.calme();
  photo(*g.f, "fin_nul");

  // A lesson with its text window; under a real display, the whole screen too.
  const std::string lecon = chemin_programme("Problemes/1-Lecon06.dam");
  // The file question answers with the lesson's path, so no dialog opens.
  g.f->demander_fichier = [&](const DemandeFichier&) { return QString::fromStdString(lecon); };
  g.declencher("Problmes1");
  g.calme();
  photo(*g.f, "probleme");
  QApplication::processEvents();
  g.f->fenetre_texte()->grab().save(dossier + "/probleme_texte.png");
  // A real game printed into a PDF, and its first page as a picture when pdftoppm is there.
  g.f->demander_fichier = [](const DemandeFichier&) { return u(VELUNOR_SOURCES "/tests/pdn/kurnik.pdn"); };
  g.declencher("Ouvrirunfichiertexte1");
  g.calme();
  g.f->ListBox16->setCurrentRow(0);
  QTest::mouseClick(g.f->ListeOK, Qt::LeftButton);
  g.calme();
  // The printout goes to a PDF in the captures folder instead of a printer.
  g.f->preparer_impression = [&](QPrinter& p) {
    p.setOutputFormat(QPrinter::PdfFormat);
    p.setOutputFileName(dossier + "/partie.pdf");
    return true;
  };
  g.declencher("Imprimer1");
  g.calme();
  (void)std::system(("pdftoppm -png -r 60 -f 1 -l 1 " + dossier.toStdString() + "/partie.pdf " + dossier.toStdString() +
                     "/partie_imprimee 2> /dev/null").c_str());
  if (qEnvironmentVariableIsSet("DISPLAY")) {
    // The text window is moved beside the main window so the screen grab shows both; qWait gives
    // the window time to move.
    g.f->fenetre_texte()->move(g.f->x() + 420, g.f->y() + 160);
    QTest::qWait(300);
    const QString ecran = dossier + "/probleme_ecran.png";
    (void)std::system(("import -window root " + ecran.toStdString()).c_str());
  }
}

// The window in the languages of the longest captions (Dutch, Portuguese, Spanish):
// the main window, every menu, and the panels and editors with texts of their own.
TEST(Capture, Langues) {
  const QString dossier = qEnvironmentVariable("VELUNOR_CAPTURES");
  if (dossier.isEmpty()) GTEST_SKIP();
  QDir().mkpath(dossier);
  PartieGui g;
  TForm1& f = *g.f;
  auto photo = [&](QWidget& w, const QString& nom) {
    QApplication::processEvents();
    w.grab().save(dossier + "/" + nom + ".png");
  };
  // Each of languages 2, 3 and 4 gets its own set of pictures, named with the suffix `_2`, `_3` or
  // `_4`.
  for (int l : {2, 3, 4}) {
    const QString s = QString("_%1").arg(l);
    f.choisir_langue(l);
    photo(f, "langue" + s);
    if (qEnvironmentVariableIsSet("DISPLAY")) {
      QTest::qWait(300);
      (void)std::system(("import -window root " + (dossier + "/ecran" + s + ".png").toStdString()).c_str());
    }
    for (Item i : {Item::Fichier1, Item::Edition1, Item::Affichage1, Item::Joueurs1, Item::Niveau1, Item::XSpecial1,
                   Item::Ouvertures1, Item::Analyse2, Item::Options1, Item::Bipchaquecoup1, Item::Aide1}) {
      QMenu* m = f.menu(i);
      // Each menu pops up at the window's top-left corner so it can be grabbed, and is hidden
      // before the next one.
      m->popup(f.mapToGlobal(QPoint(0, 0)));
      photo(*m, "menu_" + QString(nom_item(i)) + s);
      m->hide();
    }
    f.N8Autre1Click();
    photo(f, "autre" + s);
    QTest::mouseClick(f.BitBtn25, Qt::LeftButton);
    f.patienter(true);
    photo(f, "patientez" + s);
    f.patienter(false);
    f.Nouveau2Click();
    photo(f, "nouveau" + s);
    QTest::mouseClick(f.Annule_nouveau, Qt::LeftButton);
    f.Ouverturespourlesblancs1Click();
    photo(*f.Form2, "ouvertures" + s);
    // As in the openings editor, BitBtn3 closes it, leaving the window ready for the next
    // language.
    QTest::mouseClick(f.Form2->BitBtn3, Qt::LeftButton);
  }
  // Language 0 is chosen again before the test ends.
  f.choisir_langue(0);
}
