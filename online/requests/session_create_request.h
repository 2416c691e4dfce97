// The session creation request (kind 3): a type-3 task creates the session
// described by the type-2 argument record's SessionInfo (its slot counts,
// words, properties, data block and, for a new session, its address, id and
// key); the created session's values are written back when the record's
// control word asks for them. A failed creation runs the type-4 counterpart
// task (which also ends the quality-of-service listening) before the
// request ends. The class's own states are
// the NewSessionStep values.
#pragma once

#include <cstdint>

#include "online/requests/request_base.h"
#include "online/requests/task_kinds.h"

// The request's own steps; the values stay as they are.
enum NewSessionStep : int32_t {
  kNewSessionNotStarted = 0,  // before the start
  kNewSessionCreate = 1,      // the creation task starts
  kNewSessionCreateWait = 2,  // the wait for its reply
  kNewSessionCreated = 3,     // the session was created
  kNewSessionUndo = 4,        // the counterpart task starts after a failed creation
  kNewSessionUndoWait = 5,    // the wait for it
  kNewSessionUndone = 6,      // the counterpart is over
  kNewSessionFinished = 7,    // the end
};

class NewSessionRequest : public TaskRequest {
 public:
  explicit NewSessionRequest(void* argument);  // NewSessionCtor: the time limit scaled by the session's slots
  uint32_t RequestStart() override;            // NewSessionStartOp
  uint32_t RequestUpdate() override;           // NewSessionUpdate
  uint32_t RequestCancelHook(uint32_t reason) override;  // NewSessionCancelHook

  int32_t step = kNewSessionNotStarted;
};

void NewSessionStartCreate(NewSessionRequest* request);  // kNewSessionCreate
void NewSessionTakeSession(NewSessionRequest* request);  // kNewSessionCreateWait
void NewSessionStartUndo(NewSessionRequest* request);    // kNewSessionUndo
void NewSessionFetchAck(NewSessionRequest* request);     // kNewSessionUndoWait
