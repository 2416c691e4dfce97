// A stage part task: a task member tagged with the part's tag whose payload
// is the part, paired with the handler whose enabled word the stage
// switches write (a job handler for the draw lists and 'SPDS', a frame
// handler for 'CSAC').
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/core/task_list.h"

class StagePartMember : public TaskBase {
 public:
  StagePartMember(uint32_t tag, std::atomic<uint32_t>* switchWord) : TaskBase(tag), switchWord(switchWord) {}
  std::atomic<uint32_t>* switchWord;
};

// Stores the value into the part's switch word; members of other kinds are
// left alone.
inline void SetStagePartEnabled(TaskBase* member, uint32_t value) {
  if (auto* part = dynamic_cast<StagePartMember*>(member); part != nullptr && part->switchWord != nullptr)
    part->switchWord->store(value);
}
