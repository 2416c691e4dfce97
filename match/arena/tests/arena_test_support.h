// Heaps, actors and game data for the tests of the arena code.
#pragma once

#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "base/blob.h"
#include "engine/core/tests/test_heaps.h"
#include "engine/game_root.h"
#include "match/actor_table.h"
#include "match/actors/actor.h"
#include "match/arena/bout/event_statistics.h"
#include "match/flow/fighter_event_log.h"
#include "match/game_data_object.h"

namespace arena_test {

// Big-endian images of the scoring tables, as the game data holds them.
struct EventScoringSpec {
  int16_t code;
  uint16_t category;
  int32_t points;
  int32_t logKey;
};
// The count word is the number of entries unless one is given.
inline constexpr int32_t kCountOfEntries = INT32_MIN;
inline std::vector<uint8_t> EventScoringImage(const std::vector<EventScoringSpec>& entries,
                                              int32_t count = kCountOfEntries) {
  std::vector<uint8_t> image(4 + entries.size() * kEventScoringEntryBytes);
  StoreBE32(image.data(), uint32_t(count == kCountOfEntries ? int32_t(entries.size()) : count));
  for (size_t i = 0; i < entries.size(); ++i) {
    uint8_t* e = image.data() + 4 + i * kEventScoringEntryBytes;
    StoreBE16(e, uint16_t(entries[i].code));
    StoreBE16(e + 2, entries[i].category);
    StoreBE32(e + 4, uint32_t(entries[i].points));
    StoreBE32(e + 8, uint32_t(entries[i].logKey));
  }
  return image;
}

struct ResultScoringSpec {
  int16_t code;
  int16_t category;
  int32_t pointsPerCount;
  uint32_t countCap;
  int32_t winnerOnly;
};
inline std::vector<uint8_t> ResultScoringImage(const std::vector<ResultScoringSpec>& entries) {
  std::vector<uint8_t> image(4 + entries.size() * kResultScoringEntryBytes);
  StoreBE32(image.data(), uint32_t(entries.size()));
  for (size_t i = 0; i < entries.size(); ++i) {
    uint8_t* e = image.data() + 4 + i * kResultScoringEntryBytes;
    StoreBE16(e, uint16_t(entries[i].code));
    StoreBE16(e + 2, uint16_t(entries[i].category));
    StoreBE32(e + 4, uint32_t(entries[i].pointsPerCount));
    StoreBE32(e + 8, entries[i].countCap);
    StoreBE32(e + 12, uint32_t(entries[i].winnerOnly));
    StoreBE32(e + 16, 0xDEADBEEF);  // reserved, never read
  }
  return image;
}

// Twelve heaps (the stage's heap 10 among them) and a last heap; an empty
// actor table, no statistics, no game data, sequence code 12.
class ArenaTest : public ::testing::Test {
 protected:
  ArenaTest() {
    ClearActorTable();
    gMatchEventStats = nullptr;
    gGameDataObject = &gameData_;
    gFighterEventLogs[0] = &logs_[0];
    gFighterEventLogs[1] = &logs_[1];
    GetGameStatics()->Zero();
    SetSequenceCode(12);
  }
  ~ArenaTest() override {
    DestroyMatchEventStats();
    ClearActorTable();
    gGameDataObject = nullptr;
    gFighterEventLogs[0] = gFighterEventLogs[1] = nullptr;
    GetGameStatics()->Zero();
  }
  static void SetSequenceCode(int32_t code) { GetGameStatics()->SetS32(GameStaticsLayout::kNextSequenceCode, code); }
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
  GameDataObject gameData_;
  FighterEventLog logs_[2];
  Actor a_, b_;
};

}  // namespace arena_test
