// The boot-created drawing service and the two blocks the drawing services
// keep.
#pragma once

#include <cstdint>

struct DrawService {
  uint32_t pending;
};

// Null while absent.
extern DrawService* gDrawService;
// The two blocks the drawing services keep (null while none is held); each
// is a heap block of kind 0.
extern void* DrawBufferA;
extern void* DrawBufferB;

DrawService* ConstructDrawService(void* memory);
// Releases what the service holds; the caller frees it.
void DestroyDrawService(DrawService* service);
// Boot creator: allocate, construct, store (null when the allocation fails).
void CreateDrawService();
// Shutdown step: destroy, free, clear (null pointer: only clears).
void DestroyDrawServiceSingleton();
// Frees the two blocks and clears their pointers.
void ReleaseDrawBuffers();
