// The render-side service: two-phase calls across a frame boundary. The
// first function runs on the render thread while every engine thread is
// held at the barrier, the second on the service thread during the next
// frame, in order-key order.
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
  // 1 from the frame boundary that hands the service thread its side until
  // its RunServiceCalls of that side has ended (WaitForServicePass).
  std::atomic<uint32_t> passDue{0};
};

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
void RunServiceCalls(RenderService* service);
// Returns once the service thread has run the service halves of this frame.
// Game code that reads what a service half writes waits here first: the
// halves run in parallel with the game thread, so without the wait the
// read would fall before them in one run and after them in another. Returns
// at once without a service, on the service thread itself, and when the
// service thread does not run (it never started or it stopped).
void WaitForServicePass(RenderService* service);
void RenderServiceMain(RenderService* service);
DWORD RenderServiceEntry(void* engineThread);
