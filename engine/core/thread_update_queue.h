// Thread update queues: a thread that builds many objects queues their
// frame and job handlers in its own queue; the game thread moves them into
// the main dispatcher at the start of each frame. Slot 0's owner holds its
// queue lock whenever it works and releases it only while it waits for a
// merge. Owners of slots 1 and 2 hold it (MutexLock) around each object they
// build while frames run: a handler is queued by its base constructor, and
// the lock keeps the merge away until the derived parts are built too.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/core/dispatcher.h"
#include "runtime/xapi/xapi_types.h"

inline constexpr uint32_t kThreadQueueSlots = 3;
inline constexpr uint32_t kThreadQueueCapacity = 1000;

class ThreadUpdateQueue {
 public:
  // ConstructThreadUpdateQueue: binds the queue of the calling thread to
  // the slot (0 to 2); slot 0's owner takes the queue lock and keeps it.
  explicit ThreadUpdateQueue(uint32_t slot);
  // DestroyThreadUpdateQueue.
  virtual ~ThreadUpdateQueue();

  ThreadUpdateQueue(const ThreadUpdateQueue&) = delete;
  ThreadUpdateQueue& operator=(const ThreadUpdateQueue&) = delete;

  std::atomic<uint32_t> waiting{0};
  MutexRecord lock;
  GroupRecord jobHandlers;
  GroupRecord frameHandlers;
  GroupRecord serialHandlers;
  uint64_t ownerThreadId;
  HANDLE mergeEvent;
};

struct ThreadQueueSlot {
  std::atomic<uint64_t> threadId{0};
  std::atomic<ThreadUpdateQueue*> queue{nullptr};
};
extern ThreadQueueSlot ThreadQueueTable[kThreadQueueSlots];

ThreadUpdateQueue* DeleteThreadUpdateQueue(ThreadUpdateQueue* queue, uint32_t flags);
// The queue bound to the thread id, or null.
ThreadUpdateQueue* GetThreadManager(uint64_t threadId);
// Game thread: moves the queued handlers into the dispatcher when the queue
// lock is free, then signals the merge event.
void MergeThreadQueue(ThreadUpdateQueue* queue);
// Slot 0's owner: lets go of its queue lock until the next merge.
void SyncThreadUpdateQueue(ThreadUpdateQueue* queue);
// 1 while the queue's owner is parked in SyncThreadUpdateQueue until the
// next merge (the merge has not been signalled yet); 0 otherwise and for null.
uint32_t ThreadUpdateQueueAwaitsMerge(ThreadUpdateQueue* queue);

// Run by the frame's update between the merge of the threads' queues and
// the frame's handlers (null: nothing). The merge lets a parked thread go;
// a scripted run on the fixed clock waits here for it to park again, so
// that what its pass does is seen on the same frame in every run, not
// raced by the frame's own reads.
void SetAfterThreadQueueMerge(void (*hook)());
void RunAfterThreadQueueMerge();

// Used by the handler classes: append to, or mark removed in, the calling
// thread's queue, under the queue lock. Answers whether it did.
uint32_t QueueFrameHandler(ThreadUpdateQueue* queue, FrameHandler* handler);
uint32_t QueueJobHandler(ThreadUpdateQueue* queue, JobHandler* handler);
uint32_t UnqueueFromList(ThreadUpdateQueue* queue, GroupRecord* list, void* handler, bool takeLock);
