// The scene parameter tables: six tables loaded from one pack blob (keys 0
// to 5, each a relocatable data block), one row per scene setting selected
// by the game statics' scene index. ApplySceneParameters copies the current
// rows of five of them into the shared view parameter block.
//
// A table block: the signed row count at byte 12 and, at byte 24, a link
// to the array of row links (all big-endian). Every count, link and row is
// checked against the block; a table or row that does not fit is skipped.
#pragma once

#include <cstdint>

#include "render/services/services_data.h"

struct RelocatableBlock;

struct SceneParamTables {
  RelocatableBlock* tables[kSceneParamTableCount] = {};
};

// Null until the boot creates it.
extern SceneParamTables* gSceneParamTables;

SceneParamTables* ConstructSceneParamTables(void* memory);
// (Re)loads every table the blob carries (the pack is not owned); a key the
// blob lacks keeps its table.
void LoadSceneParamTables(const uint8_t* blob, uint32_t size);
// Frees the loaded tables, from 5 down to 0.
void ReleaseSceneParamTables(SceneParamTables* tables);
// The current rows into the view parameter block (nothing for a scene
// index outside 0..99).
void ApplySceneParameters();

// Boot creator and shutdown step (ReleaseSceneParamTables, free, clear).
void CreateSceneParamTables();
void DestroySceneParamTables();
