// The stage's access to the display-mode object's eight words, which the
// stage parts and the overlays keep aside while they draw.
#pragma once

#include <cstdint>

// Copies the display-mode object's eight words into destination (eight
// words); without a display-mode object the destination is left as it is.
void CopyViewBlock(uint32_t* destination);
