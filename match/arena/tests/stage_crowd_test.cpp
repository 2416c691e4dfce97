/*
 * Follows a crowd record from its pack entry through LoadStageCrowdSetting into the stage's
 * crowdSetting, and checks when CurrentCrowdSetting hands that setting out. The fixture puts a
 * SharedRecordBlockB behind its global for the length of a test. The current setting is a pointer
 * into the stage itself, so it has to be null again once the stage is deleted. Records of a wrong
 * size or with a loop count out of range must leave it null from the start.
 */
#include "match/arena/stage/stage_crowd.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/core/heap_object.h"
#include "engine/files/pach.h"
#include "match/arena/arena_data.h"
#include "match/arena/stage/task_gstg.h"
#include "match/arena/tests/arena_test_support.h"
#include "match/tasks/shared_record_block_b.h"
#include "tools/fixtures/pack_writer.h"
#include "tools/fixtures/stage_pack_writer.h"

namespace {

CrowdSetting TwoLoops() {
  CrowdSetting c;
  c.loopCount = 2;
  // Steps of three from -7 (-7, -4, -1, 2, ...) give distinct words of both signs, so a swapped
  // word or a lost sign shows in the comparison.
  for (int32_t i = 0; i < int32_t(kCrowdParameterWords); ++i) c.parameters[i] = i * 3 - 7;
  for (int32_t i = 0; i < int32_t(kCrowdTimerWords); ++i) c.timers[i] = 100 + i;
  c.thresholds[0][0] = 0;
  c.thresholds[0][1] = 40;
  c.thresholds[1][0] = 30;
  c.thresholds[1][1] = 90;
  return c;
}

// Compares member by member, so padding cannot matter, and takes the whole arrays: threshold rows
// past loopCount must match as well.
bool Same(const CrowdSetting& a, const CrowdSetting& b) {
  return a.loopCount == b.loopCount && std::memcmp(a.parameters, b.parameters, sizeof a.parameters) == 0 &&
         std::memcmp(a.timers, b.timers, sizeof a.timers) == 0 &&
         std::memcmp(a.thresholds, b.thresholds, sizeof a.thresholds) == 0;
}

class StageCrowdTest : public ArenaTest {
 protected:
  StageCrowdTest() { gSharedRecordBlockB = &block_; }
  ~StageCrowdTest() override { gSharedRecordBlockB = nullptr; }
  // A stage read from a pack whose crowd entry holds `entry` (none when
  // empty).
  TaskgSTG* StageFrom(const std::vector<uint8_t>& entry) {
    // The entry under key 1 is written in either case, so a pack without a crowd record still has
    // an entry in it.
    std::vector<fixtures::PackEntrySpec> entries = {{1, fixtures::PackEntryKind::Plain, {1, 2, 3, 4}}};
    if (!entry.empty())
      entries.push_back({uint16_t(kStageCrowdSettingKey), fixtures::PackEntryKind::Zlib, entry});
    // Kept in the fixture because the pack handle is opened over these bytes.
    blob_ = fixtures::WritePack(entries);
    PachHandle pack;
    PachOpen(&pack, blob_.data(), uint32_t(blob_.size()), 0);
    const uintptr_t params[3] = {0, 0, 0};
    TaskgSTG* stage = NewHeapObject<TaskgSTG>(1u, params);
    LoadStageCrowdSetting(stage, &pack);
    return stage;
  }
  SharedRecordBlockB block_;
  std::vector<uint8_t> blob_;
};

TEST_F(StageCrowdTest, TheStagesRecordIsTheSoundCodesCrowdSettingUntilTheStageGoes) {
  const CrowdSetting written = TwoLoops();
  TaskgSTG* stage = StageFrom(fixtures::WriteCrowdSettingRecord(written));
  ASSERT_EQ(CurrentCrowdSetting(), &stage->crowdSetting);
  EXPECT_TRUE(Same(*CurrentCrowdSetting(), written));
  DeleteTaskgSTG(stage, 1);
  EXPECT_EQ(CurrentCrowdSetting(), nullptr);
}

// A record of another size or with more loops than are kept is no crowd
// setting; a pack without the entry leaves the arena without one.
TEST_F(StageCrowdTest, AMalformedOrMissingRecordGivesNoCrowdSetting) {
  CrowdSetting eleven = TwoLoops();
  eleven.loopCount = int32_t(kCrowdLoopLimit) + 1;
  CrowdSetting negative = TwoLoops();
  negative.loopCount = -1;
  std::vector<uint8_t> shortRecord = fixtures::WriteCrowdSettingRecord(TwoLoops());
  shortRecord.pop_back();
  std::vector<uint8_t> longRecord = fixtures::WriteCrowdSettingRecord(TwoLoops());
  longRecord.push_back(0);
  // The empty vector at the end makes StageFrom leave the crowd entry out, which is the
  // missing-record case.
  for (const std::vector<uint8_t>& entry :
       {fixtures::WriteCrowdSettingRecord(eleven), fixtures::WriteCrowdSettingRecord(negative), shortRecord,
        longRecord, std::vector<uint8_t>{}}) {
    TaskgSTG* stage = StageFrom(entry);
    EXPECT_EQ(CurrentCrowdSetting(), nullptr) << entry.size();
    EXPECT_EQ(stage->crowdSetting.loopCount, 0) << entry.size();
    DeleteTaskgSTG(stage, 1);
  }
  CrowdSetting kept = TwoLoops();
  EXPECT_FALSE(ReadCrowdSettingRecord(shortRecord.data(), shortRecord.size(), &kept));
  EXPECT_TRUE(Same(kept, TwoLoops()));  // left alone
}

}  // namespace
