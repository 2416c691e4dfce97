/*
 * Fixes the results callers meet at the edges: exact fits, one byte too many, null arguments and
 * misses. The refused copies, appends, formats and replacements checked here leave the destination
 * as it was, while CopyLine leaves a cut line. Some answers are easy to misread, such as 1 for two
 * equal long texts or 0 for a pattern longer than its text.
 */
#include "engine/text/string_utils.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

TEST(StringUtils, CopyStringSafeResults) {
  char buf[4] = {'x', 'y', 'z', 0};
  EXPECT_EQ(CopyStringSafe(buf, 4, "abc"), 0);
  EXPECT_STREQ(buf, "abc");
  EXPECT_EQ(CopyStringSafe(buf, 4, "abcd"), 2);
  EXPECT_STREQ(buf, "abc");
  // The checks have an order: a null destination wins over size 0, and size 0 wins over a null
  // source.
  EXPECT_EQ(CopyStringSafe(buf, 0, nullptr), 2);
  EXPECT_EQ(CopyStringSafe(nullptr, 0, "a"), 1);
  EXPECT_EQ(CopyStringSafe(buf, 4, nullptr), 1);
}

TEST(StringUtils, CopyStringSafeNAndAppend) {
  char buf[8];
  EXPECT_EQ(CopyStringSafeN(buf, 8, "abcdef", 2), 0);
  EXPECT_STREQ(buf, "ab");
  char six[6] = "abc";
  // Three characters, two more and the terminator fill six bytes exactly; with five bytes the
  // whole append is refused.
  EXPECT_EQ(AppendStringSafe(six, 6, "de"), 0);
  EXPECT_STREQ(six, "abcde");
  char five[5] = "abc";
  EXPECT_EQ(AppendStringSafe(five, 5, "de"), 2);
  EXPECT_STREQ(five, "abc");
}

TEST(StringUtils, Compares) {
  const char high[] = {'a', char(0xE9), 0};
  // As a signed byte 0xE9 is -23, below 'b' (98); an unsigned comparison would answer 1.
  EXPECT_EQ(CompareStrings(high, "ab"), -1);
  // Two nulls do not compare equal.
  EXPECT_EQ(CompareStrings(nullptr, nullptr), -1);
  EXPECT_EQ(CompareStrings("ab", "ab"), 0);
  EXPECT_EQ(CompareStringsN("abcx", "abcy", 3), 0);
  EXPECT_EQ(CompareStringsN("a", "b", 0), 0);
  EXPECT_EQ(CompareStringsNoCase("Pack", "PACK"), 0);
  EXPECT_EQ(CompareStringsNoCase("pac", "pack"), -1);
  EXPECT_EQ(CompareStringsNoCase("pack", "pac"), 1);
  std::string longText(1100, 'q');
  // A text of 1100 characters does not even equal itself here, so at such lengths a nonzero result
  // proves no difference.
  EXPECT_EQ(CompareStringsNoCase(longText.c_str(), longText.c_str()), 1);
}

TEST(StringUtils, Names) {
  Name16 n;
  CopyName16(&n, "ABCDEFGHIJKLMNOPQRST");
  EXPECT_EQ(std::string(n.text), "ABCDEFGHIJKLMNO");
  EXPECT_EQ(n.text[15], 0);
  CopyName16(&n, nullptr);
  for (char c : n.text) EXPECT_EQ(c, 0);
  CopyName16(&n, "MiXeD");
  LowerName16(&n);
  EXPECT_STREQ(n.text, "mixed");
  const char* hello = "hello";
  EXPECT_EQ(FindCharN(hello, 5, 'l'), hello + 2);
  EXPECT_EQ(FindCharN("hello", 0, 'h'), nullptr);
}

