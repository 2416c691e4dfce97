// Font files: a file the check accepts loads, every lookup answers a glyph
// of the font's own arrays or null, and release gives everything back.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/engine_heap.h"
#include "fuzz/fuzz_heaps.h"
#include "ui/text/font.h"
#include "ui/text/text_measure.h"

// Loads the input as a font, then runs lookups, kerning and one text measurement before the
// release. A trap marks a broken rule: a load that succeeds on bytes the check refused, or pages
// left behind by a failed load.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 0xFFFFFFFFu) return 0;
  FuzzEnsureHeaps();
  SetThreadHeap(LastHeapIndex());
  std::vector<uint8_t> file(data, data + size);
  const uint8_t* bytes = file.empty() ? nullptr : file.data();
  const bool valid = FontFileSwapBytes(bytes, uint32_t(size));
  Font font;
  FontInit(&font);
  const bool loaded = FontLoad(&font, bytes, uint32_t(size), 3, -2);
  if (loaded && !valid) __builtin_trap();
  if (!loaded) {
    if (font.pages) __builtin_trap();
    return 0;
  }
  auto owned = [&](const Glyph* g) {
    for (uint32_t p = 0; p < font.pageCount; ++p)
      if (g >= font.pages[p].glyphs && g < font.pages[p].glyphs + font.pages[p].glyphCount) return true;
    return false;
  };
  // Codes below 0x300 are tried one by one, later ones in steps of 97: 0x2FF, 0x300, 0x361.
  for (uint32_t code = 0; code < 0x10000; code += (code < 0x300 ? 1 : 97)) {
    const int32_t page = FontFindPage(&font, code);
    if (page < -1 || page >= int32_t(font.pageCount)) __builtin_trap();
    if (const Glyph* g = FontFindGlyph(&font, code); g && (!owned(g) || g->code != code)) __builtin_trap();
    // The pair is the code's low and high byte, so 0x361 asks for 0x61 with 0x03.
    FontGetKerning(&font, code & 0xFF, code >> 8);
  }
  const uint16_t text[] = {0x41, 0x20, 0xE013, 0x3042, 0x30, 0};
  TextExtent extent;
  MeasureText(&font, text, 16, &extent);
  FontRelease(&font);
  return 0;
}
