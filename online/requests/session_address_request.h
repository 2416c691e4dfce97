// The session address exchange (kind 6): a type-6 task sends the title's own
// address for the type-2 argument record's session and answers two peer
// addresses and a word; the session takes the peer address, the record the
// word, and the session peer manager is handed a set-up record for the
// session. Once the manager has settled (or the request was cancelled or
// refused), the manager is reset and a type-8 task closes the exchange.
// The class's own states are 1..13; 13 is the end.
#pragma once

#include <cstdint>

#include "online/requests/request_base.h"
#include "online/requests/task_kinds.h"
#include "online/values/id_values.h"

inline constexpr uint32_t kSessionAddressNoSessionManager = 0x10000007;

class SessionAddressRequest : public TaskRequest {
 public:
  explicit SessionAddressRequest(
      void* argument);                // SessionAddressCtor: the time limit scaled by the session's slots
  uint32_t RequestStart() override;   // SessionAddressStart
  uint32_t RequestUpdate() override;  // SessionAddressUpdate
  uint32_t RequestCancelHook(uint32_t reason) override;  // SessionAddressCancelHook
  uint32_t FilterFinalStatus(uint32_t status) override;  // MapStatus
  // The class's reply-status map (the final status of a failed exchange).
  static uint32_t MapStatus(uint32_t status);

  // The steps of the exchange (`step`); kDone ends it.
  enum Step : int32_t {
    kNotStarted = 0,
    kStartAddressTask = 1,  // the title address task with the session's address
    kTakeAddresses = 2,     // its reply: the peer addresses and the word
    kAddressesTaken = 3,
    kBeginSetup = 4,  // the session peer manager's set-up (a cancel or failure: the leave task)
    kAwaitSetup = 5,
    kQueryRecords = 6,  // the manager's record query, then the end
    kResetPeers = 7,    // the manager reset after a cancel or a failed set-up
    kAwaitReset = 8,
    kPeersReset = 9,
    kStartLeaveTask = 10,  // the session leave task closes the exchange
    kAwaitLeave = 11,
    kLeft = 12,
    kDone = 13,
  };
  int32_t step = kNotStarted;
  PeerAddressValue address;  // the own address the task answers
};

// The first step of the requests that share the start below.
inline constexpr int32_t kTaskRequestFirstStep = 1;
static_assert(SessionAddressRequest::kStartAddressTask == kTaskRequestFirstStep);
// The start the kind-6 and kind-7 classes share: a type-2 record, a task
// service and the session peer manager, then the first step (1); else
// completed (0).
uint32_t SessionAddressStart(TaskRequest* request, int32_t* step);
void SessionAddressStartTask(SessionAddressRequest* request);      // the type-6 task
void SessionAddressTakeAddresses(SessionAddressRequest* request);  // 2
void SessionAddressBeginSetup(SessionAddressRequest* request);     // 4
void SessionAddressAwaitSetup(SessionAddressRequest* request);
void SessionAddressAwaitReset(SessionAddressRequest* request);
void SessionAddressStartLeave(SessionAddressRequest* request);  // the type-8 task
void SessionAddressAwaitLeave(SessionAddressRequest* request);
