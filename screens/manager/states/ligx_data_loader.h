// The preview's light data loader: when its named file arrives (a pack, or
// a bare blob read as a pack of one entry) entry 0 is unpacked into a block
// of the owner's heap, prepared as a motion bank and handed to the light
// host (the light-set registry's special set), which keeps it and is
// switched on. Building or destroying a loader switches the host off and
// releases what it held.
//
// The data handler runs on the thread that delivers the file.
#pragma once

#include <cstdint>

#include "engine/files/resource_handle.h"

class LigxDataLoader final : public ResourceHandle {
 public:
  // ConstructLigxDataLoader (this, owner, heapIndex): loads by name at once.
  LigxDataLoader(void* owner, int32_t heapIndex);
  // DestroyLigxDataLoader.
  ~LigxDataLoader() override;
  // OnLigxDataLoaded: answers 0.
  uint32_t OnData(uint8_t* buffer, uint32_t size) override;

  int32_t heapIndex;
  void* owner;  // kept, not used here
};

uint32_t OnLigxDataLoaded(LigxDataLoader* loader, const uint8_t* data, uint32_t size);
// The data handler's work for a heap: entry 0 of the pack (data, size) into
// a zero-filled block of that heap (a heap outside the heaps: the thread's
// own), prepared and handed to the light host, which is switched on;
// without a host the block is freed again. Nothing for null data.
void HandLigxDataToHost(int32_t heapIndex, const uint8_t* data, uint32_t size);
// 1 once the data arrived while the light host exists.
int32_t IsLigxDataReady(const LigxDataLoader* loader);
// Wakes the light host when it is idle.
void KickLigxHost(const LigxDataLoader* loader);
LigxDataLoader* DestroyLigxDataLoader(LigxDataLoader* loader, uint32_t flags);
