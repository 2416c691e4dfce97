// The session creation request (kind 3): a type-3 task creates the session
// described by the type-2 argument record's SessionInfo (its slot counts,
// words, properties, data block and, for a new session, its address, id and
// key); the created session's values are written back when the record's
// control word asks for them. A failed creation runs the type-4 counterpart
// task (which also ends the quality-of-service listening) before the
// request ends. The class's own states are 1..7; 7 is the end.
#pragma once

#include <cstdint>

#include "online/requests/request_base.h"
#include "online/requests/task_kinds.h"

class NewSessionRequest : public TaskRequest {
 public:
  explicit NewSessionRequest(void* argument);  // NewSessionCtor: the time limit scaled by the session's slots
  uint32_t RequestStart() override;            // NewSessionStartOp
  uint32_t RequestUpdate() override;           // NewSessionUpdate
  uint32_t RequestCancelHook(uint32_t reason) override;  // NewSessionCancelHook

  int32_t step = 0;
};

void NewSessionStartCreate(NewSessionRequest* request);  // 1
void NewSessionTakeSession(NewSessionRequest* request);  // 2
void NewSessionStartTask4(NewSessionRequest* request);   // 4
void NewSessionFetchAck(NewSessionRequest* request);     // 5
