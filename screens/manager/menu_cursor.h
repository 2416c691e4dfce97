// The up-and-down cursor step the game manager's menus share.
#pragma once

#include <cstdint>

#include "screens/front_end_helpers_data.h"

// A menu's cursor stepped by the up and down presses of its cursor scheme
// (a scheme other than 0 or 1 reads as 0): next(from, step) is the entry a
// step lands on; a step that moves is accepted (code 1 up, 2 down) and
// marked in the moved word, and a move of the frame is notified.
template <class Menu, class Next>
void StepMenuCursor(Menu* menu, Next next) {
  const int32_t scheme = (menu->cursorSet == 0 || menu->cursorSet == 1) ? menu->cursorSet : 0;
  const uint32_t* masks = front_end_helpers_data::kButtonMaskTable[scheme];
  for (const int32_t code : {1, 2}) {
    if ((masks[code == 1 ? 0 : 2] & menu->pressed) == 0) continue;
    const int32_t entry = next(menu->cursor, code == 1 ? -1 : 1);
    if (entry == menu->cursor) continue;
    menu->cursor = entry;
    menu->OnInputAccepted(code);
    menu->moved |= uint32_t(code);
  }
  if (menu->moved != 0) menu->OnMovedThisFrame();
}
