// The session end (kind 41) on the type-5 record buffer: the local console
// winds down its part in the session. It may tell the session (message 14),
// waits for the network core to settle, runs the type-35 task when the
// session start task had run (user flag bit 1), and ends by resetting the
// session peer manager's per-peer records and clearing the user's flag
// bits. Its own states are 1..11; 11 is the end.
#pragma once

#include <cstdint>

#include "online/online_timer.h"
#include "online/requests/request_base.h"
#include "online/requests/task_kinds.h"

class SessionInfoBuffer;

inline constexpr uint32_t kSessionEndMessage = 14;  // the session message of the first step
// The user flag bits the request reads: 1 the start task ran, 2 the network
// operation runs, 5 tell the session.
inline constexpr uint32_t kUserFlagStartTaskRan = 1;
inline constexpr uint32_t kUserFlagNetworkRuns = 2;
inline constexpr uint32_t kUserFlagTellSession = 5;
// The end's steps (`endStep`): the closing message, the network session
// left, the start task undone, the peers reset.
enum class SessionEndStep : int32_t {
  kIdle = 0,
  kSendClosing = 1,
  kCheckNetwork = 2,  // nothing ran that needs ending: on to the undo or the end
  kWaitNetworkLeft = 3,
  kNetworkLeft = 4,  // one frame
  kStartUndoTask = 5,
  kWaitUndoTask = 6,
  kUndone = 7,  // two frames
  kSettle = 8,
  kResetPeers = 9,
  kPeersReset = 10,  // one frame
  kFinished = 11,
};

// Type 35: the user index (255 none), the session's four slot words and
// whether only this console ends.
class SessionEndParams : public TaskMessage {
 public:
  SessionEndParams() : TaskMessage(kSessionEndTaskKind) {}
  void Reset() override;  // SessionEndParamsReset: the type code stays
  TaskMessage* Clone() const override;
  uint8_t userIndex = 255;
  uint32_t sessionWordA = 0, sessionWordB = 0, sessionWordC = 0, sessionWordD = 0;
  uint32_t localOnly = 0;
};

class SessionEndRequest : public TaskRequest {
 public:
  explicit SessionEndRequest(void* argument);            // SessionEndCtor
  uint32_t RequestStart() override;                      // SessionEndStart
  uint32_t RequestUpdate() override;                     // SessionEndPoll
  uint32_t RequestCancelHook(uint32_t reason) override;  // SessionEndOnCancel
  uint32_t FilterFinalStatus(uint32_t status) override;  // SessionEndMapStatus
  uint32_t RequestFire(uint32_t reason) override;        // SessionEndAbort
  // SessionEndOnMemberFailure: the own member's failure cancels with its
  // code, another member's with the time-out code.
  uint32_t OnPeerError(uint32_t peer, uint32_t code) override;

  SessionEndStep endStep = SessionEndStep::kIdle;
  OnlineTimer stepTimer;
  uint32_t aborted = 0;
};

// The record buffer when present and of type 5, else null.
SessionInfoBuffer* SessionEndArgument(RequestBase* request);
// The undo task's user and the session's four slot words from the record
// buffer; whether only this console ends stays as it was.
void SessionEndParamsFromBuffer(SessionEndParams* record, const SessionInfoBuffer* buffer);
// The record buffer's exchange flag A (its word D).
uint32_t SessionEndExchangeFlagA(const SessionInfoBuffer* buffer);
void SessionEndSendClosing(SessionEndRequest* request);
void SessionEndCheckNetwork(SessionEndRequest* request);
void SessionEndWaitNetworkLeft(SessionEndRequest* request);
void SessionEndStartUndoTask(SessionEndRequest* request);
void SessionEndWaitUndoTask(SessionEndRequest* request);
void SessionEndResetPeers(SessionEndRequest* request);
uint32_t SessionEndMapStatus(const SessionEndRequest* request, uint32_t status);
