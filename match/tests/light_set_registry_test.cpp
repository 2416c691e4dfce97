/*
 * Drives the light-set registry through its free functions and reads the results straight from its
 * fields. A set is made from a light list or from a block of track records, and pairs a 'CMOL'
 * task, which works out the values, with a 'LIGX' task, which receives them. UpdateLightSets is
 * the step between the two, so a test first puts values into the 'CMOL' side, then updates, then
 * checks the 'LIGX' side. The special set follows the same path but is looked up by its own id
 * instead of an index.
 */
#include "match/light_set_registry.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "engine/core/tests/test_heaps.h"
#include "engine/foundation/heap_new.h"
#include "match/contacts/task_ligx.h"
#include "match/stage/stage_anim_data.h"
#include "render/display_timing.h"
#include "tools/fixtures/motion_bank_writer.h"

namespace {

// A light list (an array block, as the stage hands it over) of the ids.
LightList* MakeList(const std::vector<uint16_t>& ids) {
  // The tests hand this list to the registry and do not free it themselves.
  LightList* list = NewLightList(uint32_t(ids.size()));
  for (size_t i = 0; i < ids.size(); ++i) list->items[i].lightId = ids[i];
  return list;
}

class LightSetRegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CreateLightSetRegistry();
    ASSERT_NE(gLightSetRegistry, nullptr);
    r_ = gLightSetRegistry;
  }
  void TearDown() override { DestroyLightSetRegistry(); }
  // As a member, the arena outlives TearDown, so the registry is destroyed while the heap that
  // holds it still exists.
  engine_test::ArenaHeaps heaps_{size_t(16) << 20};
  LightSetRegistry* r_ = nullptr;
};

TEST_F(LightSetRegistryTest, OnlyImmediateRepeatsAndTheLeadingZeroAreDropped) {
  EXPECT_EQ(r_->entryCount, 0);
  for (int32_t w : r_->targetWords) EXPECT_EQ(w, -1);
  // The 0 goes because it leads and the second 5 because it follows a 5; the last 5 stays since 7
  // stands before it, which leaves 5, 7, 5.
  BuildLightSets(r_, MakeList({0, 5, 5, 7, 5}));
  ASSERT_EQ(r_->entryCount, 3);
  EXPECT_EQ(r_->entryIds[0], 5);
  EXPECT_EQ(r_->entryIds[1], 7);
  EXPECT_EQ(r_->entryIds[2], 5);
  EXPECT_EQ(r_->built, 1u);
  EXPECT_EQ(FindLightSetIndex(r_, 7), 1);
  // Entries 0 and 2 both hold 5, and the lookup gives the first.
  EXPECT_EQ(FindLightSetIndex(r_, 5), 0);
  EXPECT_EQ(FindLightSetIndex(r_, 9), -1);
  EXPECT_EQ(GetLightSetLigx(r_, 1), r_->ligxTasks[1]);
  // Index 3 equals the entry count, one past the end. Together with -1 this lets a caller pass on
  // a failed lookup unchecked and get null.
  EXPECT_EQ(GetLightSetLigx(r_, 3), nullptr);
  EXPECT_EQ(GetLightSetLigx(r_, -1), nullptr);
  EXPECT_EQ(r_->ligxTasks[0]->controlWord, 1u);
  EXPECT_EQ(r_->cmolTasksA[2]->channels[15].code, 59u);
  // The channels carry their set's id as group: entry 2 is the last 5.
  EXPECT_EQ(r_->cmolTasksA[2]->channels[2].groupId, 5u);
  ClearLightSetEntries(r_);
  EXPECT_EQ(r_->entryCount, 0);
  EXPECT_EQ(r_->built, 0u);
  ClearLightSetEntries(r_);  // again: nothing more
}

