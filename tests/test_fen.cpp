/*
 * Checks four things: that FEN text gives the expected squares and side to move, that writing a
 * position gives back the very string read and rereads to the same board, that malformed strings
 * are refused with a message, and that text converts between Windows-1252 and UTF-8.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "board/fen.h"
#include "board/plateau.h"
#include "board/texte.h"

namespace {

TEST(Fen, LitLeDepartEtLesDames) {
  Position p;
  std::string e;
  // The side letter W gives camp 0, and a range covers both of its ends: 31 and 50 are white men,
  // while 25, between the two ranges, stays empty.
  ASSERT_TRUE(lire_fen("W:W31-50:B1-20", p, e));
  EXPECT_EQ(p.camp, 0);
  EXPECT_EQ(p.cases[1], PION_NOIR);
  EXPECT_EQ(p.cases[31], PION_BLANC);
  EXPECT_EQ(p.cases[25], VIDE);
  ASSERT_TRUE(lire_fen("B:W18,K46:BK5,19", p, e));
  EXPECT_EQ(p.camp, 1);
  EXPECT_EQ(p.cases[46], DAME_BLANCHE);
  EXPECT_EQ(p.cases[5], DAME_NOIRE);
  EXPECT_EQ(p.cases[19], PION_NOIR);
  // A K on both ends of a range makes every square between them a king, so 40 inside 31-50 is a
  // white king.
  ASSERT_TRUE(lire_fen("W:WK31-K50:BK1-K20", p, e));
  EXPECT_EQ(p.cases[40], DAME_BLANCHE);
  EXPECT_EQ(p.cases[10], DAME_NOIRE);
}

TEST(Fen, EcritEtRelit) {
  for (const char* fen : {"W:W31-50:B1-20", "B:W18,K46:BK5,19", "W:WK31-K50:BK1-K20", "W:W:B1", "B:W6-10:B41-45"}) {
    Position p, q;
    std::string e;
    ASSERT_TRUE(lire_fen(fen, p, e)) << fen;
    // The written text must equal the input exactly, so the writer has to fold consecutive squares
    // back into ranges and keep an empty white list as "W:W:B1".
    EXPECT_EQ(ecrire_fen(p), fen);
    ASSERT_TRUE(lire_fen(ecrire_fen(p), q, e));
    EXPECT_EQ(std::memcmp(p.cases, q.cases, sizeof p.cases), 0);
  }
}

TEST(Fen, RefuseCeQuiNEstPasUnePosition) {
  // Each string breaks one rule: the side letter, squares 51 and 0, a colour given twice, a square
  // given to both colours, a descending range, a letter in a number, an unknown colour, the
  // separator, an empty item, a K without a square, a range without a start, the number 1234, or a
  // fourth section.
  const char* mauvaises[] = {"",          "X:W31",   "W:W51",      "W:W0",       "W:W31:W32", "W:W31:B31",
                             "W:W31-20",  "W:W3a",   "W:Q12",      "W;W31",      "W:W1,,2",   "W:WK",
                             "W:W-5",     "W:W1234", "W:W31-50:B1-20:B21"};
  for (const char* fen : mauvaises) {
    Position p;
    std::string e;
    EXPECT_FALSE(lire_fen(fen, p, e)) << fen;
    // A refusal must also fill the message.
    EXPECT_FALSE(e.empty()) << fen;
  }
}

TEST(Texte, Windows1252AllerRetour) {
  EXPECT_EQ(cp1252_vers_utf8("Allocation m\xE9moire"), "Allocation m\xC3\xA9moire");
  EXPECT_EQ(cp1252_vers_utf8("\x80"), "\xE2\x82\xAC");
  EXPECT_EQ(utf8_vers_cp1252("Gi\xC3\xB9 \xE2\x82\xAC"), "Gi\xF9 \x80");
  // The two bytes of this input come out as two '?'.
  EXPECT_EQ(utf8_vers_cp1252("\xFF\xC3"), "??");
}

}  // namespace
