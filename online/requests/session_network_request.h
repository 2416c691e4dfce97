// The session network requests of kinds 42 to 46 (sub-kind = kind - 42) on
// the type-5 record buffer: they drive the network core of the current
// session through one of five flows and watch the members and the network
// platform meanwhile.
//   42: the members announce themselves (message 7), then the network
//      operation starts (a member joins it) and the platform settles;
//   43: the members settle, the session manager sends a network message,
//      the platform's phase is followed, and the session is told
//      (message 15);
//   44: the local switch 31 is set until the member reports it;
//   45, 46: a late join (45) or a withdrawal (46), then the wait until the
//      local console is (45) or is no longer (46) taking part.
#pragma once

#include <cstdint>

#include "online/online_timer.h"
#include "online/requests/request_base.h"
#include "online/requests/session_end_request.h"

class SessionInfoBuffer;
class UserManager;

// The flows' steps (`netStep`): each flow's own, its good end, and the
// common end every flow reaches.
enum class SessionNetworkStep : int32_t {
  kIdle = 0,
  kAnnounce = 1,  // kind 42
  kStartWhenAnnounced = 2,
  kWaitPlatformReady = 3,
  kAnnounceFlowEnd = 4,
  kSendSessionMessage = 5,  // kind 43
  kWaitMessageSettled = 6,
  kCheckPhase = 7,
  kTidyAfterPhase = 8,
  kChooseNotice = 9,
  kTellSession = 10,
  kSetSwitch = 11,  // kind 44
  kWaitSwitchReported = 12,
  kSwitchFlowEnd = 13,
  kStartMembershipChange = 14,  // kinds 45 and 46
  kJoinOrWithdraw = 15,
  kWaitTakingPart = 16,
  kMembershipFlowEnd = 17,
  kDone = 18,
};
inline constexpr uint32_t kSessionNetworkAnnounce = 7;  // the members' message of kind 42
inline constexpr uint32_t kSessionNetworkNotice = 15;   // the session message of kind 43
inline constexpr uint32_t kSessionNetworkSwitch = 31;   // kind 44's local switch
inline constexpr uint8_t kSessionNetworkMessage = 253;  // the session manager's message of kind 43
// The user flag bits the flows end with (42 sets, 43 clears bit 3; 44 sets
// bit 8) and read (2: the network operation runs; 4: tell the session).
inline constexpr uint32_t kUserFlagSessionNetwork = 3;
inline constexpr uint32_t kUserFlagSwitchSet = 8;
inline constexpr uint32_t kUserFlagTellNetwork = 4;

class SessionNetworkRequest : public RequestBase {
 public:
  SessionNetworkRequest(void* argument, uint32_t kind);  // SessionNetworkRequestCtor
  uint32_t RequestStart() override;                      // SessionNetworkStart
  uint32_t RequestUpdate() override;                     // SessionNetworkPoll
  void RequestFinish() override;                         // SessionNetworkFinish
  uint32_t FilterFinalStatus(uint32_t status) override;  // SessionNetworkMapStatus
  uint32_t RequestFire(uint32_t reason) override;        // SessionNetworkAbort

  uint32_t subKind;
  SessionNetworkStep netStep = SessionNetworkStep::kIdle;
  uint32_t aborted = 0;
  OnlineTimer stepTimer;
  uint32_t waitForClear = 0;
  uint32_t linkToggle = 1;
  uint32_t ownRole = 0;
  uint32_t announced = 0;
  uint32_t settleCount = 0;
};

// The record buffer when present and of type 5, else null.
SessionInfoBuffer* SessionNetworkArgument(RequestBase* request);
// The record buffer's mode word C.
uint32_t SessionNetworkModeC(const SessionInfoBuffer* buffer);
// Frees the user manager's key list B (the count cleared also without
// storage).
void FreeUserKeyListB(UserManager* users);
// 2 when the own member entry is in state 2, 1 in state 1, else 0 into
// ownRole; 1 when one of the tests held.
uint32_t DetermineOwnRole(SessionNetworkRequest* request);
uint32_t SessionNetworkMapStatus(const SessionNetworkRequest* request, uint32_t status);

void SessionNetworkAnnounce(SessionNetworkRequest* request);
void SessionNetworkStartWhenAnnounced(SessionNetworkRequest* request);
void SessionNetworkWaitPlatformReady(SessionNetworkRequest* request);
void SessionNetworkSendSessionMessage(SessionNetworkRequest* request);
void SessionNetworkWaitMessageSettled(SessionNetworkRequest* request);
void SessionNetworkCheckPhase(SessionNetworkRequest* request);
void SessionNetworkTidyAfterPhase(SessionNetworkRequest* request);
void SessionNetworkChooseNotice(SessionNetworkRequest* request);
void SessionNetworkTellSession(SessionNetworkRequest* request);
void SessionNetworkSetSwitch(SessionNetworkRequest* request);
void SessionNetworkWaitSwitchReported(SessionNetworkRequest* request);
void SessionNetworkStartMembershipChange(SessionNetworkRequest* request);
void SessionNetworkJoinOrWithdraw(SessionNetworkRequest* request);
void SessionNetworkWaitTakingPart(SessionNetworkRequest* request);