TEST(StringUtils, FormatStringChecks) {
  char buf[16] = "keep";
  // The volatile pointer hides the null from the compiler, which could otherwise see it in a
  // checked printf-style call.
  const char* volatile nullText = nullptr;
  EXPECT_EQ(FormatString(buf, sizeof buf, "%s", nullText), -1);
  EXPECT_STREQ(buf, "keep");
  // A doubled percent sign stops the checked walk; formatting goes on.
  EXPECT_EQ(FormatString(buf, sizeof buf, "%%%s", "x"), 2);
  EXPECT_STREQ(buf, "%x");
  EXPECT_EQ(FormatString(buf, 5, "%d", 12345), -1);
  EXPECT_EQ(FormatString(buf, 6, "%d", 12345), 5);
  EXPECT_STREQ(buf, "12345");
  EXPECT_EQ(FormatString(nullptr, 6, "%d", 1), -1);
}

TEST(StringUtils, FormatStringRefusesOversizedWork) {
  std::string big(1500, 'a');
  std::string out(4000, 0);
  // A result beyond the 1024-byte working buffer fails instead of overrunning.
  EXPECT_EQ(FormatString(out.data(), uint32_t(out.size()), "%s", big.c_str()), -1);
  std::string bigFormat(1100, 'b');
  EXPECT_EQ(FormatString(out.data(), uint32_t(out.size()), "%s", bigFormat.c_str() + 0), -1);
  EXPECT_EQ(FormatString(out.data(), uint32_t(out.size()), bigFormat.c_str()), -1);
}

TEST(StringUtils, ConversionScanner) {
  struct Case {
    const char* text;
    int kind;
  } cases[] = {{"x=%5.2f", 9}, {"%lu", 5}, {"%hs", 11}, {"%-5d", 15},  {"%hq%d", 0}, {"%s", 14},
               {"%lql", 6},    {"%x", 12}, {"%o", 13},  {"plain", 15}, {"%%", 15},   {"%p", 11}};
  // Width and precision are stepped over, as in "%5.2f", while the '-' flag in "%-5d" gives 15.
  for (const auto& c : cases) EXPECT_EQ(FormatConversionScanner(c.text), c.kind) << c.text;
  EXPECT_EQ(FormatConversionScanner(nullptr), 15);
}

TEST(StringUtils, ReplaceAll) {
  char text[256] = "a.b.c";
  EXPECT_EQ(ReplaceAllInText(text, ".", "::"), 2);
  EXPECT_STREQ(text, "a::b::c");
  // An empty replacement deletes nothing: the call answers 0.
  EXPECT_EQ(ReplaceAllInText(text, ":", ""), 0);
  EXPECT_STREQ(text, "a::b::c");
  // Growth past 255 characters fails and leaves the text as it was.
  char grow[256];
  std::memset(grow, 'x', 200);
  grow[200] = 0;
  EXPECT_EQ(ReplaceAllInText(grow, "x", "yy"), -1);
  EXPECT_EQ(std::string(grow), std::string(200, 'x'));
}

TEST(StringUtils, SearchesAndLines) {
  EXPECT_EQ(FindSubstring("abcabc", "ca"), 2);
  // A miss answers 3 here, the length of the text, and not a negative number.
  EXPECT_EQ(FindSubstring("abc", "zz"), 3);
  EXPECT_EQ(FindSubstring("ab", "abc"), 0);
  char line[8];
  EXPECT_EQ(CopyLine(line, sizeof line, "ab\r\ncd"), 4);
  EXPECT_STREQ(line, "ab");
  EXPECT_EQ(CopyLine(line, sizeof line, "\nx"), 1);
  EXPECT_STREQ(line, "");
  EXPECT_EQ(CopyLine(line, sizeof line, "0123456789"), -1);
  EXPECT_STREQ(line, "0123456");
  // With a stride of 2 the keys 3, 7 and 9 lie at elements 0, 2 and 4, in ascending order. The
  // answer counts entries, so 7 gives 1 and not 2.
  const uint16_t table[] = {3, 0, 7, 0, 9, 0};
  EXPECT_EQ(FindKey16(7, table, 2, 3), 1);
  EXPECT_EQ(FindKey16(8, table, 2, 3), -1);
  EXPECT_EQ(FindKey16(2, table, 2, 3), -1);
  EXPECT_EQ(FindKey16(10, table, 2, 3), -1);
  EXPECT_EQ(FindKey16(3, table, 2, 0), -1);
}
