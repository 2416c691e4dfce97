// The system services' parts of the game root: the head, the service part
// and the slot table block.
#pragma once

#include "engine/game_root.h"
#include "ui/services/gated_word.h"

// The head's initial words: the active and the second pad -1 (none), the
// gated word 1, word 5 1, every other word 0.
inline constexpr uint32_t kRootHeadNoPad = 0xFFFFFFFFu;
inline constexpr int32_t kRootHeadWord5 = 5;
void ConstructRootHead(RootHead* head);
void ConstructRootServicePart(RootServicePart* part);
// The gated word of the root's head (1: the system services may be used;
// GetGatedWord8, 0 for a missing root) set and cleared.
inline uint32_t GetEnableWord(const GameRoot* root) { return GetGatedWord8(root); }
void SetGatedWord8(GameRoot* root);
void ClearGatedWord8(GameRoot* root);
// The head's active user (word 0) as a signed index; -1 without a root.
int32_t GetActiveUser(const GameRoot* root);
// Head word -1, the three slot arrays cleared, tail word 0.
void ConstructRootSlotTable(RootSlotTableBlock* block);
void DestroyRootSlotTable(RootSlotTableBlock* block);
// Copies the game statics to the second block.
void SnapshotGameStatics();
const GameStatics& GameStaticsSnapshot();

// The game root's eight controller-presence words (the root service part's
// words 24..31): controllers 0..3 from their input registry entries (1
// connected), 4..7 cleared; only controller 0 while the game runs on the
// online layer. The two words before them are cleared.
inline constexpr int32_t kRootControllerPresenceWord = 24;
void RefreshControllerPresence(GameRoot* root);
