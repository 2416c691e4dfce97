// The scene's per-character table object: one 16-bit entry per character
// code, non-zero for a character whose round end plays no cue of its own.
// The arena managers' object: the table and its two steps. Nothing writes
// an entry, so every present fighter's round end plays its cue.
#pragma once

#include <cstdint>

inline constexpr uint32_t kSceneCharacterEntries = 64;
struct SceneCharacterTable {
  uint16_t entries[kSceneCharacterEntries] = {};
};
// Null while the scene has none.
extern SceneCharacterTable* gSceneCharacterTable;

// `RecreateSceneTableObject`: frees the object and builds a new one on the
// last heap (null when the heap has no room).
void RecreateSceneTableObject();
void DestroySceneTableObject();
// `RoundEndFighterStep`: with the object, cue code 21 for each present
// fighter (slots 0 and 1) whose entry (by its character code) is 0.
void RoundEndFighterStep();
// The cue code of a fighter's round end (given).
inline constexpr uint32_t kRoundEndFighterCue = 21;
