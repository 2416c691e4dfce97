// The 'MoHo' task: the motion holder of an actor, with an entry buffer and
// a work array. Its update belongs to the motion holder, which is not
// built yet: this form keeps the links, the buffers and its words.
#pragma once

#include <cstdint>

#include "engine/core/task_list.h"

class TaskCMMD;
class TaskMCTL;

struct MoHoEntry {
  uint32_t words[4] = {};
};

class TaskMoHo : public TaskBase {
 public:
  TaskMoHo(TaskBase* root, int32_t entryCount, uint32_t flag);
  ~TaskMoHo() override;

  TaskMCTL* controlLink = nullptr;   // the list's 'MCTL' payload
  TaskCMMD* commandLink = nullptr;   // the list's 'CMMD' payload
  MoHoEntry* entryBuffer = nullptr;  // entryCount entries (array, kind 2)
  MoHoEntry* workArray = nullptr;
  int32_t entryCount;
  uint32_t flag;
  uint32_t startWord = 1;
};

TaskMoHo* ConstructTaskMoHo(void* block, TaskBase* root, int32_t entryCount, uint32_t flag);
