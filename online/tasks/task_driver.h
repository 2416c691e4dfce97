// Creation of a task by kind: the task gets its own copy of the caller's
// parameter record (the record's clone) and the request's time-out. The
// driver builds the kinds of the session's main road itself and hands every
// other kind to the factory. A kind without a class builds nothing.
#pragma once

#include <cstdint>

#include "online/requests/task_kinds.h"

class OnlineTaskCore;
class TaskMessage;

// The new task, or null (no record, a failed copy, a kind without a class,
// no memory); nothing is left behind then and the caller's record is
// untouched. The allocation tag is 0 afterwards.
OnlineTaskCore* OnlineTaskDriver(uint32_t kind, const TaskMessage* params, float timeoutSeconds);
// The factory's kinds; takes the copy (deleted by the driver on null).
OnlineTaskCore* OnlineTaskFactory(uint32_t kind, TaskMessage* copy);

// A seam for tests: consulted first; a task it answers takes the copy, null
// leaves the kind to the driver. Null removes it.
using OnlineTaskMaker = OnlineTaskCore* (*)(uint32_t kind, TaskMessage* copy);
void SetOnlineTaskMaker(OnlineTaskMaker maker);
