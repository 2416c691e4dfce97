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

  int32_t step = 0;
  PeerAddressValue address;  // the own address the task answers
};

// The start the kind-6 and kind-7 classes share: a type-2 record, a task
// service and the session peer manager, then state 1 (1); else completed
// (0).
uint32_t SessionAddressStart(TaskRequest* request, int32_t* step);
void SessionAddressStep1(SessionAddressRequest* request);          // the type-6 task
void SessionAddressTakeAddresses(SessionAddressRequest* request);  // 2
void SessionAddressBeginSetup(SessionAddressRequest* request);     // 4
void SessionAddressStep5(SessionAddressRequest* request);
void SessionAddressStep8(SessionAddressRequest* request);
void SessionAddressStep10(SessionAddressRequest* request);  // the type-8 task
void SessionAddressStep11(SessionAddressRequest* request);
