/*
 * Owns one data block at a time and derives a display word from the switch while a block is held.
 */
#include "engine/boot/ligx_host.h"

#include "engine/core/engine_heap.h"

LigxHost* gLigxHost = nullptr;

namespace {
constexpr int32_t kLightWordOn = 10010;
}  // namespace

LigxHost::~LigxHost() { Release(); }

void LigxHost::Kick() { ++kicks; }

void LigxHost::SetActive(uint32_t flag) {
  active = flag;
  if (hasDisplay != 0) displayWord = flag == 1 ? kLightWordOn : 0;
}

void LigxHost::Release() {
  if (data != nullptr) HeapFree(data, kAllocArray);
  data = nullptr;
  dataSize = 0;
  hasDisplay = 0;
  displayWord = 0;
}

void LigxHost::TakeData(uint8_t* block, uint32_t size) {
  // Frees any earlier block and zeroes displayWord, which stays 0 until the next SetActive even if
  // active is already 1.
  Release();
  data = block;
  dataSize = size;
  hasDisplay = block != nullptr ? 1 : 0;
}
