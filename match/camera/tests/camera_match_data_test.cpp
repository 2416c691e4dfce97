// The match's motion library as the game loads it: the match data holder
// loads the sample disc's match data pack 0 the way the match flow's set-up
// asks for it, the loaded pack becomes the match's packed record tables, and
// a fighter's victory action starts its camera event from those tables, whose
// move-on code reaches the flow list's port.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/heap_object.h"
#include "engine/core/tests/test_heaps.h"
#include "engine/files/file_request_service.h"
#include "match/actor_table.h"
#include "match/actors/actor.h"
#include "match/actors/match_data_holder.h"
#include "match/camera/match_camera.h"
#include "match/data/packed_record_tables.h"
#include "match/fighter/action_request.h"
#include "match/match_scene_data.h"
#include "match/steps/match_step_data.h"
#include "match/tasks/actor_frame_step.h"
#include "match/tasks/task_kidb.h"
#include "render/display_timing.h"
#include "tools/sample_data/mounted_sample.h"
#include "tools/sample_data/sample_data.h"

namespace {

std::vector<uint8_t> gFlowCodes;

class CameraMatchDataTest : public ::testing::Test {
 protected:
  CameraMatchDataTest() : heaps_(size_t(48) << 20, scene_data::kMatchDataHeap + 1, 512) {}
  void SetUp() override {
    sample_.emplace("camera_match_data");
    ASSERT_TRUE(sample_->written()) << sample_->error();
    gMatchDataHolder = ConstructMatchDataHolder(&holder_);
    gFlowCodes.clear();
    // The camera's event times advance by the display's frame step: a
    // 60 Hz display, whatever an earlier suite left.
    savedTiming_ = gDisplayTiming;
    gDisplayTiming.frameRate = 60;
    gDisplayTiming.frameStep = 1.0f;
  }
  void TearDown() override {
    gCameraScriptPorts = CameraScriptPorts{};
    ClearActorTable();
    if (camera_ != nullptr) DeleteMatchCamera(camera_, 1);
    ReleaseItemList(&holder_);
    DestroyMatchDataShared();
    gMatchDataHolder = nullptr;
    sample_.reset();
    gDisplayTiming = savedTiming_;
  }
  // The match camera, the flow codes its events send collected.
  void MakeCameraHeardByTheFlow() {
    camera_ = NewHeapObject<MatchCamera>();
    if (camera_ != nullptr) gCameraScriptPorts.flowCode = [](uint8_t code) { gFlowCodes.push_back(code); };
  }
  // The match flow's set-up: the match data is asked for, then waited for.
  void LoadMatchData() {
    EnsureStagedPackLoader();
    for (int i = 0; i < 1000 && FileRequestsPending(); ++i) FileRequestServicePump();
  }

