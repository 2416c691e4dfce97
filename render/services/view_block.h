// The display-mode block kept aside while code draws with the default
// display mode: the post-effect stage, the stage parts and the overlays copy
// the current display mode's 32 bytes out, draw, and copy them back with
// Copy32Bytes (render/views/display_mode_object.h).
#pragma once

#include <cstdint>

// Copies the current display mode's eight words into destination and puts
// the mode back to its defaults (ResetDisplayMode);
// without a current display mode the destination is left as it is.
void CopyViewBlock(uint32_t* destination);
