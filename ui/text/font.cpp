/*
 * Turns a little-endian font file into pages of glyphs and kerning pairs, and answers lookups on
 * them. A load checks the whole file before it releases the old font, then builds the pages,
 * remaps the function icons and fills the direct table for codes below 256. Lookups choose a page
 * by its code range and then halve its sorted glyphs. The later steps read the file's tables
 * without further tests, relying on that first check.
 */
#include "ui/text/font.h"

#include <cstring>

#include "base/blob.h"
#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/foundation/button_state.h"
#include "engine/foundation/heap_new.h"
#include "ui/text/font_data.h"

namespace {

// Font file layout (see font.h).
constexpr uint32_t kVersionOffset = 0;
constexpr uint32_t kPageCountOffset = 88;
constexpr uint32_t kPageOffsetsOffset = 92;
constexpr uint32_t kPageHeaderSize = 100;
// From here on, offsets count from a page's header, not from the start of the file.
constexpr uint32_t kTextureWidthOffset = 40;
constexpr uint32_t kTextureHeightOffset = 42;
constexpr uint32_t kCodeTableOffset = 64;
constexpr uint32_t kKerningCountOffset = 76;
constexpr uint32_t kKerningTableOffset = 80;
constexpr uint32_t kGlyphCountOffset = 92;
constexpr uint32_t kRectangleTableOffset = 96;
// Only the first 8 of these 16 bytes are read: x, y, width and height.
constexpr uint32_t kRectangleSize = 16;
// Left, right and amount take 6 of the 8 bytes.
constexpr uint32_t kKerningPairSize = 8;

// One page of a checked file: where its tables lie.
struct PageTables {
  uint32_t header;
  uint32_t glyphCount;
  uint32_t codes;
  uint32_t rectangles;
  uint32_t kerningCount;
  uint32_t kerning;
};

// The page's tables, when they lie inside the file and are in order.
std::optional<PageTables> CheckPage(ByteView file, uint32_t header) {
  // Covers every header field read below; the last one, at 96, ends at byte 100.
  if (!file.Has(header, kPageHeaderSize)) return std::nullopt;
  // BuildPage divides by both sizes.
  if (*file.LE16(header + kTextureWidthOffset) == 0 || *file.LE16(header + kTextureHeightOffset) == 0)
    return std::nullopt;
  PageTables t{};
  t.header = header;
  t.glyphCount = *file.LE32(header + kGlyphCountOffset);
  t.codes = *file.LE32(header + kCodeTableOffset);
  t.rectangles = *file.LE32(header + kRectangleTableOffset);
  t.kerningCount = *file.LE32(header + kKerningCountOffset);
  t.kerning = *file.LE32(header + kKerningTableOffset);
  // Added in 64 bits: header 200 plus offset 0xFFFFFFFF would wrap to 199 in 32 bits and seem to
  // lie inside the file.
  const uint64_t codes = uint64_t(header) + t.codes;
  const uint64_t rectangles = uint64_t(header) + t.rectangles;
  const uint64_t kerning = uint64_t(header) + t.kerning;
  if (codes > file.size() || !file.Has(size_t(codes), size_t(t.glyphCount) * 2)) return std::nullopt;
  if (rectangles > file.size() || !file.Has(size_t(rectangles), size_t(t.glyphCount) * kRectangleSize))
    return std::nullopt;
  // Without kerning pairs the table's offset is not checked, as nothing reads through it.
  if (t.kerningCount != 0 &&
      (kerning > file.size() || !file.Has(size_t(kerning), size_t(t.kerningCount) * kKerningPairSize)))
    return std::nullopt;
  // The three offsets now count from the start of the file, as BuildPage expects.
  t.codes = uint32_t(codes);
  t.rectangles = uint32_t(rectangles);
  t.kerning = uint32_t(kerning);
  // Lookups search both tables by halving, so both must be in order.
  for (uint32_t j = 1; j < t.glyphCount; ++j)
    if (*file.LE16(t.codes + 2 * j) < *file.LE16(t.codes + 2 * (j - 1))) return std::nullopt;
  // Pairs are ordered by left code, then right, and repeats are allowed: (5, 9) then (6, 2)
  // passes, (5, 9) then (5, 2) does not.
  for (uint32_t k = 1; t.kerningCount != 0 && k < t.kerningCount; ++k) {
    const uint32_t a = t.kerning + kKerningPairSize * (k - 1), b = a + kKerningPairSize;
    const uint32_t leftA = *file.LE16(a), leftB = *file.LE16(b);
    if (leftB < leftA || (leftB == leftA && *file.LE16(b + 2) < *file.LE16(a + 2))) return std::nullopt;
  }
  return t;
}

// A file too short to hold the count gives 0.
uint32_t PageCountOf(ByteView file) { return file.LE32(kPageCountOffset).value_or(0); }

// The offset is read without a test, so i must be below the page count and the offset table must
// lie inside the file.
std::optional<PageTables> PageOf(ByteView file, uint32_t i) {
  return CheckPage(file, *file.LE32(kPageOffsetsOffset + 4 * size_t(i)));
}

// The first of `count` items sorted by `keyOf` whose key is not below
// `key`; `count` when there is none.
template <typename T, typename KeyOf>
uint32_t FirstNotBelow(const T* items, uint32_t count, uint32_t key, KeyOf keyOf) {
  // Items before lo are below the key, and items from hi on are not. For 10, 20, 30 and key 20,
  // mid 1 sets hi to 1, mid 0 sets lo to 1, and 1 is returned.
  uint32_t lo = 0, hi = count;
  while (lo < hi) {
    const uint32_t mid = (lo + hi) / 2;
    if (keyOf(items[mid]) < key)
      lo = mid + 1;
    else
      hi = mid;
  }
  return lo;
}

Glyph* SearchPage(const FontPage& page, uint32_t code) {
  const uint32_t lo =
      FirstNotBelow(page.glyphs, page.glyphCount, code, [](const Glyph& g) { return g.code; });
  // The position found may be the count or hold a greater code: 25 among 10, 20, 30 lands on 30
  // and gives null.
  return lo < page.glyphCount && page.glyphs[lo].code == code ? &page.glyphs[lo] : nullptr;
}

// Searches just the page that FontFindPage picks, so a code missing there gives null even if
// another page has it.
Glyph* SearchGlyph(const Font* font, uint32_t code) {
  const int32_t p = FontFindPage(font, code);
  return p < 0 ? nullptr : SearchPage(font->pages[p], code);
}

// Also cleans up after a failed BuildPage, so either array of a page may be null.
void FreePages(FontPage* pages, uint32_t count) {
  for (uint32_t i = count; i > 0; --i) {
    FontPage& page = pages[i - 1];
    if (page.glyphs) HeapFree(page.glyphs, kAllocArray);
    if (page.kerningPairs) HeapFree(page.kerningPairs, kAllocArray);
    page.glyphs = nullptr;
    page.kerningPairs = nullptr;
  }
  HeapDeleteArray(pages);
}

template <typename T>
T* AllocArrayOf(uint32_t count) {
  // Sized in 64 bits, so a huge count is refused instead of wrapping to a small block. No
  // constructors run; BuildPage fills the elements.
  const uint64_t bytes = uint64_t(count) * sizeof(T);
  if (bytes > 0xFFFFFFF0u) return nullptr;
  return static_cast<T*>(AllocHeapBlock(uint32_t(bytes), kAllocArray));
}

// Builds one page from its checked tables; false when the heap has no room.
bool BuildPage(FontPage& page, ByteView file, const PageTables& t, int32_t dx, int32_t dy) {
  page.textureWidth = *file.LE16(t.header + kTextureWidthOffset);
  page.textureHeight = *file.LE16(t.header + kTextureHeightOffset);
  const float su = float(font_data::kTextureScale / float(page.textureWidth));
  const float sv = float(font_data::kTextureScale / float(page.textureHeight));
  if (t.glyphCount != 0) {
    page.glyphs = AllocArrayOf<Glyph>(t.glyphCount);
    if (!page.glyphs) return false;
    for (uint32_t j = 0; j < t.glyphCount; ++j) {
      const uint32_t r = t.rectangles + kRectangleSize * j;
      // Positions are signed: 0xFFFF reads as -1.
      const int32_t x = int16_t(*file.LE16(r)), y = int16_t(*file.LE16(r + 2));
      const uint16_t w = *file.LE16(r + 4), h = *file.LE16(r + 6);
      Glyph& g = page.glyphs[j];
      // With x 10, w 20 and dx 1, the glyph spans 11 * su to 31 * su. The shift moves only the
      // texture coordinates; width and height stay as in the file.
      g.uLeft = float(x + dx) * su;
      g.vTop = float(y + dy) * sv;
      g.uRight = float(x + int16_t(w) + dx) * su;
      g.vBottom = float(y + int16_t(h) + dy) * sv;
      g.width = w;
      g.height = h;
      g.code = *file.LE16(t.codes + 2 * j);
    }
    page.glyphCount = t.glyphCount;
  }
  if (t.kerningCount != 0) {
    page.kerningPairs = AllocArrayOf<KerningPair>(t.kerningCount);
    if (!page.kerningPairs) return false;
    for (uint32_t k = 0; k < t.kerningCount; ++k) {
      const uint32_t e = t.kerning + kKerningPairSize * k;
      page.kerningPairs[k] = KerningPair{*file.LE16(e), *file.LE16(e + 2), *file.LE16(e + 4)};
    }
    page.kerningPairCount = t.kerningCount;
  }
  return true;
}

// Points the function icons at the icons of the inputs that the active
// mapping gives the first four pad functions.
void RemapFunctionIcons(Font* font) {
  uint32_t mapping[kMappingWords];
  CopyMappingRecord(GetMappingWord(), mapping);
  for (uint32_t t = 0; t < font_data::kFunctionIconCount; ++t) {
    // Stays in use when no table entry matches the mapped input; if several match, the last one
    // wins.
    uint32_t icon = font_data::kFallbackInputIcon;
    for (const auto& entry : font_data::kInputIcons)
      if (mapping[t] == entry.mask) icon = entry.icon;
    // The glyph lies in the font's own page array, so it can be written in place.
    Glyph* a = const_cast<Glyph*>(FontFindGlyph(font, font_data::kFunctionIconFirst + t));
    const Glyph* b = FontFindGlyph(font, icon);
    // If the font lacks either glyph, the function icon stays as loaded.
    if (a && b && a != b) {
      *a = *b;
      // The code stays, so the page stays in order.
      a->code = font_data::kFunctionIconFirst + t;
    }
  }
}

}  // namespace

