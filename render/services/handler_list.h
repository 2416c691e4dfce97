// Handler lists: containers of frame handlers (engine/core/handlers.h)
// whose run operation runs them only while the render settings enable it.
// The render settings are the render view state (render/scene/
// render_view_state.h): its first word switches the lists on.
#pragma once

#include <cstdint>

class FrameHandler;

struct HandlerList {
  FrameHandler** handlers = nullptr;  // entries may be null
  int32_t count = 0;
  uint32_t enabled = 0;  // 0: the list does not run
};

// Runs each non-null handler (its Run), in order, while the render view
// state exists with its first word set and the list is enabled; the count
// is read again after every handler, so a handler may shorten or lengthen
// the list it runs in.
void RunHandlerList(HandlerList* list);
