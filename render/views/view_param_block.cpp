/*
 * Creates and destroys the shared view parameter block, and resets two of its fields, one as an
 * integer and one as a float, skipping a null block.
 */
#include "render/views/view_param_block.h"

#include "engine/core/heap_object.h"

namespace {
constexpr uint32_t kDeviceFieldFlag = 51;
constexpr uint32_t kDeviceFieldValue = 52;
}  // namespace

void ViewFloatRoutineB(ViewParamBlock* block) {
  if (block == nullptr) return;
  block->SetI(kDeviceFieldFlag, 0);
  block->SetF(kDeviceFieldValue, 0.0f);
}

ViewParamBlock* CreateViewParamBlock() { return CreateHeapSingleton(gViewParamBlock); }

void DestroyViewParamBlock() {
  DestroyHeapSingleton(gViewParamBlock, [](ViewParamBlock* block) { block->~ViewParamBlock(); });
}
