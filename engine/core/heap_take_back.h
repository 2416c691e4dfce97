// The hook a heap take-back (RebuildHeaps) calls first, before any heap is
// re-carved and before it locks the heaps: an owner whose objects must go
// before their memory is handed on frees them there. One hook; null for
// none.
#pragma once

using HeapTakeBackHook = void (*)();
void SetHeapTakeBackHook(HeapTakeBackHook hook);
