#include "online/online_layer.h"

#include "engine/core/heap_object.h"

OnlineLayer* gOnlineLayer = nullptr;

void OnlineLayerCreate() { gOnlineLayer = NewHeapObject<OnlineLayer>(OnlineLayer{0}); }

void OnlineLayerDestroy(uint32_t flags) {
  DeleteHeapObject(gOnlineLayer, flags);
  gOnlineLayer = nullptr;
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
