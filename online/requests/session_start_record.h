// The parameter record of the session start task (kind 34): which members
// count as ready, the pre-start request's value, and whether (and for how
// many ready members) the task waits before and after the start.
#pragma once

#include <cstdint>

#include "online/requests/task_message.h"

inline constexpr uint32_t kSessionStartRecordKind = 34;

class SessionStartMessage : public TaskMessage {
 public:
  SessionStartMessage() : TaskMessage(kSessionStartRecordKind) {}
  void Reset() override;
  TaskMessage* Clone() const override;

  uint8_t memberFlags = 0;
  uint64_t preStartValue = 0;
  uint32_t waitForMembers = 0;
  uint32_t expectedMembers = 0;
};
