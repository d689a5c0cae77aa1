// Sembrit's window, offscreen: the title screen's gradient and texts, the
// parameters dialog, and a whole run answered by clicks.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <filesystem>

#include "installer/svMain.h"
#include "installer/svParam.h"
#include "installer/svProg.h"
#include "../outils.h"

using namespace sembrit;

namespace {
// Clicks a button of the first visible dialog of that object name, as soon as it shows.
void cliquer_plus_tard(const char* dialogue, const char* bouton) {
  // Polls every 20 ms because the dialog blocks in its own modal loop. A timer started beforehand
  // still fires inside that loop.
  auto* minuteur = new QTimer;
  QObject::connect(minuteur, &QTimer::timeout, [=] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible() && w->objectName() == dialogue)
        if (auto* b = w->findChild<QPushButton*>(bouton)) {
          // The timer is stopped before the click, which may close the dialog, so it cannot click
          // twice.
          minuteur->stop();
          minuteur->deleteLater();
          b->click();
          return;
        }
  });
  minuteur->start(20);
}
}  // namespace

TEST(Fenetre, GradientFromBlackToThePureHue) {
  TForm1 f;
  TApplication a;
  a.Title = "Installation de Velunor";
  a.Comment1 = "Commentaire";
  a.Copyright = "(c) Velunor";
  // A green-only colour makes band i (0, i, 0), so the row of a band shows its index.
  a.Colors = 0x008000;  // green
  f.montrer_titre(a, "");
  f.resize(800, 600);
  const QImage image = f.grab().toImage();
  EXPECT_EQ(image.pixelColor(10, 1), QColor(0, 0, 0));
  // At 600 pixels tall the bands are 3 pixels high, so y = 301 lies in band 100.
  EXPECT_EQ(image.pixelColor(10, 3 * 100 + 1), QColor(0, 100, 0));  // bands of 3 above 512 pixels
  EXPECT_EQ(image.pixelColor(10, 3 * 199), QColor(0, 199, 0));
  // The loop stops at band 199 (597 to 599), so the last row still has a band colour and not the
  // flat colour.
  EXPECT_EQ(image.pixelColor(10, 599), QColor(0, 199, 0));  // the last band reached the bottom
  EXPECT_EQ(f.Titre1->text(), "Installation de Velunor");
  EXPECT_EQ(f.Titre1->palette().color(QPalette::WindowText), QColor(255, 255, 0));
  EXPECT_EQ(f.Cp->geometry(), QRect(28, 600 - 90, 800 - 56, 24));
  EXPECT_EQ(f.Comm1->x(), 84);
  EXPECT_EQ(f.Comm1->width(), 800 - 112);
  f.resize(640, 400);
  const QImage petite = f.grab().toImage();
  // At 400 pixels tall the bands are 2 pixels high, so y = 300 is band 150.
  EXPECT_EQ(petite.pixelColor(10, 2 * 150), QColor(0, 150, 0));  // bands of 2
  a.GradColor = false;
  f.montrer_titre(a, "");
  // Without the gradient the whole window is the flat colour, 0x008000 giving (0, 128, 0).
  EXPECT_EQ(f.grab().toImage().pixelColor(10, 1), QColor(0, 128, 0));
}

TEST(Fenetre, ParametersDialog) {
  TDialogueParametres d;
  d.Destination = "/home/u/Velunor";
  d.Groupe = "Velunor";
  d.Groupes = {"Velunor", "Jeux"};
  d.Continuer = "C&ontinue";
  int essais = 0;
  // Counts its calls, refuses an empty folder and puts the proposed folder back into the string.
  d.Valider = [&](std::string& destination) {
    ++essais;
    if (destination.empty()) {
      destination = "/home/u/Velunor";
      return false;
    }
    return true;
  };
  TParamDlg dialogue(d, nullptr);
  EXPECT_EQ(dialogue.OKBtn->text(), "C&ontinue");
  dialogue.ListBox1->setCurrentRow(1);
  // setCurrentRow does not emit itemClicked, so the signal is sent by hand.
  emit dialogue.ListBox1->itemClicked(dialogue.ListBox1->item(1));
  EXPECT_EQ(dialogue.Edit2->text(), "Jeux");
  dialogue.Edit1->clear();
  dialogue.OKBtn->click();  // empty: the dialog stays, with the proposed folder back
  EXPECT_EQ(essais, 1);
  EXPECT_EQ(dialogue.Edit1->text(), "/home/u/Velunor");
  // The refused OK left the dialog neither accepted nor closed.
  EXPECT_NE(dialogue.result(), QDialog::Accepted);
  dialogue.OKBtn->click();
  EXPECT_EQ(dialogue.result(), QDialog::Accepted);
  EXPECT_EQ(d.Groupe, "Jeux");
  // d already holds what the first dialog accepted, including the group "Jeux".
  d.DossierFige = true;
  TParamDlg fige(d, nullptr);
  EXPECT_FALSE(fige.Edit1->isEnabled());
  EXPECT_FALSE(fige.BtnBrowse->isEnabled());
  EXPECT_FALSE(fige.Label1->isEnabled());
}

TEST(Fenetre, WholeRunAnsweredByClicks) {
  sembrit_test::DossierTemporaire d;
  const std::string maison = d / "home";
  std::filesystem::create_directories(maison + "/.local/share");
  // With the XDG variables unset, the installed files go under HOME/.local/share.
  setenv("HOME", maison.c_str(), 1);
  unsetenv("XDG_DATA_HOME");
  unsetenv("XDG_CONFIG_HOME");
  sembrit_test::ecrire(d / "src/prog", "programme");
  sembrit_test::ecrire(d / "desc.dat",
                       "[Application]\r\nName=Velunor\r\nTitle=Installation\r\nDefaultDir=<program files>\\Velunor\r\n"
                       "DefaultGroup=Velunor\r\n[Pack]\r\nProgram=prog\r\n");
  // The packer named by SEMBRIT_PACK builds the setup from desc.dat and src; its exit status must
  // be 0.
  ASSERT_EQ(sembrit_test::executer(std::string(SEMBRIT_PACK) + " " + (d / "desc.dat") + " " + (d / "src") + " " +
                                   (d / "setup") + " > /dev/null"),
            0);
  auto p = plateforme_linux();
  TForm1 f;
  TInstallation run(f, *p, d / "setup");
  // Set up before executer, because parametres blocks inside the dialog's exec.
  cliquer_plus_tard("ParamDlg", "OKBtn");
  EXPECT_EQ(run.executer({d / "setup/setup"}), 0);
  EXPECT_EQ(sembrit_test::lire(maison + "/.local/share/Velunor/prog"), "programme");
  ASSERT_NE(f.ProgForm, nullptr);
  EXPECT_EQ(f.ProgForm->Label1->text(), "Installation completed");
  // The progress window is hidden at the end but still exists, with its last label.
  EXPECT_FALSE(f.ProgForm->isVisible());
}

int main(int argc, char** argv) {
  // The platform has to be chosen before QApplication is built; a value already set in the
  // environment wins.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
