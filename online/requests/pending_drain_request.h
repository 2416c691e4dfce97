// Two requests that run no task: kind 53 waits until no operation of the
// kinds its record lists is pending any more (the session bodies list every
// kind from 3 to 103 but their own), and kind 52 checks the operation's
// user: its sign-in information and the network link, then the sign-in
// state once the task service is ready.
#pragma once

#include <cstdint>

#include "online/requests/request_base.h"

// The statuses kind 52 ends with.
inline constexpr uint32_t kSignInCheckNotSignedIn = 0x40000004;
inline constexpr uint32_t kSignInCheckNoLink = 0x20000001;
inline constexpr uint32_t kSignInCheckSignedOut = 0x10000004;
// The sign-in state of a user signed in to the service.
inline constexpr uint32_t kSignInCheckSignedInState = 2;

class PendingDrainRequest : public TaskRequest {
 public:
  explicit PendingDrainRequest(void* argument) : TaskRequest(argument, 53) {}  // PendingDrainCtor
  uint32_t RequestStart() override;                                            // PendingDrainStart
  uint32_t RequestUpdate() override;                                           // PendingDrainPoll
};

class SignInCheckRequest : public RequestBase {
 public:
  explicit SignInCheckRequest(void* argument) : RequestBase(argument, 52) {}  // SignInCheckCtor
  uint32_t RequestStart() override;                                           // SignInCheckStart
  uint32_t RequestUpdate() override;                                          // SignInCheckPoll
  uint32_t FilterFinalStatus(uint32_t status) override;                       // SignInCheckMapStatus

  uint32_t word = 0;
};

uint32_t SignInCheckMapStatus(uint32_t status);