// Run this before the first load, which releases whatever pages points to. On a loaded font it
// would drop the arrays without freeing them.
void FontInit(Font* font) {
  font->pageCount = 0;
  font->pages = nullptr;
  font->missingGlyphCode = font_data::kDefaultMissingGlyphCode;
  for (const Glyph*& g : font->directGlyphs) g = nullptr;
}

// Changes no bytes: it only reports whether the version, the page offsets and every page pass the
// checks.
bool FontFileSwapBytes(const uint8_t* file, uint32_t size) {
  const ByteView view(file, size);
  if (view.LE32(kVersionOffset) != font_data::kFontFileVersion) return false;
  const uint32_t pages = PageCountOf(view);
  // PageOf reads the offset table untested, so its extent is checked first.
  if (!view.Has(kPageOffsetsOffset, size_t(pages) * 4)) return false;
  for (uint32_t i = 0; i < pages; ++i)
    if (!PageOf(view, i)) return false;
  return true;
}

bool FontLoad(Font* font, const uint8_t* file, uint32_t size, int32_t dx, int32_t dy) {
  // A rejected file leaves the font as it was; running out of room later leaves it empty.
  if (!font || !FontFileSwapBytes(file, size)) return false;
  FontRelease(font);
  const ByteView view(file, size);
  const uint32_t count = PageCountOf(view);
  // A file with no pages is a success and leaves an empty font.
  if (count == 0) return true;
  FontPage* pages = HeapNewArray<FontPage>(count);
  if (!pages) return false;
  for (uint32_t i = 0; i < count; ++i) {
    if (!BuildPage(pages[i], view, *PageOf(view, i), dx, dy)) {
      // No half-built font: without room it stays empty.
      FreePages(pages, count);
      return false;
    }
  }
  // The pages must be attached first, because both steps below look up glyphs through the font.
  font->pageCount = count;
  font->pages = pages;
  RemapFunctionIcons(font);
  for (uint32_t c = 0; c < 256; ++c) font->directGlyphs[c] = SearchGlyph(font, c);
  return true;
}

