/*
 * Stores the latest mark, then adds one to an atomic counter.
 */
#include "engine/foundation/handle_groups.h"

HandleGroupMarks gHandleGroupMarks;

void MarkHandleGroups(uint32_t value) {
  gHandleGroupMarks.value = value;
  ++gHandleGroupMarks.calls;
}
