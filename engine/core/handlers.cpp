#include "engine/core/handlers.h"

#include "engine/core/detail/dispatcher_internals.h"
#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/thread_update_queue.h"
#include "runtime/xapi/xthread.h"

std::atomic<uint64_t> RenderThreadId{0};

namespace {

ThreadUpdateQueue* CallingThreadQueue() { return GetThreadManager(GetCurrentThreadId()); }

// Marks a handler removed in the queues it may wait in: the render thread
// searches every bound queue, any other thread only its own.
void UnqueueHandler(void* handler, GroupRecord ThreadUpdateQueue::*list) {
  uint64_t me = GetCurrentThreadId();
  if (me == RenderThreadId.load(std::memory_order_relaxed)) {
    for (auto& slot : ThreadQueueTable) {
      ThreadUpdateQueue* queue = slot.queue.load(std::memory_order_acquire);
      if (queue != nullptr) UnqueueFromList(queue, &(queue->*list), handler, false);
    }
    return;
  }
  if (ThreadUpdateQueue* queue = GetThreadManager(me)) UnqueueFromList(queue, &(queue->*list), handler, true);
}

// A frame or job handler made on a thread with an update queue waits in that
// queue; elsewhere it joins the main dispatcher's group when registerFlag is
// set (with no dispatcher it stays out, and says so).
template <class Handler>
void RegisterHandler(Handler* handler, uint32_t registerFlag, const char* kind,
                     uint32_t (*queue)(ThreadUpdateQueue*, Handler*),
                     uint32_t (*add)(EventDispatcher*, HandlerGroup, Handler*)) {
  if (ThreadUpdateQueue* own = CallingThreadQueue()) {
    handler->registered.store(0, std::memory_order_relaxed);
    queue(own, handler);
  } else if (registerFlag != 0) {
    if (gEventDispatcher == nullptr) {
      EngineLog().warn("{} handler {} constructed without an update dispatcher", kind,
                       static_cast<void*>(handler));
      handler->registered.store(0, std::memory_order_relaxed);
      return;
    }
    add(gEventDispatcher, handler->group, handler);
  }
}

template <class Handler>
void UnregisterHandler(Handler* handler, uint32_t (*remove)(EventDispatcher*, HandlerGroup, Handler*),
                       GroupRecord ThreadUpdateQueue::*list) {
  if (handler->registered.load(std::memory_order_acquire) != 0) {
    remove(gEventDispatcher, handler->group, handler);
  } else {
    UnqueueHandler(handler, list);
  }
}

}  // namespace

FramePhaseHandler::FramePhaseHandler() {
  if (gEventDispatcher != nullptr) AddPhaseHandler(gEventDispatcher, this);
}

FramePhaseHandler::~FramePhaseHandler() {
  if (gEventDispatcher != nullptr) RemovePhaseHandler(&gEventDispatcher->phaseList, this);
}

void FramePhaseHandler::OnFrameStart() {}
void FramePhaseHandler::OnAfterFrameGroups() {}
void FramePhaseHandler::OnFrameEnd() {}

FrameHandler::FrameHandler(HandlerGroup group, uint32_t registerFlag, uint32_t initialEnabled)
    : group(group), enabled(initialEnabled), registered(registerFlag) {
  RegisterHandler<FrameHandler>(this, registerFlag, "Frame", QueueFrameHandler, AddFrameHandler);
}

FrameHandler::~FrameHandler() {
  UnregisterHandler<FrameHandler>(this, RemoveFrameHandler, &ThreadUpdateQueue::frameHandlers);
}

void FrameHandler::Run() {}

JobHandler::JobHandler(HandlerGroup group, uint32_t registerFlag, uint32_t initialEnabled)
    : group(group), enabled(initialEnabled), registered(registerFlag) {
  RegisterHandler<JobHandler>(this, registerFlag, "Job", QueueJobHandler, AddJobHandler);
}

JobHandler::~JobHandler() {
  UnregisterHandler<JobHandler>(this, RemoveJobHandler, &ThreadUpdateQueue::jobHandlers);
}

void JobHandler::Run() {}

SerialHandler::SerialHandler(uint32_t registeredWord) : serial(0), registered(registeredWord) {
  EventDispatcher* d = gEventDispatcher;
  if (d == nullptr) {
    // Without a dispatcher the numbers still never repeat and are never 0.
    static std::atomic<uint64_t> fallback{1};
    serial = fallback.fetch_add(1) + 1;
    return;
  }
  MutexRecordLock lock(&d->lock);
  if (++d->serialCounter == 0) d->serialCounter = 1;
  serial = d->serialCounter;
}

SerialHandler::~SerialHandler() {
  if (registered.load(std::memory_order_relaxed) != 0) UnregisterSerialHandler(this);
}

void UnregisterSerialHandler(SerialHandler* handler) {
  if (handler->registered.load(std::memory_order_relaxed) != 0 && gEventDispatcher != nullptr) {
    GroupRecord& list = gEventDispatcher->serialList;
    for (void** p = list.begin; p != nullptr && p != list.writeEnd; ++p) {
      if (*p == handler) {
        *p = kRemovedEntry;
        list.dirty = 1;
        break;
      }
    }
  }
  handler->registered.store(0, std::memory_order_relaxed);
}

FramePhaseHandler* DeleteFramePhaseHandler(FramePhaseHandler* handler, uint32_t flags) {
  return DeleteHeapObject(handler, flags);
}
FrameHandler* DeleteFrameHandler(FrameHandler* handler, uint32_t flags) {
  return DeleteHeapObject(handler, flags);
}
JobHandler* DeleteJobHandler(JobHandler* handler, uint32_t flags) { return DeleteHeapObject(handler, flags); }
SerialHandler* DeleteSerialHandler(SerialHandler* handler, uint32_t flags) {
  return DeleteHeapObject(handler, flags);
}

void SetFrameGroup(FrameHandler* handler, HandlerGroup group) {
  if (handler->registered.load(std::memory_order_acquire) != 0) {
    RemoveFrameHandler(gEventDispatcher, handler->group, handler);
    handler->group = group;
    AddFrameHandler(gEventDispatcher, group, handler);
  } else {
    handler->group = group;
  }
}

void SetJobGroup(JobHandler* handler, HandlerGroup group) {
  if (handler->registered.load(std::memory_order_acquire) != 0) {
    RemoveJobHandler(gEventDispatcher, handler->group, handler);
    handler->group = group;
    AddJobHandler(gEventDispatcher, group, handler);
  } else {
    handler->group = group;
  }
}
