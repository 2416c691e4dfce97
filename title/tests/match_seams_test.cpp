// The match area's seams in the boot's report: the script hook table is
// cleared and marked ready by the install and left unready by the removal;
// the camera's flow codes reach the in-game flow's list; the record host
// facade's operations reach the sound system; the fighters' parameter
// blocks are the screen effect service's records and its effect pass draws
// the shown fighters through their drawing jobs; every other match seam is
// empty and names what it waits for, so the boot reports no match seam
// with a provider left empty.
#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/blob.h"
#include "engine/boot/facade_objects.h"
#include "engine/files/file_request_service.h"
#include "engine/records/actor_records.h"
#include "engine/records/id_records.h"
#include "engine/records/record_layouts.h"
#include "engine/slots/fighter_data_table.h"
#include "engine/slots/game_data_tables.h"
#include "engine/slots/slot_catalogue.h"
#include "engine/slots/slot_data_tables.h"
#include "engine/slots/slot_pack.h"
#include "match/actor_table.h"
#include "match/actors/actor.h"
#include "match/actors/actor_slot_manager.h"
#include "match/actors/figure_resource_table.h"
#include "match/actors/match_builder.h"
#include "match/actors/model_build_slots.h"
#include "match/actors/model_pack_loader.h"
#include "match/actors/model_slot.h"
#include "match/actors/param_record.h"
#include "match/camera/match_camera.h"
#include "match/cue_service.h"
#include "match/events/task_s4at.h"
#include "match/flow_statics.h"
#include "match/joints/joint_element_data.h"
#include "match/joints/refl_shape_defs.h"
#include "match/match_scene_data.h"
#include "match/motion/match_setup_job.h"
#include "match/motion/task_list_anchors.h"
#include "match/navigation/navigation_data.h"
#include "match/navigation/ynav_reactions.h"
#include "match/pad/task_gpad.h"
#include "match/scene_view_object.h"
#include "match/sound/cue_state_service.h"
#include "match/sound/record_host.h"
#include "match/stage/play_area_tracker.h"
#include "match/state/game_state_singleton.h"
#include "match/tasks/fighter_params.h"
#include "match/tasks/figure_loaders.h"
#include "match/tasks/record_facade.h"
#include "render/resources/graphics_object.h"
#include "render/resources/handle_table.h"
#include "render/scene/render_node_b.h"
#include "render/services/render_service_list.h"
#include "render/services/screen_effect_service.h"
#include "screens/ingame_screens/elements/flow_resource_holder.h"
#include "title/boot_seams.h"
#include "title/tests/title_test_support.h"
#include "tools/fixtures/model_pack_writer.h"
#include "tools/fixtures/resource_set_writer.h"
#include "tools/sample_data/mounted_sample.h"
#include "tools/sample_data/sample_data.h"

