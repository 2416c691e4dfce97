#include "match/ynav_manager.h"

int32_t ManageYNavTask(Actor*) { return 0; }
int32_t ActorByteCheckA(Actor*) { return 0; }
