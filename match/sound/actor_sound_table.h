// The sound system's per-actor sound state: one record per actor table
// slot and the crowd sounds of the match. Each frame the tracking routines
// turn what changed in each actor's action into trigger flags; the trigger
// pass then plays the one-shots, starts and stops the loops and keeps the
// handles; the crowd routine keeps the crowd's excitement level and
// crossfades up to ten crowd loops with it; the timed loops give each actor
// five reaction loops and two voice cues.
#pragma once

#include <cstdint>

#include "match/tasks/shared_record_block_b.h"

inline constexpr uint32_t kActorSoundSlots = 9;
inline constexpr uint32_t kTimedLoopCount = 5;

struct TimedLoop {
  uint32_t handle;
  uint32_t trigger;
  uint32_t gate;
  uint32_t timer;
};

struct ActorSoundRecord {
  int32_t action, actionState, actionParam;
  int32_t prevAction, prevActionState, prevActionParam;
  uint32_t actionChanged;
  uint32_t stateChanged;
  uint32_t live;
  uint32_t trigA, trigB, trigC, trigD, trigE;
  uint32_t reserved;
  uint32_t trigF;
  int32_t glmsLast;
  uint32_t loopA, trigLoopA, keepLoopA;
  uint32_t loopB, trigLoopB, keepLoopB;
  uint32_t loopC, trigLoopC, keepLoopC;
  uint32_t loopD, trigLoopD, keepLoopD, latchLoopD;
  uint32_t trigRiseKey, latchRiseKey, trigFallKey, holdRiseKey;
  TimedLoop timedLoops[kTimedLoopCount];
  uint32_t voiceHandles[2];
  uint32_t voiceRequest;
  uint32_t voiceKind;
  uint32_t voiceTrigger;
  uint32_t voiceTimers[2];
};
static_assert(sizeof(ActorSoundRecord) == 61 * 4);

class ActorSoundTable {
 public:
  explicit ActorSoundTable(uint32_t heapCategory);  // ActorSoundTableInit

  uint32_t heapCategory;
  uint32_t enabled = 0;
  uint32_t crowdActive = 0;
  ActorSoundRecord records[kActorSoundSlots];
  uint32_t crowdEdge = 0;
  uint32_t crowdFlag = 0;
  uint32_t crowdSwitch = 0;
  uint32_t crowdIdleTicks = 0;
  int32_t crowdSmoothed = 0;
  int32_t crowdLevel = 0;
  int32_t crowdHold = -1;
  uint32_t crowdStepTicks = 0;
  uint32_t crowdWordD = 0;
  uint32_t crowdHandles[kCrowdLoopLimit];
  // 1 from a stop (a fight's end, a quit from the pause menu) until the next
  // start: the crowd and the timed loops stay silent meanwhile, as the scene
  // hold keeps them after a match ends (nothing raises the hold here).
  uint32_t crowdHeld = 0;
};

uint32_t StartActorSoundTable(ActorSoundTable* table);
uint32_t StopActorSoundTable(ActorSoundTable* table);
void ResetActorSoundTable(ActorSoundTable* table);
// 1 when the table ran (enabled), else 0.
uint32_t UpdateActorSoundTable(ActorSoundTable* table);
// The sound system's destructor clears `enabled` and `crowdActive` so.
void ClearSoundTableSwitches(ActorSoundTable* table);

// The frame's steps, in the order UpdateActorSoundTable runs them.
uint32_t TrackActorActions(ActorSoundTable* table);
void UpdateCrowdSounds(ActorSoundTable* table);
void UpdateTimedLoops(ActorSoundTable* table);
uint32_t PlayActorTriggerCues(ActorSoundTable* table);

// The crowd setting's base level (parameter word 17).
inline constexpr uint32_t kCrowdBaseLevelWord = 17;
