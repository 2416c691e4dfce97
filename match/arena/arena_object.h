// The arena's global object: the stage root (match/arena/stage/task_gstg.h)
// while a stage exists, else null. Set by the thread that builds the stage,
// read by the game thread and the job workers.
#pragma once

#include <atomic>

class TaskgSTG;

extern std::atomic<TaskgSTG*> ArenaObject;
