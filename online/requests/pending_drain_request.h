// Two requests that run no task: kind 53 waits until no operation of the
// kinds its record lists is pending any more (the session bodies list every
// kind from 3 to 103 but their own), and kind 52 checks the operation's
// user: its sign-in information and the network link, then the sign-in
// state once the task service is ready.
#pragma once

#include <cstdint>

#include "online/requests/request_base.h"

// The statuses kind 52 ends with.
inline constexpr uint32_t kKind52NotSignedIn = 0x40000004;
inline constexpr uint32_t kKind52NoLink = 0x20000001;
inline constexpr uint32_t kKind52SignedOut = 0x10000004;
// The sign-in state of a user signed in to the service.
inline constexpr uint32_t kKind52SignedInState = 2;

class RequestKind53 : public TaskRequest {
 public:
  explicit RequestKind53(void* argument) : TaskRequest(argument, 53) {}  // RequestKind53Ctor
  uint32_t RequestStart() override;                                      // RequestKind53Start
  uint32_t RequestUpdate() override;                                     // RequestKind53Poll
};

class RequestKind52 : public RequestBase {
 public:
  explicit RequestKind52(void* argument) : RequestBase(argument, 52) {}  // RequestKind52Ctor
  uint32_t RequestStart() override;                                      // RequestKind52Start
  uint32_t RequestUpdate() override;                                     // RequestKind52Poll
  uint32_t FilterFinalStatus(uint32_t status) override;                  // RequestKind52MapStatus

  uint32_t word = 0;
};

uint32_t RequestKind52MapStatus(uint32_t status);
