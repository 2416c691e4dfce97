// Console physical memory: blocks placed inside an address window that lies
// over one reserved host region. Window addresses run from 0 to the window
// size; the blocks handed out are host pointers into the region.
#pragma once

#include <cstddef>

#include "runtime/xapi/xapi_types.h"

inline constexpr DWORD PAGE_READWRITE = 0x04;
inline constexpr DWORD MEM_LARGE_PAGES = 0x20000000;

// A block of `size` bytes (rounded up to 4 KB) whose window address is a
// multiple of `alignment` (at least 4 KB), lies at or above lowestAddress and
// whose last byte is at or below highestAddress; the lowest such place is
// taken. Null when none is free. The block's bytes are zero.
void* XPhysicalAlloc(size_t size, uintptr_t lowestAddress, uintptr_t highestAddress, size_t alignment,
                     DWORD protect);
// The size given out for the block, 0 for anything else.
size_t XPhysicalSize(void* block);
// Releases a block from XPhysicalAlloc; anything else is ignored.
void XPhysicalFree(void* block);

namespace zorn::xapi {

// The console's 512 MB of memory by default.
inline constexpr size_t kDefaultPhysicalWindowBytes = size_t(512) << 20;

// Sets the window size. Only takes effect while no block is allocated;
// answers whether it did.
bool ConfigurePhysicalMemory(size_t windowBytes);
size_t PhysicalWindowSize();
// Window address of a host pointer inside the region, or ~0 outside it.
uintptr_t PhysicalAddressOf(const void* pointer);
// Host pointer of a window address, or null outside the window.
void* PhysicalPointer(uintptr_t address);
// Bytes currently given out.
size_t PhysicalBytesInUse();

}  // namespace zorn::xapi