namespace {

TEST(MatchSeams, InstallReadiesTheHookTableAndTheRestWait) {
  S4atEventHookTable[3] = S4atEventHook{nullptr, 1, 1};
  s4atHookTableReady = 0;
  InstallMatchSeams();
  EXPECT_EQ(s4atHookTableReady, 1u);
  EXPECT_EQ(S4atEventHookTable[3].hookWordA, 0u);
  for (const BootSeam& seam : MatchSeams()) {
    SCOPED_TRACE(seam.name);
    if (seam.waitsFor == nullptr) {
      EXPECT_TRUE(seam.installed());
    } else {
      EXPECT_FALSE(seam.installed());
      EXPECT_NE(std::string(seam.waitsFor), "");
    }
  }
  const BootSeamReport report = ReportBootSeams();
  for (const std::string& name : report.missing) {
    for (const BootSeam& seam : MatchSeams()) EXPECT_NE(name, seam.name);
  }
  RemoveMatchSeams();
  EXPECT_EQ(s4atHookTableReady, 0u);
  for (const BootSeam& seam : MatchSeams()) EXPECT_FALSE(seam.installed()) << seam.name;
}

// The camera's flow codes go to the flow list; with no list, or one with no
// flow linked, a code reaches nothing.
// A model pack's graphics set is counted by the resources its blob holds:
// an entry table longer than the blob counts what fits; no blob, none.
TEST(MatchSeams, AModelPacksGraphicsSetCountsTheResourcesItsBlobHolds) {
  InstallMatchSeams();
  ASSERT_NE(gModelPackPorts.graphicsSetCount, nullptr);
  const std::vector<uint8_t> three = fixtures::WriteResourceSet(
      {{"skin.tga", {1, 2, 3}}, {"face.tga", {4}}, {"mesh.bin", std::vector<uint8_t>(40, 7)}});
  EXPECT_EQ(gModelPackPorts.graphicsSetCount(three.data(), uint32_t(three.size())), 3u);
  // Cut inside the second entry's table record: one entry fits.
  EXPECT_EQ(gModelPackPorts.graphicsSetCount(three.data(), 16 + 32 + 8), 1u);
  EXPECT_EQ(gModelPackPorts.graphicsSetCount(nullptr, 0), 0u);
  RemoveMatchSeams();
  EXPECT_EQ(gModelPackPorts.graphicsSetCount, nullptr);
}

// The model pack loader's named load is the hooked resource's, its load
// states the resource handle's: with the boot's seams a kind-B model build
// slot loads a fighter's data file from the sample disc by the fighter's
// id, and the target takes the pack (its model object's data, the graphics
// holder's textures in their creation order, its resource entries and held
// block). A fighter without a data file builds nothing and the slot skips
// its computer-control request; a load cancelled while it runs delivers
// nothing, settles and frees the model token.
class ModelPackSeamsTest : public ::testing::Test {
 protected:
  class ObjectData : public ModelSlotObject {
   public:
    void TakeModelData(const uint8_t* block, uint32_t size) override { bytes.assign(block, block + size); }
    std::vector<uint8_t> bytes;
  };

  void SetUp() override {
    SetUpTitleHeapsOnce();
    sample_.emplace("model_pack_seams");
    ASSERT_TRUE(sample_->written()) << sample_->error();
    InstallRenderItemTable(&items_, 0, 64, 0);
    InstallFighterDataTable();
    InstallMatchSeams();
    posts_ = 0;
    gModelBuildPorts.postCmifRequest = [](const ModelRequestRecord*) -> int32_t {
      ++posts_;
      return 0;
    };
    ReleaseModelToken();
    target_.modelObject = &object_;
    slot_ = std::make_unique<ModelBuildSlotB>();
    ASSERT_NE(slot_->packLoader, nullptr);
  }
  void TearDown() override {
    slot_.reset();
    ReleaseModelSlot(&target_);
    RemoveMatchSeams();
    UninstallFighterDataTable();
    RemoveRenderItemTable(&items_);
    ReleaseModelToken();
    sample_.reset();
  }
  // Runs the slot a frame at a time, the file requests pumped between
  // frames, until it is done or idle; answers the states it passed.
  std::vector<uint32_t> Build(uint32_t id) {
    record_.id = id;
    StartModelBuildSlotB(slot_.get(), &record_, &target_, nullptr, 0);
    std::vector<uint32_t> states;
    for (int frame = 0; frame < 400 && IsModelBuildSlotBDone(slot_.get()) == 0; ++frame) {
      slot_->Run();
      if (states.empty() || states.back() != slot_->state) states.push_back(slot_->state);
      if (slot_->state == 0) break;
      const int32_t active = gModelPackPorts.loadActive(slot_->packLoader);
      if (activity_.empty() || activity_.back() != active) activity_.push_back(active);
      FileRequestServicePump();
    }
    return states;
  }

