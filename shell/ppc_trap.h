// Guest trap handler: translated code calls it where a trap instruction
// fires and goes on with the next instruction when it returns.
#pragma once

#include <cstdint>

#include "runtime/ppc_context.h"

// Types 0 and 22: trap hit (warn). 20 and 26: debug print of the guest text
// at r3 with the length in r4 (debug). 25: nothing. Others: warn.
void ppc_trap(PPCContext& ctx, uint8_t* base, uint16_t type);
