// The row-writing request (kinds 30 and 31): every element of the type-11
// argument record becomes a row (its owner, its two 64-bit values, its flag
// byte, its key word and every schema field but the one the key word names)
// sent to one type-37 task. Kind 30 writes every row for the active user;
// kind 31 takes each row's owner from its element.
#pragma once

#include <cstdint>

#include "online/requests/request_base.h"
#include "online/requests/task_kinds.h"

class StatsWriteRequest : public TaskRequest {
 public:
  // kind: 30 or 31.
  StatsWriteRequest(void* argument, uint32_t kind);  // StatsWriteCtor
  uint32_t RequestStart() override;                  // StatsWriteStart (below)
  uint32_t RequestUpdate() override;
  uint32_t FilterFinalStatus(uint32_t status) override;  // FilterStatsWriteStatus

  int32_t kindWord;  // 0 for kind 30, 1 for kind 31
};

// The start: 1 when the rows went to a type-37 task; 0 when the request was
// completed with a failure status instead.
uint32_t StatsWriteStart(StatsWriteRequest* request);
uint32_t FilterStatsWriteStatus(uint32_t status);