// The missing-glyph code is kept, and the font can be loaded again.
void FontRelease(Font* font) {
  if (!font) return;
  if (font->pages) FreePages(font->pages, font->pageCount);
  font->pages = nullptr;
  // No direct glyph may point into the freed arrays.
  font->pageCount = 0;
  for (const Glyph*& g : font->directGlyphs) g = nullptr;
}

int32_t FontFindPage(const Font* font, uint32_t code) {
  if (!font || !font->pages) return -1;
  // Goes from the last page to the first, so the later page wins where ranges overlap.
  for (uint32_t p = font->pageCount; p > 0; --p) {
    const FontPage& page = font->pages[p - 1];
    if (page.glyphCount == 0) continue;
    // Sorted glyphs make the first and last codes the page's range. A code of 0x80000000 or more
    // turns negative here and matches no page.
    if (int32_t(page.glyphs[0].code) <= int32_t(code) &&
        int32_t(code) <= int32_t(page.glyphs[page.glyphCount - 1].code))
      return int32_t(p - 1);
  }
  return -1;
}

const Glyph* FontSearchGlyph(const Font* font, uint32_t code) { return SearchGlyph(font, code); }

const Glyph* FontFindGlyph(const Font* font, uint32_t code) {
  if (!font) return nullptr;
  // An empty direct entry falls back to the search, which RemapFunctionIcons needs because it runs
  // before the table is filled.
  if (code < 256 && font->directGlyphs[code]) return font->directGlyphs[code];
  return SearchGlyph(font, code);
}

// The first page holding the pair decides; 0 can mean either no pair or an amount of 0.
uint32_t FontGetKerning(const Font* font, uint32_t left, uint32_t right) {
  if (!font || !font->pages) return 0;
  for (uint32_t p = 0; p < font->pageCount; ++p) {
    const FontPage& page = font->pages[p];
    if (!page.kerningPairs || page.kerningPairCount == 0) continue;
    const uint32_t lo = FirstNotBelow(page.kerningPairs, page.kerningPairCount, left,
                                      [](const KerningPair& k) { return k.left; });
    if (lo >= page.kerningPairCount || page.kerningPairs[lo].left != left) continue;
    for (uint32_t k = lo; k < page.kerningPairCount && page.kerningPairs[k].left == left; ++k) {
      if (page.kerningPairs[k].right == right) return page.kerningPairs[k].amount;
      // Right codes ascend within one left code, so this page has no match; the next page is still
      // tried.
      if (page.kerningPairs[k].right > right) break;
    }
  }
  return 0;
}
