/*
 * Writes font files in memory, loads them and checks the pages, glyph lookups, texture coordinates
 * and kerning that result. Most tests share the fixture's font and load through its helper, which
 * replaces whatever font was there. The active button mapping is global and is read while a font
 * loads, so it has to be set before the load that should show it. Damaged files must leave a
 * loaded font untouched, while a heap without room must leave an empty font and no lost memory.
 */
#include "ui/text/font.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/blob.h"
#include "engine/core/engine_heap.h"
#include "engine/core/tests/test_heaps.h"
#include "engine/foundation/button_state.h"
#include "engine/foundation/logical_input.h"
#include "tools/fixtures/font_writer.h"
#include "ui/text/font_data.h"

using fixtures::FontFileSpec;
using fixtures::FontGlyphSpec;
using fixtures::FontPageSpec;

namespace {

// Glyphs from..to (inclusive), each w wide, at increasing x.
std::vector<FontGlyphSpec> GlyphRun(uint16_t from, uint16_t to, uint16_t width = 8, uint16_t height = 12) {
  std::vector<FontGlyphSpec> out;
  // The counter is wider than the codes, so a run that ends at 0xFFFF would still finish. With
  // width 8 a row holds 32 glyphs: the glyph at index 32 gets x = 256 % 256 = 0 and y = 1 *
  // height.
  for (uint32_t c = from; c <= to; ++c)
    out.push_back({uint16_t(c), int16_t((c - from) * width % 256), int16_t((c - from) * width / 256 * height),
                   width, height});
  return out;
}

// The second page's kerning pairs use codes whose glyphs are on the first page, which shows that a
// pair need not be stored with its glyphs. The pages leave a gap from 0x7F to 0x2FFF for lookups
// that must fail.
FontFileSpec TwoPages() {
  FontFileSpec fontFile;
  fontFile.pages.push_back({256, 256, GlyphRun(0x20, 0x7E), {{0x41, 0x54, 3}}});
  fontFile.pages.push_back(
      {512, 128, GlyphRun(0x3000, 0x30FF), {{0x41, 0x56, 0xFFF8}, {0x41, 0x58, 1}, {0x50, 0x41, 2}}});
  return fontFile;
}

// The font is released in TearDown while heaps_ is still alive. Tests that never load, or that
// released the font themselves, also get there, so releasing an empty font has to work.
class FontTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FontInit(&font_);
    // Loading consults the mapping for the function icons, so tests start from a known one.
    SetMappingRecord(GetMappingWord(), InputMask(kInputFaceBottom), InputMask(kInputFaceTop),
                     InputMask(kInputFaceRight), InputMask(kInputFaceLeft));
  }
  void TearDown() override { FontRelease(&font_); }

  // dx and dy are added to the glyph positions before they are scaled to texture coordinates. The
  // file bytes stay in a member and so outlive the call.
  bool Load(const FontFileSpec& fontFile, int32_t dx = 0, int32_t dy = 0) {
    bytes_ = fixtures::WriteFontFile(fontFile);
    return FontLoad(&font_, bytes_.data(), uint32_t(bytes_.size()), dx, dy);
  }

  engine_test::ArenaHeaps heaps_{size_t(4) << 20};
  Font font_;
  std::vector<uint8_t> bytes_;
};

}  // namespace

TEST_F(FontTest, EmptyFont) {
  EXPECT_EQ(font_.missingGlyphCode, font_data::kDefaultMissingGlyphCode);
  EXPECT_EQ(FontFindPage(&font_, 0x41), -1);
  EXPECT_EQ(FontFindGlyph(&font_, 0x41), nullptr);
  EXPECT_EQ(FontGetKerning(&font_, 0x41, 0x56), 0u);
  // No data is a failed load, unlike a valid file with zero pages, which loads and gives an empty
  // font.
  EXPECT_FALSE(FontLoad(&font_, nullptr, 0, 0, 0));
  EXPECT_EQ(font_.pages, nullptr);
}

