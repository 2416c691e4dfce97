// The 'SUBM' root of an actor's task set: its sub-models, further skinned
// models that move with the actor's body. Least form: the entry list and the
// two switches by key that the 'S4AT' script commands call. The root's frame
// handler, construction from a descriptor, pose following and drawing belong
// to the sub-model set, which is not built yet.
#pragma once

#include <cstdint>

#include "engine/core/task_list.h"

class Actor;
class SkeletonModel;

struct SubModelEntry {
  SkeletonModel* skeleton = nullptr;
  uint32_t definitionWord = 0;
  int32_t* boneLinks = nullptr;
  uint16_t key = 0;
  uint16_t entryIndex = 0;
  int32_t shown = 1;   // the drawing handler draws only entries with `shown` set
  int32_t follow = 1;  // the per-frame pass copies the mapped bones while set
  float depthBias = 0.0f;
  uint8_t mark = 0;
  uint8_t boneMode = 2;
};

class TaskSUBM : public TaskBase {
 public:
  // Tag 'SUBM', payload the task itself, no entries.
  explicit TaskSUBM(Actor* actor);

  int32_t updateBones = 1;
  Actor* actor;
  // The entry list (`subModels`): begin, end of the block, end of the
  // entries in use. The list's owner provides the block.
  SubModelEntry* begin = nullptr;
  SubModelEntry* capacityEnd = nullptr;
  SubModelEntry* end = nullptr;
};

// `follow` of the first entry whose `key` equals key (compared as 32-bit
// numbers) = value; no match, or a null root, changes nothing.
void SetSubModelFollowById(TaskSUBM* root, uint32_t key, int32_t value);
// The same with `shown` (`SetSubModelVisibleById`, `SetSubmEntryWord`).
void SetSubModelEnabledByKey(TaskSUBM* root, uint32_t key, int32_t value);
