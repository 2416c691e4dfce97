// A drawing test's own render context on this thread, reached through a
// render interface as drawing code reaches it (no renderer: nothing is
// recorded). The published interface and the thread's render slots are
// put back when the test ends.
#pragma once

#include "render/context/render_context.h"
#include "render/context/render_interface.h"
#include "render/renderer.h"

class ThreadRenderContextForTests {
 protected:
  ThreadRenderContextForTests() : savedInterface_(gRenderInterface) {
    SetThreadRenderContext(nullptr, &context_);
    gRenderInterface = &interface_;
  }
  ~ThreadRenderContextForTests() {
    gRenderInterface = savedInterface_;
    SetThreadRenderContext(nullptr, nullptr);
    ResetThreadRenderSlots();
  }

  RenderContext context_;
  RenderInterface interface_{nullptr};

 private:
  RenderInterface* savedInterface_;
};
