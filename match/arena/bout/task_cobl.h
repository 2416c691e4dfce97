// The 'COBL' task: a small arena object spawned from a descriptor (by the
// 'S4AT' spawn command), under an actor's task list or the scene's. Least
// form: the descriptor, its initialiser and the builder that makes the task
// and places it; the object's update and drawing belong to the arena, which
// is not built yet.
#pragma once

#include <cstdint>

#include "engine/core/task_list.h"

// Twelve 32-bit fields.
struct CoblDescriptor {
  int32_t valueA;     // field 1: three byte values
  int32_t valueB;     // field 2
  int32_t valueC;     // field 3
  int32_t flagWord;   // field 4: 128 from the script
  float scale;        // field 5
  float rateA;        // field 6
  float rateB;        // field 7
  int32_t actorSlot;  // field 8: the owning actor's table index, or -1 for the scene
  int32_t linkWord;   // field 9: -1 for none
  int32_t reserved[3];
};
static_assert(sizeof(CoblDescriptor) == 12 * 4);

class TaskCOBL : public TaskBase {
 public:
  // Tag 'COBL', payload the task itself, a copy of the descriptor.
  explicit TaskCOBL(const CoblDescriptor& descriptor);

  CoblDescriptor descriptor;
};

// Fills the descriptor with zero bytes and answers it.
CoblDescriptor* InitCoblDescriptor(CoblDescriptor* descriptor);
// Makes a 'COBL' task from the descriptor on the current heap and appends it
// to the task list of the actor at table index `actorSlot`, or to the
// scene-wide task list when `actorSlot` is negative. Nothing is made for a
// null descriptor, an index with no actor (0..8 empty, or 9 and above), a
// missing scene list or a failed allocation; answers the task or null.
TaskCOBL* BuildCobl(const CoblDescriptor* descriptor);
