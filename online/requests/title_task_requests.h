// The title's single-task requests of kinds 49, 50 and 51: kind 49 sends the
// user and a list of texts to a type-47 task and appends the words it
// answers to the caller's output; kind 50 asks a type-47 task for the user
// and sets the caller's result word to 1 when it succeeds (an error the
// session reports for the local peer cancels it); kind 51 sends the user, a
// value and a text to a type-50 task and appends the entries it answers to
// the caller's output.
#pragma once

#include <cstdint>

#include "online/requests/request_base.h"

inline constexpr uint32_t kKind49TaskKind = 47;
inline constexpr uint32_t kKind50TaskKind = 48;
inline constexpr uint32_t kKind50ReplyType = 47;
inline constexpr uint32_t kKind51TaskKind = 50;

class RequestKind49 : public TaskRequest {
 public:
  explicit RequestKind49(void* argument) : TaskRequest(argument, 49) {}  // RequestKind49Ctor
  uint32_t RequestStart() override;                                      // RequestKind49Start
  uint32_t RequestUpdate() override;                                     // RequestKind49Poll
  uint32_t FilterFinalStatus(uint32_t status) override;                  // FilterStatusKind49
};

class RequestKind50 : public TaskRequest {
 public:
  explicit RequestKind50(void* argument) : TaskRequest(argument, 50) {}  // RequestKind50Ctor
  uint32_t RequestStart() override;                                      // RequestKind50Start
  uint32_t RequestUpdate() override;                                     // RequestKind50Poll
  uint32_t RequestCancelHook(uint32_t code) override;                    // RequestKind50OnCancel
  // RequestKind50OnMemberEvent: an error for the local peer cancels with its
  // code; answers 0 so that further listeners hear it.
  uint32_t OnPeerError(uint32_t peer, uint32_t code) override;
};

class RequestKind51 : public TaskRequest {
 public:
  explicit RequestKind51(void* argument) : TaskRequest(argument, 51) {}  // RequestKind51Ctor
  uint32_t RequestStart() override;                                      // RequestKind51Start
  uint32_t RequestUpdate() override;                                     // RequestKind51Poll
  uint32_t RequestCancelHook(uint32_t code) override;                    // RequestKind51OnCancel
};

// Kind 49's final filter: 0x40000004 ends as a success.
uint32_t FilterStatusKind49(uint32_t status);
// RequestKind50CancelEntry: the request's cancel with the code; answers 0.
uint32_t RequestKind50CancelEntry(RequestKind50* request, uint32_t code);
