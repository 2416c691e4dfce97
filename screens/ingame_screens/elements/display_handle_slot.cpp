/*
 * Resets display-handle slots and returns their handles through the global manager.
 */
#include "screens/ingame_screens/elements/display_handle_slot.h"

DisplayHandleManager* gDisplayHandleManager = nullptr;

void InitDisplayHandleSlot(DisplayHandleSlot* slot, float rowValue, float zero) {
  slot->handle = -1;
  for (auto& row : slot->rows) {
    row[0] = rowValue;
    row[1] = zero;
    row[2] = zero;
    row[3] = zero;
  }
  slot->closing = 0;
}

void ReleaseDisplayHandle(DisplayHandleSlot* slot, float rowValue, float zero) {
  DisplayHandleManager* manager = gDisplayHandleManager;
  // Handle 0 counts as attached. Without a manager the slot keeps its handle and rows instead of
  // being emptied.
  if (manager == nullptr || slot->handle < 0) return;
  manager->ReleaseHandle(slot->handle);
  InitDisplayHandleSlot(slot, rowValue, zero);
}
