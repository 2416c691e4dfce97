/*
 * Saves the global display mode, then resets it in place.
 */
#include "render/services/view_block.h"

#include "render/views/display_mode_object.h"

void CopyViewBlock(uint32_t* destination) {
  DisplayMode* mode = gDisplayModeObject;
  if (mode == nullptr || destination == nullptr) return;
  // After the reset only defaults remain.
  Copy32Bytes(destination, mode);
  ResetDisplayMode(mode);
}
