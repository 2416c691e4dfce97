#include "base/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Encoded(uint32_t c) {
  std::string out;
  AppendUtf8(out, c);
  return out;
}

TEST(Utf8, EachLengthAtItsBounds) {
  EXPECT_EQ(Encoded(0x41), "A");
  EXPECT_EQ(Encoded(0x7F), "\x7F");
  EXPECT_EQ(Encoded(0x80), "\xC2\x80");
  EXPECT_EQ(Encoded(0x7FF), "\xDF\xBF");
  EXPECT_EQ(Encoded(0x800), "\xE0\xA0\x80");
  EXPECT_EQ(Encoded(0xFFFD), "\xEF\xBF\xBD");
  EXPECT_EQ(Encoded(0xFFFF), "\xEF\xBF\xBF");
  EXPECT_EQ(Encoded(0x10000), "\xF0\x90\x80\x80");
  EXPECT_EQ(Encoded(0x10FFFF), "\xF4\x8F\xBF\xBF");
}

TEST(Utf8, NulIsOneByte) { EXPECT_EQ(Encoded(0), std::string(1, '\0')); }

TEST(Utf8, EncodeWritesOnlyItsBytes) {
  char bytes[5] = {'x', 'x', 'x', 'x', 'x'};
  EXPECT_EQ(EncodeUtf8(0xE9, bytes), 2);
  EXPECT_EQ(std::string(bytes, 5), "\xC3\xA9xxx");
  EXPECT_EQ(EncodeUtf8(0x1F600, bytes), 4);
  EXPECT_EQ(std::string(bytes, 5), "\xF0\x9F\x98\x80x");
}

TEST(Utf8, AppendKeepsWhatIsThere) {
  std::string out = "ab";
  AppendUtf8(out, 0x20AC);
  AppendUtf8(out, 'c');
  EXPECT_EQ(out,
            "ab\xE2\x82\xAC"
            "c");
}

}  // namespace
