// The guest register context, the guest function table and the description
// of the console image that the program hands the runtime.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zorn {
class KernelState;
}

// One 64-bit general register; the narrow views read its low bits.
union PPCRegister {
  uint64_t u64;
  int64_t s64;
  uint32_t u32;
  int32_t s32;
  uint16_t u16;
  int16_t s16;
  uint8_t u8;
  int8_t s8;
};
static_assert(sizeof(PPCRegister) == 8);

struct PPCContext {
  PPCRegister r[32]{};
  double f[32]{};
  uint64_t lr = 0;
  uint64_t ctr = 0;
  uint32_t cr = 0;
  uint32_t xer = 0;
  uint32_t fpscr = 0;
};

using PPCFunc = void(PPCContext& ctx, uint8_t* guestBase);

// An entry of the guest function table: sorted by guest address, strictly
// ascending, ended by an entry whose two fields are 0.
struct GuestFunctionEntry {
  uint64_t guest;
  PPCFunc* host;
};

struct PPCImageInfo {
  uint32_t codeBase;
  uint32_t codeSize;
  uint32_t imageBase;
  uint32_t imageSize;
  const GuestFunctionEntry* functionTable;
  bool guestCrtHeap;                                // set up the guest C-runtime heap
  void (*postSetupHook)(zorn::KernelState* state);  // may be null
  uint64_t reserved;
};

namespace zorn {

// The host function standing for a guest address, or null when the
// address is no entry (also between two entries).
PPCFunc* FindGuestFunction(const GuestFunctionEntry* table, uint32_t guestAddress);
// Entries before the end entry.
size_t GuestFunctionCount(const GuestFunctionEntry* table);

}  // namespace zorn
