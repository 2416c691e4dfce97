#include "render/render_service.h"

#include <cstring>

#include "engine/core/frame_barrier.h"
#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/thread_heap.h"
#include "render/render_thread.h"
#include "sdk/crt/crt.h"

std::atomic<RenderService*> gRenderService{nullptr};

namespace {

ThreadParams ServiceParams(const ThreadParams* params) {
  ThreadParams p = params ? *params : ThreadParams{0x20000, nullptr, 4, 0, "RenderService"};
  p.entry = RenderServiceEntry;
  return p;
}

// Free entries sort with key 0.
int CompareServiceCalls(const void* a, const void* b) {
  const auto& ca = *static_cast<const ServiceCall*>(a);
  const auto& cb = *static_cast<const ServiceCall*>(b);
  const int32_t ka = ca.renderThreadFunction ? ca.orderKey : 0;
  const int32_t kb = cb.renderThreadFunction ? cb.orderKey : 0;
  return ka < kb ? -1 : (ka > kb ? 1 : 0);
}

// The pass is over: a waiter may read what its service halves wrote.
void EndServicePass(RenderService* service) {
  service->passDue.store(kServicePassIdle, std::memory_order_release);
  service->passDue.notify_all();
}

// Takes the frame's pass for the calling thread: false when none is due or
// another thread took it.
bool ClaimServicePass(RenderService* service) {
  uint32_t due = kServicePassDue;
  return service->passDue.compare_exchange_strong(due, kServicePassRunning, std::memory_order_acq_rel);
}

void RunClaimedServicePass(RenderService* service) {
  RunServiceCalls(service);
  EndServicePass(service);
}

}  // namespace

RenderService::RenderService(const ThreadParams* params) : EngineThread(params) {
  for (auto& lock : sideLocks) RtlInitializeCriticalSectionAndSpinCount(&lock, 1024);
  std::memset(calls, 0, sizeof calls);
}

RenderService::~RenderService() {
  if (gRenderService.load() == this) StopRenderThreads();
  RenderService* self = this;
  gRenderService.compare_exchange_strong(self, nullptr);
}

RenderService* CreateRenderService(const ThreadParams* params) {
  ThreadParams p = ServiceParams(params);
  RenderService* service = NewHeapObject<RenderService>(&p);
  if (!service) {
    EngineLog().error("render service: no memory for the service object");
    return nullptr;
  }
  if (service->threadHandle == nullptr) {
    // A service with no thread would never arrive at the frame barrier.
    const DWORD error = GetLastError();
    DeleteHeapObject(service, 1);
    EngineLog().error("render service: its thread could not be created (error {})", error);
    return nullptr;
  }
  gRenderService.store(service);
  return service;
}

RenderService* DeleteRenderService(RenderService* service, uint32_t flags) {
  return DeleteHeapObject(service, flags);
}

int32_t PostServiceCall(RenderService* service, ServiceFunction renderThreadFunction,
                        ServiceFunction serviceThreadFunction, uintptr_t argument, int32_t orderKey) {
  if (!service || !renderThreadFunction) return -1;
  for (;;) {
    uint32_t side = service->fillSide.load();
    RtlEnterCriticalSection(&service->sideLocks[side]);
    // The sides may have been exchanged while this thread waited for the lock.
    if (side != service->fillSide.load()) {
      RtlLeaveCriticalSection(&service->sideLocks[side]);
      continue;
    }
    for (ServiceCall& c : service->calls[side]) {
      if (c.renderThreadFunction) continue;
      c = ServiceCall{renderThreadFunction, serviceThreadFunction, argument, orderKey};
      RtlLeaveCriticalSection(&service->sideLocks[side]);
      return 0;
    }
    RtlLeaveCriticalSection(&service->sideLocks[side]);
    service->droppedPosts.fetch_add(1, std::memory_order_relaxed);
    EngineLog().warn("render service: all {} calls of this frame are taken; call dropped",
                     kServiceCallsPerSide);
    return -1;
  }
}

void ServiceFrameStep(RenderService* service) {
  if (!service) return;
  uint32_t fill = service->fillSide.load();
  uint32_t run = service->runSide.load();
  service->fillSide.store(run);
  service->runSide.store(fill);
  // Everybody is held: the new side is run once released, by the service
  // thread or by the game thread before its update (FinishServicePass).
  service->passDue.store(kServicePassDue);
  RtlEnterCriticalSection(&service->sideLocks[fill]);
  for (const ServiceCall& c : service->calls[fill])
    if (c.renderThreadFunction) c.renderThreadFunction(c.argument);
  RtlLeaveCriticalSection(&service->sideLocks[fill]);
}

void RunServiceCalls(RenderService* service) {
  uint32_t side = service->runSide.load();
  RtlEnterCriticalSection(&service->sideLocks[side]);
  ServiceCall* calls = service->calls[side];
  crt::qsort(calls, kServiceCallsPerSide, sizeof(ServiceCall), CompareServiceCalls);
  for (uint32_t i = 0; i < kServiceCallsPerSide; ++i)
    if (calls[i].renderThreadFunction && calls[i].serviceThreadFunction)
      calls[i].serviceThreadFunction(calls[i].argument);
  std::memset(calls, 0, sizeof(ServiceCall) * kServiceCallsPerSide);
  RtlLeaveCriticalSection(&service->sideLocks[side]);
}

void FinishServicePass(RenderService* service) {
  if (!service || service->threadId == GetCurrentThreadId() || service->stopRequested.load() != 0) return;
  if (ClaimServicePass(service)) {
    // The service thread has not begun: waking it would cost more than the
    // pass. The halves run on the service thread's heap, as there.
    ScopedThreadHeap heap(LastHeapIndex());
    RunClaimedServicePass(service);
    return;
  }
  // The service thread runs it: it is awake, and the wait ends with its pass.
  while (service->passDue.load(std::memory_order_acquire) == kServicePassRunning)
    service->passDue.wait(kServicePassRunning, std::memory_order_acquire);
}

void RenderServiceMain(RenderService* service) {
  service->running.store(1);
  if (service->stopRequested.load()) {
    EndServicePass(service);
    service->running.store(0);
    return;
  }
  RegisterHeapThread(GetCurrentThreadId());
  if (gFrameBarrier) FrameCheckpoint(gFrameBarrier);
  SetThreadHeap(LastHeapIndex());
  while (!service->stopRequested.load()) {
    // A pass the game thread took before its update is not run twice.
    if (ClaimServicePass(service)) RunClaimedServicePass(service);
    if (gFrameBarrier) FrameCheckpoint(gFrameBarrier);
  }
  // A side handed over at the boundary that stopped the thread never runs.
  EndServicePass(service);
  service->running.store(0);
}

DWORD RenderServiceEntry(void* engineThread) {
  RenderServiceMain(static_cast<RenderService*>(static_cast<EngineThread*>(engineThread)));
  return 0;
}
