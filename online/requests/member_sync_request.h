// The member synchronisation (kind 40) on the type-5 record buffer: it
// brings the session's members to one agreed point. The members announce a
// fresh sequence value (message 10) and acknowledge each other's (11), the
// lowest acknowledging key leads, collects every member's key mask (12) and
// sends the go message (13); each member then sends its mode (6). The
// member counts, the session start task, the confirmation, the network
// operation, the readiness exchange (4) and the clean-up follow.
//
// Steps 1-4 the announcement and the election, 5/6 the counts and the
// session start task, 7-10 the confirmation, 11/12 the network operation,
// 13-16 the readiness exchange, 17-21 the undoing on failure (the network
// operation, then the start task through the type-35 task), 22-27 the
// closing messages, 28 the end.
#pragma once

#include <cstdint>

#include "online/online_array.h"
#include "online/online_timer.h"
#include "online/request_payloads.h"
#include "online/requests/request_base.h"
#include "online/requests/session_start_record.h"
#include "online/values/id_values.h"

class SessionInfoBuffer;

inline constexpr uint32_t kMemberSyncKeys = 30;
// The peer messages of the exchange.
inline constexpr uint32_t kSyncReadyMessage = 4;
inline constexpr uint32_t kSyncModeMessage = 6;
inline constexpr uint32_t kSyncSequenceMessage = 10;
inline constexpr uint32_t kSyncAckMessage = 11;
inline constexpr uint32_t kSyncMaskMessage = 12;
inline constexpr uint32_t kSyncGoMessage = 13;
// The exchange's steps (`syncStep`), in the order of a successful one:
// announce, elect, start the session task, confirm the members, the network
// operation, the ready round; a failure after the start undoes the network
// operation and the start task, and every path ends through the closing
// steps.
enum class MemberSyncStep : int32_t {
  kIdle = 0,
  kAnnounce = 1,          // the own sequence to every member
  kElectLeader = 2,       // the lowest acknowledged key leads
  kCollectMasks = 3,      // the leader: every member's key mask, then "go"
  kGoAndMode = 4,         // the others: the "go", then the mode to all
  kStartSessionTask = 5,  // the session start task, once the pairs are in
  kWaitSessionTask = 6,   // its reply
  kSendConfirmCode = 7,   // the confirmation code in the latency report
  kStartConfirmTimer = 8,
  kSendMemberCounts = 9,  // the leader's settings, the mode and the count
  kConfirmMembers = 10,   // every member confirmed and in play
  kStartNetworkOp = 11,   // the network session operation
  kWaitNetworkOp = 12,
  kStartReadyTimer = 13,
  kSendReady = 14,          // the ready message to every member
  kWaitReadyReplies = 15,   // each joined member's reply
  kRecordMembers = 16,      // the members in play kept: done
  kChooseNetworkUndo = 17,  // a failure after the start: undo what ran
  kUndoNetworkOp = 18,
  kWaitNetworkUndone = 19,
  kStartUndoTask = 20,  // the start task undone
  kWaitUndoTask = 21,
  kUndone = 22,           // one frame before the closing
  kClosing = 23,          // the closing steps' timer; announcement failures go here
  kSendClosingCode = 24,  // the closing code in the latency report
  kClosingPeerFlags = 25,
  kChooseClosingExchange = 26,
  kSendClosingMessage = 27,
  kFinish = 28,  // the request ends with its status
};
// The leader when no key acknowledged a lower one.
inline constexpr uint32_t kSyncNoLeader = 29;
inline constexpr uint32_t kMemberSyncNoMembers = 0x40000008;
inline constexpr uint32_t kMemberSyncNoSession = 0x10000007;
inline constexpr uint32_t kMemberSyncStartTask = 34;
inline constexpr uint32_t kMemberSyncUndoTask = 35;
// The most members of kind 1, and of kinds 1 and 2 together, a session
// start takes.
inline constexpr uint32_t kSyncMostPlayers = 6;
inline constexpr uint32_t kSyncMostMembers = 12;
inline constexpr uint32_t kSyncConfirmCode = 2;
inline constexpr uint32_t kSyncClosingCode = 1;
inline constexpr uint32_t kSyncMemberMessage = 8;
inline constexpr uint32_t kSyncClosingMessage = 14;
// User flag bits: 1 the start task ran, 2 the network operation ran, 6 the
// members were recorded.
inline constexpr uint32_t kSyncFlagStartTask = 1;
inline constexpr uint32_t kSyncFlagNetwork = 2;
inline constexpr uint32_t kSyncFlagRecorded = 6;

// The session start task's record as the member synchronisation fills it:
// the task reads the start record's words (the session's 64-bit value and
// the member count); the user, session id and key, the session's word and
// the own key travel with it.
class SessionStartParams : public SessionStartMessage {
 public:
  SessionStartParams() = default;
  void Reset() override;  // SessionStartParamsReset: the type code stays
  TaskMessage* Clone() const override;
  uint8_t userIndex = 255;
  SessionIdValue sessionId;
  SessionKeyValue sessionKey;
  uint32_t serviceWord = 0;
  uint32_t spareWord = 0;
  uint32_t ownKey = 0;
};
void SessionStartParamsAssign(SessionStartParams* record, const SessionStartParams* other);

