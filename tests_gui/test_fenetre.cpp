#include <gtest/gtest.h>

#include <QMenu>
#include <QMenuBar>
#include <set>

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

// Each menu of the bar opens with its own Alt+letter.
TEST(Fenetre, ChaqueMenuASaLettre) {
  TForm1 f;
  std::set<int> lettres;
  for (QAction* a : f.menuBar()->actions()) {
    const QKeySequence k = QKeySequence::mnemonic(a->text());
    ASSERT_FALSE(k.isEmpty()) << a->text().toStdString();
    EXPECT_TRUE(lettres.insert(k[0].toCombined()).second) << a->text().toStdString();
  }
}

// Captions of the level menu, the about item and the output button, as the program writes them.
TEST(Fenetre, Libelles) {
  TForm1 f;
  const struct { Item item; const char* texte; } cas[] = {
      {Item::XSpecial1, "X : Spécial"},           {Item::N150coupsen3mn1, "1 : 30 coups en 3 mn"},
      {Item::N250coupsen5mn1, "2 : 30 coups en 5 mn"}, {Item::N350coupsen10mn1, "3 : 30 coups en 10 mn"},
      {Item::N450coupsen30mn1, "4 : 30 coups en 30 mn"}, {Item::N550coupsen1h1, "5 : 30 coups en 1 h"},
      {Item::N650coupsen2h1, "6 : 30 coups en 2 h"},   {Item::N7longlong1, "7 : long, long"},
      {Item::Apropos1, "A propos..."}};
  for (const auto& c : cas) EXPECT_EQ(f.action(c.item)->text().toStdString(), c.texte);
  EXPECT_EQ(f.Button9->text().toStdString(), "Editer coups");
}
