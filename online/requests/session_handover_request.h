// The session hand-over (kind 13) on the type-7 argument record: the
// session passes to another member (the peer key). A host that announces the
// hand-over first tells the session services about the current and the new
// member (a type-10 task); every member then exchanges a sync signal with
// the others, asks the quality-of-service lookup (task 48), and takes the
// session's description: the new member keeps its own and sends it to the
// others (service message 5), the others wait for it. Each then registers
// the description with the session services (a type-11 task), which answer
// its address, id and key; the new member claims the session, and the
// request ends once the session names the new member as its host.
//
// The states (SessionHandoverState) run from the announcement to the wait
// for the new host; kSessionHandoverFinished is the end.
#pragma once

#include <cstdint>

#include "online/online_timer.h"
#include "online/requests/request_base.h"

class JoinParams;
class SessionInfo;

inline constexpr uint32_t kSessionHandoverAnnounceTask = 10;
inline constexpr uint32_t kSessionHandoverLookupTask = 48;
inline constexpr uint32_t kSessionHandoverLookupType = 47;  // the lookup message's type code
inline constexpr uint32_t kSessionHandoverDescriptionTask = 11;
// The service message that carries the session description.
inline constexpr uint32_t kSessionHandoverDescriptionMessage = 5;
// The session property that holds the argument's text after the reply.
inline constexpr uint32_t kSessionHandoverTextProperty = 0x40008109;
// The end of a reply whose text could not be kept in the session.
inline constexpr uint32_t kSessionHandoverPropertyFailed = 0x00010009;
// A description message that cannot be read.
inline constexpr uint32_t kSessionHandoverBadDescription = 0x20000006;
inline constexpr uint32_t kSessionHandoverClaimRefused = 0x40000001;
// The request's states, in the order they run; the values are the
// request's own and stay as they are.
enum SessionHandoverState : int32_t {
  kHandoverNotStarted = 0,         // before the start
  kHandoverAnnounce = 1,           // the announcement task starts
  kHandoverAnnounceWait = 2,       // its reply
  kHandoverSyncStart = 3,          // the sync timer starts
  kHandoverSyncSignal = 4,         // the sync signal
  kHandoverSyncAcks = 5,           // the acknowledgements
  kHandoverSyncDone = 6,           // the sync is over
  kHandoverLookup = 7,             // the lookup task starts
  kHandoverLookupWait = 8,         // its reply
  kHandoverClaimCheck = 9,         // the claim check
  kHandoverDescriptionStart = 10,  // the wait for the description starts
  kHandoverDescriptionWait = 11,   // the wait for the description
  kHandoverDescriptionTaken = 12,  // the description was taken
  kHandoverRegister = 13,          // the description task starts
  kHandoverRegisterWait = 14,      // its reply
  kHandoverRegistered = 15,        // the description is registered
  kHandoverSendStart = 16,         // the sending starts
  kHandoverSend = 17,              // sending the description
  kHandoverSent = 18,              // the description was sent
  kHandoverClaimStart = 19,        // the claim starts
  kHandoverClaim = 20,             // the claim
  kHandoverNewHostWait = 21,       // the wait for the new host
  kSessionHandoverFinished = 22,
};

class SessionHandoverRequest : public TaskRequest {
 public:
  explicit SessionHandoverRequest(void* argument) : TaskRequest(argument, 13) {}  // SessionHandoverCtor
  ~SessionHandoverRequest() override;  // the membership manager no longer names the new host
  uint32_t RequestStart() override;    // SessionHandoverStart
  uint32_t RequestUpdate() override;   // the state dispatcher
  uint32_t RequestCancelHook(uint32_t reason) override;  // SessionHandoverCancelHook
  uint32_t FilterFinalStatus(uint32_t status) override;  // SessionHandoverMapStatus
  // SessionHandoverOnPeerMessage: a session description (message 5) from the new
  // member becomes the argument's; a malformed one ends the request.
  uint32_t OnServiceMessage(uint32_t sender, uint32_t type, const uint8_t* data, uint32_t length) override;

  int32_t state = kHandoverNotStarted;
  OnlineTimer stateTimer;
  uint32_t sessionCopied = 0;  // the adopted flag
  int32_t handoverKey = -1;    // the new host this request named to the membership manager
};

// The argument record when present and of type 7, else null.
JoinParams* SessionHandoverArgument(RequestBase* request);
// The argument's words: the new member's key, the claim word (this console
// is the new member) and the announce word (run states 1 to 3 first).
uint32_t SessionHandoverPeerKey(const JoinParams* record);
uint32_t SessionHandoverClaimWord(const JoinParams* record);
uint32_t SessionHandoverAnnounceWord(const JoinParams* record);

// The source becomes the argument's session description, with the
// argument's own slot fills; the adopted flag is set.
void SessionHandoverAdoptSession(SessionHandoverRequest* request, const SessionInfo* source);

void SessionHandoverAnnounce(SessionHandoverRequest* request);
void SessionHandoverWaitAnnounce(SessionHandoverRequest* request);
void SessionHandoverSendSync(SessionHandoverRequest* request);
void SessionHandoverWaitSyncAcks(SessionHandoverRequest* request);
void SessionHandoverStartLookup(SessionHandoverRequest* request);
void SessionHandoverWaitLookup(SessionHandoverRequest* request);
void SessionHandoverCheckClaim(SessionHandoverRequest* request);
void SessionHandoverStartDescriptionWait(SessionHandoverRequest* request);
void SessionHandoverWaitDescription(SessionHandoverRequest* request);
void SessionHandoverRegister(SessionHandoverRequest* request);
void SessionHandoverWaitRegister(SessionHandoverRequest* request);
void SessionHandoverAfterRegister(SessionHandoverRequest* request);
void SessionHandoverStartSend(SessionHandoverRequest* request);
void SessionHandoverSendDescription(SessionHandoverRequest* request);
void SessionHandoverStartClaim(SessionHandoverRequest* request);
void SessionHandoverClaim(SessionHandoverRequest* request);
void SessionHandoverWaitNewHost(SessionHandoverRequest* request);
uint32_t SessionHandoverMapStatus(uint32_t status);
