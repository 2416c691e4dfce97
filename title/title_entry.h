// The title's start routine: the host function behind the entry point of
// the title's image.
#pragma once

#include <cstdint>

#include "runtime/ppc_context.h"

void TitleEntryPoint(PPCContext& ctx, uint8_t* guestBase);
