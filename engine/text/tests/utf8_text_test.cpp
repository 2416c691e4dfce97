/*
 * Pins what the UTF-8 helpers answer for whole, malformed and cut sequences, and how the UTF-16
 * conversion treats its two limits, source bytes and output units.
 */
#include "engine/text/utf8_text.h"

#include <gtest/gtest.h>

TEST(Utf8, Decode) {
  EXPECT_EQ(DecodeUtf8Char("\xC3\xA9"), 0xE9);
  EXPECT_EQ(DecodeUtf8Char("\xE2\x82\xAC"), 0x20AC);
  EXPECT_EQ(DecodeUtf8Char("\xC3\x41"), -1);
  EXPECT_EQ(Utf8CharCode("\xC3\x41"), 0);
  EXPECT_EQ(DecodeUtf8Char("\x80"), -1);
  EXPECT_EQ(DecodeUtf8Char("\xF8"), -1);
  EXPECT_EQ(DecodeUtf8Char(""), 0);
  EXPECT_EQ(DecodeUtf8Char("\xE2"), -1);  // cut by the terminator
}

TEST(Utf8, CountsAndSearch) {
  const uint16_t empty[] = {0};
  EXPECT_EQ(Utf16Length(nullptr), 0u);
  EXPECT_EQ(Utf16Length(empty), 0u);
  const char* text = "\xC3\xA9\xC3\xA9\xC3\xA9";
  EXPECT_EQ(Utf8CountChars(text), 3u);
  EXPECT_EQ(Utf8ByteLength(text), 6u);
  EXPECT_EQ(Utf8ByteLength(""), 0u);
  EXPECT_EQ(Utf8FindChar(nullptr, 'a'), 0);
  // The answer is a byte offset, not a character index: one byte for x and two for the next
  // character put y at 3.
  EXPECT_EQ(Utf8FindChar("x\xC3\xA9y", 'y'), 3);
  EXPECT_EQ(Utf8FindChar("xyz", 'q'), -1);
  EXPECT_EQ(Utf8ByteLength("\xE2"), 3u);  // the lead byte's length counts
}

TEST(Utf8, ToUtf16) {
  uint16_t out[4] = {9, 9, 9, 9};
  EXPECT_EQ(Utf8ToUtf16String("ab\xC3\xA9", 100, out, 3), 0);
  EXPECT_EQ(out[0], 'a');
  EXPECT_EQ(out[2], 0xE9);
  EXPECT_EQ(out[3], 9);  // exactly full: no terminator
  EXPECT_EQ(Utf8ToUtf16String("ab\xC3\xA9", 100, out, 4), 0);
  EXPECT_EQ(out[3], 0);
  uint16_t cut[4] = {9, 9, 9, 9};
  // Three source bytes cover a, b and only the lead byte of the last character, which is dropped;
  // the terminator follows b.
  EXPECT_EQ(Utf8ToUtf16String("ab\xC3\xA9", 3, cut, 4), 0);
  EXPECT_EQ(cut[1], 'b');
  EXPECT_EQ(cut[2], 0);
  EXPECT_EQ(Utf8ToUtf16String(nullptr, 3, cut, 4), -3);
  uint16_t bad[2];
  Utf8ToUtf16String("\x80", 10, bad, 2);
  // A malformed byte still yields a unit, 0xFFFF, which is -1 cut to 16 bits.
  EXPECT_EQ(bad[0], 0xFFFF);
}
