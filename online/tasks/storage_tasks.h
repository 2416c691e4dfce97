// The tasks on files the platform stores for a signed-in user: kind 42
// lists the files under a name pattern, kind 43 runs the platform's request
// on one named file, kind 41 downloads one file into the caller's buffer
// (a registered message block) and answers progress queries. Each first has
// the platform build the server path (the name converted to UTF-16, at most
// 254 characters). The enumeration's entries and paths are read only within
// the buffer the task gave the platform.
#pragma once

#include <cstdint>

#include "online/requests/task_kinds.h"
#include "online/tasks/online_task.h"
#include "runtime/xapi/xapi_types.h"

// The parameter record kind 43 reads (the kind-40 record).
inline constexpr uint32_t kStorageFileParamsKind = 40;
inline constexpr uint32_t kStorageServerPathBytes = 512;
// Room the enumeration gives each entry: the 65-byte entry and a 255-unit path.
inline constexpr uint32_t kStorageEnumRoomPerEntry = 575;
inline constexpr uint32_t kStorageTransferResultBytes = 20;
inline constexpr uint32_t kStorageResultEntryRefused = 0x20001;

// The steps every storage task shares, and the server path it needs.
class StorageTaskBase : public OnlineTask {
 public:
  explicit StorageTaskBase(TaskMessage* params);

  OVERLAPPED request{};
  uint8_t serverPath[kStorageServerPathBytes] = {};

 protected:
  // Step 0: 1 when the path is built (step 1), else the step is set (0 to
  // wait for the manager, 6 on a failure with its result).
  uint32_t BuildServerPath(uint32_t storageKind, uint8_t userIndex, const char* name, bool nameRequired,
                           bool allowPattern, uint64_t ownerId, const uint32_t* key);
  void Fail(uint32_t hr);
  // The task ends at once with the result code.
  void EndWith(uint32_t result);
  // The issue step's end: a request refused at once fails the task; one
  // that was taken starts the timer and the wait step. Answers 0.
  uint32_t Issued(uint32_t hr);
  // The wait step's end: 0 while the request is pending; a failed one
  // fails the task, a finished one moves on to the waited step.
  uint32_t Completed();
  // The wait for the posted request (the wait step): a cancel worker that
  // runs is serviced to its end; a time-out (and a cancel message, when it
  // may shorten the request) sets its result and cancels the request on
  // the worker, or at once when none can start; a completed request moves
  // on to the waited step, a failed one fails the task. Answers 0.
  uint32_t WaitForRequest(TaskWorkItem* cancelWorker, bool cancelShortens);
  // The steps from the wait on, for a task whose wait is WaitForRequest's:
  // the wait, the waited step (on to the done step), the done step
  // (answers 1); any other step answers 0.
  uint32_t RequestEndSteps(TaskWorkItem* cancelWorker, bool cancelShortens);
};

class StorageEnumerateTask : public StorageTaskBase {
 public:
  explicit StorageEnumerateTask(TaskMessage* params);
  ~StorageEnumerateTask() override;
  uint32_t Validate() override;
  uint32_t Start() override;
  uint32_t Process() override;
  // The result object of kind 42 (StorageEnumerateReply): the total, one record per
  // file (its name from the last separator on, the owner, the entry's value
  // and type).
  uint32_t GetResults(void* results) override;

  TaskWorkItem cancelWorker;
  uint32_t resultsSize = 0;
  uint8_t* results = nullptr;  // owned
};

class StoragePathRequestTask : public StorageTaskBase {
 public:
  explicit StoragePathRequestTask(TaskMessage* params);
  ~StoragePathRequestTask() override;
  uint32_t Start() override;
  uint32_t Process() override;
  uint32_t GetResults(void* results) override;

  TaskWorkItem cancelWorker;
};

class StorageDownloadTask : public StorageTaskBase {
 public:
  explicit StorageDownloadTask(TaskMessage* params);
  ~StorageDownloadTask() override;
  uint32_t Validate() override;
  uint32_t Start() override;
  uint32_t Process() override;
  // The result object of kind 41 (StorageDownloadReply): the first word of the
  // transfer's result block (the bytes transferred).
  uint32_t GetResults(void* results) override;
  // A progress query (type 2; TaskProgressQuery): its result word gets the
  // percentage.
  uint32_t HandleMessage(const TaskMessage* message) override;

  uint8_t transferResult[kStorageTransferResultBytes] = {};
};
