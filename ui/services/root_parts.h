// The system services' parts of the game root: the head, the service part
// and the slot table block.
#pragma once

#include "engine/game_root.h"

void ConstructRootHead(RootHead* head);
void ConstructRootServicePart(RootServicePart* part);
// Head word -1, the three slot arrays cleared, tail word 0.
void ConstructRootSlotTable(RootSlotTableBlock* block);
void DestroyRootSlotTable(RootSlotTableBlock* block);
// Copies the game statics to the second block.
void SnapshotGameStatics();
const GameStatics& GameStaticsSnapshot();
