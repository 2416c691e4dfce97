// Heaps, actors and game data for the tests of the arena code.
#pragma once

#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "base/blob.h"
#include "engine/core/tests/test_heaps.h"
#include "engine/game_root.h"
#include "engine/slots/slot_data_tables.h"
#include "match/actor_table.h"
#include "match/actors/actor.h"
#include "match/arena/bout/event_statistics.h"
#include "match/arena/stage/task_gstg.h"
#include "tools/fixtures/stage_pack_writer.h"

namespace arena_test {

// The scoring table images from the project's writer.
using EventScoringSpec = fixtures::EventScoringRow;
inline constexpr int32_t kCountOfEntries = INT32_MIN;
inline std::vector<uint8_t> EventScoringImage(const std::vector<EventScoringSpec>& entries,
                                              int32_t count = kCountOfEntries) {
  return fixtures::WriteEventScoringTable(entries, count == kCountOfEntries ? nullptr : &count);
}
using ResultScoringSpec = fixtures::ResultScoringRow;
inline std::vector<uint8_t> ResultScoringImage(const std::vector<ResultScoringSpec>& entries) {
  return fixtures::WriteResultScoringTable(entries);
}

// The pack damaged: every `stride`-th byte from byte 8 on (past the
// header's first words) flipped by `mask`.
inline std::vector<uint8_t> FlippedPack(std::vector<uint8_t> pack, size_t stride, uint8_t mask) {
  for (size_t i = 8; i < pack.size(); i += stride) pack[i] ^= mask;
  return pack;
}

// A part-switch record as read: its object id and two values in the
// machine's order, its last two bytes as the pack had them (the tests'
// records end in 0xAA 0xBB).
inline void ExpectPartSwitch(const PartSwitchRecord& r, uint16_t objectId, uint16_t second, uint16_t third) {
  EXPECT_EQ(r.objectId, objectId);
  EXPECT_EQ(r.secondValue, second);
  EXPECT_EQ(r.thirdValue, third);
  EXPECT_EQ(r.kept[0], 0xAA);
  EXPECT_EQ(r.kept[1], 0xBB);
}

// Twelve heaps (the stage's heap 10 among them) and a last heap; an empty
// actor table, no statistics, no game data, sequence code 12.
class ArenaTest : public ::testing::Test {
 protected:
  ArenaTest() {
    ClearActorTable();
    gMatchEventStats = nullptr;
    gSlotDataTables = &gameData_;
    GetGameStatics()->Zero();
    SetSequenceCode(12);
  }
  ~ArenaTest() override {
    DestroyMatchEventStats();
    ClearActorTable();
    gSlotDataTables = nullptr;
    GetGameStatics()->Zero();
  }
  static void SetSequenceCode(int32_t code) {
    GetGameStatics()->SetS32(GameStaticsLayout::kNextSequenceCode, code);
  }
  // Places the two fighters as each other's opponents in table slots 0 and 1.
  void PlaceFighters() {
    a_.tableIndex = 0;
    b_.tableIndex = 1;
    a_.opponent = &b_;
    b_.opponent = &a_;
    SetActorTableEntry(0, &a_);
    SetActorTableEntry(1, &b_);
  }
  engine_test::ArenaHeaps heaps_{size_t(8) << 20, 12, 256};
  SlotDataTables gameData_;
  Actor a_, b_;
};

}  // namespace arena_test
