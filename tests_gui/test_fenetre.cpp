#include <gtest/gtest.h>

#include "window/tform1.h"

TEST(Fenetre, SeConstruit) {
  TForm1 f;
  EXPECT_TRUE(f.Intro != nullptr);
}
