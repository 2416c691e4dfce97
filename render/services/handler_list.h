// Handler lists: containers of frame handlers (engine/core/handlers.h)
// whose run operation runs them only while the render settings enable it.
#pragma once

#include <atomic>
#include <cstdint>

class FrameHandler;

// The render-side settings object as the handler lists read it: its first
// word enables them (0: no list runs).
struct RenderSettings {
  uint32_t handlerListsEnabled = 0;
};
// Null while absent; no list runs without one.
extern std::atomic<RenderSettings*> gRenderSettings;

struct HandlerList {
  FrameHandler** handlers = nullptr;  // entries may be null
  int32_t count = 0;
  uint32_t enabled = 0;  // 0: the list does not run
};

// Runs each non-null handler (its Run), in order, while the settings and the
// list are enabled; the count is read again after every handler, so a
// handler may shorten or lengthen the list it runs in.
void RunHandlerList(HandlerList* list);
