/*
 * Passes loaded data to one listener and uses the listener pointer as the busy flag.
 * LoadNotifyingResourceHandle sets it, OnData calls it and clears it, and IsNotifyingHandleBusy
 * reads it, possibly from another thread.
 */
#include "render/appearance/notifying_resource_handle.h"

#include "engine/core/heap_object.h"

NotifyingResourceListener::~NotifyingResourceListener() = default;

NotifyingResourceHandle::NotifyingResourceHandle() = default;

NotifyingResourceHandle::~NotifyingResourceHandle() { ResourceHandleDestroy(this); }

uint32_t NotifyingResourceHandle::OnData(uint8_t* buffer, uint32_t size) {
  NotifyingResourceListener* l = listener.load(std::memory_order_acquire);
  if (l) l->OnResourceLoaded(buffer, size);
  // The listener works on the data while it is called; the delivered buffer
  // is the handle's.
  if (buffer && ownsLoadedBuffer) HeapFree(buffer, kAllocPlain);
  // Cleared last, so the handle must not be loaded again from inside the callback: the new
  // listener would be lost here.
  listener.store(nullptr, std::memory_order_release);
  return 0;
}

NotifyingResourceHandle* DeleteNotifyingResourceHandle(NotifyingResourceHandle* handle, uint32_t flags) {
  return DeleteHeapObject(handle, flags);
}

void LoadNotifyingResourceHandle(NotifyingResourceHandle* handle, NotifyingResourceListener* l,
                                 const char* name, void* argument) {
  if (!handle) return;
  // The listener is stored before the load starts, so OnData finds it however soon the data comes.
  handle->listener.store(l, std::memory_order_release);
  ResourceHandleLoad(handle, name, argument);
}

uint32_t IsNotifyingHandleBusy(const NotifyingResourceHandle* handle) {
  return handle && handle->listener.load(std::memory_order_acquire) ? 1 : 0;
}
