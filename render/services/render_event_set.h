// The render event set: eight kernel handles that the render side keeps
// (made outside this module). The video shutdown closes them in the order
// kRenderEventSetCloseOrder and clears the global.
#pragma once

#include "render/services/services_data.h"
#include "runtime/xapi/xapi_types.h"

struct RenderEventSet {
  HANDLE handles[kRenderEventSetHandles];
};

// Null while absent.
extern RenderEventSet* gRenderEventSet;

// Destructor body: closes each open handle (null and INVALID_HANDLE_VALUE
// name nothing to close) in the close order, clears it, then clears the
// global while it names this set. The caller frees the set.
void RenderEventSetDestroy(RenderEventSet* set);
// Shutdown step: destroy, free, clear (a null pointer: only clears).
void DestroyRenderEventSetSingleton();
