// The 'CHPA' task: records armed by the side words and the 9200/9201 parts,
// counted down, fired as requests built from the rule records, reloaded
// from the rule's timer base and random range.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/foundation/request_slots.h"
#include "engine/slots/slot_data_tables.h"
#include "match/actors/actor.h"
#include "match/task_data.h"
#include "match/tasks/task_chpa.h"
#include "match/tests/fighter_test_support.h"

namespace {

class ChpaTest : public fighter_test::FighterTest {
 protected:
  ChpaTest() : chpa_(&actor_) {
    gSlotDataTables = &tables_;
    gRequestSlotList = &requests_;
  }
  ~ChpaTest() override {
    tables_.pairKeyRecords = {};
    gSlotDataTables = nullptr;
    gRequestSlotList = nullptr;
  }
  void Rules(std::vector<std::array<uint8_t, 12>> rules) {
    rules_ = std::move(rules);
    tables_.pairKeyRecords = {uint32_t(rules_.size()), reinterpret_cast<uint8_t*>(rules_.data()), 12};
  }
  // The frames between two firings of record 0.
  std::vector<int> FiringFrames(int frames) {
    std::vector<int> at;
    for (int f = 0; f < frames; ++f) {
      std::memset(requests_.used, 0, sizeof requests_.used);
      ChpaUpdate(&chpa_);
      if (RequestSlotCount(&requests_) > 0) at.push_back(f);
    }
    return at;
  }

  SlotDataTables tables_;
  RequestSlotList requests_;
  std::vector<std::array<uint8_t, 12>> rules_;
  Actor actor_;
  TaskCHPA chpa_;
};

TEST_F(ChpaTest, ASideWordArmsARecordThatFiresAndReloads) {
  // Rule (11, 0): every slot, bases 1..3, timer base 5, no random part.
  Rules({{11, 0, 0, 0, 1, 2, 3, 5, 21, 13, 0xFF, 0}});
  actor_.sideStateWordB = 3;
  actor_.controlRecord[2] = 0x105;  // the request word: its low byte goes into the requests
  const std::vector<int> at = FiringFrames(20);
  // Armed with timer 1: fires on frame 1, then every six frames.
  EXPECT_EQ(at, (std::vector<int>{1, 7, 13, 19}));
  EXPECT_EQ(requests_.requests[0][1], uint8_t(1 + 5));
  EXPECT_EQ(requests_.requests[0][2], 21);
  EXPECT_EQ(requests_.requests[0][3], 5);
  EXPECT_EQ(requests_.requests[1][2], 13);
  EXPECT_EQ(RequestSlotCount(&requests_), 2u);  // slot 2's identifier is 0xFF
}

TEST_F(ChpaTest, TheFlagsChangeTheIdentifiersAndTheSelectorEnablesSlots) {
  Rules({{5, 1, 0, 0, 0, 0, 0, 0, 21, 13, 9, 0}, {5, 2, 4, 0, 0, 0, 0, 0, 1, 2, 3, 0}});
  chpa_.flagA = 1;
  chpa_.flagB = 1;
  EXPECT_EQ(ChpaFireRecord(&chpa_, 5, 1), 1);
  EXPECT_EQ(requests_.requests[0][2], 24);
  EXPECT_EQ(requests_.requests[1][2], 16);
  EXPECT_EQ(requests_.requests[2][2], 9);
  std::memset(requests_.used, 0, sizeof requests_.used);
  EXPECT_EQ(ChpaFireRecord(&chpa_, 5, 2), 1);  // selector 4: found, nothing posted
  EXPECT_EQ(RequestSlotCount(&requests_), 0u);
  EXPECT_EQ(ChpaFireRecord(&chpa_, 6, 6), 0);
}

TEST_F(ChpaTest, AMissingRuleWaitsSixtyFrames) {
  Rules({});
  chpa_.records[1] = {1, 0, 40, 40};
  ChpaUpdate(&chpa_);
  EXPECT_EQ(chpa_.records[1].timer, task_data::kChpaNoRuleWait);
  EXPECT_EQ(chpa_.records[1].active, 1u);
}

TEST_F(ChpaTest, PartRecordsLiveOnlyDuringTheSpecialActions) {
  Rules({});
  chpa_.records[5] = {1, 9, 13, 3};
  chpa_.records[0] = {1, 9, 11, 0};
  actor_.actionId = 9200;
  ChpaUpdate(&chpa_);
  EXPECT_EQ(chpa_.records[5].active, 1u);
  actor_.actionId = 2300;
  ChpaUpdate(&chpa_);
  EXPECT_EQ(chpa_.records[5].active, 0u);
  EXPECT_EQ(chpa_.records[0].active, 1u);  // records 0 and 1 are not cleared
}

TEST_F(ChpaTest, TheContactKeysFollowTheActionBlockAndTheOpponentsEvents) {
  Rules({{6, 1, 1, 0, 0, 0, 0, 0, 40, 0xFF, 0xFF, 0}});
  Actor opponent;
  actor_.opponent = &opponent;
  actor_.actionId = 2310;      // the 2300 block: key B 1
  opponent.eventBytes[1] = 1;  // key A 6 (the last replacement)
  opponent.eventBytes[0] = 1;
  ChpaFireSelected(&chpa_, 99, 0);
  EXPECT_EQ(RequestSlotCount(&requests_), 1u);
  EXPECT_EQ(opponent.eventBytes[0], 0);
  EXPECT_EQ(opponent.eventBytes[1], 0);
  actor_.opponent = nullptr;
}

}  // namespace
