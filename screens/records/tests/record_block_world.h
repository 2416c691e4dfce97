// What a bout's set-up block reads, made for one test: the player record
// store, the mode table, a cleared stage table and the main random seeded,
// with a working record block and a game root of the test's own; and the
// definition entry bytes the tests write.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>

#include "base/blob.h"
#include "engine/game_root.h"
#include "engine/random.h"
#include "engine/records/mode_table.h"
#include "engine/records/player_record_store.h"
#include "engine/records/stage_table.h"
#include "screens/records/persistent_records.h"

namespace records_test {

// Definition entry bytes, pinned here: position count (s16) at 16, items of
// {code, side, third} from 19, option mode at 36, default option at 40,
// carry word at 64.
inline constexpr size_t kDefPositions = 16;
inline constexpr size_t kDefItems = 19;
inline constexpr size_t kDefOptionMode = 36;
inline constexpr size_t kDefDefaultOption = 40;
inline constexpr size_t kDefCarry = 64;

// Definition `index` with two positions, position 1 on side 1.
inline void DefineTwoSides(int32_t index) {
  uint8_t* e = GetModeEntry(index);
  ASSERT_NE(e, nullptr) << index;
  StoreBE16(e + kDefPositions, 2);
  e[kDefItems] = 0;
  e[kDefItems + 1] = 0;
  e[kDefItems + 3] = 0;
  e[kDefItems + 4] = 2;  // position 1 on side 1
}

// Set in a test's SetUp (after its heaps) and withdrawn in its TearDown,
// the previous working block and game root put back.
class RecordBlockWorld {
 public:
  void Set(uint32_t seed) {
    CreatePlayerRecordStore();
    InitPlayerRecordStore();
    CreateModeTable();
    gStageTable = StageTable{};
    SeedGenerator(&MainRandom, seed);
    block_ = std::make_unique<PersistentRecordBlock>();
    InitPersistentRecordBlock(block_.get());
    savedBlock_ = gWorkingRecordBlock;
    gWorkingRecordBlock = block_.get();
    savedRoot_ = gGameRoot;
    root_ = std::make_unique<GameRoot>(GameRoot{});
    gGameRoot = root_.get();
  }
  void Withdraw() {
    gGameRoot = savedRoot_;
    gWorkingRecordBlock = savedBlock_;
    gStageTable = StageTable{};
    DestroyModeTable();
    DestroyPlayerRecordStore();
  }
  PersistentRecordBlock* block() const { return block_.get(); }

 private:
  std::unique_ptr<PersistentRecordBlock> block_;
  PersistentRecordBlock* savedBlock_ = nullptr;
  std::unique_ptr<GameRoot> root_;
  GameRoot* savedRoot_ = nullptr;
};

}  // namespace records_test
