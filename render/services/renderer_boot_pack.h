// The renderer's start-up pack: what the renderer takes from the boot file
// when it starts. Built from the loaded boot file (opened as a pack without
// taking it), it extracts the first of its two entries into a block of its
// own on the last heap and notes the unpacked size of the second; it keeps
// no pointer to the boot file, which may be released afterwards. The
// graphics resources it lists are made with the device held.
#pragma once

#include <cstdint>

#include "engine/files/resource_handle.h"

class RendererBootPack final : public ResourceHandle {
 public:
  RendererBootPack() = default;
  // The extracted block freed; the global cleared when it is this pack.
  ~RendererBootPack() override;

  uint8_t* firstEntry = nullptr;  // a plain block of the last heap, or null
  uint32_t firstEntrySize = 0;
  uint32_t secondEntrySize = 0;  // 0 when the boot file has no such entry
  uint32_t resourcesBuilt = 0;   // 1 once BuildRendererResources has run
};

// The renderer's pack global: null until a pack is built.
extern RendererBootPack* gRendererBootPack;

// Constructs the pack in `memory` (room for a RendererBootPack) from the
// boot file's bytes and stores it in the global. A blob without the
// entries gives a pack without them. Null memory: nothing, null.
RendererBootPack* CreateRendererPack(void* memory, const uint8_t* blob, uint32_t size);
// The graphics resources the pack lists, made on the calling thread, which
// must hold the graphics device. Nothing for a null pack.
void BuildRendererResources(RendererBootPack* pack);
// The shutdown's delete of the pack in the global.
void DestroyRendererPack();
