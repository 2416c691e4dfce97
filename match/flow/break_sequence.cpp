/*
 * Holds the rates and state words of the presentation sequences and tests a motion's end from its
 * play position. The test only reads, so it can be polled.
 */
#include "match/flow/break_sequence.h"

#include "base/blob.h"
#include "match/actors/actor.h"
#include "match/flow/flow_data.h"
#include "match/motion/task_lmog.h"

uint32_t BreakActiveWord = 0;
uint32_t BreakRestoredWord = 1;
float SceneRateFactor = 1.0f;
float FightRateFactor = 1.0f;
float OpeningParamFloat = kStandingHeight;

bool MotionEndReached(const Actor* fighter) {
  // Waits on a missing fighter or motion task would never end.
  if (fighter == nullptr) return true;
  const auto* lmog = static_cast<const TasklMoG*>(fighter->taskLinks[kTaskLinklMoG]);
  if (lmog == nullptr) return true;
  const ChannelBlock& first = lmog->channels[0];
  const PackedRecordView& record = first.motionRef;
  float frames = 0.0f;
  if (record.entriesEnd != nullptr && record.entry != nullptr) frames = float(LoadBE16(record.entry + 8));
  const float f = kMotionEndFrameStep;
  // A motion of 30 frames ends at 29 steps, where its last frame starts.
  const float end = frames * f - f;
  // Negated less-than, because a NaN compares false either way and must not keep a caller waiting.
  return !(first.position < end);
}
