// The arena's global object: the stage root (match/arena/stage/task_gstg.h)
// while a stage exists, else null. Set by the thread that builds the stage,
// read by the game thread and the job workers.
#pragma once

#include <atomic>
#include <cstdint>

class TaskgSTG;

// An entry of the stage's part angle list: the part is shown while the
// camera's heading lies within its angles (16-bit angle units).
struct StagePartAngle {
  uint16_t partId;
  int16_t startAngle;
  int16_t endAngle;
  uint16_t spare;
};

extern std::atomic<TaskgSTG*> ArenaObject;
