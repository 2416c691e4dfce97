#include "online/online_layer.h"

#include "engine/core/heap_object.h"

OnlineLayer* gOnlineLayer = nullptr;

void OnlineLayerCreate() {
  CreateHeapSingleton(gOnlineLayer, [](void* memory) { return new (memory) OnlineLayer{0}; });
}

// The caller's flags reach the deleting destructor (bit 0: free the block).
void OnlineLayerDestroy(uint32_t flags) {
  DestroyHeapSingleton(gOnlineLayer,
                       [flags](OnlineLayer* layer, uint32_t) { DeleteHeapObject(layer, flags); });
}

void OnlineLayerUpdate(OnlineLayer* layer) {
  if (layer == nullptr) return;
  // Without the online services there is nothing to wait for: the layer
  // stays idle.
}

uint32_t PollOnlineLayerIdle() {
  OnlineLayer* layer = gOnlineLayer;
  if (layer == nullptr) return 0;
  OnlineLayerUpdate(layer);
  return layer->stateWord == 0 ? 1 : 0;
}

uint32_t OnlineLayerPresent() { return gOnlineLayer != nullptr ? 1 : 0; }

uint32_t IsOnlineLayerState2() {
  const OnlineLayer* layer = gOnlineLayer;
  return layer != nullptr && layer->stateWord == 2 ? 1 : 0;
}

uint32_t IsOnlineLayerActive(const OnlineLayer* layer) {
  return layer != nullptr && layer->activeWord != 0 ? 1 : 0;
}

uint32_t IsOnlineLayerAborted(const OnlineLayer* layer) {
  return layer != nullptr && layer->errorWord != 0 ? 1 : 0;
}
