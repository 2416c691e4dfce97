// The guest memory block: the console's 32-bit address space reserved at
// once and committed in 64 KiB pages on request. Guest addresses at or above
// 0xE0000000 lie 0x1000 further in the block.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace zorn {

class Memory {
 public:
  static constexpr uint64_t kAddressSpace = 0x100000000ull;
  static constexpr uint64_t kHighRangeStart = 0xE0000000ull;
  static constexpr uint64_t kHighRangeOffset = 0x1000;
  static constexpr uint64_t kBlockSize = kAddressSpace + kHighRangeOffset;
  static constexpr uint64_t kPageSize = 0x10000;

  Memory();
  ~Memory();
  Memory(const Memory&) = delete;
  Memory& operator=(const Memory&) = delete;

  // False when the address space could not be reserved.
  bool valid() const { return base_ != nullptr; }
  uint8_t* virtual_membase() const { return base_; }

  // Offset of a guest address inside the block.
  static uint64_t HostOffset(uint32_t guestAddress) {
    return guestAddress >= kHighRangeStart ? guestAddress + kHighRangeOffset : guestAddress;
  }
  uint8_t* TranslateVirtual(uint32_t guestAddress) const {
    return base_ ? base_ + HostOffset(guestAddress) : nullptr;
  }

  // Makes [offset, offset + size) of the block readable and writable.
  bool CommitRange(uint64_t offset, uint64_t size);
  bool Commit(uint32_t guestAddress, uint32_t size) { return CommitRange(HostOffset(guestAddress), size); }
  // True when every byte of [offset, offset + size) of the block is committed.
  bool IsRangeCommitted(uint64_t offset, uint64_t size) const;
  // True when the host bytes [p, p + size) lie in committed guest memory.
  bool ContainsCommitted(const void* p, uint64_t size) const;

 private:
  uint8_t* base_ = nullptr;
  std::vector<bool> committed_;
  mutable std::mutex mutex_;
};

// The block of the runtime that exists now (the trap handler reads guest
// text only through it); null when none.
Memory* ActiveMemory();

}  // namespace zorn