TEST_F(FontTest, LookupsAcrossPages) {
  ASSERT_TRUE(Load(TwoPages()));
  EXPECT_EQ(font_.pageCount, 2u);
  struct Case {
    uint32_t code;
    // -1 when no page's range covers the code. The cases probe both edges: 0x20 and 0x7E are the
    // ends of page 0, 0x1F and 0x7F lie just outside; 0x100 is the first code past the direct
    // table.
    int32_t page;
    bool found;
  } cases[] = {
      {0x41, 0, true},   {0x20, 0, true},   {0x7E, 0, true},    {0x7F, -1, false}, {0x3042, 1, true},
      {0x3000, 1, true}, {0x30FF, 1, true}, {0x100, -1, false}, {0x1F, -1, false}, {0x3100, -1, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FontFindPage(&font_, c.code), c.page) << std::hex << c.code;
    const Glyph* g = FontFindGlyph(&font_, c.code);
    ASSERT_EQ(g != nullptr, c.found) << std::hex << c.code;
    if (g) {
      EXPECT_EQ(g->code, c.code);
    }
  }
  // Codes below 256 come from the direct table.
  EXPECT_EQ(font_.directGlyphs[0x41], FontFindGlyph(&font_, 0x41));
  // Page 0 starts at 0x20 without gaps, so 0x41 is its glyph number 0x21. The table points into
  // the page's array and holds no copies.
  EXPECT_EQ(font_.directGlyphs[0x41], &font_.pages[0].glyphs[0x41 - 0x20]);
  EXPECT_EQ(font_.directGlyphs[0x7F], nullptr);
}

TEST_F(FontTest, OverlappingPagesSearchTheHigherOne) {
  FontFileSpec fontFile;
  // A page's range runs from its first to its last code, gaps included: 0x40 to 0x50 here and 0x44
  // to 0x48 on the next page.
  fontFile.pages.push_back({256, 256, {{0x40, 0, 0, 8, 8}, {0x45, 8, 0, 8, 8}, {0x50, 16, 0, 8, 8}}, {}});
  fontFile.pages.push_back({256, 256, {{0x44, 0, 0, 4, 4}, {0x48, 4, 0, 4, 4}}, {}});
  ASSERT_TRUE(Load(fontFile));
  // 0x45 lies in both ranges: only page 1 is searched, and it lacks it.
  EXPECT_EQ(FontFindPage(&font_, 0x45), 1);
  // Page 0 does have a glyph for 0x45, and the code is below 256, so the direct table has to
  // follow the same page choice.
  EXPECT_EQ(FontFindGlyph(&font_, 0x45), nullptr);
  // 0x50 is beyond page 1's last code, so page 0 is searched for it.
  EXPECT_EQ(FontFindGlyph(&font_, 0x50)->width, 8);
  EXPECT_EQ(FontFindGlyph(&font_, 0x44)->width, 4);
}

TEST_F(FontTest, TextureCoordinatesAndSizes) {
  FontFileSpec fontFile;
  // The second glyph's width 0xFFF0 is -16 when read as signed, which puts its right edge to the
  // left of its left edge.
  fontFile.pages.push_back({256, 128, {{0x41, 64, 32, 32, 16}, {0x42, -8, 0, 0xFFF0, 4}}, {}});
  ASSERT_TRUE(Load(fontFile, 32, -32));
  // The quotients below are exact in binary, such as 96 / 256 = 0.375, so the floats can be
  // compared without a tolerance.
  const float k = font_data::kTextureScale;
  const Glyph* a = FontFindGlyph(&font_, 0x41);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->uLeft, k * 0.375f);    // (64 + 32) / 256
  EXPECT_EQ(a->vTop, 0.0f);           // (32 - 32) / 128
  EXPECT_EQ(a->uRight, k * 0.5f);     // (64 + 32 + 32) / 256
  EXPECT_EQ(a->vBottom, k * 0.125f);  // (32 + 16 - 32) / 128
  EXPECT_EQ(a->width, 32);
  EXPECT_EQ(a->height, 16);
  // Rectangle fields are signed in the arithmetic; the sizes keep their bits.
  const Glyph* b = FontFindGlyph(&font_, 0x42);
  EXPECT_EQ(b->uLeft, k * 0.09375f);   // (-8 + 32) / 256
  EXPECT_EQ(b->uRight, k * 0.03125f);  // (-8 - 16 + 32) / 256
  EXPECT_EQ(b->width, 0xFFF0);
  EXPECT_EQ(font_.pages[0].textureWidth, 256u);
  EXPECT_EQ(font_.pages[0].textureHeight, 128u);
}

