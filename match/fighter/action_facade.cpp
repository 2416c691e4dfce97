/*
 * Fixed answers that read none of their arguments, so a null pointer changes nothing.
 */
#include "match/fighter/action_facade.h"

void FacadeActionBuild(Actor*, Actor*, int32_t) {}

int32_t FacadeActionQuery(TaskS4AT*, const uint8_t*, uint32_t) { return -1; }

int32_t FacadeActionQueryWord(TaskS4AT*, const uint8_t*, uint32_t) { return -1; }
