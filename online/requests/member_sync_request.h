// The member synchronisation (kind 40) on the type-5 record buffer: it
// brings the session's members to one agreed point. The members announce a
// fresh sequence value (message 10) and acknowledge each other's (11), the
// lowest acknowledging key leads, collects every member's key mask (12) and
// sends the go message (13); each member then sends its mode (6). The
// member counts, the session start task, the confirmation, the network
// operation, the readiness exchange (4) and the clean-up follow.
//
// Built here: the class, its start, reset, cancel and status rules, the
// announcement steps 1 to 4, the member confirmation (10), the record of
// the active members (16) and the message handler. The other steps are not
// built yet (the request waits there): the factory keeps the scripted
// request for kind 40 until they are.
#pragma once

#include <cstdint>

#include "online/online_array.h"
#include "online/online_timer.h"
#include "online/request_payloads.h"
#include "online/requests/request_base.h"

class SessionInfoBuffer;

inline constexpr uint32_t kMemberSyncKeys = 30;
// The peer messages of the exchange.
inline constexpr uint32_t kSyncReadyMessage = 4;
inline constexpr uint32_t kSyncModeMessage = 6;
inline constexpr uint32_t kSyncSequenceMessage = 10;
inline constexpr uint32_t kSyncAckMessage = 11;
inline constexpr uint32_t kSyncMaskMessage = 12;
inline constexpr uint32_t kSyncGoMessage = 13;
// The steps the failures of the announcement steps go on to.
inline constexpr int32_t kSyncClosingStep = 23;
inline constexpr int32_t kSyncFinishStep = 28;
// The leader when no key acknowledged a lower one.
inline constexpr uint32_t kSyncNoLeader = 29;
inline constexpr uint32_t kMemberSyncNoMembers = 0x40000008;
inline constexpr uint32_t kMemberSyncNoSession = 0x10000007;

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
  int32_t syncStep = 0;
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

void MemberSyncReset(MemberSyncRequest* request);
uint32_t CountActiveSyncKeys(MemberSyncRequest* request);
void SendSyncAnnouncements(MemberSyncRequest* request);
uint32_t MemberSyncMapStatus(const MemberSyncRequest* request, uint32_t status);
void MemberSyncStep1(MemberSyncRequest* request);
void MemberSyncStep2(MemberSyncRequest* request);
void MemberSyncStep3(MemberSyncRequest* request);
void MemberSyncStep4(MemberSyncRequest* request);
void MemberSyncStep10(MemberSyncRequest* request);
void MemberSyncStep16(MemberSyncRequest* request);
uint32_t MemberSyncOnAck(MemberSyncRequest* request, uint32_t key, const uint8_t* data, uint32_t length);
uint32_t MemberSyncOnKeyMask(MemberSyncRequest* request, uint32_t key, const uint8_t* data, uint32_t length);
