// The skin's colour presets (render/appearance/colour_data.h).
#pragma once

#include <cstdint>

// Copies preset `index` (eight 16-bit values) into destination; an index
// without a preset copies zeros.
void CopySkinColourPreset(void* ignored, int32_t index, uint16_t destination[8]);
