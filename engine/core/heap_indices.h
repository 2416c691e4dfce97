// Heap indices: which of the 48 engine heaps each kind of object goes to,
// and the 48-word tables the heap set-up passes to heap creation.
#pragma once

#include <cstdint>

inline constexpr int32_t kEngineHeapCount = 48;

inline int32_t SoundHeapIndex() { return 5; }
inline int32_t CueHeapIndex() { return 6; }
inline int32_t SetupHeapIndex() { return 7; }
inline int32_t ServiceHeapIndex() { return 9; }
inline int32_t StageHeapIndex() { return 10; }
inline int32_t StagePartHeapIndex() { return 11; }
inline int32_t MotionHeapIndex() { return 12; }
inline int32_t ScreenHeapIndex() { return 39; }
inline int32_t SystemServiceHeapIndex() { return 40; }
inline int32_t TextTableHeapIndex() { return 41; }
inline int32_t SharedServiceHeapIndex() { return 42; }
inline int32_t ManagerHeapIndex() { return 44; }
// No range test: the callers pass small object indices.
inline int32_t ShortRecordHeapIndex(int32_t n) { return 17 + n; }
inline int32_t LongRecordHeapIndex(int32_t n) { return 29 + n; }
int32_t LastHeapIndexAlias();

struct HeapIndexValuePair {
  uint32_t heapIndex;
  uint32_t value;
};

// All 48 words 0, word 47 0xFFFFFFFF, then each pair in order (a later
// pair overwrites an earlier one). Pairs naming a heap outside 0-47 are
// skipped.
void BuildHeapWordTable(uint32_t* table, const HeapIndexValuePair* pairs, int32_t count);
