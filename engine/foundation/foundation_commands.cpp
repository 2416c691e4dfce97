/*
 * Forwards a caller's record through an installable function pointer, and drops it while none is
 * installed.
 */
#include "engine/foundation/foundation_commands.h"

void (*gFoundationCommandTable)(uint32_t, const FoundationCommandRecord*) = nullptr;

void SendFoundationStopCommand(const FoundationCommandRecord* record) {
  if (gFoundationCommandTable != nullptr) gFoundationCommandTable(7, record);
}
