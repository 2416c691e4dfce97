/*
 * Keeps jobs in a singly linked list with a cursor at the next one to run. A posted record is
 * allocated on the queue's heap and appended; running it calls the function outside the lock, then
 * stores the result, advances the cursor and frees the record unless its poster took a handle. Job
 * objects take the same path through the global queue, with their own address as the argument.
 */
#include "engine/core/async_job_queue.h"

#include <new>

#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/thread_heap.h"

AsyncJobQueue* gAsyncJobQueue = nullptr;

void ConstructAsyncJobQueue(AsyncJobQueue* queue, uint32_t heapIndex, uint32_t configuration) {
  queue->lock.held.store(0, std::memory_order_relaxed);
  queue->lock.initialised = 0;
  MutexInit(&queue->lock);
  queue->configuration = configuration;
  queue->head = nullptr;
  queue->cursor = nullptr;
  queue->heapIndex = heapIndex;
  gAsyncJobQueue = queue;
}

void DestroyAsyncJobQueue(AsyncJobQueue* queue) {
  // Another queue constructed since then keeps its place as the global one.
  if (gAsyncJobQueue == queue) gAsyncJobQueue = nullptr;
  MutexRelease(&queue->lock);
}

uint32_t PostAsyncJob(AsyncJobQueue* queue, AsyncJobFunction function, uintptr_t argument,
                      AsyncJobRecord** handle) {
  if (queue == nullptr) return 0;
  void* memory;
  {
    ScopedThreadHeap heap(queue->heapIndex);
    memory = AllocHeapBlock(sizeof(AsyncJobRecord), kAllocObject);
  }
  if (memory == nullptr) {
    // The job cannot be queued; the poster hears it instead of a crash.
    EngineLog().error("Async job could not be queued: no memory on heap {}", queue->heapIndex);
    if (handle != nullptr) *handle = nullptr;
    return 0;
  }
  auto* record = new (memory) AsyncJobRecord{0, function, argument, 0, {0}, nullptr};
  if (handle != nullptr) {
    *handle = record;
  } else {
    // Set before the append, because the record may be run and freed as soon as it is listed.
    record->autoFree = 1;
  }
  AppendAsyncJob(queue, record);
  return 1;
}

void AppendAsyncJob(AsyncJobQueue* queue, AsyncJobRecord* record) {
  MutexRecordLock lock(&queue->lock);
  record->next = nullptr;
  if (queue->head == nullptr) {
    queue->head = record;
  } else {
    AsyncJobRecord* last = queue->head;
    while (last->next != nullptr) last = last->next;
    last->next = record;
  }
  // Behind kept, finished records the cursor is 0: the new job is next.
  if (queue->cursor == nullptr) queue->cursor = record;
}

void RunAsyncJob(AsyncJobQueue* queue) {
  AsyncJobRecord* record;
  {
    MutexRecordLock lock(&queue->lock);
    record = queue->cursor;
  }
  if (record == nullptr) return;
  // Called without the lock, so jobs can be posted meanwhile.
  uint32_t result = record->function(record->argument);
  MutexRecordLock lock(&queue->lock);
  record->result = result;
  // Stored after the result, so a thread that reads 1 with acquire order also sees the result.
  record->done.store(1, std::memory_order_release);
  // Read only after the run: a job appended meanwhile may hang on this record.
  queue->cursor = record->next;
  if (record->autoFree != 0) {
    // Takes the lock again while it is held here, so the mutex must let its holder re-enter.
    RemoveAsyncJob(queue, record);
    record->~AsyncJobRecord();
    HeapFree(record, kAllocObject);
  }
}

uint32_t RemoveAsyncJob(AsyncJobQueue* queue, AsyncJobRecord* record) {
  MutexRecordLock lock(&queue->lock);
  AsyncJobRecord** link = &queue->head;
  while (*link != nullptr && *link != record) link = &(*link)->next;
  if (*link == nullptr) return 0;
  *link = record->next;
  // Removing a job that has not run skips it.
  if (queue->cursor == record) queue->cursor = record->next;
  record->next = nullptr;
  return 1;
}

AsyncJob::AsyncJob() = default;
AsyncJob::~AsyncJob() = default;

uint32_t PostAsyncJobObject(AsyncJob* job) {
  return PostAsyncJob(gAsyncJobQueue, &RunAsyncJobObject, reinterpret_cast<uintptr_t>(job), nullptr);
}

uint32_t RunAsyncJobObject(uintptr_t argument) {
  auto* job = reinterpret_cast<AsyncJob*>(argument);
  // Any other answer leaves done as it was, and the job is not queued again here.
  if (job->Run() == 0) job->done.store(1, std::memory_order_release);
  return 0;
}
