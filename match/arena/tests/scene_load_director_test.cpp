// The scene load director over the file layer, pumped by the test as the
// I/O thread would: stage requests, the queue, the arena's release two
// steps after it was popped, the stage load (a stage file of the sample
// writer, or a file that is not there), and the character slots.
#include "match/scene_load_director.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/tests/debug_log_capture.h"
#include "engine/core/tests/test_heaps.h"
#include "engine/files/file_request_service.h"
#include "engine/files/file_system.h"
#include "engine/files/tests/files_test_heaps.h"
#include "engine/launch_data.h"
#include "engine/records/slot_data.h"
#include "match/actors/figure_resource_table.h"
#include "match/actors/param_record.h"
#include "match/arena/arena_data.h"
#include "match/arena/arena_object.h"
#include "match/arena/bout/flow_step_services.h"
#include "match/arena/stage/stage_builder.h"
#include "match/arena/stage/task_gstg.h"
#include "match/match_scene_data.h"
#include "match/tasks/figure_loaders.h"
#include "match/tasks/scene_hold.h"
#include "match/tasks/shared_record_block_b.h"
#include "render/draw_service.h"
#include "runtime/xapi/xapi_types.h"
#include "runtime/xapi/xdevice.h"
#include "tools/fixtures/temp_game_root.h"
#include "tools/sample_data/sample_data.h"

namespace fs = std::filesystem;

