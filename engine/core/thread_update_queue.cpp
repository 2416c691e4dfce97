#include "engine/core/thread_update_queue.h"

#include "engine/core/detail/dispatcher_internals.h"
#include "engine/core/engine_core_data.h"
#include "engine/core/engine_heap.h"
#include "engine/core/handlers.h"
#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "runtime/xapi/kernel_object.h"
#include "runtime/xapi/xevent.h"
#include "runtime/xapi/xthread.h"

ThreadQueueSlot ThreadQueueTable[kThreadQueueSlots];

namespace {

void FreeList(GroupRecord* list) {
  if (list->begin != nullptr) HeapFree(list->begin, kAllocArray);
  *list = GroupRecord{};
}

// Moves the queued handlers of one list into the dispatcher's groups.
template <typename Handler>
void MergeList(EventDispatcher* d, GroupRecord* list,
               uint32_t (*add)(EventDispatcher*, HandlerGroup, Handler*)) {
  if (list->begin == nullptr) return;
  for (void** p = list->begin; p != list->writeEnd; ++p) {
    if (*p == kRemovedEntry || *p == nullptr) continue;
    auto* handler = static_cast<Handler*>(*p);
    if (handler->registered.load(std::memory_order_relaxed) == 0) {
      add(d, handler->group, handler);  // takes the dispatcher lock; logs a drop
      handler->registered.store(1, std::memory_order_release);
    }
    *p = kRemovedEntry;
    list->dirty = 1;
  }
  CompactGroupRecord(list);
}

}  // namespace

ThreadUpdateQueue::ThreadUpdateQueue(uint32_t slot)
    : lock{}, jobHandlers{}, frameHandlers{}, serialHandlers{}, ownerThreadId(0), mergeEvent(nullptr) {
  MutexInit(&lock);
  ReserveWordVector(&jobHandlers, kThreadQueueCapacity, RegistrantKind::kJob);
  ReserveWordVector(&frameHandlers, kThreadQueueCapacity, RegistrantKind::kFrame);
  ReserveWordVector(&serialHandlers, kThreadQueueCapacity, RegistrantKind::kSerial);
  ownerThreadId = GetCurrentThreadId();
  if (slot == 0) MutexLock(&lock);  // slot 0's owner keeps its lock while it works
  waiting.store(0, std::memory_order_relaxed);
  mergeEvent = CreateEvent(nullptr, TRUE, FALSE, kThreadQueueMergeEventName);
  if (slot >= kThreadQueueSlots) {
    EngineLog().error("Thread update queue slot {} does not exist; the queue is not bound", slot);
    return;
  }
  ThreadQueueTable[slot].threadId.store(ownerThreadId, std::memory_order_relaxed);
  ThreadQueueTable[slot].queue.store(this, std::memory_order_release);
}

ThreadUpdateQueue::~ThreadUpdateQueue() {
  ClearGroupRecord(&serialHandlers, false, RegistrantKind::kSerial);
  ClearGroupRecord(&jobHandlers, false, RegistrantKind::kJob);
  ClearGroupRecord(&frameHandlers, false, RegistrantKind::kFrame);
  CloseHandle(mergeEvent);
  for (auto& slot : ThreadQueueTable) {
    if (slot.threadId.load(std::memory_order_relaxed) == ownerThreadId && slot.queue.load() == this) {
      slot.queue.store(nullptr, std::memory_order_release);
      slot.threadId.store(0, std::memory_order_relaxed);
      break;
    }
  }
  FreeList(&serialHandlers);
  FreeList(&frameHandlers);
  FreeList(&jobHandlers);
  MutexRelease(&lock);
}

ThreadUpdateQueue* DeleteThreadUpdateQueue(ThreadUpdateQueue* queue, uint32_t flags) {
  return DeleteHeapObject(queue, flags);
}

ThreadUpdateQueue* GetThreadManager(uint64_t threadId) {
  if (threadId == 0) return nullptr;
  for (auto& slot : ThreadQueueTable) {
    if (slot.threadId.load(std::memory_order_relaxed) == threadId)
      return slot.queue.load(std::memory_order_acquire);
  }
  return nullptr;
}

