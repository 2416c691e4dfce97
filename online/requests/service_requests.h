// The single-task system service requests of kinds 32 and 34 to 39: each
// copies its argument record into one task message, starts one task and
// reports its outcome. Kind 39 fills the caller's output table from the
// reply's named ids, kind 38 stores the reply's word in the caller's result
// word, kinds 34 to 36 answer progress queries while their task runs, and
// kind 32 runs a full session sequence. Each ends through its own filter.
#pragma once

#include <cstdint>

#include "online/requests/request_base.h"
#include "online/requests/task_kinds.h"

inline constexpr uint32_t kUserQueryNoRecord = 0x10000007;
inline constexpr uint32_t kUserQueryCancelCode = 0x20000007;

class StorageEnumerateRequest : public TaskRequest {
 public:
  explicit StorageEnumerateRequest(void* argument) : TaskRequest(argument, 39) {}  // StorageEnumerateCtor
  uint32_t RequestStart() override;                                                // StorageEnumerateStart
  uint32_t RequestUpdate() override;                                               // StorageEnumeratePoll
  uint32_t FilterFinalStatus(uint32_t status) override;  // FilterStorageEnumerateStatus
};

class StorageDownloadRequest : public TaskRequest {
 public:
  explicit StorageDownloadRequest(void* argument)
      : TaskRequest(argument, 38) {}                     // StorageDownloadCtor (variant 0)
  uint32_t RequestStart() override;                      // StorageDownloadStart
  uint32_t RequestUpdate() override;                     // StorageDownloadUpdate
  uint32_t FilterFinalStatus(uint32_t status) override;  // StorageDownloadMapStatus

  int32_t variant = 0;
};

class ServerPathRequest : public TaskRequest {
 public:
  explicit ServerPathRequest(void* argument) : TaskRequest(argument, 37) {}  // ServerPathCtor
  uint32_t RequestStart() override;                                          // ServerPathStart
  uint32_t RequestUpdate() override;                                         // the base task update
  uint32_t FilterFinalStatus(uint32_t status) override;                      // FilterServerPathStatus
};

class UserQueryRequest : public TaskRequest {
 public:
  // kind: 34, 35 or 36 (variant 0, 1, 2).
  UserQueryRequest(void* argument, uint32_t kind);       // UserQueryCtor
  uint32_t RequestStart() override;                      // UserQueryStart
  uint32_t RequestUpdate() override;                     // UserQueryPoll
  uint32_t FilterFinalStatus(uint32_t status) override;  // FilterUserQueryStatus

  int32_t variant;
};

class SessionSequenceRequest : public TaskRequest {
 public:
  explicit SessionSequenceRequest(void* argument) : TaskRequest(argument, 32) {}  // SessionSequenceCtor
  uint32_t RequestStart() override;                                               // SessionSequenceStart
  uint32_t RequestUpdate() override;                                              // SessionSequenceUpdate
  uint32_t FilterFinalStatus(uint32_t status) override;  // FilterSessionSequenceStatus
};

// The running task's progress into the query's answer (1); 0 without a
// usable query, service, answer, running task, or when the task refuses.
uint32_t UserQueryQueryProgress(UserQueryRequest* request, const void* query);
// The kinds 34-36 cancel entry: cancels with 0x20000007; answers 0.
uint32_t CancelUserQuery(UserQueryRequest* request);

uint32_t FilterStorageEnumerateStatus(uint32_t status);
uint32_t StorageDownloadMapStatus(uint32_t status);
uint32_t FilterServerPathStatus(uint32_t status);
uint32_t FilterUserQueryStatus(uint32_t status);
uint32_t FilterSessionSequenceStatus(uint32_t status);
