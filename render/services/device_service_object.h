// The device service (the render mode service of the system services) as
// the render services see it: whether its first render job is enabled this
// frame, which is when a render mode is active. The system services set the
// object up; the post-effect stage asks it.
#pragma once

#include <atomic>
#include <cstdint>

struct DeviceServiceObject {
  // The first job's enabled word; null while the service has no first job.
  std::atomic<const std::atomic<uint32_t>*> firstJobEnabled{nullptr};
};

// Null while absent.
extern std::atomic<DeviceServiceObject*> gDeviceServiceObject;

// The first job's enabled word (0 for a null service or without the job).
inline uint32_t GetDeviceServiceSource(const DeviceServiceObject* service) {
  if (service == nullptr) return 0;
  const std::atomic<uint32_t>* word = service->firstJobEnabled.load(std::memory_order_acquire);
  return word != nullptr ? word->load(std::memory_order_acquire) : 0;
}