  engine_test::ArenaHeaps heaps_;
  std::optional<sample_data::MountedSample> sample_;
  MatchDataHolder holder_;
  MatchCamera* camera_ = nullptr;
  DisplayTimingBlock savedTiming_{};
};

TEST_F(CameraMatchDataTest, AfterTheMatchsSetUpTheTablesAreTheLoadedPacks) {
  EXPECT_EQ(gPackedRecordTables.load(), nullptr);  // nothing loaded yet
  LoadMatchData();
  ASSERT_EQ(holder_.done, 1u);
  const PackedRecordTables* tables = gPackedRecordTables.load();
  ASSERT_NE(tables, nullptr);
  EXPECT_EQ(tables, HolderRecordTables());
  // Key 0 of the pack is block table 0 behind its header, key 100 bare
  // table 0, byte for byte.
  struct Loaded {
    const char* what;
    std::vector<uint8_t> source;
    ByteView table;
    const uint8_t* header;
    uint32_t headerBytes;
  };
  const Loaded loaded[] = {
      {"block table 0", sample_data::SampleMotionBlockTable(), tables->blockTables[0], tables->sharedHeader,
       kPackedSharedHeaderBytes},
      {"bare table 0", sample_data::SampleMotionEventTable(), tables->bareTables[0], tables->bareHeader,
       kPackedBareHeaderBytes},
  };
  for (const Loaded& l : loaded) {
    SCOPED_TRACE(l.what);
    ASSERT_EQ(l.table.size(), l.source.size() - l.headerBytes);
    EXPECT_EQ(std::memcmp(l.table.data(), l.source.data() + l.headerBytes, l.table.size()), 0);
    EXPECT_EQ(std::memcmp(l.header, l.source.data(), l.headerBytes), 0);
  }
  EXPECT_EQ(TestPackedRecord(tables, kDefaultVictoryAction, 0, uint32_t(sample_data::kSampleCameraVariant)),
            1);
  for (uint32_t slot = 1; slot < kPackedTableSlots; ++slot) EXPECT_TRUE(tables->blockTables[slot].empty());

  // A second set-up of the same match asks for nothing more; releasing the
  // match data withdraws the tables before their blocks go.
  LoadMatchData();
  EXPECT_EQ(gPackedRecordTables.load(), tables);
  ReleaseItemList(&holder_);
  EXPECT_EQ(gPackedRecordTables.load(), nullptr);
  EXPECT_TRUE(HolderRecordTables()->blockTables[0].empty());
  EXPECT_TRUE(HolderRecordTables()->bareTables[0].empty());
}

// The winner's victory action, as the actor's reaction step sees it, picks
// the sample's camera variant from the loaded tables; its event moves the
// winner screen on (code 1, through the flow list's port) after its shown
// time.
TEST_F(CameraMatchDataTest, TheVictoryActionsCameraEventReachesTheFlowThroughTheLoadedTables) {
  LoadMatchData();
  ASSERT_NE(gPackedRecordTables.load(), nullptr);
  MakeCameraHeardByTheFlow();
  ASSERT_NE(camera_, nullptr);
  auto winner = std::make_unique<Actor>();
  winner->tableIndex = 0;
  SetActorTableEntry(0, winner.get());
  winner->actionId = kDefaultVictoryAction;
  winner->actionSubState = 0;
  winner->actionParam = 0;
  ActorTaskReactionStep(winner.get());
  // The event is the victory's, from the loaded tables.
  EXPECT_EQ(camera_->scriptSource, HolderRecordTables());
  EXPECT_EQ(camera_->eventRecord.actionId, int32_t(kDefaultVictoryAction));
  EXPECT_EQ(camera_->eventRecord.thirdKey, sample_data::kSampleCameraVariant);
  // Its opening's code 101 goes to the in-game flow itself (no flow here:
  // the flow suite runs it on a real one); the move-on code goes to the
  // flow list's port after the shown keys.
  EXPECT_TRUE(gFlowCodes.empty());
  int frames = 0;
  while (gFlowCodes.empty() && ++frames < 1000) camera_->RunFrame();
  EXPECT_EQ(gFlowCodes, std::vector<uint8_t>{1});
  EXPECT_GE(frames, 2 * int32_t(sample_data::kSampleVictoryShownTime) - 2);
  EXPECT_LT(frames, 1000);

  // Without the match data the same action starts no event.
  ReleaseItemList(&holder_);
  camera_->eventRecord = CameraEventRecord{};
  ActorTaskReactionStep(winner.get());
  EXPECT_EQ(camera_->eventRecord.actionId, 0);
  ClearActorTable();
}

// The winner's reaction task runs on every frame of the victory, as the
// camera does; the victory's camera event starts once, when the action is
// requested, and then plays to its move-on code. A new request of the same
// action starts it again.
TEST_F(CameraMatchDataTest, TheVictoryCameraEventStartsOnceWhileTheReactionTaskRunsEveryFrame) {
  LoadMatchData();
  ASSERT_NE(gPackedRecordTables.load(), nullptr);
  MakeCameraHeardByTheFlow();
  ASSERT_NE(camera_, nullptr);
  auto winner = std::make_unique<Actor>();
  ASSERT_NE(winner->taskListC, nullptr);
  winner->tableIndex = 0;
  SetActorTableEntry(0, winner.get());
  TaskKidB* reaction = NewHeapObject<TaskKidB>(winner.get());
  ASSERT_NE(reaction, nullptr);
  TaskAppend(winner->taskListC, reaction);

  PostMotionRequestReset(winner.get(), kDefaultVictoryAction);
  int frames = 0;
  float lastTime = -1.0f;
  int restarts = 0;
  while (gFlowCodes.empty() && ++frames < 1000) {
    winner->taskListC->Visit();
    if (camera_->eventRecord.scriptTime < lastTime) ++restarts;
    camera_->RunFrame();
    lastTime = camera_->eventRecord.scriptTime;
  }
  EXPECT_EQ(restarts, 0);
  EXPECT_EQ(camera_->eventRecord.actionId, int32_t(kDefaultVictoryAction));
  EXPECT_EQ(camera_->eventRecord.thirdKey, sample_data::kSampleCameraVariant);
  EXPECT_EQ(gFlowCodes, std::vector<uint8_t>{1});
  EXPECT_GE(frames, 2 * int32_t(sample_data::kSampleVictoryShownTime) - 2);
  EXPECT_LT(frames, 1000);

  // More frames of the same action leave the event running on.
  for (int i = 0; i < 5; ++i) {
    winner->taskListC->Visit();
    EXPECT_GE(camera_->eventRecord.scriptTime, lastTime);
    camera_->RunFrame();
    lastTime = camera_->eventRecord.scriptTime;
  }
  // The same action asked for again starts its event from the beginning.
  PostMotionRequestReset(winner.get(), kDefaultVictoryAction);
  winner->taskListC->Visit();
  EXPECT_LT(camera_->eventRecord.scriptTime, lastTime);
  EXPECT_EQ(camera_->eventRecord.actionId, int32_t(kDefaultVictoryAction));
  ClearActorTable();
}

}  // namespace
