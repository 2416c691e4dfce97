// A guest function table of two entries, at the sample image's entry point
// and 0x40 past it, for the suites that look up or boot the sample image's
// functions.
#pragma once

#include <cstdint>

#include "runtime/ppc_context.h"
#include "tools/fixtures/xex_writer.h"

namespace sample_guest {

inline void EntryA(PPCContext&, uint8_t*) {}
inline void EntryB(PPCContext&, uint8_t*) {}

inline constexpr GuestFunctionEntry kTable[] = {
    {fixtures::kSampleEntryPoint, &EntryA},
    {fixtures::kSampleEntryPoint + 0x40, &EntryB},
    {0, nullptr},
};

}  // namespace sample_guest
