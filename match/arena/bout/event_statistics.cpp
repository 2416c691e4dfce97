#include "match/arena/bout/event_statistics.h"

int32_t CountActorEvent(int32_t, const Actor*) { return 0; }
