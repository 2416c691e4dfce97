/*
 * Checks the walkers that step through UTF-8 by whole characters, above all where they stop, and
 * the conversion from UTF-16 to UTF-8 with its size query, failures and replacement character.
 */
#include "engine/text/utf8_walk.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Utf8Walk, PrefixBytesCountsAndLengths) {
  const char* text = "ab\xE3\x81\x82";  // two 1-byte characters, one 3-byte
  EXPECT_EQ(Utf8PrefixBytes(text, 2), 2u);
  EXPECT_EQ(Utf8PrefixBytes(text, 3), 5u);
  // Asking for more characters than the text has stops at its end, 1 + 1 + 3 = 5 bytes.
  EXPECT_EQ(Utf8PrefixBytes(text, 10), 5u);
  EXPECT_EQ(Utf8PrefixBytes(text, 0), 0u);
  EXPECT_EQ(Utf8PrefixBytes(text, -3), 0u);
  EXPECT_EQ(Utf8CountBmpChars("ab", 1), 1u);
  EXPECT_EQ(Utf8CountBmpChars("a\xF0\x9F\x98\x80", 1), 0u);
  uint32_t lengths[4] = {9, 9, 9, 9};
  Utf8CharLengths(text, 4, lengths);
  EXPECT_EQ(lengths[0], 1u);
  EXPECT_EQ(lengths[1], 1u);
  EXPECT_EQ(lengths[2], 3u);
  EXPECT_EQ(lengths[3], 9u);  // the text ended
  Utf8CharLengths(text, 4, nullptr);
  for (int32_t n : {0, 1, 5}) {
    EXPECT_EQ(Utf8PrefixBytes("", n), 0u);
    EXPECT_EQ(Utf8CountBmpChars("", n), 0u);
  }
}

TEST(Utf8Walk, ACutSequenceStopsAtTheTerminator) {
  // A 3-byte lead with one follower, then the terminator and bytes after it.
  const char text[] = {'a', char(0xE3), char(0x81), 0, 'X', 'Y', 0};
  // The lead byte promises three bytes but the terminator comes after two, giving 1 + 2 = 3. X and
  // Y would be counted if the walk stepped over the terminator.
  EXPECT_EQ(Utf8PrefixBytes(text, 5), 3u);
  uint32_t lengths[3] = {};
  Utf8CharLengths(text, 3, lengths);
  EXPECT_EQ(lengths[1], 2u);
  EXPECT_EQ(lengths[2], 0u);
}

TEST(Utf8Walk, WideToUtf8) {
  char out[16] = {};
  const uint16_t a[] = {u'A'};
  EXPECT_EQ(WideCharToMultiByte(kCodePageUtf8, 0, a, 1, out, 4, nullptr, nullptr), 1);
  EXPECT_EQ(out[0], 'A');
  const uint16_t mixed[] = {0x00E9, 0x3042, 0xD83D, 0xDE00, 0};
  // A length of -1 includes the terminator, the final 1 in the sum; the surrogate pair makes one
  // 4-byte character. A null output of size 0 only asks for the size.
  EXPECT_EQ(WideCharToMultiByte(kCodePageUtf8, 0, mixed, -1, nullptr, 0, nullptr, nullptr), 2 + 3 + 4 + 1);
  EXPECT_EQ(WideCharToMultiByte(kCodePageUtf8, 0, mixed, -1, out, 16, nullptr, nullptr), 10);
  EXPECT_EQ(std::string(out), "\xC3\xA9\xE3\x81\x82\xF0\x9F\x98\x80");
  // The first two units need 2 + 3 = 5 bytes, one more than the output holds.
  EXPECT_EQ(WideCharToMultiByte(kCodePageUtf8, 0, mixed, 2, out, 4, nullptr, nullptr), 0);  // no room
  const uint16_t lone[] = {0xDC00};
  // A surrogate without its partner becomes U+FFFD, three bytes in UTF-8.
  EXPECT_EQ(WideCharToMultiByte(kCodePageUtf8, 0, lone, 1, out, 4, nullptr, nullptr), 3);
  EXPECT_EQ(std::string(out, 3), "\xEF\xBF\xBD");
  EXPECT_EQ(WideCharToMultiByte(1252, 0, a, 1, out, 4, nullptr, nullptr), 0);
}

}  // namespace
