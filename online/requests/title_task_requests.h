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
#include "online/requests/task_kinds.h"

inline constexpr uint32_t kQosServiceLookupReplyType = 47;

class TextCheckRequest : public TaskRequest {
 public:
  explicit TextCheckRequest(void* argument) : TaskRequest(argument, 49) {}  // TextCheckCtor
  uint32_t RequestStart() override;                                         // TextCheckStart
  uint32_t RequestUpdate() override;                                        // TextCheckPoll
  uint32_t FilterFinalStatus(uint32_t status) override;                     // FilterTextCheckStatus
};

class QosServiceLookupRequest : public TaskRequest {
 public:
  explicit QosServiceLookupRequest(void* argument) : TaskRequest(argument, 50) {}  // QosServiceLookupCtor
  uint32_t RequestStart() override;                                                // QosServiceLookupStart
  uint32_t RequestUpdate() override;                                               // QosServiceLookupPoll
  uint32_t RequestCancelHook(uint32_t code) override;                              // QosServiceLookupOnCancel
  // QosServiceLookupOnMemberEvent: an error for the local peer cancels with its
  // code; answers 0 so that further listeners hear it.
  uint32_t OnPeerError(uint32_t peer, uint32_t code) override;
};

class TextEnumerateRequest : public TaskRequest {
 public:
  explicit TextEnumerateRequest(void* argument) : TaskRequest(argument, 51) {}  // TextEnumerateCtor
  uint32_t RequestStart() override;                                             // TextEnumerateStart
  uint32_t RequestUpdate() override;                                            // TextEnumeratePoll
  uint32_t RequestCancelHook(uint32_t code) override;                           // TextEnumerateOnCancel
};

// Kind 49's final filter: 0x40000004 ends as a success.
uint32_t FilterTextCheckStatus(uint32_t status);
// QosServiceLookupCancelEntry: the request's cancel with the code; answers 0.
uint32_t QosServiceLookupCancelEntry(QosServiceLookupRequest* request, uint32_t code);
