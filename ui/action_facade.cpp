/*
 * Gives callers an empty body: both actors and the block go unread.
 */
#include "ui/action_facade.h"

void FacadeActionBuild(Actor*, Actor*, int32_t) {}
