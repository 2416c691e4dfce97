/*
 * Checks the in-place case changes of UTF-8 text: ASCII and the accented Latin-1 letters change,
 * other characters keep their bytes.
 */
#include "engine/text/letter_case.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The argument is a copy, changed through data(). The string keeps its size, so a conversion has
// to keep the byte count.
std::string Upper(std::string s) {
  Utf8ToUpperInPlace(s.data());
  return s;
}
std::string Lower(std::string s) {
  Utf8ToLowerInPlace(s.data());
  return s;
}
std::string Title(std::string s) {
  Utf8ToTitleCaseInPlace(s.data());
  return s;
}

TEST(LetterCaseTest, Ascii) {
  EXPECT_EQ(Upper("abc xyz"), "ABC XYZ");
  EXPECT_EQ(Lower("ABC"), "abc");
  EXPECT_EQ(Title("hELLO wORLD"), "Hello World");
  EXPECT_EQ(Title("a-b c"), "A-b C");
  EXPECT_EQ(Title("a\tb"), "A\tb");  // only the space separates words
}

TEST(LetterCaseTest, Latin1Letters) {
  // e-acute (233) <-> E-acute (201); thorn 254 <-> 222.
  EXPECT_EQ(Upper("\xC3\xA9t\xC3\xBE"), "\xC3\x89T\xC3\x9E");
  EXPECT_EQ(Lower("\xC3\x89T\xC3\x9E"), "\xC3\xA9t\xC3\xBE");
  // Multiplication (215), division (247) and sharp s (223) never change.
  EXPECT_EQ(Upper("\xC3\x97\xC3\xB7\xC3\x9F"), "\xC3\x97\xC3\xB7\xC3\x9F");
  EXPECT_EQ(Lower("\xC3\x97\xC3\xB7\xC3\x9F"), "\xC3\x97\xC3\xB7\xC3\x9F");
  // Title case also lowers letters inside a word: the E-acute in second place (0x89) becomes 0xA9.
  EXPECT_EQ(Title("\xC3\xA9\xC3\x89 \xC3\xA9"), "\xC3\x89\xC3\xA9 \xC3\x89");
}

TEST(LetterCaseTest, OtherCharactersStay) {
  const std::string other = "\xE2\x82\xAC\xCE\xB1\xF0\x9F\x98\x80";  // euro, alpha, emoji
  EXPECT_EQ(Upper(other), other);
  EXPECT_EQ(Lower(other), other);
  Utf8ToUpperInPlace(nullptr);
  std::string empty;
  EXPECT_EQ(Upper(empty), "");
}

TEST(LetterCaseTest, CutSequenceAtTheEndIsNotRewrittenPastIt) {
  // 0xC3 announces a second byte, but the terminator follows; it must not be taken for that byte
  // and changed.
  std::string s = "ab\xC3";
  EXPECT_EQ(Upper(s), "AB\xC3");
}

}  // namespace
