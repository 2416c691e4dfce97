// The session reset (kind 7): waits until no operation of the listed kinds
// is pending any more, resets the session peer manager and waits until it
// is idle, then runs a type-8 task with the session's address, id and key.
// The class's own states are 1..9; 9 is the end.
#pragma once

#include <cstdint>

#include "online/online_array.h"
#include "online/requests/request_base.h"

inline constexpr uint32_t kSessionResetTaskKind = 8;
// The operation kinds whose pending operations the reset waits for.
inline constexpr uint32_t kKind7WaitedKinds[] = {15, 20, 42, 43, 44, 45, 46, 47, 48, 49};
// The pending kinds' list: allocation tag 3, growth step 16.
inline constexpr uint32_t kKind7PendingTag = 3;

class RequestKind7 : public TaskRequest {
 public:
  explicit RequestKind7(void* argument) : TaskRequest(argument, 7) {}  // RequestKind7Ctor
  ~RequestKind7() override;                                            // RequestKind7Dtor
  uint32_t RequestStart() override;                                    // Kind6Start
  uint32_t RequestUpdate() override;                                   // RequestKind7Update
  uint32_t FilterFinalStatus(uint32_t status) override;                // FilterStatusKind7

  int32_t step = 0;
  WordArray pendingKinds{kKind7PendingTag, nullptr, 0, 0, 16};
};

void Kind7RecordPendingKinds(RequestKind7* request);  // 1
void Kind7DropFinishedKinds(RequestKind7* request);   // 2
void Kind7WaitServiceIdle(RequestKind7* request);     // 4
void Kind7StartTask8(RequestKind7* request);          // 6
void Kind7WaitReply(RequestKind7* request);           // 7
uint32_t FilterStatusKind7(uint32_t status);
