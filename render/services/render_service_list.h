// The render service list: the motion code's owning list of the two
// rendering services of the match scene, the off-screen view pass service
// and then the screen effect service (frame group 22, job group 0); its
// destruction deletes them from the last to the first.
#pragma once

#include <cstdint>

class OffscreenViewPass;
class ScreenEffectService;

// The list's two items in creation order; null where an allocation failed.
struct RenderServiceList {
  OffscreenViewPass* viewPass = nullptr;
  ScreenEffectService* screenEffects = nullptr;
};

extern RenderServiceList* gRenderServiceList;

RenderServiceList* ConstructRenderServiceList(void* memory);
// Deletes the items from the tail, stopping at the first null item, then
// destroys the list (the caller frees it).
void DestroyRenderServiceList(RenderServiceList* list);
// The motion code's create and delete of the list's global.
void CreateRenderServiceList();
void DeleteRenderServiceList();
