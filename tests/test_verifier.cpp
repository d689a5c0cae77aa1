#include <gtest/gtest.h>

#include "board/verifier.h"

TEST(VerifierDeathTest, UnInvariantRompuArreteLeProgramme) {
#if defined(VELUNOR_VERIFICATIONS)
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(VELUNOR_VERIFIER(1 + 1 == 3, "arithmetic gone wrong"), "arithmetic gone wrong");
#else
  // Release builds never evaluate the condition.
  int evaluations = 0;
  VELUNOR_VERIFIER(++evaluations > 0, "never evaluated");
  EXPECT_EQ(evaluations, 0);
#endif
}

// Besides the output, the message reaches the error stream the test reads.
TEST(VerifierDeathTest, ErreurFataleAussiSurLesErreurs) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(erreur_fatale("Allocation m\xC3\xA9moire"), ::testing::ExitedWithCode(1), "Allocation m\xC3\xA9moire");
}
