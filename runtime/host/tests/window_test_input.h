// Key presses for window tests, posted to SDL's queue as the X server would
// deliver them to the window.
#pragma once

#include <SDL.h>

#include "runtime/host/ui/window.h"

namespace zorn::testing {

inline void PushKey(ui::Window& window, SDL_Scancode scancode, bool down) {
  SDL_Event event{};
  event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.windowID = window.native_id();
  event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.key.keysym.scancode = scancode;
  event.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
  SDL_PushEvent(&event);
}

}  // namespace zorn::testing