TEST_F(FontTest, Kerning) {
  ASSERT_TRUE(Load(TwoPages()));
  struct Case {
    // 0 stands for no pair. Page 0 has a pair with left code 0x41 but not the one with 0x56, so
    // the search must go on to page 1 instead of stopping at the first page that knows the left
    // code. Pairs are directional: 0x56 before 0x41 has none.
    uint32_t left, right, amount;
  } cases[] = {
      {0x41, 0x54, 3},      // page 0
      {0x41, 0x56, 65528},  // page 1 only; 0xFFF8 is not -8
      {0x41, 0x58, 1},      // after another pair of the same left code
      {0x50, 0x41, 2},     {0x41, 0x57, 0}, {0x42, 0x56, 0}, {0x56, 0x41, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FontGetKerning(&font_, c.left, c.right), c.amount) << std::hex << c.left << " " << c.right;
}

// The function icons take the picture of the icon of the input that the
// active mapping gives their function.
TEST_F(FontTest, FunctionIconsFollowTheActiveMapping) {
  struct Case {
    // Given to the first function, whose icon is 0xE013. An input that is not a face button, such
    // as Start, leads to the fallback icon.
    uint32_t inputMask;
    uint32_t icon;
  } cases[] = {
      {InputMask(kInputFaceTop), 0xE007},
      {InputMask(kInputFaceRight), 0xE008},
      {InputMask(kInputFaceBottom), 0xE009},
      {InputMask(kInputFaceLeft), 0xE00A},
      {InputMask(kInputStart), font_data::kFallbackInputIcon},
  };
  FontFileSpec fontFile;
  std::vector<FontGlyphSpec> icons;
  // The width is the code's low part, 7 to 10, so it tells the four icons apart.
  for (uint16_t c = 0xE007; c <= 0xE00A; ++c)
    icons.push_back({c, int16_t((c - 0xE000) * 16), 0, uint16_t(c - 0xE000), 20});
  // 99 and 98 occur on no other icon, so a function icon that kept its own picture would be
  // noticed.
  icons.push_back({0xE013, 0, 64, 99, 99});
  icons.push_back({0xE014, 0, 64, 98, 98});
  fontFile.pages.push_back({256, 256, GlyphRun(0x30, 0x39), {}});
  fontFile.pages.push_back({256, 256, icons, {}});
  for (const Case& c : cases) {
    // Must come before the load, because the picture is taken over at that time.
    SetMappingRecord(GetMappingWord(), c.inputMask, 0, 0, 0);
    ASSERT_TRUE(Load(fontFile));
    const Glyph* a = FontFindGlyph(&font_, 0xE013);
    const Glyph* b = FontFindGlyph(&font_, c.icon);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // The function icon remains a glyph of its own with its own code; only the picture and the
    // size are copied.
    EXPECT_NE(a, b);
    EXPECT_EQ(a->code, 0xE013u);
    EXPECT_EQ(a->width, b->width) << std::hex << c.inputMask;
    EXPECT_EQ(a->uLeft, b->uLeft) << std::hex << c.inputMask;
    EXPECT_EQ(a->vTop, b->vTop);
    EXPECT_EQ(a->height, b->height);
    // The page stays in order.
    EXPECT_EQ(FontFindGlyph(&font_, 0xE014)->code, 0xE014u);
  }
  // Without a glyph for 0xE013 nothing is made up.
  FontFileSpec none;
  none.pages.push_back({256, 256, {{0xE008, 0, 0, 4, 4}}, {}});
  SetMappingRecord(GetMappingWord(), InputMask(kInputFaceRight), 0, 0, 0);
  ASSERT_TRUE(Load(none));
  EXPECT_EQ(FontFindGlyph(&font_, 0xE013), nullptr);
}

TEST_F(FontTest, ReleaseAndLoadAgain) {
  ASSERT_TRUE(Load(TwoPages()));
  FontRelease(&font_);
  EXPECT_EQ(font_.pages, nullptr);
  EXPECT_EQ(font_.pageCount, 0u);
  // These entries point into the pages' glyph arrays. If release left them set, lookups of codes
  // below 256 would read freed memory.
  for (const Glyph* g : font_.directGlyphs) EXPECT_EQ(g, nullptr);
  EXPECT_EQ(FontFindGlyph(&font_, 0x41), nullptr);
  FontFileSpec other;
  other.pages.push_back({128, 128, GlyphRun(0x61, 0x7A, 5), {}});
  ASSERT_TRUE(Load(other));
  EXPECT_EQ(FontFindGlyph(&font_, 0x41), nullptr);
  EXPECT_EQ(FontFindGlyph(&font_, 0x61)->width, 5);
  for (uint32_t c = 0; c < 256; ++c) {
    const Glyph* g = font_.directGlyphs[c];
    if (g) {
      // Entries left from the first font would point outside the new page's array.
      EXPECT_TRUE(g >= font_.pages[0].glyphs && g < font_.pages[0].glyphs + font_.pages[0].glyphCount);
    }
  }
  // Loading over a loaded font gives the heap back what the old one took.
  HeapInfo before{};
  // Read with the same font already loaded, so the two readings differ only if the reload fails to
  // free what it replaces.
  GetHeapInfo(0, &before);
  ASSERT_TRUE(Load(other));
  HeapInfo after{};
  GetHeapInfo(0, &after);
  EXPECT_EQ(after.freeBytes, before.freeBytes);
}

// Damaged files are refused whole; a loaded font stays as it was.
TEST_F(FontTest, MalformedFiles) {
  const std::vector<uint8_t> good = fixtures::WriteFontFile(TwoPages());
  // The page count is at offset 88 and the page offsets follow from 92, four bytes each. The cases
  // below use page0 and page1 to reach fields inside a page header.
  const uint32_t page0 = LoadLE32(good.data() + 92);
  const uint32_t page1 = LoadLE32(good.data() + 96);
  // Returns a patched copy, so each case differs from the valid file in one field only.
  auto with = [&](uint32_t offset, uint32_t value, int bytes = 4) {
    std::vector<uint8_t> b = good;
    if (bytes == 4)
      StoreLE32(b.data() + offset, value);
    else
      StoreLE16(b.data() + offset, uint16_t(value));
    return b;
  };
  auto cut = [&](size_t n) { return std::vector<uint8_t>(good.begin(), good.begin() + std::ptrdiff_t(n)); };
  // These three files each break one order: the glyph codes, the left codes of the pairs, and the
  // right codes under one left code.
  FontFileSpec unsortedCodes;
  unsortedCodes.pages.push_back({256, 256, {{0x42, 0, 0, 8, 8}, {0x41, 8, 0, 8, 8}}, {}});
  FontFileSpec unsortedPairs;
  unsortedPairs.pages.push_back({256, 256, GlyphRun(0x41, 0x42), {{0x42, 0x41, 1}, {0x41, 0x42, 1}}});
  FontFileSpec unsortedRights;
  unsortedRights.pages.push_back({256, 256, GlyphRun(0x41, 0x42), {{0x41, 0x42, 1}, {0x41, 0x41, 1}}});
  struct Case {
    const char* what;
    // Some values aim at 32-bit overflow: 0x40000000 offsets of four bytes come to 2^32, which
    // wraps to 0, and a table at 0xFFFFFF00 wraps past the end once its size is added. Bounds
    // checks must not be fooled by either.
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"empty", {}},
      {"version 99", with(0, 99)},
      {"header cut short", cut(60)},
      {"page offsets cut short", cut(95)},
      {"a page count beyond the offsets", with(88, 3)},
      {"a huge page count", with(88, 0x40000000)},
      {"a page offset beyond the file", with(96, uint32_t(good.size()))},
      {"a page header cut short", with(96, uint32_t(good.size()) - 50)},
      {"texture width 0", with(page1 + 40, 0, 2)},
      {"texture height 0", with(page0 + 42, 0, 2)},
      {"a glyph count beyond the tables", with(page0 + 92, 100000)},
      {"a code table beyond the file", with(page1 + 64, 0xFFFFFF00u)},
      {"a rectangle table beyond the file", with(page0 + 96, uint32_t(good.size()))},
      {"a kerning count beyond the table", with(page1 + 76, 0x10000000)},
      {"a kerning table beyond the file", with(page1 + 80, 0xFFFFFFF0u)},
      {"the last page cut short", cut(good.size() - 1)},
      {"codes out of order", fixtures::WriteFontFile(unsortedCodes)},
      {"kerning pairs out of order", fixtures::WriteFontFile(unsortedPairs)},
      {"right codes out of order", fixtures::WriteFontFile(unsortedRights)},
  };
  FontFileSpec loaded;
  loaded.pages.push_back({64, 64, GlyphRun(0x61, 0x63), {}});
  ASSERT_TRUE(Load(loaded));
  // The pointer is compared later, so even rebuilding an identical font after a refused file would
  // show.
  const Glyph* kept = FontFindGlyph(&font_, 0x61);
  for (const Case& c : cases) {
    // Both functions get the same bytes and must agree on refusing them. The empty case passes
    // null explicitly, as data() of an empty vector need not be null.
    EXPECT_FALSE(FontFileSwapBytes(c.bytes.empty() ? nullptr : c.bytes.data(), uint32_t(c.bytes.size())))
        << c.what;
    EXPECT_FALSE(FontLoad(&font_, c.bytes.empty() ? nullptr : c.bytes.data(), uint32_t(c.bytes.size()), 0, 0))
        << c.what;
    EXPECT_EQ(FontFindGlyph(&font_, 0x61), kept) << c.what;
    EXPECT_EQ(font_.pageCount, 1u) << c.what;
  }
  // The unpatched file is accepted, so the refusals above come from the patches.
  EXPECT_TRUE(FontFileSwapBytes(good.data(), uint32_t(good.size())));
  // A file without pages is a font without glyphs.
  FontFileSpec empty;
  ASSERT_TRUE(Load(empty));
  EXPECT_EQ(font_.pages, nullptr);
  EXPECT_EQ(FontFindGlyph(&font_, 0x61), nullptr);
}

