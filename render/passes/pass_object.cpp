/*
 * Constructs the render node in memory the caller supplies (null memory gives null), deletes it,
 * and writes its set-up values and material bytes.
 */
#include "render/passes/pass_object.h"

#include <cstring>
#include <new>

#include "engine/core/heap_object.h"

PassObject::PassObject() { InitRenderNodeRecord(&renderNodeRecord); }

PassObject* ConstructRenderNode(void* memory) { return memory ? new (memory) PassObject() : nullptr; }

// Null params keeps the earlier setupParams but still marks the node set up.
void PassObject::Setup(uint32_t value, const uint32_t* params) {
  setupValue = value;
  if (params != nullptr) std::memcpy(setupParams, params, sizeof(setupParams));
  setUp = 1;
}

PassObject* DeleteRenderNodeA(PassObject* node, uint32_t flags) { return DeleteHeapObject(node, flags); }

void SetNodeMaterialByte(PassObject* node, int32_t m, uint8_t value) {
  if (node != nullptr && m >= 0 && m < kRenderNodeMaterialBytes) node->materialBytes[m] = value;
}
