#include "match/ynav_manager.h"

void ManageYNavTask(Actor*) {}
int32_t ActorByteCheckA(Actor*) { return 0; }
