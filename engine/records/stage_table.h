// The stage table: one 32-byte entry per stage (arena), loaded from game data.
#pragma once

#include <cstdint>
#include <vector>

#include "base/blob.h"
#include "engine/records/record_image.h"

struct StageEntryLayout {
  static constexpr size_t kSize = 32;
  static constexpr size_t kFirstWord = 0;  // little-endian in the file
  static constexpr size_t kCode = 4;
  static constexpr size_t kPosition = 7;
  static constexpr size_t kPropertyA = 24;
  static constexpr size_t kSelectable = 25;
  static constexpr size_t kPropertyB = 27;
  static constexpr size_t kPropertyC = 28;
  static constexpr size_t kFileHeader = 12;
};
using StageEntry = RecordImage<StageEntryLayout::kSize>;

struct StageTable {
  std::vector<StageEntry> entries;
  int32_t count = 0;
};
extern StageTable gStageTable;

// Loads a file image (little-endian: u32, u32 count, u32, entries). An image
// too short for its count loads an empty table and answers false.
bool LoadStageTable(ByteView image);
int32_t StageCount();
uint32_t StageCodeAtPosition(uint32_t position);
const StageEntry* FindStage(uint32_t code);
uint8_t GetStagePropertyA(uint32_t code);
uint8_t GetStagePropertyB(uint32_t code);
uint8_t GetStagePropertyC(uint32_t code);
int32_t IsStageAllowedForMode(uint32_t code, int32_t modeIndex);
int32_t IsStageAvailable(uint32_t code);
