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

// The console libraries take their own memory through three entry points
// that a title may supply: a size or a block together with a 32-bit
// attribute word (bits 16-23 allocator id, 24-27 alignment code, 28-29
// protection code, 30 zero the block, 31 physical memory). Until a title
// installs its routines, the default ones below serve.
using XMemAllocRoutine = void* (*)(DWORD size, DWORD attributes);
using XMemFreeRoutine = void (*)(void* block, DWORD attributes);
using XMemSizeRoutine = DWORD (*)(void* block, DWORD attributes);
struct XMemRoutines {
  XMemAllocRoutine alloc;
  XMemFreeRoutine free;
  XMemSizeRoutine size;
};
// Installs a title's routines (all three or none); null puts the defaults
// back. Blocks must be freed by the routines that gave them.
void XMemSetRoutines(const XMemRoutines* routines);

inline constexpr DWORD XMemAttributes(DWORD allocatorId, DWORD alignCode, DWORD protectCode, bool zero,
                                      bool physical) {
  return ((allocatorId & 0xFF) << 16) | ((alignCode & 0xF) << 24) | ((protectCode & 0x3) << 28) |
         (zero ? 0x40000000u : 0) | (physical ? 0x80000000u : 0);
}

// What the libraries call: the installed routines, else the defaults.
void* XMemAlloc(DWORD size, DWORD attributes);
void XMemFree(void* block, DWORD attributes);
DWORD XMemSize(void* block, DWORD attributes);

// The default routines: the host's allocator, aligned to at least what the
// alignment code asks (physical: 1 << code for codes 2-15, else 4 KB;
// virtual: 16 bytes), zeroed when bit 30 asks. Size 0 gets a minimal block.
void* XMemAllocDefault(DWORD size, DWORD attributes);
void XMemFreeDefault(void* block, DWORD attributes);
// The usable size of a default block; 0 for null.
DWORD XMemSizeDefault(void* block, DWORD attributes);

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
