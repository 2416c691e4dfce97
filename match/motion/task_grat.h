// The 'gRAT' task: a table of ten byte entries that motion events set for
// the actor's current action, kept in the actor's motion task list. Least
// form: the task's table and the setter of the events; the table's use
// belongs to the motion tasks, which are not built yet.
#pragma once

#include <cstdint>

#include "engine/core/task_list.h"

class Actor;

inline constexpr int32_t kGratEntryCount = 10;
inline constexpr uint8_t kGratEntryCleared = 255;

class TaskgRAT : public TaskBase {
 public:
  // Tag 'gRAT', payload the task itself, every entry cleared.
  explicit TaskgRAT(Actor* actor);

  Actor* actor;
  uint8_t entries[kGratEntryCount] = {
      kGratEntryCleared, kGratEntryCleared, kGratEntryCleared, kGratEntryCleared, kGratEntryCleared,
      kGratEntryCleared, kGratEntryCleared, kGratEntryCleared, kGratEntryCleared, kGratEntryCleared};
  int32_t actionWord = 0;  // the action the entries were set for
};

// Finds the actor's 'gRAT' task in its motion task list, making one on the
// current heap and appending it when there is none. Index 0..9: entry index
// = value (its low byte) and the task's action word = the actor's action id;
// index 10..19: entry index - 10 is cleared (255). Nothing for a null actor,
// an actor without a motion task list, a failed allocation, or an index
// outside 0..19 (the index comes from event data).
void SetGratEntry(Actor* actor, int32_t value, int32_t index);
