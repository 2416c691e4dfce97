#include "engine/core/frame_barrier.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/core/engine_core_data.h"
#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "runtime/xapi/kernel_object.h"
#include "runtime/xapi/xevent.h"
#include "runtime/xapi/xmisc.h"
#include "runtime/xapi/xthread.h"

FrameBarrier* gFrameBarrier = nullptr;

namespace {

// Writes the pattern with its "%s" replaced by the text, cut to the field.
void FormatEventName(char (&out)[kBarrierEventNameBytes], const char* pattern, const char* text) {
  std::string name(pattern);
  size_t at = name.find("%s");
  if (at != std::string::npos) name.replace(at, 2, text);
  size_t n = std::min(name.size(), sizeof(out) - 1);
  std::memcpy(out, name.data(), n);
  out[n] = '\0';
}

}  // namespace

FrameBarrier::FrameBarrier() {
  RtlInitializeCriticalSection(&lock);
  gFrameBarrier = this;
}

FrameBarrier::~FrameBarrier() {
  if (gFrameBarrier == this) gFrameBarrier = nullptr;
}

FrameBarrier* DeleteFrameBarrier(FrameBarrier* barrier, uint32_t flags) {
  gFrameBarrier = nullptr;
  return DeleteHeapObject(barrier, flags);
}

uint32_t RegisterBarrierThread(FrameBarrier* barrier, uint64_t threadId, const char* name) {
  RtlEnterCriticalSection(&barrier->lock);
  uint32_t index = barrier->slotCount.load(std::memory_order_relaxed);
  if (index >= kBarrierSlots) {
    RtlLeaveCriticalSection(&barrier->lock);
    EngineLog().error("Frame barrier full: participant {} ({}) refused", name != nullptr ? name : "",
                      threadId);
    return 0;
  }
  ThreadSlot& slot = barrier->slots[index];
  // The participant's name is cut so that both event names fit their
  // 64-byte fields whole and stay distinct.
  const size_t patternChars =
      std::max(std::strlen(kBarrierArrivalPattern), std::strlen(kBarrierReleasePattern)) - 2;
  char text[kBarrierEventNameBytes] = {};
  if (name != nullptr) std::strncpy(text, name, kBarrierEventNameBytes - 1 - patternChars);
  FormatEventName(slot.arrivalEventName, kBarrierArrivalPattern, text);
  FormatEventName(slot.releaseEventName, kBarrierReleasePattern, text);
  slot.arrivalEvent = CreateEvent(nullptr, FALSE, FALSE, slot.arrivalEventName);
  slot.arrived.store(0, std::memory_order_relaxed);
  slot.releaseEvent = CreateEvent(nullptr, FALSE, FALSE, slot.releaseEventName);
  slot.released.store(0, std::memory_order_relaxed);
  slot.passes.store(0, std::memory_order_relaxed);
  slot.threadId.store(threadId, std::memory_order_relaxed);
  slot.active.store(1, std::memory_order_release);
  barrier->slotCount.store(index + 1, std::memory_order_relaxed);
  RtlLeaveCriticalSection(&barrier->lock);
  return 1;
}

uint32_t RegisterBarrierCallback(FrameBarrier* barrier, BarrierCallback function, uintptr_t argument,
                                 uint32_t index) {
  if (index >= kBarrierCallbacks) {
    EngineLog().error("Frame barrier callback slot {} refused: slots are 0 to {}", index,
                      kBarrierCallbacks - 1);
    return 0;
  }
  barrier->callbackArguments[index].store(argument, std::memory_order_relaxed);
  barrier->callbacks[index].store(function, std::memory_order_release);
  return 1;
}

ThreadSlot* FindThreadSlot(FrameBarrier* barrier, uint64_t threadId) {
  RtlEnterCriticalSection(&barrier->lock);
  ThreadSlot* found = nullptr;
  for (auto& slot : barrier->slots) {
    if (slot.threadId.load(std::memory_order_relaxed) == threadId) {
      found = &slot;
      break;
    }
  }
  RtlLeaveCriticalSection(&barrier->lock);
  return found;
}

void FrameCheckpoint(FrameBarrier* barrier) {
  if (barrier == nullptr) return;
  ThreadSlot* slot = FindThreadSlot(barrier, GetCurrentThreadId());
  if (slot == nullptr) return;
  slot->arrived.store(1, std::memory_order_release);
  SetEvent(slot->arrivalEvent);
  WaitForSingleObject(slot->releaseEvent, INFINITE);
  slot->arrived.store(0, std::memory_order_relaxed);
  slot->passes.fetch_add(1, std::memory_order_relaxed);
}

void BarrierWaitAll(FrameBarrier* barrier) {
  for (auto& slot : barrier->slots) {
    if (slot.active.load(std::memory_order_acquire) == 0) continue;
    WaitForSingleObject(slot.arrivalEvent, INFINITE);
    if (slot.arrived.load(std::memory_order_acquire) == 0) DbgBreakPoint();
  }
}

void RunBarrierCallbacks(FrameBarrier* barrier) {
  for (uint32_t i = 0; i < kBarrierCallbacks; ++i) {
    BarrierCallback function = barrier->callbacks[i].load(std::memory_order_acquire);
    if (function != nullptr) function(barrier->callbackArguments[i].load(std::memory_order_relaxed));
  }
}

void BarrierReleaseAll(FrameBarrier* barrier) {
  for (auto& slot : barrier->slots) {
    if (slot.active.load(std::memory_order_acquire) == 0) continue;
    slot.released.store(1, std::memory_order_relaxed);
    SetEvent(slot.releaseEvent);
  }
}
