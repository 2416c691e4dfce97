/*
 * Pins the UTF-8 encoder and decoder where the sequence length changes, and the decoder's answers
 * to malformed input. One helper encodes a single code point into a fresh string; the other
 * decodes a whole text into a list in which -1 marks a failed step. Chained, they give the round
 * trip.
 */
#include "base/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

// The count constructor is needed: a plain "\0" literal would convert to an empty string.
TEST(Utf8, NulIsOneByte) { EXPECT_EQ(Encoded(0), std::string(1, '\0')); }

TEST(Utf8, EncodeWritesOnlyItsBytes) {
  // The x bytes behind the sequence act as guards: they must survive, which also shows that no
  // terminator is written.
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

// Each text decoded to its code points, a malformed sequence as -1.
std::vector<int64_t> Decoded(const std::string& text) {
  std::vector<int64_t> out;
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  for (size_t at = 0; at < text.size();) {
    uint32_t c = 0;
    const size_t before = at;
    const bool ok = DecodeUtf8(s, text.size(), &at, &c);
    // The loop ends only because each call moves the cursor, on failure too.
    EXPECT_GT(at, before);
    out.push_back(ok ? int64_t(c) : -1);
  }
  return out;
}

TEST(Utf8, DecodeReadsWhatEncodeWrites) {
  // 0xD7FF and 0xE000 are the neighbours of the surrogate range, which the encoder would write but
  // the decoder refuses.
  for (uint32_t c :
       {0x0u, 0x41u, 0x7Fu, 0x80u, 0x7FFu, 0x800u, 0xD7FFu, 0xE000u, 0xFFFDu, 0xFFFFu, 0x10000u, 0x10FFFFu})
    EXPECT_EQ(Decoded(Encoded(c)), std::vector<int64_t>{int64_t(c)}) << c;
}

TEST(Utf8, MalformedSequencesAnswerFalseAndMoveOneByte) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<int64_t> decoded;
  };
  // A failure moves one byte, so the bytes behind a bad lead are tried again as leads and fail on
  // their own: the three surrogate bytes give three -1. Some literals are split because A is a hex
  // digit and would extend the escape before it.
  const Case cases[] = {
      {"stray continuation",
       "\x80"
       "A",
       {-1, 'A'}},
      {"cut at the end", "A\xE2\x82", {'A', -1, -1}},
      {"lead without its continuation",
       "\xC3"
       "A",
       {-1, 'A'}},
      {"overlong", "\xC0\xAF", {-1, -1}},
      {"surrogate", "\xED\xA0\x80", {-1, -1, -1}},
      {"past U+10FFFF", "\xF4\x90\x80\x80", {-1, -1, -1, -1}},
      {"no such lead", "\xFF", {-1}},
  };
  for (const Case& c : cases) EXPECT_EQ(Decoded(c.text), c.decoded) << c.name;
}

}  // namespace