void MergeThreadQueue(ThreadUpdateQueue* queue) {
  EventDispatcher* d = gEventDispatcher;
  if (queue == nullptr || d == nullptr) return;
  if (MutexTryLock(&queue->lock) == 0) return;  // owner at work: a later frame merges
  // Serial handlers: the game queues none; kept like the handler lists.
  if (queue->serialHandlers.begin != nullptr) {
    for (void** p = queue->serialHandlers.begin; p != queue->serialHandlers.writeEnd; ++p) {
      if (*p == kRemovedEntry || *p == nullptr) continue;
      auto* handler = static_cast<SerialHandler*>(*p);
      if (handler->registered.load(std::memory_order_relaxed) == 0) {
        MutexRecordLock dispatcherLock(&d->lock);
        AppendGroupRecord(&d->serialList, handler);
      }
      *p = kRemovedEntry;
      queue->serialHandlers.dirty = 1;
    }
    CompactGroupRecord(&queue->serialHandlers);
  }
  MergeList<FrameHandler>(d, &queue->frameHandlers, &AddFrameHandler);
  MergeList<JobHandler>(d, &queue->jobHandlers, &AddJobHandler);
  MutexUnlock(&queue->lock);
  SetEvent(queue->mergeEvent);
}

namespace {
std::atomic<void (*)()> gAfterThreadQueueMerge{nullptr};
}  // namespace

void SetAfterThreadQueueMerge(void (*hook)()) { gAfterThreadQueueMerge.store(hook); }

void RunAfterThreadQueueMerge() {
  if (void (*hook)() = gAfterThreadQueueMerge.load()) hook();
}

void SyncThreadUpdateQueue(ThreadUpdateQueue* queue) {
  MutexUnlock(&queue->lock);
  queue->waiting.store(1, std::memory_order_seq_cst);
  WaitForSingleObject(queue->mergeEvent, INFINITE);
  // Cleared before the event is reset, so that a waiting word of 1 with the
  // event reset always means "parked until the next merge".
  queue->waiting.store(0, std::memory_order_seq_cst);
  ResetEvent(queue->mergeEvent);
  MutexLock(&queue->lock);
}

uint32_t ThreadUpdateQueueAwaitsMerge(ThreadUpdateQueue* queue) {
  if (queue == nullptr) return 0;
  // The event first, then the word. Read the other way round, a word of 1
  // read just before the owner woke, followed by the event it reset right
  // after, answered "parked" for an owner at the start of its pass (the
  // fixed clock's settle then let the frame run beside the pass). An event
  // seen reset means any wake-up before it has cleared the word already,
  // and only the merging thread sets the event again.
  if (WaitForSingleObject(queue->mergeEvent, 0) == WAIT_OBJECT_0) return 0;
  return queue->waiting.load(std::memory_order_seq_cst) != 0 ? 1 : 0;
}

namespace {

uint32_t QueueInto(ThreadUpdateQueue* queue, GroupRecord* list, void* handler, const char* what) {
  // Every owner appends under its queue lock (slot 0's owner already holds
  // it), so no append can meet the game thread's merge.
  RtlEnterCriticalSection(&queue->lock.section);
  uint32_t added = AppendGroupRecord(list, handler);
  RtlLeaveCriticalSection(&queue->lock.section);
  if (added == 0) EngineLog().warn("{} handler {} dropped: the thread's update queue is full", what, handler);
  return added;
}

}  // namespace

uint32_t QueueFrameHandler(ThreadUpdateQueue* queue, FrameHandler* handler) {
  return QueueInto(queue, &queue->frameHandlers, handler, "Frame");
}

uint32_t QueueJobHandler(ThreadUpdateQueue* queue, JobHandler* handler) {
  return QueueInto(queue, &queue->jobHandlers, handler, "Job");
}

uint32_t UnqueueFromList(ThreadUpdateQueue* queue, GroupRecord* list, void* handler, bool takeLock) {
  if (takeLock) RtlEnterCriticalSection(&queue->lock.section);
  uint32_t found = 0;
  for (void** p = list->begin; p != nullptr && p != list->writeEnd; ++p) {
    if (*p == handler) {
      *p = kRemovedEntry;
      list->dirty = 1;
      found = 1;
      break;
    }
  }
  if (takeLock) RtlLeaveCriticalSection(&queue->lock.section);
  return found;
}