TEST_F(LightSetRegistryTest, TheSpecialSetAnswersForItsIdWhileActive) {
  // The 3 in the list is not the id the set answers to; it is found under kSpecialLightSetId, and
  // only once switched on.
  CreateSpecialLightSet(r_, MakeList({3}));
  EXPECT_EQ(GetLightSetLigx(r_, kSpecialLightSetId), nullptr);
  SetSpecialLightSetActive(r_, 1);
  EXPECT_EQ(GetLightSetLigx(r_, kSpecialLightSetId), r_->specialLigx);
  EXPECT_EQ(r_->specialCmol->channels[0].groupId, uint32_t(kSpecialLightSetId));
  EXPECT_EQ(r_->specialLigx->changeFlags & 1u, 1u);
  SetSpecialLightSetActive(r_, 0);
  // Switching off takes the group id back to 0 but keeps the tasks; the release below is what
  // drops them.
  EXPECT_EQ(r_->specialCmol->channels[0].groupId, 0u);
  ReleaseSpecialLightSet(r_);
  EXPECT_EQ(r_->specialLigx, nullptr);
}

TEST_F(LightSetRegistryTest, TheUpdateCopiesTheResultsAndScalesByTheIntensity) {
  BuildLightSets(r_, MakeList({4}));
  TaskCMOL* cmol = r_->cmolTasksA[0];
  // The results are written by hand instead of running the task, with a different number in each
  // place so that a copy from the wrong index shows.
  cmol->values[0].current = Vector4{1.0f, 2.0f, 3.0f, 4.0f};
  cmol->values[7].current = Vector4{7.0f, 7.0f, 7.0f, 7.0f};
  cmol->forward[3] = Vector4{0.0f, 3.0f, 0.0f, 0.0f};
  cmol->forward[9] = Vector4{0.0f, 0.0f, 9.0f, 0.0f};
  cmol->currentPosition[15] = Vector4{15.0f, 0.0f, 0.0f, 1.0f};
  cmol->switches[2] = 0;
  // The 5 must arrive in controlWord unchanged, not reduced to 0 or 1.
  r_->updateEnabledB = 5;
  UpdateLightSets(r_);
  TaskLIGX* ligx = r_->ligxTasks[0];
  EXPECT_EQ(ligx->registryMain[0].y, 2.0f);
  EXPECT_EQ(ligx->registryFurtherChannels[1].x, 7.0f);
  EXPECT_EQ(ligx->registryFourWords[2], 0u);
  EXPECT_EQ(ligx->registryFourWords[1], 1u);
  EXPECT_EQ(ligx->registryFourVectors[0][1].y, 3.0f);
  // The ten vectors begin six places into the source: forward[9] lands at index 3, as
  // currentPosition[15] lands at index 9 below.
  EXPECT_EQ(ligx->registryTenVectorsA[3].z, 9.0f);
  EXPECT_EQ(ligx->registryTenVectorsB[9].x, 15.0f);
  EXPECT_EQ(ligx->controlWord, 5u);
  // The first update left y at 2.0, so the starting intensity changes nothing; now x goes from 1.0
  // to 0.5.
  r_->intensity = 0.5f;
  UpdateLightSets(r_);
  EXPECT_EQ(ligx->registryMain[0].x, 0.5f);
  EXPECT_EQ(ligx->registryMain[0].w, 4.0f);  // only x, y and z are scaled
  SetLigxUpdatesEnabled(r_, 0);
  EXPECT_EQ(static_cast<FrameHandler*>(ligx)->enabled.load(), 0u);
  SetCmolUpdatesEnabled(r_, 0);
  EXPECT_EQ(static_cast<FrameHandler*>(cmol)->enabled.load(), 0u);
  // With both kinds of task switched off, the registry's own frame handler is off too.
  EXPECT_EQ(static_cast<FrameHandler*>(r_)->enabled.load(), 0u);
}

// A bank of light tracks (id, 0, code) from the project's writer, each with
// one key of the value v at frame 0, as an array block.
uint8_t* LightTrackBlock(const std::vector<std::pair<uint16_t, uint8_t>>& tracks, uint16_t v,
                         uint32_t* size) {
  fixtures::MotionBankSpec bank;
  const float position[3] = {1.0f, 2.0f, 3.0f};
  const int16_t angles[3] = {0, 0, 0};
  // One value for all three components lets a test check whichever of x, y and z it likes.
  const uint16_t values[3] = {v, v, v};
  for (const auto& [id, code] : tracks) {
    fixtures::MotionSpec track{id, 0, code, 4, false, {}};
    track.blocks[0] = fixtures::CmolRecordWriter().Key(0, position, angles, values).Record();
    bank.motions.push_back(track);
  }
  const std::vector<uint8_t> bytes = fixtures::WriteMotionBank(bank);
  // The registry takes over the block and frees it, so the bytes move from the vector into an
  // array block.
  auto* block = static_cast<uint8_t*>(NewArrayBlock(uint32_t(bytes.size())));
  std::memcpy(block, bytes.data(), bytes.size());
  *size = uint32_t(bytes.size());
  return block;
}

