// A resource handle that tells a listener when its data has arrived. The
// game state's item entries load their packs through one (the module's
// pack loader): the listener is the loader's client while a load is under
// way, and is told once, with the data (null and 0 when the file could not
// be read), then forgotten.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/files/resource_handle.h"

class NotifyingResourceListener {
 public:
  virtual ~NotifyingResourceListener();
  // Slot 1: the data has arrived (null and 0: it could not be read).
  virtual void OnResourceLoaded(const uint8_t* data, uint32_t size) = 0;
};

class NotifyingResourceHandle : public ResourceHandle {
 public:
  NotifyingResourceHandle();
  ~NotifyingResourceHandle() override;
  // Calls the listener, then forgets it (released, so that a thread that
  // sees no listener also sees what the listener did).
  uint32_t OnData(uint8_t* buffer, uint32_t size) override;

  std::atomic<NotifyingResourceListener*> listener{nullptr};
};

NotifyingResourceHandle* DeleteNotifyingResourceHandle(NotifyingResourceHandle* handle, uint32_t flags);
// Stores the listener, then loads the named data.
void LoadNotifyingResourceHandle(NotifyingResourceHandle* handle, NotifyingResourceListener* listener,
                                 const char* name, void* argument);
// Non-zero while a listener waits for its data.
uint32_t IsNotifyingHandleBusy(const NotifyingResourceHandle* handle);
