// The appearance snapshot handler: the game state's drawing module, a frame
// handler (group 0) with a drawing slot per participant. Its appearance
// blocks and scans belong to the handler, which is not built yet: this form
// keeps its heaps, its scan words and which participant slots are prepared.
#pragma once

#include <cstdint>

#include "engine/core/handlers.h"

class AppearanceSnapshotHandler : public FrameHandler {
 public:
  AppearanceSnapshotHandler(uint32_t heapA, uint32_t heapB);
  ~AppearanceSnapshotHandler() override;

  uint32_t heapIndex;
  uint32_t secondHeap;
  uint32_t scanState = 0;  // 0 idle, 1 scanning, 2 one participant missing
  uint32_t status = 0;     // 1 while busy
  uint32_t participantIndex = 0;
  uint32_t saved[2] = {};  // 1 once slot i holds a snapshot
};

AppearanceSnapshotHandler* DeleteAppearanceSnapshotHandler(AppearanceSnapshotHandler* handler,
                                                           uint32_t flags);
// Prepare / release drawing slot i (0 or 1; others nothing).
void SaveAppearanceSnapshot(AppearanceSnapshotHandler* handler, int32_t i);
void RestoreAppearanceSnapshot(AppearanceSnapshotHandler* handler, int32_t i);
// 1 when the status word is 1 (the module is busy); 0 without a handler.
int32_t IsAppearanceSnapshotStatusOne(const AppearanceSnapshotHandler* handler);
