/*
 * Blends the screen effect's word and three values between a base table entry and a selected one.
 * Setters on the game thread find the task through the 'STFL' container and store an entry or a
 * step; the job run reads them, moves the level and writes the mix to the effect object. An entry
 * index of -1 means the base entry alone is shown.
 */
#include "match/arena/bout/task_ggsf.h"

#include <cmath>

#include "engine/core/heap_object.h"
#include "engine/game_root.h"
#include "match/arena/arena_data.h"
#include "match/arena/bout/task_stfl.h"
#include "match/blend_table_holder.h"
#include "match/task_tags.h"
#include "render/views/screen_effect_object.h"

void GsfJobPart::Run() { RunTaskgGsf(static_cast<TaskgGsf*>(this)); }

TaskgGsf::TaskgGsf() : TaskBase(kTaggGsf), blendLevel(kGsfRest), blendStep(kGsfRest) { payload = this; }

void RunTaskgGsf(TaskgGsf* task) {
  float step = task->blendStep.load(std::memory_order_relaxed);
  if (step != kGsfRest) {
    float level = task->blendLevel.load(std::memory_order_relaxed) + step;
    if (step > kGsfRest) {
      // Written as a negated comparison so that a level that is not a number also ends at the high
      // value.
      if (!(level < kGsfHigh)) {
        level = kGsfHigh;
        task->blendStep.store(kGsfRest, std::memory_order_relaxed);
      }
    } else if (level < kGsfRest) {
      level = kGsfRest;
      // The selection is dropped only when the level falls below rest. A level landing exactly on
      // rest keeps its entry for one more run, which then steps below, clamps and clears both
      // entry and step.
      task->entryIndex.store(-1, std::memory_order_relaxed);
      task->blendStep.store(kGsfRest, std::memory_order_relaxed);
    }
    task->blendLevel.store(level, std::memory_order_relaxed);
  }
  ScreenEffectObject* effect = gScreenEffectObject.load(std::memory_order_relaxed);
  if (effect == nullptr) return;
  int32_t selected = task->entryIndex.load(std::memory_order_relaxed);
  // The indices come from the statics and the arena managers: an index
  // outside the table writes nothing.
  const BlendEntry* base =
      GetBlendEntry(gBlendTableHolder, GetGameStatics()->S32(GameStaticsLayout::kBaseEntryIndex));
  // With nothing selected, entry 0 is looked up only to keep the index in range; the branch for -1
  // returns before using it.
  const BlendEntry* chosen = GetBlendEntry(gBlendTableHolder, selected < 0 ? 0 : selected);
  if (base == nullptr) return;
  if (selected == -1) {
    effect->blendWord.store(base->word, std::memory_order_relaxed);
    for (int j = 0; j < 3; ++j)
      effect->blendValues[j].store(kGsfScale * base->values[j], std::memory_order_relaxed);
    return;
  }
  if (chosen == nullptr) return;
  float level = task->blendLevel.load(std::memory_order_relaxed);
  effect->blendWord.store(chosen->word, std::memory_order_relaxed);
  for (int j = 0; j < 3; ++j) {
    float difference = chosen->values[j] - base->values[j];
    // A base value of 10, a chosen value of 30 and a level of 0.25 give 20 * 0.25 + 10 = 15,
    // before kGsfScale.
    effect->blendValues[j].store(kGsfScale * std::fma(difference, level, base->values[j]),
                                 std::memory_order_relaxed);
  }
}

void GetOrCreateTaskgGsf(TaskBase* member) {
  if (member == nullptr) return;
  TaskBase* found = FindTaskByTag(member, kTaggGsf);
  if (found != nullptr && found->payload != nullptr) return;
  if (TaskgGsf* task = NewHeapObject<TaskgGsf>()) member->Append(task);
}

TaskgGsf* FindTaskgGsf() {
  TaskSTFL* container = GetTaskSTFL();
  if (container == nullptr) return nullptr;
  TaskBase* found = FindTaskByTag(container, kTaggGsf);
  return found != nullptr && found->payload != nullptr ? static_cast<TaskgGsf*>(found->payload) : nullptr;
}

void SetGsfEntry(int32_t n) {
  TaskgGsf* task = FindTaskgGsf();
  // The unsigned comparison also rejects negative numbers: -1 becomes 4294967295.
  if (task == nullptr || uint32_t(n) > uint32_t(kGsfEntryLimit)) return;
  task->entryIndex.store(n - 1, std::memory_order_relaxed);
  // The step is left alone, so one already running carries the new entry up from rest.
  task->blendLevel.store(kGsfRest, std::memory_order_relaxed);
}

void SetGsfStep(float step) {
  if (TaskgGsf* task = FindTaskgGsf()) task->blendStep.store(step, std::memory_order_relaxed);
}
