/*
 * Offers a task and its actor to a table of handlers, null at start-up, until one claims it.
 */
#include "match/flow/cope_handlers.h"

#include "match/actors/task_cope.h"

CopeHandler gCopeHandlerTable[kCopeHandlerCount] = {};

void RunCopeHandlers(TaskCOPE* cope) {
  if (cope == nullptr) return;
  for (CopeHandler handler : gCopeHandlerTable) {
    if (handler != nullptr && handler(cope, cope->actor) != 0) return;
  }
}
