// The system services' parts of the game root: the head, the service part
// and the slot table block.
#pragma once

#include "engine/game_root.h"
#include "engine/records/gated_word.h"

// The head's initial words: the active and the second pad -1 (none), the
// gated word 1, word 5 1, every other word 0 (the slot words and flags
// too). The root's creation runs it before the root's other parts.
inline constexpr uint32_t kRootHeadNoPad = 0xFFFFFFFFu;
void InitGameRootHead(RootHead* head);
void ConstructRootServicePart(RootServicePart* part);
// The gated word of the root's head (1: the system services may be used;
// AreSystemServicesUsable, 0 for a missing root) set and cleared.
void EnableSystemServices(GameRoot* root);
void DisableSystemServices(GameRoot* root);
// The head's active user (word 0) as a signed index; -1 without a root.
int32_t GetActiveUser(const GameRoot* root);
// Head word -1, the three slot arrays cleared, tail word 0.
void ConstructRootSlotTable(RootSlotTableBlock* block);
void DestroyRootSlotTable(RootSlotTableBlock* block);
// Copies the game statics to the second block.
void SnapshotGameStatics();
const GameStatics& GameStaticsSnapshot();

// The head's two slot words cleared and its eight player-slot flags
// rewritten: while the root part's first word is set (the online layer),
// only slot 0 takes part; otherwise slots 0..3 take part when their input
// registry entry's controller status is exactly 1, and 4..7 never. The
// match participant set-up runs it at its end. Nothing for a null head.
void RefreshRootSlotFlags(RootHead* head);
// The same on a root (nothing without one).
void RefreshControllerPresence(GameRoot* root);

// The cycle part's first word advanced by one and wrapped to 0 past 11
// (match control's banner variant); nothing for a null part or counter.
inline constexpr int32_t kRootCycleLast = 11;
void AdvanceBannerVariant(int32_t* counter);
void AdvanceRootCycle(RootWordPair* part);
