// Kinds 17-22: the voice chat manager's roster queried and set as tasks.
// The two setting tasks work in Process (the local flag, the game's mute of
// members); the four queries complete at once and read the manager when
// their results are collected (the local flag, and per member: muted, has
// voice, talking). Without the manager they fail with the general code.
#pragma once

#include "online/requests/task_kinds.h"
#include "online/tasks/online_task.h"

class VoiceLocalFlagSetTask : public OnlineTask {
 public:
  explicit VoiceLocalFlagSetTask(TaskMessage* params);
  uint32_t Validate() override;
  uint32_t Process() override;
};

class VoiceLocalFlagQueryTask : public OnlineTask {
 public:
  explicit VoiceLocalFlagQueryTask(TaskMessage* params);
  uint32_t GetResults(void* results) override;
};

class VoiceGameMuteSetTask : public OnlineTask {
 public:
  explicit VoiceGameMuteSetTask(TaskMessage* params);
  uint32_t Validate() override;
  uint32_t Process() override;
};

// Kinds 20-22: one word per member of the parameters, by the kind.
class VoiceMemberQueryTask : public OnlineTask {
 public:
  VoiceMemberQueryTask(TaskMessage* params, uint32_t kind);
  uint32_t GetResults(void* results) override;
  uint32_t kind;
};
