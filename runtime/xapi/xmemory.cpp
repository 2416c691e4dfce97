/*
 * Hands out page-sized blocks from a single reserved host mapping that stands for console physical
 * memory, and routes the libraries' own allocations to a title's routines or to the host
 * allocator. A physical block is a window offset kept in gBlocks plus the region's base, and the
 * mapping is made on first use. The physical functions share their state under gMutex; the XMem
 * functions use atomics instead and never touch the region. The window size can change only while
 * no block is out.
 */
#include "runtime/xapi/xmemory.h"

#include <malloc.h>
#include <sys/mman.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

namespace {

constexpr size_t kPageBytes = 4096;

std::mutex gMutex;
// The size wanted for the next reservation; gRegionBytes is the size of the mapping in place.
size_t gWindowBytes = zorn::xapi::kDefaultPhysicalWindowBytes;
uint8_t* gRegion = nullptr;  // reserved on first use
size_t gRegionBytes = 0;
// Blocks never overlap, and their starts and sizes are whole pages. The search in XPhysicalAlloc
// relies on both the order and this.
std::map<size_t, size_t> gBlocks;  // window address -> size
size_t gInUse = 0;

// Call with gMutex held. A failed reservation leaves gRegion null, so the next call tries again.
bool EnsureRegion() {
  if (gRegion != nullptr) return true;
  // Reserved, not committed: pages cost memory only once they are touched.
  void* p =
      mmap(nullptr, gWindowBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (p == MAP_FAILED) return false;
  gRegion = static_cast<uint8_t*>(p);
  gRegionBytes = gWindowBytes;
  return true;
}

// Divides instead of masking, so the multiple need not be a power of two: 5000 to a multiple of
// 4096 gives 8192.
size_t RoundUp(size_t value, size_t multiple) { return (value + multiple - 1) / multiple * multiple; }

// The installed routines, read by every library thread.
struct InstalledRoutines {
  std::atomic<XMemAllocRoutine> alloc{nullptr};
  std::atomic<XMemFreeRoutine> free{nullptr};
  std::atomic<XMemSizeRoutine> size{nullptr};
};
InstalledRoutines gRoutines;

}  // namespace

void* XPhysicalAlloc(size_t size, uintptr_t lowestAddress, uintptr_t highestAddress, size_t alignment,
                     DWORD) {
  if (size == 0) return nullptr;
  std::lock_guard lock(gMutex);
  if (!EnsureRegion()) return nullptr;
  // Checked before rounding, so a size near the top of size_t cannot wrap to a small one.
  if (size > gRegionBytes) return nullptr;
  size = RoundUp(size, kPageBytes);
  if (alignment < kPageBytes) alignment = kPageBytes;
  // A power of two from 4096 up is already whole pages; another value is rounded, 5000 to 8192, so
  // candidates stay on page boundaries.
  if ((alignment & (alignment - 1)) != 0) alignment = RoundUp(alignment, kPageBytes);
  // The last byte may lie at highestAddress, and never past the window.
  size_t limit = gRegionBytes;
  // The limit is exclusive: highestAddress 0x1FFF gives 0x2000, room for two pages from 0. The
  // comparison keeps the + 1 from overflowing when the address is ~0.
  if (highestAddress < limit) limit = static_cast<size_t>(highestAddress) + 1;
  if (lowestAddress >= limit) return nullptr;
  size_t candidate = RoundUp(static_cast<size_t>(lowestAddress), alignment);
  // First fit, moving the candidate past one block at a time. With blocks at 0x0000 and 0x3000 of
  // 0x1000 each, a request for 0x3000 bytes tries 0, then 0x1000, which runs into the second
  // block, and settles at 0x4000.
  for (;;) {
    // The candidate is tested first so that the subtraction cannot go below zero.
    if (candidate > limit || size > limit - candidate) return nullptr;
    // The first block that ends after the candidate's start is the only one
    // that can overlap it from below or inside.
    auto it = gBlocks.upper_bound(candidate);
    if (it != gBlocks.begin()) {
      auto before = std::prev(it);
      if (before->first + before->second > candidate) {
        candidate = RoundUp(before->first + before->second, alignment);
        continue;
      }
    }
    if (it != gBlocks.end() && it->first < candidate + size) {
      candidate = RoundUp(it->first + it->second, alignment);
      continue;
    }
    break;
  }
  gBlocks.emplace(candidate, size);
  gInUse += size;
  return gRegion + candidate;
}

size_t XPhysicalSize(void* block) {
  std::lock_guard lock(gMutex);
  if (gRegion == nullptr || block == nullptr) return 0;
  auto address = static_cast<size_t>(static_cast<uint8_t*>(block) - gRegion);
  // Only a block's start matches; a pointer into its middle gives 0.
  auto it = gBlocks.find(address);
  return it == gBlocks.end() ? 0 : it->second;
}

void XPhysicalFree(void* block) {
  std::lock_guard lock(gMutex);
  if (gRegion == nullptr || block == nullptr) return;
  auto* bytes = static_cast<uint8_t*>(block);
  if (bytes < gRegion || bytes >= gRegion + gRegionBytes) return;
  // As with the size, only the exact start frees a block. Since blocks are whole pages, handing
  // them back leaves the neighbours' bytes alone.
  auto it = gBlocks.find(static_cast<size_t>(bytes - gRegion));
  if (it == gBlocks.end()) return;
  // Hands the pages back; they read as zero when used again.
  madvise(bytes, it->second, MADV_DONTNEED);
  gInUse -= it->second;
  gBlocks.erase(it);
}

void XMemSetRoutines(const XMemRoutines* routines) {
  // A table with a missing routine counts as none, so the defaults never mix with a title's
  // routines in one installed set.
  const bool whole = routines != nullptr && routines->alloc && routines->free && routines->size;
  gRoutines.alloc.store(whole ? routines->alloc : nullptr);
  gRoutines.free.store(whole ? routines->free : nullptr);
  gRoutines.size.store(whole ? routines->size : nullptr);
}

void* XMemAlloc(DWORD size, DWORD attributes) {
  // Loaded once, so the pointer tested is the pointer called even if the routines are replaced
  // meanwhile.
  if (XMemAllocRoutine alloc = gRoutines.alloc.load()) return alloc(size, attributes);
  return XMemAllocDefault(size, attributes);
}

void XMemFree(void* block, DWORD attributes) {
  if (XMemFreeRoutine free = gRoutines.free.load()) return free(block, attributes);
  XMemFreeDefault(block, attributes);
}

DWORD XMemSize(void* block, DWORD attributes) {
  if (XMemSizeRoutine size = gRoutines.size.load()) return size(block, attributes);
  return XMemSizeDefault(block, attributes);
}

void* XMemAllocDefault(DWORD size, DWORD attributes) {
  const DWORD code = (attributes >> 24) & 0xF;
  const bool physical = (attributes & 0x80000000u) != 0;
  // Code 5 on a physical request gives 32 bytes, code 12 gives 4096, and codes 0 and 1 give a
  // page. Virtual requests ignore the code.
  const size_t alignment = physical ? (code < 2 ? kPageBytes : size_t(1) << code) : 16;
  // aligned_alloc is given a multiple of the alignment; size 0 counts as 1 and so becomes one
  // alignment unit.
  const size_t rounded = RoundUp(size == 0 ? 1 : size, alignment);
  void* block = std::aligned_alloc(alignment, rounded);
  // Clears the bytes asked for, not the padding added by rounding.
  if (block != nullptr && (attributes & 0x40000000u) != 0) std::memset(block, 0, size);
  return block;
}

void XMemFreeDefault(void* block, DWORD) { std::free(block); }

DWORD XMemSizeDefault(void* block, DWORD) {
  return block == nullptr ? 0 : static_cast<DWORD>(malloc_usable_size(block));
}

namespace zorn::xapi {

bool ConfigurePhysicalMemory(size_t windowBytes) {
  std::lock_guard lock(gMutex);
  // Blocks given out are pointers into the mapping, so it must not be replaced under them.
  if (!gBlocks.empty() || windowBytes == 0) return false;
  windowBytes = RoundUp(windowBytes, kPageBytes);
  // The same size keeps the mapping. Another size drops it, and the next EnsureRegion reserves the
  // new one; pointers from PhysicalPointer do not survive that.
  if (gRegion != nullptr && windowBytes != gRegionBytes) {
    munmap(gRegion, gRegionBytes);
    gRegion = nullptr;
    gRegionBytes = 0;
  }
  gWindowBytes = windowBytes;
  return true;
}

size_t PhysicalWindowSize() {
  std::lock_guard lock(gMutex);
  return gWindowBytes;
}

// Never reserves the region: before first use the answer is ~0 for any pointer.
uintptr_t PhysicalAddressOf(const void* pointer) {
  std::lock_guard lock(gMutex);
  auto* bytes = static_cast<const uint8_t*>(pointer);
  if (gRegion == nullptr || bytes < gRegion || bytes >= gRegion + gRegionBytes) return ~uintptr_t(0);
  return static_cast<uintptr_t>(bytes - gRegion);
}

void* PhysicalPointer(uintptr_t address) {
  std::lock_guard lock(gMutex);
  // Reserves the region if needed. The address need not belong to an allocated block.
  if (!EnsureRegion() || address >= gRegionBytes) return nullptr;
  return gRegion + address;
}

size_t PhysicalBytesInUse() {
  std::lock_guard lock(gMutex);
  // Counts rounded sizes: a block of 1 byte adds 4096.
  return gInUse;
}

}  // namespace zorn::xapi