  static inline int posts_ = 0;
  std::vector<int32_t> activity_;  // the load's activity as the frames saw it
  std::optional<sample_data::MountedSample> sample_;
  RendererArray items_{};
  ObjectData object_;
  ModelSlot target_;
  ModelRequestRecord record_;
  std::unique_ptr<ModelBuildSlotB> slot_;
};

TEST_F(ModelPackSeamsTest, ASlotLoadsAFightersDataFileByTheFightersId) {
  // A figure code: its hundreds are the fighter's category.
  const int32_t fighter = fighter_data::kFighterDataRows[0].category * 100;
  record_.idByte = 3;
  EXPECT_EQ(Build(uint32_t(fighter)), (std::vector<uint32_t>{2, 4, 6, 7, 8, 10}));
  EXPECT_EQ(activity_, (std::vector<int32_t>{1, 0}));  // in progress or finished, then delivered
  EXPECT_EQ(posts_, 1);
  EXPECT_EQ(slot_->packLoader->failureWord, 0u);
  EXPECT_STREQ(slot_->packLoader->fileName, fighter_data::kFighterDataRows[0].path);
  EXPECT_EQ(target_.wordA, fighter);
  EXPECT_EQ(target_.wordB, 3);
  EXPECT_EQ(target_.ready, 1u);
  EXPECT_EQ(ModelTokenHeld(), 0);
  EXPECT_EQ(object_.bytes, sample_data::SampleFighterFigure());
  ASSERT_EQ(target_.graphics.refCount, int32_t(std::size(sample_data::kSampleModelTextures)));
  for (int32_t i = 0; i < target_.graphics.refCount; ++i) {
    const GraphicsObject* texture = GraphicsResourceResolveEntry(&target_.graphics, i);
    ASSERT_NE(texture, nullptr) << i;
    EXPECT_STREQ(texture->name, sample_data::kSampleModelTextures[i]);
  }
  // Resource entries 26, 27, 28, 32, 33, 1, the 10000 block, then the game
  // data's keys; the pairs from (0, 1000) on.
  const std::vector<uint32_t> keys = {26, 27, 28, 32, 33, 1, 10000, 10998, 20000};
  ASSERT_EQ(target_.entriesFilled, keys.size());
  for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(target_.entries[i].key, keys[i]);
  EXPECT_EQ(target_.pairedFilled, 6u);
  ASSERT_EQ(target_.heldSize, sample_data::kSampleModelHeldBytes);
  EXPECT_EQ(target_.heldBlock[0], 80);
}

TEST_F(ModelPackSeamsTest, AFighterWithoutADataFileBuildsNothingAndSkipsTheRequest) {
  const int32_t fighter = fighter_data::kFighterDataRows[sample_data::kSampleFighterCount].category * 100;
  EXPECT_EQ(Build(uint32_t(fighter)), (std::vector<uint32_t>{2, 6, 7, 8, 10}));
  EXPECT_EQ(slot_->packLoader->failureWord, 1u);
  EXPECT_EQ(target_.wordA, -1);
  EXPECT_EQ(target_.wordB, 14);
  EXPECT_EQ(target_.ready, 1u);  // the build has ended
  EXPECT_EQ(target_.graphics.refCount, 0);
  EXPECT_EQ(target_.entriesFilled, 0u);
  EXPECT_TRUE(object_.bytes.empty());
  EXPECT_EQ(ModelTokenHeld(), 0);
  EXPECT_EQ(posts_, 0);
}

TEST_F(ModelPackSeamsTest, ALoadCancelledWhileItRunsSettlesAndFreesTheToken) {
  record_.id = uint32_t(fighter_data::kFighterDataRows[0].category * 100);
  StartModelBuildSlotB(slot_.get(), &record_, &target_, nullptr, 0);
  slot_->Run();
  ASSERT_EQ(slot_->state, 2u);
  FileRequestServicePump();  // the request opens
  ASSERT_NE(gModelPackPorts.loadActive(slot_->packLoader), 0);
  EXPECT_EQ(CancelModelBuildSlotB(slot_.get()), 1);
  EXPECT_EQ(slot_->state, 9u);
  EXPECT_EQ(slot_->result, 2u);
  slot_->Run();
  EXPECT_EQ(slot_->state, 9u);  // the request still winds down
  EXPECT_EQ(ModelTokenHeld(), 1);
  for (int i = 0; i < 50 && slot_->state == 9; ++i) {
    FileRequestServicePump();
    slot_->Run();
  }
  EXPECT_EQ(slot_->state, 0u);
  EXPECT_EQ(ModelTokenHeld(), 0);
  EXPECT_EQ(slot_->packLoader->ready, 0u);  // nothing was delivered
  EXPECT_EQ(target_.wordA, -1);
  EXPECT_TRUE(object_.bytes.empty());
  EXPECT_EQ(FileRequestCountBusy(gFileRequestTable), 0u);
}

// The figure table's plain loader is a kind-B build slot: a figure code
// the category test rejects (the ladder's computer fighter) is built from
// its fighter's pack on the sample disc, the record's figure node takes the
// pack's own data (the fighters' figure, as the node loaded from that file
// holds), and the model slot is emptied once the record took it.
TEST_F(ModelPackSeamsTest, AFigureTablePlainLoadBuildsTheFightersModelFromItsPack) {
  FigureResourceTable table;
  InitFigureResourceTable(&table);
  SizeFigureResourceTable(&table, scene_data::kFigureResourceCount);
  const int32_t code = fighter_data::kFighterDataRows[1].category * 100;
  ASSERT_EQ(CheckIdByHundreds(uint32_t(code)), 0);
  LoadFigure(&table, 0, &code, 0, 0);
  FigurePlainLoader& loader = table.plainLoaders[0];
  std::vector<uint32_t> states;
  for (int frame = 0; frame < 400 && table.resources[0].handle == 0; ++frame) {
    StepFigureLoaders(&table);
    loader.slot.Run();
    if (states.empty() || states.back() != loader.slot.state) states.push_back(loader.slot.state);
    FileRequestServicePump();
  }
  ASSERT_EQ(table.resources[0].handle, kFigureLoadedHandle);
  EXPECT_EQ(states, (std::vector<uint32_t>{2, 4, 6, 7, 8, 10}));
  EXPECT_GT(loader.request.requestSlot, 1u);  // a request the computer control has no slot for
  EXPECT_EQ(table.resources[0].sourceId, code);
  EXPECT_EQ(loader.slot.packLoader->failureWord, 0u);
  EXPECT_STREQ(loader.slot.packLoader->fileName, fighter_data::kFighterDataRows[1].path);
  EXPECT_EQ(loader.model.wordA, code);
  EXPECT_EQ(loader.model.entriesFilled, 0u);  // emptied
  EXPECT_EQ(loader.model.graphics.refCount, 0);
  EXPECT_EQ(ModelTokenHeld(), 0);
  RenderNodeB* node = table.resources[0].figureNode;
  ASSERT_NE(node, nullptr);
  ASSERT_NE(node->data, nullptr);
  const std::vector<uint8_t> figure = sample_data::SampleFighterFigure();
  RenderNodeB expected;
  ASSERT_EQ(expected.LoadData(figure.data(), uint32_t(figure.size())), 1u);
  EXPECT_EQ(node->CountA(), expected.CountA());
  EXPECT_EQ(node->CountB(), expected.CountB());
  EXPECT_EQ(node->CountC(), expected.CountC());
  EXPECT_GT(node->CountA(), 0);
  ReleaseFigureArrays(&table);
}

TEST(MatchSeams, TheCamerasFlowCodesGoToTheFlowList) {
  FlowResourceHolder* saved = FlowResourceHolderGlobal;
  InstallMatchSeams();
  ASSERT_NE(gCameraScriptPorts.flowCode, nullptr);
  FlowResourceHolderGlobal = nullptr;
  gCameraScriptPorts.flowCode(1);
  gCameraScriptPorts.flowCode(2);
  RemoveMatchSeams();
  EXPECT_EQ(gCameraScriptPorts.flowCode, nullptr);
  FlowResourceHolderGlobal = saved;
}

TEST(MatchSeams, TheModelBuildsReachTheCueStateServiceTheBootMade) {
  // The title's own heaps: an arena of the test's would withdraw them from
  // every suite that runs after it in this process.
  SetUpTitleHeapsOnce();
  CueStateService* saved = gCueService;
  gCueService = nullptr;
  InstallMatchSeams();
  // Without a service: absent, nothing applied, not busy.
  EXPECT_EQ(gModelBuildPorts.cueServicePresent(), 0);
  EXPECT_EQ(gModelBuildPorts.setCueState(66), 0);
  EXPECT_EQ(gModelBuildPorts.cueServiceBusy(1), 0);
  CreateCueStateService(5);
  ASSERT_NE(GetCueService(), nullptr);
  EXPECT_EQ(gModelBuildPorts.cueServicePresent(), 1);
  EXPECT_EQ(gModelBuildPorts.setCueState(66), 1);
  EXPECT_EQ(GetCueService()->code, 66);
  EXPECT_EQ(gModelBuildPorts.cueServiceBusy(1), 0);
  GetCueService()->busy = 1;
  EXPECT_EQ(gModelBuildPorts.cueServiceBusy(1), 1);
  GetCueService()->busy = 0;
  DestroyCueStateService();
  RemoveMatchSeams();
  gCueService = saved;
}

// The 'GLMS' rows write the fighters' blocks of the screen effect service:
// a row is an element of the selected record's first draw constant, the
// extra parameter its afterimage factor. Without the service nothing is
// written and the writes answer 0; an actor that selects no record answers
// 0 too.
TEST(MatchSeams, TheFighterParamBlocksAreTheScreenEffectServicesRecords) {
  SetUpTitleHeapsOnce();
  ScreenEffectService* saved = ScreenEffectServiceInstance.load();
  ScreenEffectServiceInstance = nullptr;
  InstallMatchSeams();
  Actor actor;
  actor.effectSelector = 1;
  EXPECT_EQ(RenderingServicePresent(), 0u);
  EXPECT_EQ(SetFighterParamSlot(&actor, 2, 0.75f), 0);
  EXPECT_EQ(SetFighterParamExtra(&actor, 2, 0.25f), 0);
  {
    ScreenEffectService service(22, 0);
    const EffectRecord untouched = service.params.records[0];
    EXPECT_EQ(RenderingServicePresent(), 1u);
    EXPECT_EQ(SetFighterParamSlot(&actor, 2, 0.75f), 1);
    EXPECT_EQ(SetFighterParamExtra(&actor, 2, 0.25f), 1);
    EXPECT_FLOAT_EQ(service.params.records[1].drawConstantA[2], 0.75f);
    EXPECT_FLOAT_EQ(service.params.records[1].afterimageFactor, 0.25f);
    // A row outside 0..3 stores nothing but the actor has a block.
    const EffectRecord before = service.params.records[1];
    EXPECT_EQ(SetFighterParamSlot(&actor, 4, 9.0f), 1);
    for (int k = 0; k < 4; ++k)
      EXPECT_FLOAT_EQ(service.params.records[1].drawConstantA[k], before.drawConstantA[k]);
    // The other fighter's record is not written.
    for (int k = 0; k < 4; ++k)
      EXPECT_FLOAT_EQ(service.params.records[0].drawConstantA[k], untouched.drawConstantA[k]);
    EXPECT_FLOAT_EQ(service.params.records[0].afterimageFactor, untouched.afterimageFactor);
    actor.effectSelector = 5;
    EXPECT_EQ(SetFighterParamSlot(&actor, 0, 0.5f), 0);
    EXPECT_EQ(SetFighterParamExtra(&actor, 0, 0.5f), 0);
  }
  EXPECT_EQ(RenderingServicePresent(), 0u);
  RemoveMatchSeams();
  EXPECT_EQ(gFighterParamPorts.setSlot, nullptr);
  EXPECT_EQ(RenderingServicePresent(), 0u);
  ScreenEffectServiceInstance = saved;
}

// The effect pass draws a fighter through its drawing job: the actor
// table's fighter 0 or 1 while no game-state director is ready, and only
// while the fighter is shown.
class CountingFighter : public Actor {
 public:
  void RunCharacterJob() override { ++drawn; }
  int drawn = 0;
};

TEST(MatchSeams, TheEffectPassDrawsAShownFighterThroughItsDrawingJob) {
  SetUpTitleHeapsOnce();
  ASSERT_EQ(GetCurrentStateDirector(), nullptr);
  InstallMatchSeams();
  ASSERT_NE(gScreenEffectPorts.drawFighter, nullptr);
  Actor* saved[2] = {GetActorTableEntry(0), GetActorTableEntry(1)};
  CountingFighter first;
  CountingFighter second;
  SetActorTableEntry(0, &first);
  SetActorTableEntry(1, &second);
  gScreenEffectPorts.drawFighter(0);
  EXPECT_EQ(first.drawn, 0);  // hidden
  first.ShowState = 1;
  second.ShowState = 5;
  gScreenEffectPorts.drawFighter(0);
  gScreenEffectPorts.drawFighter(1);
  gScreenEffectPorts.drawFighter(2);
  EXPECT_EQ(first.drawn, 1);
  EXPECT_EQ(second.drawn, 1);
  SetActorTableEntry(1, nullptr);
  gScreenEffectPorts.drawFighter(1);
  EXPECT_EQ(second.drawn, 1);
  SetActorTableEntry(0, saved[0]);
  SetActorTableEntry(1, saved[1]);
  RemoveMatchSeams();
  EXPECT_EQ(gScreenEffectPorts.drawFighter, nullptr);
}

// Once the match scene runs, the two fighters its builder made write their
// own effect records of the service the scene's set-up made: fighter 0
// record 0, fighter 1 record 1. After the scene's end there is no service
// to write to.
TEST(MatchSeams, TheTwoFightersWriteTheirOwnEffectRecordsOnceTheSceneRuns) {
  SetUpTitleHeapsOnce();
  ASSERT_EQ(gRenderServiceList, nullptr);
  InstallMatchSeams();
  ParamRecordTable setup;
  for (int32_t i = 0; i < kActorSetupEntries; ++i) setup.entries[i].index = uint8_t(i);
  ActorSlotManager manager;
  ConstructActorSlotManager(&manager);
  InitActorSlots(&manager, kActorSlots);
  Actor* fighters[2] = {};
  for (uint32_t k = 0; k < 2; ++k) {
    MatchBuilderAlt(&manager, k, &setup.entries[k], nullptr);
    fighters[k] = manager.slots[k].builtActor;
    ASSERT_NE(fighters[k], nullptr);
  }

  // The scene starts: its set-up job makes the rendering services.
  ManagedObjectHost* const views = gCameraManager;
  FacadeObjectA* const facadeA = gFacadeObjectA;
  FacadeObjectB* const facadeB = gFacadeObjectB;
  MatchListSlotA = MatchListSlotB = nullptr;
  MatchSetupJob job;
  RunMatchSetup(&job);
  ScreenEffectService* service = ScreenEffectServiceInstance.load();
  ASSERT_NE(service, nullptr);
  EXPECT_EQ(gFighterParamPorts.present(), 1u);
  EXPECT_EQ(gFighterParamPorts.setSlot(fighters[0], 1, 0.25f), 1);
  EXPECT_EQ(gFighterParamPorts.setExtra(fighters[0], 0.125f), 1);
  EXPECT_EQ(gFighterParamPorts.setSlot(fighters[1], 1, 0.75f), 1);
  EXPECT_EQ(gFighterParamPorts.setExtra(fighters[1], 0.625f), 1);
  EXPECT_FLOAT_EQ(service->params.records[0].drawConstantA[1], 0.25f);
  EXPECT_FLOAT_EQ(service->params.records[0].afterimageFactor, 0.125f);
  EXPECT_FLOAT_EQ(service->params.records[1].drawConstantA[1], 0.75f);
  EXPECT_FLOAT_EQ(service->params.records[1].afterimageFactor, 0.625f);

  // The scene ends.
  DeleteRenderServiceList();
  EXPECT_EQ(gFighterParamPorts.present(), 0u);
  EXPECT_EQ(gFighterParamPorts.setSlot(fighters[0], 1, 0.5f), 0);
  if (playAreaTracker != nullptr) DeletePlayAreaTracker(playAreaTracker, 1);
  if (views == nullptr) DestroyManagedObjectHostSingleton();
  gFacadeObjectA = facadeA;
  gFacadeObjectB = facadeB;
  for (Actor* fighter : fighters) DeleteActor(fighter, 1);
  DestroyActorSlots(&manager);
  RemoveMatchSeams();
}

// The facade's slot words are the sound system's scene percentages, its
// effects its cues; without the sound system every operation answers its
// no-result value.
TEST(MatchSeams, TheRecordHostFacadeIsTheSoundSystem) {
  SetUpTitleHeapsOnce();
  SoundSystem* saved = gSoundSystem;
  gSoundSystem = nullptr;
  InstallMatchSeams();
  EXPECT_EQ(GetPercentSlot(1), 0u);
  EXPECT_EQ(HostPlayCue(10001), kNoFacadeEffect);
  EXPECT_EQ(HostIsCueActive(), 0u);
  HostStopCue(3);
  FacadeActionCheck();
  SetPercentSlotB(1, 40);
  const uint32_t totalBefore = gRecordHostSubObject.runningTotal;
  AddFacadeAward(5);
  EXPECT_EQ(gRecordHostSubObject.runningTotal, totalBefore);
  CreateSoundSystem(0);
  ASSERT_NE(gRecordHost, nullptr);
  SetPercentSlotB(1, 40);
  EXPECT_EQ(gRecordHost->scenePercent[1], 40u);
  EXPECT_EQ(GetPercentSlot(1), 40u);
  // A value the sound system refuses leaves the slot.
  SetPercentSlotB(1, 140);
  EXPECT_EQ(GetPercentSlot(1), 40u);
  EXPECT_EQ(GetPercentSlot(4), 0u);
  // No cue data is loaded: the effect has no handle, and stopping none is
  // accepted.
  EXPECT_EQ(HostPlayCue(10001), kNoFacadeEffect);
  EXPECT_EQ(HostIsCueActive(), 1u);
  HostStopCue(kNoFacadeEffect);
  FacadeActionCheck();
  // The engagement mark and the award totals of the host's sub-object.
  const RecordHostSubObject savedSub = gRecordHostSubObject;
  gRecordHostSubObject = RecordHostSubObject{};
  SetEngagementMark(1);
  EXPECT_EQ(gRecordHostSubObject.engagementMark, 1u);
  AddFacadeAward(30);
  AddFacadeAward(12);
  EXPECT_EQ(gRecordHostSubObject.runningTotal, 42u);
  EXPECT_EQ(gRecordHostSubObject.shownTotal, 42u);
  SetEngagementMark(0);
  EXPECT_EQ(gRecordHostSubObject.engagementMark, 0u);
  gRecordHostSubObject = savedSub;
  DestroySoundSystem();
  RemoveMatchSeams();
  EXPECT_EQ(gRecordFacadePorts.startEffect, nullptr);
  gSoundSystem = saved;
}

// The collision body's item records are the game data's slot-item records
// of the items the actor's entry of the actor record table names; a slot
// the entry names nothing in gives the slot's first (default) item. No
// actor, no entry, no tables or a cell without records: no record.
TEST(MatchSeams, TheBodysItemRecordsAreTheSlotItemsTheActorsRecordNames) {
  SetUpTitleHeapsOnce();
  SlotDataTables* savedTables = gSlotDataTables;
  uint8_t** savedHolder = gActorRecordTableHolder;
  gSlotDataTables = nullptr;
  uint8_t* table = nullptr;
  CreateEntryTable(&table);
  ASSERT_NE(table, nullptr);
  gActorRecordTableHolder = &table;
  InstallMatchSeams();
  ASSERT_NE(gReflItemRecordHook, nullptr);
  Actor actor;
  actor.tableIndex = 1;
  EXPECT_EQ(gReflItemRecordHook(&actor, 3), nullptr);  // no tables yet
  ASSERT_NE(CreateGameDataTables(), nullptr);
  const std::vector<uint8_t> catalogue = sample_data::SampleCatalogueBlob();
  LoadSlotCatalogue(catalogue.data(), uint32_t(catalogue.size()));
  const std::vector<uint8_t> items = sample_data::SampleSlotItemsBlob();
  LoadSlotItemTable(items.data(), uint32_t(items.size()));
  // Entry 1's record names item 1 in slot 3 (its slot entry 0).
  uint8_t* entry = GetEntryC(gActorRecordTableHolder, 1);
  uint8_t* e = entry + PlayerRecordLayout::kSlotEntries;
  StoreBE16(e + 0, 0);
  StoreBE16(e + 2, 3);
  StoreBE16(e + 4, sample_data::SampleCatalogueItemId(0, 3, 1));
  const SlotItemRecord* named = gReflItemRecordHook(&actor, 3);
  ASSERT_NE(named, nullptr);
  EXPECT_EQ(named->subEntries[kFirstItemShapeEntry].values[1], sample_data::kSampleBodyShapes[1][0][0].size);
  const SlotItemRecord* unnamed = gReflItemRecordHook(&actor, 1);
  ASSERT_NE(unnamed, nullptr);
  EXPECT_EQ(unnamed->subEntries[kFirstItemShapeEntry].values[1],
            sample_data::kSampleBodyShapes[0][1][0].size);
  // Slot 2's items are the shops' only: their records carry no body.
  const SlotItemRecord* shopOnly = gReflItemRecordHook(&actor, 2);
  ASSERT_NE(shopOnly, nullptr);
  EXPECT_EQ(shopOnly->subEntries[kFirstItemShapeEntry].values[1], 0);
  EXPECT_EQ(gReflItemRecordHook(nullptr, 3), nullptr);
  actor.tableIndex = 9;  // past the table
  EXPECT_EQ(gReflItemRecordHook(&actor, 3), nullptr);
  actor.tableIndex = 1;
  ReflShapeDef defs[kReflShapeDefs];
  EXPECT_EQ(FillReflShapeDefs(defs, &actor), kReflShapeDefs - 1);
  EXPECT_EQ(defs[0].shapeSize, float(sample_data::kSampleBodyShapes[1][0][0].size) * kReflShapeScale);
  EXPECT_EQ(defs[1].jointSlot, sample_data::kSampleBodyShapes[0][1][0].joint);
  RemoveMatchSeams();
  EXPECT_EQ(gReflItemRecordHook, nullptr);
  EXPECT_EQ(FillReflShapeDefs(defs, &actor), 0);
  DestroySlotCatalogueSingleton();
  DeleteGameDataTables();
  FreeAndClearPointer(&table);
  gActorRecordTableHolder = savedHolder;
  gSlotDataTables = savedTables;
}

}  // namespace

