#include "render/services/handler_list.h"

#include "engine/core/handlers.h"

std::atomic<RenderSettings*> gRenderSettings{nullptr};

void RunHandlerList(HandlerList* list) {
  const RenderSettings* settings = gRenderSettings.load();
  if (!settings || settings->handlerListsEnabled == 0) return;
  if (!list || list->enabled == 0) return;
  for (int32_t i = 0; i < list->count; ++i)
    if (FrameHandler* handler = list->handlers[i]) handler->Run();
}
