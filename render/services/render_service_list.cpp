/*
 * Builds and tears down the heap singleton that owns the two rendering services. The construct
 * function fills the list in memory it is given, and the destroy function deletes the services but
 * leaves the list's own block to its caller. Users of gRenderServiceList must allow for a null
 * entry as well as a null list.
 */
#include "render/services/render_service_list.h"

#include <new>

#include "engine/core/heap_object.h"
#include "engine/foundation/heap_new.h"
#include "render/services/offscreen_view_pass.h"
#include "render/services/screen_effect_service.h"
#include "render/services/services_data.h"

RenderServiceList* gRenderServiceList = nullptr;

RenderServiceList* ConstructRenderServiceList(void* memory) {
  auto* list = new (memory) RenderServiceList();
  // Each block is tested by itself, so a failed first allocation leaves viewPass null and the
  // second service is still built.
  if (void* a = NewObjectBlock(sizeof(OffscreenViewPass)))
    list->viewPass = ConstructOffscreenViewPass(a, kRenderServiceFrameGroup, kRenderServiceJobGroup);
  if (void* b = NewObjectBlock(sizeof(ScreenEffectService)))
    list->screenEffects = ConstructScreenEffectService(b, kRenderServiceFrameGroup, kRenderServiceJobGroup);
  return list;
}

void DestroyRenderServiceList(RenderServiceList* list) {
  // From the tail; an empty item (a failed allocation) is passed over, so a
  // service made after it is not left behind.
  if (list->screenEffects != nullptr) DeleteScreenEffectService(list->screenEffects, 1);
  list->screenEffects = nullptr;
  if (list->viewPass != nullptr) DeleteOffscreenViewPass(list->viewPass, 1);
  list->viewPass = nullptr;
}

void CreateRenderServiceList() { CreateHeapSingleton(gRenderServiceList, &ConstructRenderServiceList); }

void DeleteRenderServiceList() { DestroyHeapSingleton(gRenderServiceList, &DestroyRenderServiceList); }
