/*
 * Checks text measurement against a small font built in memory, whose glyph widths all differ so
 * that a sum shows which characters went into it. The expected extents split a text into the first
 * characters of its words, the remaining characters with the spaces, and the icons, next to the
 * height of the tallest glyph. Both tests write the font file, load it, measure and release it;
 * one measures UTF-16 text, the other UTF-8.
 */
#include "ui/text/text_measure.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/tests/test_heaps.h"
#include "tools/fixtures/font_writer.h"
#include "ui/text/font.h"
#include "ui/text/font_data.h"

namespace {

// Glyph widths of the test font: G 10, o 8, n 9, space 4, A 7, B 6, the
// missing-glyph code 5 (height 20), icon 0xE013 12 (height 30); others 3.
fixtures::FontFileSpec MeasureFont() {
  auto g = [](uint16_t code, uint16_t w, uint16_t h = 16) {
    return fixtures::FontGlyphSpec{code, 0, 0, w, h};
  };
  fixtures::FontFileSpec fontFile;
  std::vector<fixtures::FontGlyphSpec> letters = {
      g(0x20, 4), g(uint16_t(font_data::kDefaultMissingGlyphCode), 5, 20),
      g('A', 7),  g('B', 6),
      g('G', 10), g('n', 9),
      g('o', 8),  g('x', 3)};
  fontFile.pages.push_back({256, 256, letters, {}});
  // The icon has a page of its own, so measuring it takes a lookup beyond the first page.
  fontFile.pages.push_back({256, 256, {g(0xE013, 12, 30)}, {}});
  return fontFile;
}

// Widens byte by byte, so it suits ASCII only; the icon is joined on as a UTF-16 literal instead.
std::u16string Utf16Of(const char* s) {
  std::u16string out;
  for (; *s; ++s) out += char16_t(uint8_t(*s));
  return out;
}

}  // namespace

TEST(TextMeasure, WidthsByClass) {
  engine_test::ArenaHeaps heaps(1u << 20);
  Font font;
  FontInit(&font);
  auto bytes = fixtures::WriteFontFile(MeasureFont());
  ASSERT_TRUE(FontLoad(&font, bytes.data(), uint32_t(bytes.size()), 0, 0));
  struct Case {
    const char* what;
    std::u16string text;
    uint32_t maxChars;
    TextExtent extent;
  } cases[] = {
      {"words", Utf16Of("Go on"), 100, {10 + 8, 8 + 4 + 9, 0, 16}},
      {"leading spaces", Utf16Of("  AB"), 100, {7, 4 + 4 + 6, 0, 16}},
      {"an icon between words", Utf16Of("A") + u"\uE013" + Utf16Of("Bx"), 100, {7 + 6, 3, 12, 30}},
      {"maxChars 0", Utf16Of("Go on"), 0, {0, 0, 0, 0}},
      {"maxChars cuts a word", Utf16Of("GoonG"), 3, {10, 8 + 8, 0, 16}},
      {"a missing character takes the missing-glyph code's glyph", Utf16Of("AqA"), 100, {7, 5 + 7, 0, 20}},
      {"empty", u"", 100, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    // The 99s expose a field that MeasureText leaves unwritten, above all where zeros are
    // expected.
    TextExtent e{99, 99, 99, 99};
    MeasureText(&font, reinterpret_cast<const uint16_t*>(c.text.c_str()), c.maxChars, &e);
    EXPECT_EQ(e.leadWidth, c.extent.leadWidth) << c.what;
    EXPECT_EQ(e.bodyWidth, c.extent.bodyWidth) << c.what;
    EXPECT_EQ(e.iconWidth, c.extent.iconWidth) << c.what;
    EXPECT_EQ(e.height, c.extent.height) << c.what;
  }
  // Without a glyph for the missing-glyph code, a missing character counts
  // for nothing but still begins the word it starts.
  font.missingGlyphCode = 0x7777;
  TextExtent e{};
  std::u16string text = Utf16Of("qAq A");
  MeasureText(&font, reinterpret_cast<const uint16_t*>(text.c_str()), 100, &e);
  EXPECT_EQ(e.leadWidth, 7u);  // the second A begins a word
  // The first q begins the word but adds no width, so the A after it falls to the body: 7 for that
  // A plus 4 for the space.
  EXPECT_EQ(e.bodyWidth, 7u + 4u);
  EXPECT_EQ(e.height, 16u);
  FontRelease(&font);
  // An empty font measures nothing.
  MeasureText(&font, reinterpret_cast<const uint16_t*>(text.c_str()), 100, &e);
  EXPECT_EQ(e.leadWidth + e.bodyWidth + e.iconWidth + e.height, 0u);
}

TEST(TextMeasure, Utf8) {
  engine_test::ArenaHeaps heaps(1u << 20);
  Font font;
  FontInit(&font);
  auto bytes = fixtures::WriteFontFile(MeasureFont());
  ASSERT_TRUE(FontLoad(&font, bytes.data(), uint32_t(bytes.size()), 0, 0));
  TextExtent e{};
  MeasureUtf8Text(&font, "Go on", 100, &e);
  EXPECT_EQ(e.leadWidth, 18u);
  EXPECT_EQ(e.bodyWidth, 21u);
  // The literal is split before the B because a hex escape takes in all hex digits that follow it.
  MeasureUtf8Text(&font,
                  "A\xEE\x80\x93"
                  "B",
                  100, &e);  // U+E013 between two letters
  EXPECT_EQ(e.leadWidth, 13u);
  EXPECT_EQ(e.iconWidth, 12u);
  MeasureUtf8Text(&font, "Go on", 2, &e);  // two bytes
  EXPECT_EQ(e.leadWidth, 10u);
  EXPECT_EQ(e.bodyWidth, 8u);
  // Only the first kMeasureUtf8Units characters are measured.
  const std::string longText(font_data::kMeasureUtf8Units + 50, 'x');
  // The huge limit leaves the function's own cut as the one that counts; an x is 3 wide.
  MeasureUtf8Text(&font, longText.c_str(), 0xFFFFFFFFu, &e);
  EXPECT_EQ(e.leadWidth + e.bodyWidth, 3u * font_data::kMeasureUtf8Units);
  // Nonzero start values show that a null text still writes zeros.
  e = TextExtent{1, 2, 3, 4};
  MeasureUtf8Text(&font, nullptr, 100, &e);
  EXPECT_EQ(e.leadWidth + e.bodyWidth + e.iconWidth + e.height, 0u);
  FontRelease(&font);
}
