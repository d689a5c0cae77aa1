// The evaluation parameter dialog and the menu "Paramétrage" through the window.
#include <QFile>
#include <QFrame>
#include <QTemporaryDir>

#include "board/fichiers.h"
#include "evaluation/parametres.h"
#include "outils_gui.h"
#include "window/tform7.h"

namespace {

// Test fixture that starts every test from the default parameters and keeps a copy in avant. The
// destructor puts the global parameters back, so a test that stores edited values does not leak
// them into the next test.
struct ParametresGui : PartieGui {
  Parametres avant;
  ParametresGui() {
    charger_parametres_defaut();
    avant = parametres;
  }
  ~ParametresGui() { parametres = avant; }
  QLineEdit* champ(const char* nom) const { return f->Form7->champ(nom); }
  void ouvrir() { declencher("Changerlesparamtres1"); }
  void ok() {
    QTest::mouseClick(f->Form7->parametreOK, Qt::LeftButton);
    calme();
  }
};

}  // namespace

TEST(Parametres, LeDialogueEtSesChamps) {
  ParametresGui g;
  EXPECT_EQ(g.f->action("Changerlesparamtres1")->text().toStdString(), "Modifier les paramètres");
  EXPECT_EQ(g.f->action("Sauverlesparamtres1")->text().toStdString(), "Sauver les paramètres");
  EXPECT_EQ(g.f->action("Chargerdesparamtres1")->text().toStdString(), "Charger des paramètres");
  g.ouvrir();
  TForm7* d = g.f->Form7;
  EXPECT_TRUE(d->isVisible());
  EXPECT_TRUE(d->isMaximized());
  EXPECT_EQ(d->windowTitle().toStdString(), "Paramètres");
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);  // the main window stays usable
  EXPECT_EQ(g.champ("phase0_bas")->text().toInt(), parametres.seuil_phase[0]);
  // The pawn table fields run backwards against the array: Edit4 is index 50 and Edit5 is 49, so
  // the field for board square k reads index 51 − k (Edit53 is index 1).
  EXPECT_EQ(g.champ("Edit4")->text().toInt(), parametres.tables_pions[0][50]);
  EXPECT_EQ(g.champ("Edit439")->text().toInt(), parametres.poids_tempo[7]);
  EXPECT_EQ(g.champ("Edit304")->text().toInt(), parametres.cases_blanches_v1[0]);
  // Square 1 at the top left of its panel, shifted right; square 50 at the bottom right.
  for (const char* panneau : {"parmetre1", "parametre2", "parametre8"}) {
    auto* p = d->findChild<QFrame*>(panneau);
    ASSERT_NE(p, nullptr) << panneau;
    EXPECT_EQ(p->size(), QSize(177, 177));
  }
  EXPECT_EQ(g.champ("Edit4")->parentWidget()->objectName().toStdString(), "parmetre1");
  // The fields sit on a 16-pixel grid. Square 1 starts at x=20, and Edit9 starts the next row at
  // x=4. Square 50 is at (4+8·16, 4+9·16) = (132, 148).
  EXPECT_EQ(g.champ("Edit4")->geometry(), QRect(20, 4, 17, 18));
  EXPECT_EQ(g.champ("Edit9")->geometry(), QRect(4, 20, 17, 18));
  EXPECT_EQ(g.champ("Edit53")->geometry(), QRect(132, 148, 17, 18));
  EXPECT_EQ(g.champ("Edit326")->parentWidget()->objectName().toStdString(), "parametre7");
  EXPECT_EQ(d->parametreOK->size(), QSize(65, 41));
  EXPECT_EQ(d->parametrecancel->size(), QSize(65, 41));
  QTest::mouseClick(d->parametrecancel, Qt::LeftButton);
  EXPECT_FALSE(d->isVisible());
}

