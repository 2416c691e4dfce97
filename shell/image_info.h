// The description of the title's console image handed to the runtime.
#pragma once

#include "runtime/ppc_context.h"

namespace zorn {

// Guest addresses of the image and its code.
inline constexpr uint32_t kImageCodeBase = 0x82080000u;
inline constexpr uint32_t kImageCodeSize = 0x39EC7Cu;
inline constexpr uint32_t kImageBase = 0x82000000u;
inline constexpr uint32_t kImageSize = 0x530000u;

// Sorted by guest address, ended by a zero entry. The title's functions are
// native code here; the table keeps the entry points the runtime resolves by
// address: the image's entry point maps to the title's start routine.
extern const GuestFunctionEntry GuestFunctionTable[];
extern const PPCImageInfo kGorvaneImageInfo;

}  // namespace zorn
