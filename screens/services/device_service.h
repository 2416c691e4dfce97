// The render mode service (the device service): made once at boot, it owns
// the game's render mode (0..5) and seven render jobs. Every frame, on a job
// worker (group 91), it enables exactly the jobs the mode calls for and
// emits one record of type 63 with the mode's level and its flag. In
// automatic mode it moves between modes 1 and 2 by the render thread's busy
// time, with hysteresis. Screens choose a mode and a render-resolution index
// through the setters (device_service_requests.h), in save and restore
// pairs. The setters run on the game thread and the run on a worker: every
// word is an atomic.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/core/handlers.h"
#include "screens/services/boot_services_data.h"

class DeviceService final : public JobHandler {
 public:
  DeviceService();  // DeviceServiceInit
  ~DeviceService() override;
  void Run() override;  // DeviceServiceRun

  std::atomic<uint32_t> mode{0};
  std::atomic<uint32_t> savedMode{0};
  std::atomic<uint32_t> savedResolution{0};
  std::atomic<uint32_t> autoMode{0};
  std::atomic<uint32_t> savedAutoMode{0};
  std::atomic<uint32_t> frameCheck{0};
  std::atomic<uint32_t> switchCounter{0};
  std::atomic<uint32_t> requestedMode{kInitialRequestedMode};
  std::atomic<uint32_t> requestedResolution{0};
  std::atomic<uint32_t> levelFlag{1};
  JobHandler* jobs[kRenderJobCount] = {};  // null where an allocation failed
  HandlerGroup savedGroupA = 0;
  HandlerGroup savedGroupB = 0;
};

// Null while absent; the dispatcher's teardown deletes the handler, which
// clears the pointer.
extern DeviceService* gDeviceService;

DeviceService* DeviceServiceInit(void* memory);
// 1 when every one of the seven jobs was made.
uint32_t DeviceServiceComplete(const DeviceService* service);
// Boot creator: allocate, construct, store (null when the allocation
// fails). A service whose jobs could not all be made is deleted again and
// the answer is 0: the boot cannot go on without it.
uint32_t CreateDeviceService();
// Shutdown step: delete, clear (null pointer: only clears).
void DestroyDeviceServiceSingleton();

// A render job going away (deleted by the service, or by the dispatcher's
// teardown before it): the service drops its pointer to it.
void ForgetRenderJob(const JobHandler* job);
// The run's two parts: the automatic choice between modes 1 and 2, and the
// jobs and the type-63 record of the mode.
void UpdateAutoRenderMode(DeviceService* service);
void ApplyRenderMode(DeviceService* service);
// The budget the automatic choice holds against the frame-time limit: the
// render thread's busy time in seconds, scaled.
float RenderBusyBudget();
