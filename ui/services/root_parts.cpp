#include "ui/services/root_parts.h"

#include "engine/records/slot_data.h"

namespace {
GameStatics gSnapshot{};
}  // namespace

void ConstructRootHead(RootHead* head) { *head = RootHead{}; }

void ConstructRootServicePart(RootServicePart* part) { *part = RootServicePart{}; }

void ConstructRootSlotTable(RootSlotTableBlock* block) {
  block->head = -1;
  for (auto& array : block->slots) {
    for (auto& slot : array) ConstructSlotRecordData(slot.data());
  }
  block->tail = 0;
}

void DestroyRootSlotTable(RootSlotTableBlock*) {}

void SnapshotGameStatics() { gSnapshot = *GetGameStatics(); }

const GameStatics& GameStaticsSnapshot() { return gSnapshot; }
