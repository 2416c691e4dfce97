/*
 * Copies 32 bytes of the display-mode object to a caller's buffer.
 */
#include "match/view_block.h"

#include "render/views/display_mode_object.h"

void CopyViewBlock(uint32_t* destination) {
  if (DisplayModeObject* object = gDisplayModeObject) Copy32Bytes(destination, object);
}
