// Values of the fonts and text that the game data holds, chosen once here
// with the reason for each; tests read them from here.
#pragma once

#include <cstdint>

#include "engine/foundation/logical_input.h"

namespace font_data {

// Font files: the version the loader reads.
inline constexpr uint32_t kFontFileVersion = 100;
// The scale K of the glyph rectangles' texture coordinates: 1 gives
// coordinates normalised to the page texture (0..1), as the drawing expects.
inline constexpr float kTextureScale = 1.0f;
// The code measured in place of a glyph the font lacks.
inline constexpr uint32_t kDefaultMissingGlyphCode = 0x30;

// Button icons: codes 0xE013.. show the buttons of the first four pad
// functions; each takes the picture of the icon for the input that the
// active mapping gives the function.
inline constexpr uint32_t kFunctionIconFirst = 0xE013;
inline constexpr uint32_t kFunctionIconCount = 4;
struct InputIcon {
  uint32_t mask;  // a mapping word
  uint32_t icon;
};
inline constexpr InputIcon kInputIcons[] = {
    {InputMask(kInputFaceTop), 0xE007},
    {InputMask(kInputFaceRight), 0xE008},
    {InputMask(kInputFaceBottom), 0xE009},
    {InputMask(kInputFaceLeft), 0xE00A},
};
// The icon for any other mapping word.
inline constexpr uint32_t kFallbackInputIcon = 0xE007;

// Font packs: asset n's pages lie under key 10n and its font file under
// 10n + 1; language 6 moves both by 100 and language 7 by 200 when the pack
// has the moved page entry.
inline constexpr uint32_t kFontKeyStride = 10;
struct LanguageKeyShift {
  uint32_t language;
  uint32_t shift;
};
inline constexpr LanguageKeyShift kLanguageKeyShifts[] = {{6, 100}, {7, 200}};

// Font pack files: names of the file layer (a four-character folder, a file
// name of up to eight) in their own folder; the file name field holds 32
// characters with its terminator.
inline constexpr uint32_t kFontPackFileNameBytes = 32;
inline constexpr const char* kFontPackDefaultName = "FONT/FONTS";
inline constexpr const char* kFontPackNameFormat = "FONT/%s";
// A request's own buffer: the file's size rounded up to the sector size,
// aligned for the file layer's transfers.
inline constexpr uint32_t kFontPackBufferRounding = 2048;
inline constexpr uint32_t kFontPackBufferAlignment = 32;

// The font texture pool: made by the video boot on heap 0 with room for 60
// fonts and no growth step (it grows by the handle table's own step).
inline constexpr uint32_t kFontTexturePoolHeap = 0;
inline constexpr uint32_t kFontTexturePoolCapacity = 60;
inline constexpr uint32_t kFontTexturePoolGrowth = 0;

// The text measurement's UTF-8 conversion buffer, in 16-bit units.
inline constexpr uint32_t kMeasureUtf8Units = 1024;

}  // namespace font_data
