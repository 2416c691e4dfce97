// The 'COPE' task's closing routine: a table of eight handler functions of
// the match's input code, offered the actor in order until one answers
// non-zero. The handlers belong to that code, which is not built yet: every
// entry is empty until it installs its handlers.
#pragma once

#include <cstdint>

class Actor;
class TaskCOPE;

inline constexpr uint32_t kCopeHandlerCount = 8;
using CopeHandler = int32_t (*)(TaskCOPE* cope, Actor* actor);
extern CopeHandler gCopeHandlerTable[kCopeHandlerCount];

// Calls the non-empty entries in order with (cope, its actor) and stops at
// the first that answers non-zero.
void RunCopeHandlers(TaskCOPE* cope);
