// The render-side service: two-phase calls across a frame boundary. The
// first function runs on the render thread while every engine thread is
// held at the barrier, the second at the start of the next frame, in
// order-key order: on the service thread, or on the game thread when the
// service thread has not begun them by the game thread's update
// (FinishServicePass), and always before that update.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/core/engine_thread.h"
#include "render/render_data.h"
#include "runtime/xapi/xcritical_section.h"

using ServiceFunction = void (*)(uintptr_t argument);

struct ServiceCall {
  ServiceFunction renderThreadFunction;  // null: entry free
  ServiceFunction serviceThreadFunction;
  uintptr_t argument;
  int32_t orderKey;
};

class RenderService : public EngineThread {
 public:
  explicit RenderService(const ThreadParams* params);
  ~RenderService() override;  // DestroyRenderService

  std::atomic<uint32_t> fillSide{0};
  std::atomic<uint32_t> runSide{1};
  RTL_CRITICAL_SECTION sideLocks[2];
  ServiceCall calls[2][kServiceCallsPerSide];
  std::atomic<uint32_t> stopRequested{0};
  std::atomic<uint32_t> running{0};
  std::atomic<uint64_t> droppedPosts{0};
  // The frame's pass of the run side: due from the frame boundary, running
  // once a thread took it, idle again once its halves have run.
  std::atomic<uint32_t> passDue{0};
};

inline constexpr uint32_t kServicePassIdle = 0;
inline constexpr uint32_t kServicePassDue = 1;
inline constexpr uint32_t kServicePassRunning = 2;

extern std::atomic<RenderService*> gRenderService;

// Creates the service (current heap) with its thread suspended; null on failure.
RenderService* CreateRenderService(const ThreadParams* params);
// Stops the render threads first if they still run.
RenderService* DeleteRenderService(RenderService* service, uint32_t flags);
// 0 when the call was queued; -1 when the frame's side is full (the call is
// dropped and logged) or the call has no render-thread function.
int32_t PostServiceCall(RenderService* service, ServiceFunction renderThreadFunction,
                        ServiceFunction serviceThreadFunction, uintptr_t argument, int32_t orderKey);
void ServiceFrameStep(RenderService* service);
// The run side's service halves in key order, then the side cleared.
void RunServiceCalls(RenderService* service);
// Returns once the service halves of this frame have run. The game thread
// calls it before its update: the halves read what the frame before left
// (the figures' tasks, the view) and write what the update reads, so they
// must not run beside it. The calling thread runs the pass itself when the
// service thread has not begun it (a frame never waits for the host to wake
// that thread), else waits for the thread to end it. Returns at once
// without a service, on the service thread itself, and once the service is
// told to stop.
void FinishServicePass(RenderService* service);
void RenderServiceMain(RenderService* service);
DWORD RenderServiceEntry(void* engineThread);