TEST(FontNoRoom, AFullHeapLeavesTheFontEmpty) {
  engine_test::FillableHeaps heaps;
  Font font;
  FontInit(&font);
  FontFileSpec fontFile;
  fontFile.pages.push_back({256, 256, GlyphRun(0x20, 0x7E), {}});
  fontFile.pages.push_back({256, 256, GlyphRun(0x100, 0x1FF), {{0x100, 0x101, 1}}});
  auto bytes = fixtures::WriteFontFile(fontFile);
  // Proves the file itself is valid, so the later failure can only come from the lack of room. The
  // release returns the heap to its starting state before it is measured.
  ASSERT_TRUE(FontLoad(&font, bytes.data(), uint32_t(bytes.size()), 0, 0));
  FontRelease(&font);
  // Room for the page array and little more: the second page's glyphs
  // cannot be had.
  HeapInfo before{};
  GetHeapInfo(0, &before);
  std::vector<void*> held;
  while (true) {
    HeapInfo info{};
    GetHeapInfo(0, &info);
    // Below 3000 bytes the second page cannot fit: its 256 glyphs would need 3072 bytes even at 12
    // bytes each.
    if (info.freeBytes < 3000) break;
    held.push_back(AllocHeapBlock(1024, kAllocPlain));
    // A failed allocation ends the loop too and leaves a null at the end of the list, which the
    // freeing loop skips.
    if (!held.back()) break;
  }
  // The load fails partway, so it must undo what it had already allocated, including the page
  // array.
  EXPECT_FALSE(FontLoad(&font, bytes.data(), uint32_t(bytes.size()), 0, 0));
  EXPECT_EQ(font.pages, nullptr);
  EXPECT_EQ(font.pageCount, 0u);
  EXPECT_EQ(FontFindGlyph(&font, 0x41), nullptr);
  for (void* block : held)
    if (block) HeapFree(block, kAllocPlain);
  HeapInfo after{};
  GetHeapInfo(0, &after);
  // With the filler blocks returned, any difference would be memory the failed load kept.
  EXPECT_EQ(after.freeBytes, before.freeBytes);
}
