// The session search (kinds 4 and 5): the argument record's query (its two
// own words, member entries and properties, the control word and, for kind
// 5, the 84-byte block) packed into a type-5 task message together with the
// schema the caller's list wants filled; the sessions the task finds are
// then copied into the caller's list, at most the control word's many.
#pragma once

#include <cstdint>

#include "online/requests/request_base.h"
#include "online/requests/task_kinds.h"

class SessionSearchRequest : public TaskRequest {
 public:
  // kind: 4 or 5.
  SessionSearchRequest(void* argument, uint32_t kind);   // SessionSearchCtor
  uint32_t RequestStart() override;                      // SessionSearchStart
  uint32_t RequestUpdate() override;                     // SessionSearchUpdate
  uint32_t FilterFinalStatus(uint32_t status) override;  // FilterSessionSearchStatus

  uint32_t variant;  // 0 for kind 4, 1 for kind 5
};

// 0 while the task runs; 1 once the results were copied or the request
// completed with the task's mapped result.
uint32_t SessionSearchFetchResults(SessionSearchRequest* request);
uint32_t FilterSessionSearchStatus(uint32_t status);
// The final status of a session lookup (kinds 4, 5 and 6): they differ only
// in which of 0x40000007 and 0x40000008 reports a failed lookup; the
// service's failures and the other of the two read as that one.
uint32_t FilterSessionLookupStatus(uint32_t status, uint32_t lookupFailure);
