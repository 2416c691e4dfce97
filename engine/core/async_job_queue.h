// The async job queue: any thread posts a function and argument; the I/O
// service thread runs the jobs one at a time, in posting order.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/core/mutex_record.h"

using AsyncJobFunction = uint32_t (*)(uintptr_t argument);

struct AsyncJobRecord {
  uint32_t result;
  AsyncJobFunction function;
  uintptr_t argument;
  uint32_t autoFree;           // 1: freed right after its run
  std::atomic<uint32_t> done;  // 1 once the job has run
  AsyncJobRecord* next;
};

struct AsyncJobQueue {
  MutexRecord lock;
  uint32_t configuration;
  AsyncJobRecord* head;
  AsyncJobRecord* cursor;  // next record to run
  uint32_t heapIndex;
};

extern AsyncJobQueue* gAsyncJobQueue;

void ConstructAsyncJobQueue(AsyncJobQueue* queue, uint32_t heapIndex, uint32_t configuration);
void DestroyAsyncJobQueue(AsyncJobQueue* queue);
// Appends a job; 1 when posted, 0 (with a log line) when its record could
// not be allocated. With a handle the record is stored there and kept in
// the list after its run (the poster removes and frees it).
uint32_t PostAsyncJob(AsyncJobQueue* queue, AsyncJobFunction function, uintptr_t argument,
                      AsyncJobRecord** handle);
// Runs the next job, if any (I/O service thread).
void RunAsyncJob(AsyncJobQueue* queue);
void AppendAsyncJob(AsyncJobQueue* queue, AsyncJobRecord* record);
// 1 when the record was in the list and is taken out.
uint32_t RemoveAsyncJob(AsyncJobQueue* queue, AsyncJobRecord* record);

// Base of job objects that post themselves: the derived constructor calls
// PostAsyncJobObject once it has set up its own fields.
class AsyncJob {
 public:
  AsyncJob();  // ConstructAsyncJob: done word 0
  virtual ~AsyncJob();
  // 0 when finished.
  virtual uint32_t Run() = 0;

  AsyncJob(const AsyncJob&) = delete;
  AsyncJob& operator=(const AsyncJob&) = delete;

  std::atomic<uint32_t> done{0};
};

// Posts the job object to the global queue with RunAsyncJobObject.
uint32_t PostAsyncJobObject(AsyncJob* job);
// The job function of AsyncJob objects: Run, and done word 1 when it answers 0.
uint32_t RunAsyncJobObject(uintptr_t job);
