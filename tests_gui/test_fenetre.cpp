#include <gtest/gtest.h>

#include <QMenu>

#include "window/tform1.h"

TEST(Fenetre, SeConstruit) {
  TForm1 f;
  EXPECT_TRUE(f.Intro != nullptr);
}

// Every item of the list exists in the window under its own name, and a menu's
// entry is the action that shows it in its parent.
TEST(Fenetre, ChaqueItemALeNomDuProgramme) {
  TForm1 f;
  for (int n = 0; n < NB_ITEMS; ++n) {
    const Item i = static_cast<Item>(n);
    const QString nom = nom_item(i);
    ASSERT_NE(f.action(i), nullptr) << nom.toStdString();
    EXPECT_EQ(item_nomme(nom_item(i)), i);
    if (QMenu* m = f.menu(i)) {
      EXPECT_EQ(m->objectName(), nom);
      EXPECT_EQ(f.action(i), m->menuAction());
    } else {
      EXPECT_EQ(f.action(i)->objectName(), nom);
    }
  }
}

TEST(FenetreDeathTest, UnNomInconnuArreteLeProgramme) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(item_nomme("Niveau5"), "Niveau5");
}