// The boot's pad reaction rows: a press of pad button 4 requests the jab
// entry of the fighter's action-id table (4), button 6 the kick entry (2), a
// fresh click of the left stick the kick's second form, the D-pad's up and
// down (buttons 0 and 2) the hook (5) and its right and left (1 and 3) the
// kick, and a fresh click of the right stick (bit 15) the jab, also while
// running ahead, with the 'CCBO' task told, a fresh pull of the right
// trigger (bit 13) the kick's third form and a fresh press of the left
// shoulder (bit 10) the grab entry; none while the fighter is held;
// removing the seams empties the table.
TEST(MatchSeams, TheNavigatorsPadReactionRowsRequestTheJabTheHookAndTheKick) {
  InstallMatchSeams();
  struct Row {
    int32_t action;    // the action-id table entry
    int32_t subState;  // the second form's sub-state, 0 for the first
    uint32_t button;   // the pad word bit that fires it
    int32_t running;   // the entry taken running ahead, 0 none
    int32_t notify;    // the 'CCBO' task is told
  };
  const Row rows[] = {
      {4, 0, 1u << 4, 0, 0}, {2, 0, 1u << 6, 0, 0},  {2, kClickMoveSubState, 1u << 14, 0, 0},
      {5, 0, 1u << 0, 0, 0}, {2, 0, 1u << 1, 0, 0},  {5, 0, 1u << 2, 0, 0},
      {2, 0, 1u << 3, 0, 0}, {4, 0, 1u << 15, 4, 1}, {2, kTriggerMoveSubState, 1u << 13, 0, 0},
      {3, 0, 1u << 10, 0, 0}};
  TaskgPAD pad(nullptr);
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE(i);
    const YNavReactionRow& row = gYNavReactionTable.rows[i];
    ASSERT_NE(row.rowTest, nullptr);
    EXPECT_EQ(row.actionIndex, rows[i].action);
    EXPECT_EQ(row.requestWordA, rows[i].subState);
    EXPECT_EQ(row.altActionIndex, rows[i].running);
    EXPECT_EQ(row.notifyCcbo, rows[i].notify);
    EXPECT_NE(row.guarded, 0);
  }
  // Each row's test holds for its own button's fresh press and not for the
  // others'.
  for (size_t i = 0; i < std::size(rows); ++i) {
    for (size_t b = 0; b < std::size(rows); ++b) {
      pad.padWord = rows[b].button;
      pad.pressedNow = rows[b].button;
      pad.previousPadWord = 0;
      EXPECT_EQ(gYNavReactionTable.rows[i].rowTest(&pad) != 0, i == b) << i << " " << b;
    }
  }
  // A click (or the trigger, or the shoulder) held from the frame before is
  // no fresh one.
  for (size_t i : {size_t(2), size_t(7), size_t(8), size_t(9)}) {
    pad.padWord = pad.previousPadWord = pad.pressedNow = rows[i].button;
    EXPECT_EQ(gYNavReactionTable.rows[i].rowTest(&pad), 0) << i;
  }
  for (size_t i = std::size(rows); i < size_t(kYNavReactionRows); ++i)
    EXPECT_EQ(gYNavReactionTable.rows[i].rowTest, nullptr) << i;
  RemoveMatchSeams();
  for (const YNavReactionRow& row : gYNavReactionTable.rows) EXPECT_EQ(row.rowTest, nullptr);
}