namespace {

class DirectorTest : public ::testing::Test {
 protected:
  DirectorTest() : heaps_(size_t(48) << 20, 12, 2048) {}
  void SetUp() override {
    root_ = fixtures::MakeTempGameRoot("director", fixtures::GameRootLayout::kUserInside);
    fs::create_directories(root_);
    zorn::xapi::SetDirtyDiscHandler([](DWORD) {});
    FileSystemInit(nullptr, nullptr);
    StageLoadsEnabled = 1;
    ForcedReload = 0;
    CreateSceneLoadDirector();
    ASSERT_NE(gSceneLoadDirector, nullptr);
    d_ = gSceneLoadDirector;
  }
  void TearDown() override {
    DestroySceneLoadDirector();
    if (TaskgSTG* arena = ArenaObject.exchange(nullptr)) DeleteTaskgSTG(arena, 1);
    DestroyActorSetupTableSingleton();
    FileSystemShutdown();
    zorn::xapi::SetDirtyDiscHandler(nullptr);
    fs::remove_all(root_);
  }
  // The figure table's loader steps of some frames, the plain loaders'
  // build slots run between them as their frame handlers are (these ids
  // have no model pack: a build ends at once, empty).
  static void StepLoads() {
    for (int frame = 0; frame < 16; ++frame) {
      StepFigureLoaders(gFigureResourceTable);
      for (int32_t i = 0; i < gFigureResourceTable->entryCount; ++i)
        gFigureResourceTable->plainLoaders[i].slot.Run();
    }
  }
  static void PumpAll() {
    for (int steps = 0; FileRequestsPending() && steps < 4000; ++steps) FileRequestServicePump();
  }
  void PlaceArena() {
    const uintptr_t params[3] = {0, 0, 0};
    ArenaObject = NewHeapObject<TaskgSTG>(1u, params);
  }
  void WriteStage(int32_t number) {
    char name[64];
    std::snprintf(name, sizeof name, kStageFileFormat, number);
    const std::vector<uint8_t> bytes = sample_data::SampleStagePack();
    fs::create_directories((root_ / name).parent_path());
    std::ofstream(root_ / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  std::vector<int32_t> Queue() const { return {d_->commandQueue, d_->commandQueue + d_->commandCount}; }

  engine_test::ArenaHeaps heaps_;
  fs::path root_;
  SceneLoadDirector* d_ = nullptr;
};

TEST_F(DirectorTest, ConstructionAndTheChildren) {
  EXPECT_EQ(d_->phase, kPhaseIdle);
  EXPECT_EQ(d_->request[0], -1);
  for (uint32_t k = 0; k < kDirectorChildren; ++k) {
    ASSERT_NE(d_->child[k], nullptr);
    EXPECT_EQ(d_->child[k]->childIndex, int32_t(k));
    d_->child[k]->OnReady();  // a completed child is marked and stays
    EXPECT_EQ(d_->childState[k], 2);
  }
  EXPECT_EQ(gStageBuildPorts.clearStagePending, &ClearStagePending);
  EXPECT_EQ(GetSlotState(12), 0);
  EXPECT_EQ(GetSlotState(-1), 0);
  EXPECT_EQ(PopCommand(d_), kCommandNone);
}

TEST_F(DirectorTest, TheArenaGoesTwoStepsAfterItsReleaseThenTheStageLoads) {
  PlaceArena();
  ASSERT_NE(CreateMatchIntro(), nullptr);  // the scene's introduction record
  WriteStage(1);
  RequestScene(1, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(Queue(), (std::vector<int32_t>{kCommandReleaseArena, kCommandLoadStage}));
  EXPECT_EQ(d_->stagePending, 1);
  RequestScene(1, 0, 0, 0, 0, 0, 0);  // the same request again: nothing
  EXPECT_EQ(d_->commandCount, 2);
  StepPhase(d_);  // frame N: the release is popped
  EXPECT_EQ(d_->phase, kPhaseReleaseCountdown);
  StepPhase(d_);  // N + 1
  EXPECT_NE(ArenaObject.load(), nullptr);
  EXPECT_NE(CurrentMatchIntro, nullptr);
  StepPhase(d_);  // N + 2: destroyed, with the introduction record
  EXPECT_EQ(ArenaObject.load(), nullptr);
  EXPECT_EQ(CurrentMatchIntro, nullptr);
  EXPECT_EQ(d_->phase, kPhaseIdle);
  HeapInfo before{};
  GetHeapInfo(10, &before);
  StepPhase(d_);  // N + 3: the stage load starts, its resource on heap 10
  EXPECT_EQ(d_->phase, kPhaseAwaitStage);
  HeapInfo during{};
  GetHeapInfo(10, &during);
  EXPECT_LT(during.freeBytes, before.freeBytes);
  PumpAll();  // the stage resource hands the file over, clears the mark and deletes itself
  EXPECT_EQ(d_->stagePending, 0);
  if (TaskgSTG* arena = ArenaObject.exchange(nullptr)) DeleteTaskgSTG(arena, 1);
  HeapInfo after{};
  GetHeapInfo(10, &after);
  EXPECT_EQ(after.freeBytes, before.freeBytes);
  StepPhase(d_);
  EXPECT_EQ(d_->phase, kPhaseIdle);
}

// A stage request loads the file of that stage, named in the log; a stage
// whose file is not there is named as not built, and the load ends.
TEST_F(DirectorTest, AStageRequestNamesItsFileAndOneThatIsNotThereEndsTheLoad) {
  engine_test::DebugLogCapture lines;
  RequestScene(3, 0, 0, 0, 0, 0, 0);
  for (int frame = 0; frame < 8 && d_->stagePending != 0; ++frame) {
    StepPhase(d_);
    PumpAll();
  }
  EXPECT_EQ(d_->stagePending, 0);
  EXPECT_EQ(ArenaObject.load(), nullptr);
  char name[64];
  FormatStageFileName(name, sizeof name, 3);
  const std::string file = "\"" + std::string(name) + "\"";
  EXPECT_NE(lines.Text().find("stage: stage 3 loads from " + file), std::string::npos) << lines.Text();
  EXPECT_NE(lines.Text().find("stage: the file " + file + " of stage 3 could not be read; no stage is built"),
            std::string::npos)
      << lines.Text();
}

TEST_F(DirectorTest, AStageFileThatCannotBeReadEndsTheLoad) {
  RequestScene(7, 0, 0, 0, 0, 0, 0);  // no arena: only the load
  EXPECT_EQ(Queue(), (std::vector<int32_t>{kCommandLoadStage}));
  StepPhase(d_);
  EXPECT_EQ(d_->phase, kPhaseAwaitStage);
  PumpAll();
  EXPECT_EQ(d_->stagePending, 0);
  StepPhase(d_);
  EXPECT_EQ(d_->phase, kPhaseIdle);
  EXPECT_EQ(ArenaObject.load(), nullptr);
}

TEST_F(DirectorTest, FiveRequestsInAFrameKeepTheStageLoadLast) {
  PlaceArena();
  for (int32_t i = 0; i < 5; ++i) RequestScene(i + 1, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(d_->commandCount, 4);
  EXPECT_EQ(d_->commandQueue[3], kCommandLoadStage);
  EXPECT_EQ(d_->request[0], 5);
  for (int32_t c : Queue()) EXPECT_TRUE(c == kCommandLoadStage || c == kCommandReleaseArena);
  // A forced reload takes the same request again and clears the word.
  PopCommand(d_);
  PopCommand(d_);
  ForcedReload = 1;
  RequestScene(5, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(ForcedReload, 0u);
  EXPECT_EQ(d_->commandQueue[d_->commandCount - 1], kCommandLoadStage);
}

TEST_F(DirectorTest, RequestsWhileAStageIsPendingAndDisabledLoads) {
  RequestSceneIfIdle(3, 1, 2, 3, 4, 5);
  EXPECT_EQ(d_->request[6], 0);
  EXPECT_EQ(d_->commandCount, 1);
  RequestSceneIfIdle(4, 1, 2, 3, 4, 5);  // refused while the load is pending
  EXPECT_EQ(d_->request[0], 3);
  StageLoadsEnabled = 0;
  StepPhase(d_);  // consumed without a load; loads are enabled for the next
  EXPECT_EQ(d_->phase, kPhaseIdle);
  EXPECT_EQ(d_->stagePending, 0);
  EXPECT_EQ(StageLoadsEnabled, 1u);
}

TEST_F(DirectorTest, AFailedStageAllocationClearsThePendingLoad) {
  RequestScene(2, 0, 0, 0, 0, 0, 0);
  HeapFiller hog(10);
  StepPhase(d_);
  EXPECT_EQ(d_->stagePending, 0);
  EXPECT_EQ(d_->phase, kPhaseIdle);
}

TEST_F(DirectorTest, SlotStatesFollowTheRecords) {
  CreateActorSetupTable();
  ASSERT_NE(ActorSetupTable, nullptr);
  EXPECT_EQ(GetShortParamRecord(ActorSetupTable, 5)->slot, 5u);
  EXPECT_EQ(GetParamRecord(ActorSetupTable, 8)->index, 8u);
  EXPECT_EQ(reinterpret_cast<uint8_t*>(GetParamRecord(ActorSetupTable, 0)),
            reinterpret_cast<uint8_t*>(GetShortParamRecord(ActorSetupTable, 11) + 1));
  EXPECT_NE(gSharedRecordBlockA, nullptr);
  EXPECT_NE(gSharedRecordBlockB, nullptr);
  // Every slot empty: ready, and a refresh starts nothing.
  EXPECT_EQ(AllSlotsReady(), 1);
  RefreshAllSlots();
  for (int32_t i = 0; i < int32_t(kDirectorSlots); ++i) {
    EXPECT_EQ(GetSlotState(i), kSlotIdle);
    EXPECT_EQ(IsSlotIdle(i), 1);
    EXPECT_EQ(IsSlotReady(i), 1);
  }
  EXPECT_EQ(FinishSlot(0), 0);  // not loading: nothing
  // A slot that names a character and has no data loads at once.
  GetShortParamRecord(ActorSetupTable, 2)->codeWord = 1200;
  RefreshSlot(d_, 2, 0);
  EXPECT_EQ(GetSlotState(2), kSlotLoading);
  EXPECT_EQ(IsSlotIdle(2), 0);
  EXPECT_EQ(AllSlotsReady(), 0);
  EXPECT_EQ(FinishSlot(2), 0);  // the data did not load: parked
  EXPECT_EQ(GetSlotState(2), kSlotParked);
  RunSlotPass(d_);
  EXPECT_EQ(GetSlotState(2), kSlotParked);
  ResetSlot(2);
  EXPECT_EQ(GetSlotState(2), kSlotIdle);
  DestroyActorSetupTableSingleton();
  EXPECT_EQ(gSharedRecordBlockA, nullptr);
  EXPECT_EQ(gSharedRecordBlockB, nullptr);
}

// The slots' figure loads: the records' ids go to the figure table's
// loaders, which keep the records' own id words; the scene's entries are
// ready (`AllSlotsReady`) once the loader step has put the figures in use.
TEST_F(DirectorTest, TheScenesEntriesAreReadyOnceTheFigureLoadsEnd) {
  CreateActorSetupTable();
  CreateFigureResourceTable();
  ASSERT_NE(gFigureResourceTable, nullptr);
  ShortParamRecord* first = GetShortParamRecord(ActorSetupTable, 0);
  ShortParamRecord* second = GetShortParamRecord(ActorSetupTable, 1);
  first->codeWord = 99900;
  second->codeWord = 99800;
  RefreshAllSlots();
  EXPECT_EQ(GetSlotState(0), kSlotLoading);
  EXPECT_EQ(gFigureResourceTable->plainLoaders[0].idPointer,
            reinterpret_cast<const int32_t*>(&first->codeWord));
  EXPECT_EQ(AllSlotsReady(), 0);
  StepLoads();
  EXPECT_EQ(AllSlotsReady(), 1);
  EXPECT_EQ(IsSlotReady(1), 1);
  EXPECT_EQ(gFigureResourceTable->resources[1].sourceId, 99800);
  // A refresh with the same ids leaves the loaded slots alone.
  RefreshAllSlots();
  EXPECT_EQ(gFigureResourceTable->plainLoaders[0].started, 1u);
  EXPECT_EQ(AllSlotsReady(), 1);
  // A new id: the old figure is released first, and the entries wait for
  // the new one.
  second->codeWord = 99700;
  RefreshAllSlots();
  EXPECT_EQ(GetSlotState(1), kSlotStartPending);
  EXPECT_EQ(AllSlotsReady(), 0);
  ReleaseMatchRecordAttachments(gFigureResourceTable);
  RunSlotPass(d_);
  StepLoads();
  EXPECT_EQ(AllSlotsReady(), 1);
  EXPECT_EQ(gFigureResourceTable->resources[1].sourceId, 99700);
  DestroyFigureResourceTableSingleton();
  DestroyActorSetupTableSingleton();
}

TEST_F(DirectorTest, RecordSlotsResolveThroughTheSharedTableOrTheRecords) {
  EXPECT_EQ(ResolveRecordSlot(3), 3);  // no record table: one to one
  CreateActorSetupTable();
  EXPECT_EQ(ResolveRecordSlot(3), -1);  // the record's slot byte 255
  GetParamRecord(ActorSetupTable, 3)->rootSlotId = 7;
  EXPECT_EQ(ResolveRecordSlot(3), 7);
  CreateDrawService();
  ASSERT_NE(SharedSlotTableInstance, nullptr);
  EXPECT_EQ(SharedSlotTableInstance->count, 0u);
  for (uint32_t i = 0; i < kSharedSlotTableWords; ++i)
    EXPECT_EQ(SharedSlotTableGet(SharedSlotTableInstance, i), -1);
  EXPECT_EQ(ResolveRecordSlot(3), 7);  // header 0: the records still
  SharedSlotTableInstance->count = 1;
  EXPECT_EQ(ResolveRecordSlot(3), 3);
  SharedSlotTableInit(SharedSlotTableInstance);
  EXPECT_EQ(ResolveRecordSlot(3), 7);
  DestroyDrawServiceSingleton();
  EXPECT_EQ(SharedSlotTableInstance, nullptr);
  SharedSlotTableInit(SharedSlotTableInstance);  // nothing without the table
  DestroyActorSetupTableSingleton();
  EXPECT_EQ(ResolveRecordSlot(3), 3);
}

// The slot reset takes the loaded figures back: the records that named
// them name none afterwards and their slots are idle, so the slots are
// ready without a load no one would start again; a load still going on
// keeps its record, and a slot named again loads as before.
TEST_F(DirectorTest, ASlotResetForgetsTheFiguresItTakesBack) {
  CreateActorSetupTable();
  CreateFigureResourceTable();
  ASSERT_NE(gFigureResourceTable, nullptr);
  ShortParamRecord* first = GetShortParamRecord(ActorSetupTable, 0);
  ShortParamRecord* second = GetShortParamRecord(ActorSetupTable, 1);
  ShortParamRecord* third = GetShortParamRecord(ActorSetupTable, 2);
  first->codeWord = 99900;
  second->codeWord = 99800;
  RefreshAllSlots();
  StepLoads();
  ASSERT_EQ(AllSlotsReady(), 1);
  // The loads were never finished through the slots: still loading.
  EXPECT_EQ(GetSlotState(1), kSlotLoading);
  third->codeWord = 99700;
  RefreshSlot(d_, 2, 0);
  RequestAllFigureReleases(gFigureResourceTable);
  ForgetReleasedSlots();
  for (int32_t i : {0, 1}) {
    const ShortParamRecord* r = GetShortParamRecord(ActorSetupTable, i);
    EXPECT_EQ(r->codeWord, scene_data::kNoFigureId) << i;
    EXPECT_EQ(r->slot, uint32_t(i)) << i;
    EXPECT_EQ(GetSlotState(i), kSlotIdle) << i;
  }
  EXPECT_EQ(third->codeWord, 99700u);
  EXPECT_EQ(GetSlotState(2), kSlotLoading);
  ReleaseMatchRecordAttachments(gFigureResourceTable);
  StepLoads();
  EXPECT_EQ(IsSlotReady(0), 1);
  EXPECT_EQ(IsSlotReady(1), 1);
  EXPECT_EQ(AllSlotsReady(), 1);
  EXPECT_EQ(gFigureResourceTable->resources[2].sourceId, 99700);
  // Named again, the slot loads its figure.
  second->codeWord = 99600;
  RefreshSlot(d_, 1, 0);
  EXPECT_EQ(AllSlotsReady(), 0);
  StepLoads();
  EXPECT_EQ(AllSlotsReady(), 1);
  EXPECT_EQ(gFigureResourceTable->resources[1].sourceId, 99600);
  // Nothing released: nothing forgotten.
  ForgetReleasedSlots();
  EXPECT_EQ(second->codeWord, 99600u);
  DestroyFigureResourceTableSingleton();
  DestroyActorSetupTableSingleton();
  ForgetReleasedSlots();  // without the table: nothing
}

}  // namespace
