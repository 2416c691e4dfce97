// The device service object of the system-service tasks, as far as the
// render services use it: the engine-wide object that holds the current
// frame source of the system screens (null when it holds none). The
// system-service tasks create it and set its source; the post-effect stage
// asks for the source. It lives here, where the render services can reach
// it, and holds only the source until the system-service tasks are written.
#pragma once

#include <atomic>

struct DeviceServiceObject {
  std::atomic<void*> source{nullptr};  // set by the system-service tasks, read by the stage's job
};

// Null while absent.
extern std::atomic<DeviceServiceObject*> gDeviceServiceObject;

// The object the service currently holds, or null (also for a null service).
inline void* GetDeviceServiceSource(const DeviceServiceObject* service) {
  return service ? service->source.load(std::memory_order_acquire) : nullptr;
}
