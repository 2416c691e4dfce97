/*
 * Reserves one block of host address space for the guest and makes parts of it usable on request.
 * The constructor reserves without granting access, CommitRange opens whole pages and marks them
 * in a bitmap, and the two queries answer from that bitmap, which the mutex guards. The newest
 * block that could be reserved is published in an atomic pointer for ActiveMemory.
 */
#include "runtime/memory.h"

#include <algorithm>
#include <atomic>

#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/mman.h>
#endif

namespace zorn {
namespace {
std::atomic<Memory*> gActiveMemory{nullptr};
}

Memory* ActiveMemory() { return gActiveMemory.load(std::memory_order_acquire); }

// One flag a page. The block is 0x100001000 bytes, which is 65536 full pages and 0x1000 bytes
// over, hence the extra flag.
Memory::Memory() : committed_(kBlockSize / kPageSize + 1, false) {
#if defined(_WIN32)
  void* p = VirtualAlloc(nullptr, kBlockSize, MEM_RESERVE, PAGE_NOACCESS);
  base_ = static_cast<uint8_t*>(p);
#else
  void* p = mmap(nullptr, kBlockSize, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  base_ = p == MAP_FAILED ? nullptr : static_cast<uint8_t*>(p);
#endif
  if (base_) gActiveMemory.store(this, std::memory_order_release);
}

Memory::~Memory() {
  Memory* self = this;
  // Clears the pointer only while it still names this block, so a block published later stays
  // active.
  gActiveMemory.compare_exchange_strong(self, nullptr);
  if (!base_) return;
#if defined(_WIN32)
  VirtualFree(base_, 0, MEM_RELEASE);
#else
  munmap(base_, kBlockSize);
#endif
}

bool Memory::CommitRange(uint64_t offset, uint64_t size) {
  // Comparing size with the room left avoids forming offset + size, which could wrap.
  if (!base_ || offset > kBlockSize || size > kBlockSize - offset) return false;
  if (size == 0) return true;
  uint64_t first = offset / kPageSize;
  uint64_t last = (offset + size - 1) / kPageSize;
  uint64_t begin = first * kPageSize;
  // The last page is partial, so its rounded end, 0x100010000, is cut back to the block's end.
  uint64_t end = std::min<uint64_t>((last + 1) * kPageSize, kBlockSize);
  std::lock_guard<std::mutex> lock(mutex_);
#if defined(_WIN32)
  if (!VirtualAlloc(base_ + begin, end - begin, MEM_COMMIT, PAGE_READWRITE)) return false;
#else
  if (mprotect(base_ + begin, end - begin, PROT_READ | PROT_WRITE) != 0) return false;
#endif
  for (uint64_t page = first; page <= last; ++page) committed_[page] = true;
  return true;
}

bool Memory::IsRangeCommitted(uint64_t offset, uint64_t size) const {
  if (!base_ || offset > kBlockSize || size > kBlockSize - offset) return false;
  // An empty range counts as committed; going on would take 1 from offset + size, which wraps at
  // offset 0.
  if (size == 0) return true;
  std::lock_guard<std::mutex> lock(mutex_);
  for (uint64_t page = offset / kPageSize; page <= (offset + size - 1) / kPageSize; ++page)
    if (!committed_[page]) return false;
  return true;
}

bool Memory::ContainsCommitted(const void* p, uint64_t size) const {
  if (!base_) return false;
  auto addr = reinterpret_cast<uintptr_t>(p);
  auto start = reinterpret_cast<uintptr_t>(base_);
  // An address below the block would wrap to a huge offset in the subtraction.
  if (addr < start) return false;
  return IsRangeCommitted(addr - start, size);
}

}  // namespace zorn
