/*
 * Owns the render jobs and turns the current mode into a set of enabled jobs plus one display
 * record per run. The constructor makes the jobs disabled and publishes the first one's enabled
 * word to the render side; each Run then optionally adjusts the mode and applies it. Other threads
 * may change the mode words between or during runs, so they are read through atomics. The job
 * pointers are plain, and a missing one stops the run from doing anything.
 */
#include "screens/services/device_service.h"

#include <new>

#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/frame_timing.h"
#include "render/render_thread.h"
#include "render/renderer.h"
#include "render/services/device_service_object.h"
#include "render/services/render_mode_ports.h"
#include "screens/services/boot/render_mode_jobs.h"

DeviceService* gDeviceService = nullptr;

namespace {

// The render services' view of the service: its first job's enabled word.
DeviceServiceObject gRenderModeView;

// A quad job takes just its group; the row's three pass words are used for pass jobs alone. The
// result is null when the allocation fails.
JobHandler* MakeRenderJob(const RenderJobRow& row) {
  if (row.quad) return NewHeapObject<ServiceQuadJob>(row.group);
  return NewHeapObject<ServicePassJob>(row.group, row.passSelect, row.ownView, row.drawSurface);
}

void EnableJob(DeviceService* s, uint32_t index) {
  if (JobHandler* job = s->jobs[index]) job->enabled.store(1, std::memory_order_release);
}

}  // namespace

DeviceService::DeviceService() : JobHandler(kDeviceServiceJobGroup, 1) {
  Renderer* renderer = gRenderer.load();
  savedResolution.store(GetCurrentVideoModeCode(renderer));
  requestedResolution.store(GetCurrentVideoModeCode(renderer));
  gDeviceService = this;
  for (uint32_t i = 0; i < kRenderJobCount; ++i) jobs[i] = MakeRenderJob(kRenderJobs[i]);
  for (JobHandler* job : jobs)
    if (job != nullptr) job->enabled.store(0, std::memory_order_release);
  if (jobs[0] != nullptr) {
    // The view is filled before its address is published, so a reader that acquires the pointer
    // also sees the enabled word's address.
    gRenderModeView.firstJobEnabled.store(&jobs[0]->enabled, std::memory_order_release);
    gDeviceServiceObject.store(&gRenderModeView, std::memory_order_release);
  }
}

DeviceService::~DeviceService() {
  // The view is withdrawn before the jobs are deleted, because it points at a word inside the
  // first job.
  if (gDeviceServiceObject.load() == &gRenderModeView) gDeviceServiceObject.store(nullptr);
  gRenderModeView.firstJobEnabled.store(nullptr);
  for (JobHandler*& job : jobs) {
    JobHandler* doomed = job;
    // The slot is emptied before the delete, so a ForgetRenderJob call made while the job goes
    // away finds nothing left to clear.
    job = nullptr;
    if (doomed != nullptr) DeleteJobHandler(doomed, 1);
  }
  if (gDeviceService == this) gDeviceService = nullptr;
}

// Compares addresses without reading the job, so it may be called during the job's destruction.
// Once a slot is cleared, DeviceServiceComplete answers 0 and Run does nothing more.
void ForgetRenderJob(const JobHandler* job) {
  DeviceService* s = gDeviceService;
  if (s == nullptr) return;
  for (uint32_t i = 0; i < kRenderJobCount; ++i) {
    if (s->jobs[i] != job) continue;
    if (i == 0) gRenderModeView.firstJobEnabled.store(nullptr);
    s->jobs[i] = nullptr;
  }
}

void DeviceService::Run() {
  // A job taken by the dispatcher's teardown: the service is going too.
  if (DeviceServiceComplete(this) == 0) return;
  // Chosen before ApplyRenderMode, so a switch takes effect in the same run.
  if (autoMode.load(std::memory_order_acquire) != 0) UpdateAutoRenderMode(this);
  ApplyRenderMode(this);
}

