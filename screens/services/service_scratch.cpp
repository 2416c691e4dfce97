/*
 * Holds a shared 32-byte view block and builds its contents from the video settings.
 * `InitViewParams` fills the caller's block and then installs it by copying it over the head of
 * the display-mode object.
 */
#include "screens/services/service_scratch.h"

#include <cstring>
#include <new>

#include "engine/core/heap_object.h"
#include "render/services/render_mode_ports.h"
#include "render/views/display_mode_object.h"
#include "screens/services/service_data.h"

ViewBlock* gServiceScratch = nullptr;

void ClearViewBlock(ViewBlock* block) {
  if (block != nullptr) std::memset(block, 0, sizeof(ViewBlock));
}

ViewBlock* ConstructServiceScratch(void* memory) {
  auto* block = new (memory) ViewBlock{};
  ClearViewBlock(block);
  return block;
}

void CreateServiceScratch() { CreateHeapSingleton(gServiceScratch, &ConstructServiceScratch); }

void DestroyServiceScratchSingleton() { DestroyHeapSingleton(gServiceScratch); }

void InitViewParams(ViewBlock* block, uint32_t kind) {
  namespace vb = view_block_data;
  if (block == nullptr) return;
  // The three switch words are not assigned below, so this clear is what makes them 0; it must
  // precede the store of the kind, which it would erase.
  ClearViewBlock(block);
  block->kind = kind;
  if (gVideoSettings.videoOption.load() == 0) {
    block->a0 = block->a1 = vb::kD2;
    block->b0 = block->b1 = vb::kD1;
  } else {
    block->a0 = vb::kE0;
    block->a1 = vb::kE1;
    block->b0 = vb::kE2;
    block->b1 = vb::kE3;
    // Only `a1` and `b1` differ in this mode.
    if (gVideoSettings.videoMode.load() == vb::kWideVideoMode) {
      block->a1 = vb::kE4;
      block->b1 = vb::kE5;
    }
  }
  if (DisplayMode* mode = gDisplayModeObject) {
    Copy32Bytes(mode, block);
    EnableDisplayMode(mode);  // MarkViewBlockChanged: the three change words 1
  }
}
