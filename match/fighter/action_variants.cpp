#include "match/fighter/action_variants.h"

int32_t ActorRecordLoop(int32_t /*actionId*/) { return 0; }
