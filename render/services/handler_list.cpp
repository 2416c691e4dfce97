/*
 * Runs a list's frame handlers once two switches allow it, the global one in the view state and
 * the list's own.
 */
#include "render/services/handler_list.h"

#include "engine/core/handlers.h"
#include "render/scene/render_view_state.h"

void RunHandlerList(HandlerList* list) {
  const RenderViewState* settings = gRenderViewState.load();
  if (!settings || settings->handlerListsEnabled == 0) return;
  if (!list || list->enabled == 0) return;
  for (int32_t i = 0; i < list->count; ++i)
    if (FrameHandler* handler = list->handlers[i]) handler->Run();
}
