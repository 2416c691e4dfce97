// The statistics read (kind 33): a type-36 query built from the argument
// record's query and the reader's first item, then the rows the task answers
// copied into the reader's items, filtered and held to its capacity.
#pragma once

#include <cstdint>

#include "online/requests/request_base.h"
#include "online/requests/task_kinds.h"

class StatsReadRequest : public TaskRequest {
 public:
  explicit StatsReadRequest(void* argument) : TaskRequest(argument, 33) {}  // StatsReadCtor
  uint32_t RequestStart() override;
  uint32_t RequestUpdate() override;
  uint32_t FilterFinalStatus(uint32_t status) override;  // FilterStatsReadStatus
};

class StatsReadMessage;
// 1, or 0 after completing the request with an error.
uint32_t StatsReadFillFields(StatsReadRequest* request, StatsReadMessage* message);
uint32_t FilterStatsReadStatus(uint32_t status);