// Reading is lenient and keeps only the low byte. "abc" gives 0, "-5" gives 256−5 = 251, "300"
// gives 300−256 = 44, and " 20 pièces" gives 20.
TEST(Parametres, LectureSoupleEtOctetBas) {
  ParametresGui g;
  g.ouvrir();
  g.champ("Edit4")->setText("abc");
  g.champ("Edit5")->setText("-5");
  g.champ("Edit53")->setText("300");
  g.champ("phase1_bas")->setText(" 20 pièces");
  g.ok();
  EXPECT_FALSE(g.f->Form7->isVisible());
  EXPECT_EQ(parametres.tables_pions[0][50], 0);
  EXPECT_EQ(parametres.tables_pions[0][49], 251);
  EXPECT_EQ(parametres.tables_pions[0][1], 44);
  EXPECT_EQ(parametres.seuil_phase[1], 20);
  g.ouvrir();
  EXPECT_EQ(g.champ("Edit5")->text().toStdString(), "251");
  // Cancel after edits stores nothing; the next opening shows the stored values.
  g.champ("Edit5")->setText("7");
  QTest::mouseClick(g.f->Form7->parametrecancel, Qt::LeftButton);
  EXPECT_EQ(parametres.tables_pions[0][49], 251);
  g.ouvrir();
  EXPECT_EQ(g.champ("Edit5")->text().toStdString(), "251");
}

// If OK is pressed while the engine is searching, the edited values are held back instead of
// stored. They are applied only after the computer's move.
TEST(Parametres, PendantLaRechercheLesValeursAttendentLaSuivante) {
  ParametresGui g;
  g.declencher("N7longlong1");
  g.cliquer(32);
  QTest::mouseClick(g.f->zone(), Qt::LeftButton, {}, PartieGui::centre(28));
  bool pendant = false, inchanges = false, en_attente = false;
  // The 300 ms timer fires inside the event handling while the long-level search runs, which is
  // when the dialog must be used.
  QTimer::singleShot(300, [&] {
    pendant = g.f->moteur_actif();
    g.ouvrir();
    g.champ("Edit320")->setText("-9");
    QTest::mouseClick(g.f->Form7->parametreOK, Qt::LeftButton);
    inchanges = parametres.poids_tempo[0] == g.avant.poids_tempo[0];
    en_attente = g.f->parametres_en_attente();
    // The "Joue" button makes the engine play at once, so the pending parameters can be applied
    // without waiting out the long search.
    QTest::mouseClick(g.f->Joue, Qt::LeftButton);
  });
  EXPECT_TRUE(g.calme(ATTENTE_MAX_MS));
  EXPECT_TRUE(pendant);
  EXPECT_TRUE(inchanges);
  EXPECT_TRUE(en_attente);
  QElapsedTimer t;
  t.start();
  // The held-back values are applied asynchronously, so this loop polls for up to 5 s before
  // checking them.
  while (g.f->parametres_en_attente() && t.elapsed() < 5000) {
    QApplication::processEvents();
    QThread::msleep(5);
  }
  EXPECT_EQ(parametres.poids_tempo[0], -9);
  EXPECT_EQ(demi_coup, 2);
}

TEST(Parametres, SauverEtCharger) {
  ParametresGui g;
  QTemporaryDir dossier;
  const QString fichier = dossier.filePath("essai.par");
  // Replaces the file dialog with a fixed path inside the temporary directory, so saving and
  // loading need no user input.
  g.f->demander_fichier_par = [&](bool) { return fichier; };
  g.declencher("Sauverlesparamtres1");
  g.calme();
  std::string contenu;
  ASSERT_TRUE(lire_fichier(fichier.toStdString(), contenu));
  // The saved file is 894 bytes, twice 447. Its first 447 bytes must match the in-memory parameter
  // block byte for byte.
  ASSERT_EQ(contenu.size(), 894u);
  EXPECT_EQ(std::memcmp(contenu.data(), &parametres, 447), 0);
  parametres.seuil_phase[0] = 99;
  g.declencher("Chargerdesparamtres1");
  g.calme();
  EXPECT_EQ(parametres.seuil_phase[0], g.avant.seuil_phase[0]);
  // Cancelled dialogs do nothing.
  g.f->demander_fichier_par = [](bool) { return QString(); };
  parametres.seuil_phase[0] = 99;
  g.declencher("Chargerdesparamtres1");
  g.calme();
  EXPECT_EQ(parametres.seuil_phase[0], 99);
}
