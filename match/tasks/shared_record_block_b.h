// What the sound and record code read of the task-update subsystem's shared
// record block B: its slot-evaluation block and its link to the current
// arena's crowd setting. The stage's crowd code links the current arena's
// crowd setting (match/arena/stage/stage_crowd.h); nothing in the game
// gives the block a slot evaluation, so the cues that need one are skipped.
#pragma once

#include <cstdint>

class SlotTable;

inline constexpr uint32_t kCrowdLoopLimit = 10;
inline constexpr uint32_t kCrowdParameterWords = 24;
inline constexpr uint32_t kCrowdTimerWords = 17;

// The arena's crowd sounds: the count of crowd loops (at most ten are
// kept), the parameter table, the timer table (words 8 to 11, then 12 plus
// the voice step) and the loops' bands of crowd levels (lower, upper).
struct CrowdSetting {
  int32_t loopCount = 0;
  int32_t parameters[kCrowdParameterWords] = {};
  int32_t timers[kCrowdTimerWords] = {};
  int32_t thresholds[kCrowdLoopLimit][2] = {};
};

struct SharedRecordBlockB {
  SlotTable* slotEvaluation = nullptr;  // null: no slot evaluation available
  const CrowdSetting* crowdSetting = nullptr;
};
extern SharedRecordBlockB* gSharedRecordBlockB;
SharedRecordBlockB* ConstructSharedRecordBlockB(void* memory);
// Releases what the block holds (the caller frees the object).
void DestroySharedRecordBlockB(SharedRecordBlockB* block);
// The crowd setting of the current arena, or null.
inline const CrowdSetting* CurrentCrowdSetting() {
  return gSharedRecordBlockB != nullptr ? gSharedRecordBlockB->crowdSetting : nullptr;
}
