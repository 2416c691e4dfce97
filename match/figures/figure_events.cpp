/*
 * Forwards figure events to the reaction task, dropping an event while a stage object is missing.
 */
#include "match/figures/figure_events.h"

#include "match/arena/arena_object.h"
#include "match/motion/stage/task_auem.h"
#include "match/motion/stage/task_c3dd.h"

namespace {

bool StageReady() { return ArenaObject != nullptr && CurrentTaskC3DD != nullptr && AuemSingleton != nullptr; }

}  // namespace

void ReactionTriggerCounted(int32_t mode, int32_t n) {
  if (!StageReady()) return;
  TriggerAuemReaction(AuemSingleton, int32_t(uint8_t(mode)), int32_t(int16_t(n)), 0);
}

void ReactionTriggerPercent(int32_t mode, int32_t n, int32_t percent) {
  if (!StageReady()) return;
  // The casts wrap rather than clamp: a percent of 300 arrives as 44, an n of -1 as 255.
  TriggerAuemReaction(AuemSingleton, int32_t(uint8_t(mode)), int32_t(uint8_t(n)), int32_t(uint8_t(percent)));
}
