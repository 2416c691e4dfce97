// The resource loader: a frame-barrier participant that runs, each frame,
// the update step of the effect records that asked for it in the frame
// before; between frames it latches the requests and prepares the records.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/core/engine_thread.h"
#include "runtime/xapi/xcritical_section.h"

struct ResourceLoaderSlot {
  HANDLE event;   // manual reset; set when the slot's update step is done
  char name[32];  // the event's name
};

// The client steps: frame preparation (between frames, under the loader's
// lock) and the update (on the loader thread). The effect data classes
// install them; a key is the address of the client's record.
using ResourceLoaderClientStep = void (*)(uintptr_t key);
void SetResourceLoaderClientSteps(ResourceLoaderClientStep beginFrame, ResourceLoaderClientStep update);

class ResourceLoader : public EngineThread {
 public:
  explicit ResourceLoader(const ThreadParams* params);
  ~ResourceLoader() override;  // ResourceLoaderDestroy

  std::atomic<uintptr_t>* keys = nullptr;
  uint32_t* latched = nullptr;
  std::atomic<uint32_t>* requests = nullptr;
  uint32_t capacity = 0;
  ResourceLoaderSlot* slots = nullptr;
  RTL_CRITICAL_SECTION lock;
  std::atomic<uint32_t> stopRequested{0};
  std::atomic<uint32_t> running{0};
};

extern std::atomic<ResourceLoader*> ResourceLoaderInstance;

// Constructs the loader in caller memory, with its thread suspended, and
// publishes it; false (and nothing published) when its memory or events
// cannot be had.
bool ResourceLoaderInit(ResourceLoader* loader, uint32_t capacity, const ThreadParams* params);
// Stops the render threads first if they still run.
ResourceLoader* ResourceLoaderDelete(ResourceLoader* loader, uint32_t flags);
uint32_t ResourceLoaderAdd(ResourceLoader* loader, uintptr_t key);
uint32_t ResourceLoaderRemove(ResourceLoader* loader, uintptr_t key);
// Under the loader's lock, drops the pending entry whose key equals the
// address, if there is one; only addresses are compared. An empty slot is
// no entry, so address 0 matches nothing. A null loader does nothing.
void CancelGraphicsLoad(ResourceLoader* loader, uintptr_t address);
uint32_t ResourceLoaderRequest(ResourceLoader* loader, uintptr_t key);
int32_t ResourceLoaderFindSlot(ResourceLoader* loader, uintptr_t key);
void ResourceLoaderLatch(ResourceLoader* loader);
void ResourceLoaderLoop(ResourceLoader* loader);
DWORD ResourceLoaderEntry(void* engineThread);
// One update pass over the latched slots (the loop's body).
void ResourceLoaderPass(ResourceLoader* loader);
