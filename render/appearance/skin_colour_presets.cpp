/*
 * Looks up a colour preset and writes all eight words for any index, so no old values remain in
 * destination.
 */
#include "render/appearance/skin_colour_presets.h"

#include "render/appearance/colour_data.h"

void CopySkinColourPreset(void*, int32_t index, uint16_t destination[8]) {
  if (!destination) return;
  const bool known = index >= 0 && index < colour_data::kSkinColourPresetCount;
  for (size_t w = 0; w < 8; ++w)
    destination[w] = known ? colour_data::kSkinColourPresets[size_t(index)][w] : 0;
}
