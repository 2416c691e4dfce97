// The boot-created 'CMOL' object, from which the 'CMOL' tasks are made: the
// motion data it is handed (it owns the buffer and frees it when reset) and
// its enable words, which is what the match reads of it until the rest of
// the boot-created subsystems is written.
#pragma once

#include <cstdint>

#include "engine/core/engine_heap.h"

class CmolObject {
 public:
  ~CmolObject() { LockedPoolReset(); }
  // The data freed and every word 0.
  void LockedPoolReset() {
    if (data != nullptr) HeapFree(data, kAllocArray);
    data = nullptr;
    size = 0;
    listWord = countWord = 0;
  }
  void LockedListSet(uint32_t value) { listWord = value; }
  void LockedListCount(uint32_t value) { countWord = value; }
  // Takes the buffer (an array block) and builds its entries from it; a
  // buffer held before is freed.
  void CmolBuild(uint8_t* buffer, uint32_t bytes) {
    if (data != nullptr) HeapFree(data, kAllocArray);
    data = buffer;
    size = bytes;
  }

  uint8_t* data = nullptr;
  uint32_t size = 0;
  uint32_t listWord = 0;  // 1 while the data is usable
  uint32_t countWord = 0;
};

// Null while absent.
inline CmolObject* gCmolObject = nullptr;