class LightTrackTest : public LightSetRegistryTest {
 protected:
  void SetUp() override {
    LightSetRegistryTest::SetUp();
    // The frame rate is global, so it is saved here and put back in TearDown to keep later tests
    // unaffected.
    savedRate_ = gDisplayTiming.frameRate;
    gDisplayTiming.frameRate = 60;
  }
  void TearDown() override {
    gDisplayTiming.frameRate = savedRate_;
    LightSetRegistryTest::TearDown();
  }
  uint32_t savedRate_ = 0;
};

TEST_F(LightTrackTest, TheRecordsBuildOneSetPerRunOfIdsAndReplaceTheSetsBefore) {
  uint32_t size = 0;
  // Both tracks of id 4 stand together and form one run, so three tracks give two sets.
  uint8_t* block = LightTrackBlock({{4, 0}, {4, 50}, {9, 0}}, 256, &size);
  CmolBuild(r_, block, size);
  ASSERT_EQ(r_->entryCount, 2);
  EXPECT_EQ(r_->entryIds[0], 4);
  EXPECT_EQ(r_->entryIds[1], 9);
  ASSERT_NE(r_->sourceTable->lists[0], nullptr);
  // The collection points into the list itself, so its bank entry must be cleared whenever the
  // list goes.
  EXPECT_EQ(r_->sourceTable->collection.banks[0], &r_->sourceTable->lists[0]->bank);
  // A second block replaces the first with its sets (the first's freed).
  block = LightTrackBlock({{12, 0}}, 256, &size);
  CmolBuild(r_, block, size);
  ASSERT_EQ(r_->entryCount, 1);
  EXPECT_EQ(r_->entryIds[0], 12);
  // No registry: the records are freed.
  block = LightTrackBlock({{12, 0}}, 256, &size);
  CmolBuild(nullptr, block, size);
  // This empties the sets and also clears the source table's first bank; a null registry is
  // accepted.
  LockedPoolReset(r_);
  EXPECT_EQ(r_->entryCount, 0);
  EXPECT_EQ(r_->sourceTable->collection.banks[0], nullptr);
  LockedPoolReset(nullptr);
}

// The special set's 'CMOL' task, like every task of the registry, finds
// its tracks in the source table: the host's data is its second list.
TEST_F(LightTrackTest, TheSpecialSetPlaysTheHostsTracks) {
  uint32_t size = 0;
  uint8_t* block =
      LightTrackBlock({{uint16_t(kSpecialLightSetId), 0}, {uint16_t(kSpecialLightSetId), 1}}, 512, &size);
  LigxHostHandOver(r_, block, size);
  UpdateLightSets(r_);  // takes the hand-over and switches the set on
  ASSERT_NE(r_->specialCmol, nullptr);
  EXPECT_EQ(r_->specialCmol->collection, &r_->sourceTable->collection);
  ASSERT_NE(r_->sourceTable->lists[1], nullptr);
  EXPECT_EQ(r_->sourceTable->collection.banks[1], &r_->sourceTable->lists[1]->bank);
  // Order matters: the first update creates the task, Run works out its values from the tracks,
  // and the second update copies them across.
  r_->specialCmol->Run();
  UpdateLightSets(r_);
  const float value = 512.0f * kCmolValueScale;
  // Codes 0 and 1 of the two tracks come out as registryMain[0] and registryMain[1].
  EXPECT_FLOAT_EQ(r_->specialLigx->registryMain[0].x, value);
  EXPECT_FLOAT_EQ(r_->specialLigx->registryMain[1].z, value);
  LigxHostRelease(r_);
  EXPECT_EQ(r_->sourceTable->collection.banks[1], nullptr);
}

}  // namespace
