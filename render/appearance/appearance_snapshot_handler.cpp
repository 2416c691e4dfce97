/*
 * Keeps a frame handler made of plain words, where saving snapshot i sets a flag, restoring it
 * clears that flag, and no appearance data is copied.
 */
#include "render/appearance/appearance_snapshot_handler.h"

#include "engine/core/heap_object.h"

AppearanceSnapshotHandler::AppearanceSnapshotHandler(uint32_t heapA, uint32_t heapB)
    : FrameHandler(0, 1), heapIndex(heapA), secondHeap(heapB) {}
AppearanceSnapshotHandler::~AppearanceSnapshotHandler() = default;

AppearanceSnapshotHandler* DeleteAppearanceSnapshotHandler(AppearanceSnapshotHandler* handler,
                                                           uint32_t flags) {
  return DeleteHeapObject(handler, flags);
}

void SaveAppearanceSnapshot(AppearanceSnapshotHandler* handler, int32_t i) {
  if (handler && (i == 0 || i == 1)) handler->saved[i] = 1;
}

// Restoring a slot that was never saved has no effect, because its flag is already 0.
void RestoreAppearanceSnapshot(AppearanceSnapshotHandler* handler, int32_t i) {
  if (handler && (i == 0 || i == 1)) handler->saved[i] = 0;
}

int32_t IsAppearanceSnapshotStatusOne(const AppearanceSnapshotHandler* handler) {
  return handler && handler->status == 1 ? 1 : 0;
}
