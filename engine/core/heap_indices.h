// Heap indices: which of the 48 engine heaps each kind of object goes to,
// and the 48-word tables the heap set-up passes to heap creation.
#pragma once

#include <cstdint>

inline constexpr int32_t kEngineHeapCount = 48;

inline int32_t HeapIndex5() { return 5; }
inline int32_t HeapIndex6() { return 6; }
inline int32_t HeapIndex7() { return 7; }
inline int32_t HeapIndex9() { return 9; }
inline int32_t HeapIndex10() { return 10; }
inline int32_t HeapIndex11() { return 11; }
inline int32_t HeapIndex12() { return 12; }
inline int32_t ScreenHeapIndex() { return 39; }
inline int32_t HeapIndex40() { return 40; }
inline int32_t HeapIndex41() { return 41; }
inline int32_t HeapIndex42() { return 42; }
inline int32_t HeapIndex44() { return 44; }
// No range test: the callers pass small object indices.
inline int32_t HeapIndexFrom17(int32_t n) { return 17 + n; }
inline int32_t HeapIndexFrom29(int32_t n) { return 29 + n; }
int32_t LastHeapIndexAlias();

struct HeapIndexValuePair {
  uint32_t heapIndex;
  uint32_t value;
};

// All 48 words 0, word 47 0xFFFFFFFF, then each pair in order (a later
// pair overwrites an earlier one). Pairs naming a heap outside 0-47 are
// skipped.
void BuildHeapWordTable(uint32_t* table, const HeapIndexValuePair* pairs, int32_t count);
