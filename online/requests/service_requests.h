// The single-task system service requests of kinds 32 and 34 to 39: each
// copies its argument record into one task message, starts one task and
// reports its outcome. Kind 39 fills the caller's output table from the
// reply's named ids, kind 38 stores the reply's word in the caller's result
// word, kinds 34 to 36 answer progress queries while their task runs, and
// kind 32 runs a full session sequence. Each ends through its own filter.
#pragma once

#include <cstdint>

#include "online/requests/request_base.h"

inline constexpr uint32_t kKind39TaskKind = 42;
inline constexpr uint32_t kKind38TaskKind = 41;
inline constexpr uint32_t kKind37TaskKind = 43;
inline constexpr uint32_t kKind34To36TaskKind = 40;
inline constexpr uint32_t kKind32TaskKind = 38;
inline constexpr uint32_t kKind34To36NoRecord = 0x10000007;
inline constexpr uint32_t kKind34To36CancelCode = 0x20000007;

class RequestKind39 : public TaskRequest {
 public:
  explicit RequestKind39(void* argument) : TaskRequest(argument, 39) {}  // RequestKind39Ctor
  uint32_t RequestStart() override;                                      // RequestKind39Start
  uint32_t RequestUpdate() override;                                     // RequestKind39Poll
  uint32_t FilterFinalStatus(uint32_t status) override;                  // FilterStatusKind39
};

class RequestKind38 : public TaskRequest {
 public:
  explicit RequestKind38(void* argument) : TaskRequest(argument, 38) {}  // RequestKind38Ctor (variant 0)
  uint32_t RequestStart() override;                                      // RequestKind38Start
  uint32_t RequestUpdate() override;                                     // RequestKind38Update
  uint32_t FilterFinalStatus(uint32_t status) override;                  // RequestKind38MapStatus

  int32_t variant = 0;
};

class RequestKind37 : public TaskRequest {
 public:
  explicit RequestKind37(void* argument) : TaskRequest(argument, 37) {}  // RequestKind37Ctor
  uint32_t RequestStart() override;                                      // RequestKind37Start
  uint32_t RequestUpdate() override;                                     // the base task update
  uint32_t FilterFinalStatus(uint32_t status) override;                  // FilterStatusKind37
};

class RequestKind34To36 : public TaskRequest {
 public:
  // kind: 34, 35 or 36 (variant 0, 1, 2).
  RequestKind34To36(void* argument, uint32_t kind);      // RequestKind34To36Ctor
  uint32_t RequestStart() override;                      // RequestKind34To36Start
  uint32_t RequestUpdate() override;                     // RequestKind34To36Poll
  uint32_t FilterFinalStatus(uint32_t status) override;  // FilterStatusKind34To36

  int32_t variant;
};

class RequestKind32 : public TaskRequest {
 public:
  explicit RequestKind32(void* argument) : TaskRequest(argument, 32) {}  // RequestKind32Ctor
  uint32_t RequestStart() override;                                      // RequestKind32Start
  uint32_t RequestUpdate() override;                                     // RequestKind32Update
  uint32_t FilterFinalStatus(uint32_t status) override;                  // FilterStatusKind32
};

// The running task's progress into the query's answer (1); 0 without a
// usable query, service, answer, running task, or when the task refuses.
uint32_t RequestKind34To36QueryProgress(RequestKind34To36* request, const void* query);
// The kinds 34-36 cancel entry: cancels with 0x20000007; answers 0.
uint32_t CancelWithCode20000007(RequestKind34To36* request);

uint32_t FilterStatusKind39(uint32_t status);
uint32_t RequestKind38MapStatus(uint32_t status);
uint32_t FilterStatusKind37(uint32_t status);
uint32_t FilterStatusKind34To36(uint32_t status);
uint32_t FilterStatusKind32(uint32_t status);