// Converts ticks to seconds: 500000 ticks at 50000000 per second give 0.01. Without a render
// thread or a valid frequency it answers 0, which no limit of zero or more is below, so the
// automatic choice then wants mode 2.
float RenderBusyBudget() {
  const RenderThread* rt = gRenderThread.load();
  const int64_t frequency = FrameTimings.frequency;
  if (rt == nullptr || frequency <= 0) return 0.0f;
  const auto ticks = static_cast<float>(rt->timing[1].work);
  const auto secondsPerTick = static_cast<float>(1.0 / static_cast<double>(frequency));
  return static_cast<float>(ticks * secondsPerTick) * kRenderBudgetScale;
}

void UpdateAutoRenderMode(DeviceService* s) {
  if (s->frameCheck.load() == 0) return;
  const float budget = RenderBusyBudget();
  // A limit below the budget wants the lighter mode; a NaN compares false.
  const uint32_t target = gVideoSettings.frameTimeLimit.load() < budget ? 1 : 2;
  const uint32_t mode = s->mode.load();
  if (mode == target) {
    s->switchCounter.store(0);
    return;
  }
  const uint32_t count = s->switchCounter.load() + 1;
  // The switch comes on the run after the limit is used up: from 2 to 1 the counts 1 and 2 are
  // stored and the third run switches; from 1 to 2 it is the eleventh. One run that agrees with
  // the current mode starts the count again.
  const uint32_t limit = mode < target ? kRicherModeFrames : kPoorerModeFrames;
  if (count <= limit) {
    s->switchCounter.store(count);
    return;
  }
  s->mode.store(target);
  s->switchCounter.store(0);
}

void ApplyRenderMode(DeviceService* s) {
  for (JobHandler* job : s->jobs)
    if (job != nullptr) job->enabled.store(0, std::memory_order_release);
  const uint32_t flag = s->levelFlag.load() != 0 ? 1 : 0;
  // Read once, so a setter on another thread cannot make the jobs and the level come from
  // different modes.
  const uint32_t mode = s->mode.load();
  uint32_t level = 0;
  switch (mode) {
    case 0:
      break;
    case 1:
    case 2:
      EnableJob(s, 0);
      EnableJob(s, 1);
      level = mode;
      break;
    case 3:
      EnableJob(s, 0);
      EnableJob(s, 3);
      EnableJob(s, 4);
      level = 2;
      break;
    case 4:
    case 5:
      EnableJob(s, 5);
      EnableJob(s, 6);
      // Mode 4 gives level 1 and mode 5 level 2, the same levels as modes 1 and 2.
      level = mode - 3;
      break;
    default:
      // An unknown mode leaves all jobs disabled and emits no record.
      return;
  }
  EmitSetDisplayArguments(nullptr, level, flag);
  if (mode == 0) {
    if (PostEffectTarget* target = gPostEffectTarget.load(std::memory_order_acquire)) {
      target->flags[0].store(0, std::memory_order_relaxed);
      target->flags[1].store(0, std::memory_order_relaxed);
    }
  }
}

DeviceService* DeviceServiceInit(void* memory) { return new (memory) DeviceService(); }

uint32_t DeviceServiceComplete(const DeviceService* service) {
  if (service == nullptr) return 0;
  for (const JobHandler* job : service->jobs)
    if (job == nullptr) return 0;
  return 1;
}

uint32_t CreateDeviceService() {
  CreateHeapSingleton(gDeviceService, &DeviceServiceInit);
  // Also 0 when the service itself could not be allocated, as the pointer is then null.
  if (DeviceServiceComplete(gDeviceService) != 0) return 1;
  EngineLog().error("render mode service: its render jobs could not all be made; the boot stops");
  DestroyDeviceServiceSingleton();
  return 0;
}

void DestroyDeviceServiceSingleton() { DestroyHeapSingleton(gDeviceService, &DeleteJobHandler); }