struct MemberReply {
  uint32_t received = 0;
  uint32_t value = 0;
};

class MemberSyncRequest : public RequestBase {
 public:
  explicit MemberSyncRequest(void* argument);                  // MemberSyncRequest construction
  ~MemberSyncRequest() override;                               // MemberSyncDtor
  uint32_t RequestStart() override;                            // MemberSyncStart
  uint32_t RequestUpdate() override;                           // MemberSyncPoll
  uint32_t RequestCancelHook(uint32_t reason) override;        // MemberSyncOnCancel
  uint32_t FilterFinalStatus(uint32_t status) override;        // MemberSyncMapStatus
  uint32_t RequestFire(uint32_t reason) override;              // AbortWithCode
  uint32_t OnPeerError(uint32_t key, uint32_t code) override;  // OnMemberFailure
  // MemberSyncOnPeerMessage: kinds 4, 11, 12 and 13 (1 when consumed).
  uint32_t OnServiceMessage(uint32_t sender, uint32_t type, const uint8_t* data, uint32_t length) override;

  OptionalWord retriesLeft;
  MemberSyncStep syncStep = MemberSyncStep::kIdle;
  OnlineTimer stepTimer;
  uint32_t expectedMemberCount = 0;
  TaskHandle taskHandle;
  uint32_t readyPayload = 0;
  uint32_t aborted = 0;
  MemberReply memberReplies[kMemberSyncKeys];
  uint32_t isLeader = 0;
  uint32_t maskMismatch = 0;
  uint32_t localSequence = 0;
  WordArray ackedKeys{1, nullptr, 0, 0, 16};
  WordArray pendingMaskKeys{1, nullptr, 0, 0, 16};
  WordArray reportedMasks{1, nullptr, 0, 0, 16};
  uint32_t goReceived = 0;
  uint32_t requiredMemberCount = 0;
};

// The record buffer when present and of type 5, else null.
SessionInfoBuffer* MemberSyncArgument(RequestBase* request);
// The record buffer's words the exchange reads.
uint32_t MemberSyncModeA(const SessionInfoBuffer* buffer);
uint32_t MemberSyncModeB(const SessionInfoBuffer* buffer);
uint32_t MemberSyncExchangeFlagA(const SessionInfoBuffer* buffer);
uint32_t MemberSyncExchangeFlagB(const SessionInfoBuffer* buffer);
uint32_t MemberSyncRequiredCount(const SessionInfoBuffer* buffer);
uint32_t MemberSyncClosingExchange(const SessionInfoBuffer* buffer);
uint32_t MemberSyncNetworkParam(const SessionInfoBuffer* buffer);
uint32_t MemberSyncBlobId(const SessionInfoBuffer* buffer);

void MemberSyncReset(MemberSyncRequest* request);
uint32_t CountActiveSyncKeys(MemberSyncRequest* request);
void SendSyncAnnouncements(MemberSyncRequest* request);
uint32_t MemberSyncMapStatus(const MemberSyncRequest* request, uint32_t status);
void MemberSyncAnnounce(MemberSyncRequest* request);
void MemberSyncElectLeader(MemberSyncRequest* request);
void MemberSyncCollectMasks(MemberSyncRequest* request);
void MemberSyncGoAndMode(MemberSyncRequest* request);
void MemberSyncStartSessionTask(MemberSyncRequest* request);
void MemberSyncWaitSessionTask(MemberSyncRequest* request);
void MemberSyncSendConfirmCode(MemberSyncRequest* request);
void MemberSyncStartConfirmTimer(MemberSyncRequest* request);
void MemberSyncSendMemberCounts(MemberSyncRequest* request);
void MemberSyncConfirmMembers(MemberSyncRequest* request);
void MemberSyncStartNetworkOp(MemberSyncRequest* request);
void MemberSyncWaitNetworkOp(MemberSyncRequest* request);
void MemberSyncStartReadyTimer(MemberSyncRequest* request);
void MemberSyncSendReady(MemberSyncRequest* request);
void MemberSyncWaitReadyReplies(MemberSyncRequest* request);
void MemberSyncChooseNetworkUndo(MemberSyncRequest* request);
void MemberSyncUndoNetworkOp(MemberSyncRequest* request);
void MemberSyncWaitNetworkUndone(MemberSyncRequest* request);
void MemberSyncStartUndoTask(MemberSyncRequest* request);
void MemberSyncWaitUndoTask(MemberSyncRequest* request);
void MemberSyncSendClosingCode(MemberSyncRequest* request);
void MemberSyncChooseClosingExchange(MemberSyncRequest* request);
void MemberSyncSendClosingMessage(MemberSyncRequest* request);
// 1 when finished; the request then ends with its status.
uint32_t MemberSyncFinish(MemberSyncRequest* request);
void MemberSyncRecordMembers(MemberSyncRequest* request);
uint32_t MemberSyncOnAck(MemberSyncRequest* request, uint32_t key, const uint8_t* data, uint32_t length);
uint32_t MemberSyncOnKeyMask(MemberSyncRequest* request, uint32_t key, const uint8_t* data, uint32_t length);
