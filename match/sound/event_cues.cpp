/*
 * Turns an event key and an actor into a cue id. SelectCue finds the key's row by binary search,
 * then lets the actor's score, read from a slot evaluation, choose among the row's three cues.
 * Without an actor, the record root or an evaluation it falls back to the base cue, with no bonus.
 */
#include "match/sound/event_cues.h"

#include <cmath>

#include "engine/boot/boot_data.h"
#include "engine/game_root.h"
#include "engine/records/keyed_record_root.h"
#include "engine/slots/slot_eval.h"
#include "engine/slots/slot_keys.h"
#include "engine/slots/slot_table.h"
#include "match/actors/actor.h"
#include "match/arena/stage/stage_flags.h"
#include "match/tasks/shared_record_block_b.h"
#include "sdk/crt/crt.h"

namespace bd = boot_data;

namespace {

constexpr uint32_t kSlotKeyCount = 11;

// The actor's evaluated score: the slot evaluation of its record's keys;
// false when no evaluation is available.
bool EvaluateActor(const Actor* actor, float* score) {
  SharedRecordBlockB* block = gSharedRecordBlockB;
  if (block == nullptr || block->slotEvaluation == nullptr) return false;
  SlotSelection keys;
  // Any id that FillSlotKeys leaves unwritten stays -1.
  for (uint32_t i = 0; i < kSlotKeyCount; ++i) keys.ids[i] = -1;
  FillSlotKeys(block->slotEvaluation, &keys, actor->ActorRecordId);
  static thread_local SlotStatsRecord stats;
  // The record is static per thread and keeps the last actor's numbers, so it is cleared before
  // each evaluation.
  ClearSlotStatsRecords(&stats);
  SlotEvalStepA(block->slotEvaluation, &stats, &keys);
  *score = stats.entries[kSlotTotalEntry].floatsA[0];
  return true;
}

}  // namespace

// The search hands over a pointer to a whole row, so the key must be the row's first word and the
// rows must ascend by it as unsigned numbers.
int CompareKeyWords(const void* a, const void* b) {
  const uint32_t x = *static_cast<const uint32_t*>(a);
  const uint32_t y = *static_cast<const uint32_t*>(b);
  return x < y ? -1 : (x > y ? 1 : 0);
}

int32_t SelectCue(SoundBankSet*, uint32_t key, Actor* actor) {
  if (key == kEventKeyCrowdCall && StaticsRecordFlag() == 0) return kNoEventCue;
  const auto* row = static_cast<const bd::EventCueRow*>(crt::bsearch(
      &key, bd::kEventCueTable.rows, bd::kEventCueRows, sizeof(bd::EventCueRow), &CompareKeyWords));
  if (row == nullptr) return kNoEventCue;
  float score = 0.0f;
  if (actor == nullptr || gKeyedRecordRoot == nullptr || !EvaluateActor(actor, &score)) return row->baseCue;
  const int32_t bonus =
      GetGameStatics()->U32(GameStaticsLayout::kBonusGateWord) == 0 && actor->ActorCueBonusFlag != 0 ? 1 : 0;
  int32_t pick = row->lowCue;  // also for a score that is not a number
  if (score > bd::kEventScoreHigh) {
    pick = row->baseCue;
  } else if (score > bd::kEventScoreLow) {
    pick = row->middleCue;
  }
  // The bonus picks the id next to the chosen one: a middleCue of 50 becomes 51.
  return pick + bonus;
}
