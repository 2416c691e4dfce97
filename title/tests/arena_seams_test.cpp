// The boot's report of the arena's seams: every slot left in the stage's and
// the bout's port tables is named, with what it waits for, while it is
// empty, and counted as connected once something fills it; the slots with
// a provider (the stage resource's report to the scene load director, the
// rendering-service word of the stage's objects, their render nodes' frame
// step, enabled words and model names, the match records' slot entries, the
// bout steps' intermediate versions, flow list and flow sub-screen holder,
// the motion-request filters' records, the arena manager's placement step,
// the arena scene's load-request flags) are connected by the boot and
// disconnected by the shutdown.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "base/blob.h"
#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/core/task_list.h"
#include "engine/foundation/pointer_table.h"
#include "engine/records/actor_records.h"
#include "engine/records/record_layouts.h"
#include "match/actor_table.h"
#include "match/actors/actor.h"
#include "match/actors/motion_decision_records.h"
#include "match/arena/arena_data.h"
#include "match/arena/bout/actor_walkers.h"
#include "match/arena/bout/arena_objects.h"
#include "match/arena/bout/bout_ports.h"
#include "match/arena/bout/bout_steps.h"
#include "match/arena/bout/flow_gate.h"
#include "match/arena/bout/flow_step_services.h"
#include "match/arena/bout/motion_decision.h"
#include "match/arena/bout/settlement.h"
#include "match/arena/stage/node_tree_holder.h"
#include "match/arena/stage/shared_data.h"
#include "match/arena/stage/stage_globals.h"
#include "match/arena/stage/stage_node_ports.h"
#include "match/arena/stage/stage_ports.h"
#include "match/arena/stage/task_gstg.h"
#include "match/flow_statics.h"
#include "match/navigation/navigation_data.h"
#include "match/navigation/placement_set.h"
#include "match/view/part_tree_list.h"
#include "online/frontend/online_match_session.h"
#include "render/passes/node/model_render_node.h"
#include "render/renderer.h"
#include "render/scene/render_node_b.h"
#include "render/services/offscreen_view_pass.h"
#include "render/views/display_mode_object.h"
#include "screens/ingame/flow_host_objects.h"
#include "screens/ingame_screens/elements/flow_resource_holder.h"
#include "title/boot_seams.h"
#include "title/tests/title_test_support.h"
#include "tools/fixtures/actor_placement_writer.h"
#include "tools/fixtures/render_node_writer.h"
#include "tools/fixtures/stage_pack_writer.h"

namespace {

constexpr const char* kProvidedSeams[] = {"gStageBuildPorts.clearStagePending",
                                          "gStagePorts.shadowPassWord",
                                          "gStageNodePorts.frameStep",
                                          "gStageNodePorts.draw",
                                          "gStageNodePorts.setEnabled",
                                          "gStageNodePorts.setDataEnabled",
                                          "gStageNodePorts.modelName",
                                          "gOutcomeRecordPorts.matchSlotValue",
                                          "gOutcomeRecordPorts.setMatchSlotValue",
                                          "gBoutStepPorts.baseStep",
                                          "gBoutStepPorts.releaseBaseStep",
                                          "gBoutStepPorts.createFlowList",
                                          "gBoutStepPorts.resetFlowList",
                                          "gBoutStepPorts.restartFlowList",
                                          "gBoutStepPorts.restartArenaScene",
                                          "gBoutStepPorts.releaseFlowOverlay",
                                          "gBoutStepPorts.createFlowSubScreenHolder",
                                          "gBoutStepPorts.subScreenBusyWord",
                                          "gSceneReleasePorts.postStopEffects",
                                          "gSceneReleasePorts.postResetEffects",
                                          "gSceneReleasePorts.releasePointerTable64",
                                          "gSceneReleasePorts.destroyViewAuxObject",
                                          "gMotionDecisionPorts.auxWordSet",
                                          "gMotionDecisionPorts.controlKind",
                                          "gBoutPorts.getGlobalA",
                                          "gBoutPorts.arenaManagerStep",
                                          "gBoutStepPorts.loadRequested",
                                          "gFlowGatePorts.arenaManagerModeWord",
                                          "gMotionDecisionPorts.controlState",
                                          "gFlowGatePorts.onlineSessionState",
                                          "gBoutStepPorts.releaseArenaScene"};

bool Provided(const std::string& name) {
  return std::find(std::begin(kProvidedSeams), std::end(kProvidedSeams), name) != std::end(kProvidedSeams);
}

bool Contains(const std::vector<std::string>& list, const std::string& entry) {
  return std::find(list.begin(), list.end(), entry) != list.end();
}

TEST(ArenaSeamsTest, EveryRowNamesATableSlotOnceAndSaysWhatItWaitsFor) {
  std::set<std::string> names;
  for (const BootSeam& seam : ArenaSeams()) {
    SCOPED_TRACE(seam.name);
    const std::string name = seam.name;
    EXPECT_TRUE(names.insert(name).second);
    // "g<Table>Ports.<slot>"
    const size_t dot = name.find("Ports.");
    EXPECT_EQ(name.rfind('g', 0), 0u);
    EXPECT_NE(dot, std::string::npos);
    EXPECT_LT(dot + 6, name.size());
    // Every arena slot but the provided ones waits for its neighbour.
    if (Provided(name)) {
      EXPECT_EQ(seam.waitsFor, nullptr);
      continue;
    }
    ASSERT_NE(seam.waitsFor, nullptr);
    EXPECT_GT(std::string(seam.waitsFor).size(), 0u);
  }
  EXPECT_FALSE(names.empty());
}

TEST(ArenaSeamsTest, TheBootReportsTheEmptySlotsAndNoMissingProvider) {
  InstallArenaSeams();
  // The motion-request filters read the actor's controller and 'CPRO' task.
  EXPECT_EQ(gMotionDecisionPorts.auxWordSet, &ActorAuxWordSet);
  EXPECT_EQ(gMotionDecisionPorts.controlKind, &ActorControlKind);
  EXPECT_EQ(gMotionDecisionPorts.controlState, &ActorControlState);
  const BootSeamReport report = ReportBootSeams();
  for (const BootSeam& seam : ArenaSeams()) {
    SCOPED_TRACE(seam.name);
    EXPECT_FALSE(Contains(report.missing, seam.name));
    if (seam.waitsFor == nullptr) {
      EXPECT_TRUE(seam.installed());
      continue;
    }
    EXPECT_FALSE(seam.installed());
    EXPECT_TRUE(Contains(report.empty, std::string(seam.name) + " (waits for " + seam.waitsFor + ")"));
  }
  RemoveArenaSeams();
  for (const BootSeam& seam : ArenaSeams()) EXPECT_FALSE(seam.installed()) << seam.name;
}

// The growth's match records are the actor record table's entries: slot
// entry p's value, read and written in their inline copy.
TEST(ArenaSeamsTest, TheMatchRecordsSlotEntriesAreTheActorRecordTables) {
  SetUpTitleHeapsOnce();
  InstallArenaSeams();
  ASSERT_NE(gOutcomeRecordPorts.matchSlotValue, nullptr);
  ASSERT_NE(gOutcomeRecordPorts.setMatchSlotValue, nullptr);
  uint8_t** savedHolder = gActorRecordTableHolder;
  uint8_t* table = nullptr;
  gActorRecordTableHolder = &table;
  // Without a table nothing is read or written.
  gOutcomeRecordPorts.setMatchSlotValue(1, 2, 40);
  EXPECT_EQ(gOutcomeRecordPorts.matchSlotValue(1, 2), 0u);
  CreateEntryTable(&table);
  ASSERT_NE(table, nullptr);
  gOutcomeRecordPorts.setMatchSlotValue(1, 2, 40);
  EXPECT_EQ(gOutcomeRecordPorts.matchSlotValue(1, 2), 40u);
  const uint8_t* entry =
      GetEntryC(&table, 1) + PlayerRecordLayout::kSlotEntries + 2 * PlayerRecordLayout::kSlotEntrySize;
  EXPECT_EQ(LoadBE16(entry + 6), 40);  // the inline item's value
  EXPECT_EQ(gOutcomeRecordPorts.matchSlotValue(0, 2), 0u);
  // A slot outside the table reads 0 and writes nothing.
  gOutcomeRecordPorts.setMatchSlotValue(9, 2, 40);
  EXPECT_EQ(gOutcomeRecordPorts.matchSlotValue(9, 2), 0u);
  FreeAndClearPointer(&table);
  gActorRecordTableHolder = savedHolder;
  RemoveArenaSeams();
}

// The bout's flow sub-screen holder is the in-game flow's state holder: made
// once and shared with the demonstration scene's flow objects; the bout's
// display waits on that holder's busy word, which is read from the holder's
// own global (0 once the holder is gone), and on the in-game flow's pack
// set while it loads.
TEST(ArenaSeamsTest, TheBoutsSubScreenHolderIsTheInGameFlowsStateHolder) {
  SetUpTitleHeapsOnce();
  FlowStateHolder* savedHolder = gFlowStateHolder;
  FlowHostObject* savedHost = gFlowHostObject;
  void* savedBoutHolder = gFlowSubScreenHolder;
  gFlowStateHolder = nullptr;
  gFlowHostObject = nullptr;
  InstallArenaSeams();
  CreateFlowSubScreenHolder();
  ASSERT_NE(gFlowStateHolder, nullptr);
  EXPECT_EQ(gFlowSubScreenHolder, gFlowStateHolder);
  // A second creation hands back the same holder, and so does the
  // demonstration's check of its flow objects.
  FlowStateHolder* first = gFlowStateHolder;
  CreateFlowSubScreenHolder();
  EnsureFlowObjects();
  EXPECT_EQ(gFlowStateHolder, first);
  EXPECT_EQ(gFlowSubScreenHolder, first);
  ASSERT_NE(gBoutStepPorts.subScreenBusyWord, nullptr);
  EXPECT_EQ(gBoutStepPorts.subScreenBusyWord(gFlowSubScreenHolder), 0u);
  first->busy = 2;
  EXPECT_EQ(gBoutStepPorts.subScreenBusyWord(gFlowSubScreenHolder), 2u);
  DestroyFlowHostObjects();
  EXPECT_EQ(gBoutStepPorts.subScreenBusyWord(gFlowSubScreenHolder), 0u);
  // While the in-game flow's pack set loads the bout waits too.
  FlowResourceBitCounter* savedCounter = FlowResourceBitCounterGlobal;
  FlowResourceBitCounter loading;
  loading.currentBit = 1;
  FlowResourceBitCounterGlobal = &loading;
  EXPECT_NE(gBoutStepPorts.subScreenBusyWord(gFlowSubScreenHolder), 0u);
  loading.currentBit = 0;
  EXPECT_EQ(gBoutStepPorts.subScreenBusyWord(gFlowSubScreenHolder), 0u);
  FlowResourceBitCounterGlobal = savedCounter;
  RemoveArenaSeams();
  EXPECT_EQ(gBoutStepPorts.createFlowSubScreenHolder, nullptr);
  EXPECT_EQ(gBoutStepPorts.subScreenBusyWord, nullptr);
  gFlowSubScreenHolder = savedBoutHolder;
  gFlowStateHolder = savedHolder;
  gFlowHostObject = savedHost;
}

// The arena scene's release frees the blocks parked in the global pointer
// table and destroys the view's auxiliary object; without either there is
// nothing to release.
TEST(ArenaSeamsTest, TheSceneReleaseFreesThePointerTableAndTheViewsAuxiliaryObject) {
  SetUpTitleHeapsOnce();
  PointerTable64* savedTable = gPointerTable64;
  ViewAuxObject* savedAux = gViewAuxObject;
  InstallArenaSeams();
  gPointerTable64 = nullptr;
  gViewAuxObject = nullptr;
  EXPECT_EQ(ReleaseSceneObjects(), 1);
  PointerTable64 table;
  table.entries[2] = HeapAlloc(32, kAllocObject);
  table.entries[63] = HeapAlloc(16, kAllocObject);
  ASSERT_NE(table.entries[2], nullptr);
  gPointerTable64 = &table;
  gViewAuxObject = NewHeapObject<ViewAuxObject>();
  ASSERT_NE(gViewAuxObject, nullptr);
  EXPECT_EQ(ReleaseSceneObjects(), 1);
  EXPECT_EQ(table.entries[2], nullptr);
  EXPECT_EQ(table.entries[63], nullptr);
  EXPECT_EQ(gViewAuxObject, nullptr);
  RemoveArenaSeams();
  gPointerTable64 = savedTable;
  gViewAuxObject = savedAux;
}

TEST(ArenaSeamsTest, AFilledSlotCountsAsConnected) {
  const BootSeamReport before = ReportBootSeams();
  gBoutStepPorts.createSceneHolder = []() -> void* { return nullptr; };
  const BootSeamReport after = ReportBootSeams();
  EXPECT_EQ(after.installedCount, before.installedCount + 1);
  EXPECT_TRUE(Contains(before.empty,
                       "gBoutStepPorts.createSceneHolder (waits for the arena managers' scene holder)"));
  EXPECT_FALSE(
      Contains(after.empty, "gBoutStepPorts.createSceneHolder (waits for the arena managers' scene holder)"));
  gBoutStepPorts.createSceneHolder = nullptr;
  EXPECT_EQ(ReportBootSeams().installedCount, before.installedCount);
}

// A stage root with its tables reset, on the stage heap, and one object (id
// 5) whose model render node counts its per-frame steps.
class SteppingNode : public ModelRenderNode {
 public:
  void SpriteNodeHierarchyUpdated() override { ++steps; }
  int steps = 0;
};

class ArenaStageSeamsTest : public ::testing::Test {
 protected:
  static constexpr int32_t kObject = 5;
  ArenaStageSeamsTest() {
    SetUpTitleHeapsOnce();
    SetThreadHeap(kStageHeapIndex);
    const uintptr_t params[3] = {kStageCreationFixedWords[0], kStageCreationFixedWords[1], 0};
    stage_ = NewHeapObject<TaskgSTG>(3u, params);
    ResetStageTables(stage_);
    node_ = NewHeapObject<SteppingNode>();
    stage_->nodeA[kObject] = node_;
    stage_->partRecords[kObject].flagsB = 0x80;  // present
    savedPass_ = OffscreenViewPassInstance.load();
    OffscreenViewPassInstance = nullptr;
    savedMode_ = MatchModeWord.load();
    MatchModeWord = 0;
    InstallArenaSeams();
  }
  ~ArenaStageSeamsTest() override {
    RemoveArenaSeams();
    MatchModeWord = savedMode_;
    OffscreenViewPassInstance = savedPass_;
    DeleteTaskgSTG(stage_, 1);
    SetThreadHeap(0);
  }
  // Render word C after the object's draw in the main pass (render word B
  // 0), starting from a word the draw must overwrite.
  uint32_t WordCAfterDraw() {
    SetThreadRenderWordC(nullptr, 7);
    stage_->DrawStageObject(kObject, 0, 0);
    return GetThreadRenderWordC(nullptr);
  }
  TaskgSTG* stage_ = nullptr;
  SteppingNode* node_ = nullptr;
  OffscreenViewPass* savedPass_ = nullptr;
  uint32_t savedMode_ = 0;
};

// The stage root's frame step runs each object's render node's own step,
// the operation that follows a hierarchy update.
TEST_F(ArenaStageSeamsTest, TheStageStepsItsObjectsRenderNodesEveryFrame) {
  ASSERT_NE(gStageNodePorts.frameStep, nullptr);
  StageRootFrameStep(stage_);
  StageRootFrameStep(stage_);
  EXPECT_EQ(node_->steps, 2);
  RemoveArenaSeams();
  StageRootFrameStep(stage_);
  EXPECT_EQ(node_->steps, 2);
}

// The object tasks' switches write the nodes' enabled words: the model
// render node's and its model data node's.
TEST_F(ArenaStageSeamsTest, TheObjectTasksSwitchTheNodesEnabledWords) {
  ASSERT_NE(gStageNodePorts.setEnabled, nullptr);
  ASSERT_NE(gStageNodePorts.setDataEnabled, nullptr);
  RenderNodeB data;
  EXPECT_EQ(node_->enabled, 1u);
  EXPECT_EQ(data.enabled, 1u);
  gStageNodePorts.setEnabled(node_, 0);
  gStageNodePorts.setDataEnabled(&data, 0);
  EXPECT_EQ(node_->enabled, 0u);
  EXPECT_EQ(data.enabled, 0u);
  gStageNodePorts.setEnabled(node_, 1);
  gStageNodePorts.setDataEnabled(&data, 1);
  EXPECT_EQ(node_->enabled, 1u);
  EXPECT_EQ(data.enabled, 1u);
}

// The node-tree links look for a stage object by its model's name: the
// name its model data node holds (the first 32-byte element). A model named
// after a leaf of the tree is linked to it; a name that fills its element
// without a terminator, or a model without one, finds nothing.
TEST_F(ArenaStageSeamsTest, TheNodeTreeLinksFindAnObjectByItsModelDataNodesName) {
  ASSERT_NE(gStageNodePorts.modelName, nullptr);
  fixtures::TreeNodeSpec root;
  root.name = "arena";
  fixtures::TreeNodeSpec wall;
  wall.name = "wall";
  root.children.push_back(wall);
  const std::string text = fixtures::WriteNodeTreeText(root, kNodeTreeKeyword);
  NodeTreeHolder holder;
  holder.rootNode = ParseNodeTreeText(reinterpret_cast<const uint8_t*>(text.data()), uint32_t(text.size()));
  ASSERT_NE(holder.rootNode, nullptr);
  auto named = [](const std::string& name) {
    fixtures::RenderNodeSpec node;
    node.arrayB.bytes.assign(kNodeElementBytesB, 0);
    std::copy(name.begin(), name.end(), node.arrayB.bytes.begin());
    return fixtures::WriteRenderNodeFile(node);
  };
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
    const char* name;
  };
  const Case cases[] = {
      {"named after the leaf", named("wall"), "wall"},
      {"named otherwise", named("floor"), "floor"},
      {"a name without its terminator", named(std::string(kNodeElementBytesB, 'w')), nullptr},
      {"no named element", fixtures::WriteRenderNodeFile({}), nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RenderNodeB data;
    ASSERT_EQ(data.LoadData(c.file.data(), uint32_t(c.file.size())), 1u);
    node_->entryData = &data;
    const char* name = gStageNodePorts.modelName(node_);
    if (c.name == nullptr) {
      EXPECT_EQ(name, nullptr);
    } else {
      ASSERT_NE(name, nullptr);
      EXPECT_STREQ(name, c.name);
    }
    PartTreeList* link = MakeNodeLink(&holder, node_);
    EXPECT_EQ(link != nullptr, std::string(c.what) == "named after the leaf");
    if (link != nullptr) {
      EXPECT_EQ(link->partOwner, node_);
      ASSERT_EQ(link->partCount, 1);
      EXPECT_STREQ(link->partEntries[0]->nodeName, "wall");
      DeletePartTreeList(link, 1);
    }
    node_->entryData = nullptr;
  }
  EXPECT_EQ(gStageNodePorts.modelName(node_), nullptr);  // no model data node
  RemoveArenaSeams();
  EXPECT_EQ(gStageNodePorts.modelName, nullptr);
  DeleteHeapObject(holder.rootNode, 1);
}

// An object with the mode's p letter hands the off-screen view pass's on
// word to render word C when it is drawn in the main pass (0 without a
// pass); an object without the letter always hands 0.
TEST_F(ArenaStageSeamsTest, TheShadowPassesOnWordReachesRenderWordCOfTheMarkedObjects) {
  SetThreadRenderWordB(nullptr, 0);
  stage_->partRecords[kObject].flagsB = 0x80 | 0x02;  // present, letter pe
  EXPECT_EQ(WordCAfterDraw(), 0u);
  {
    OffscreenViewPass pass(22, 0);
    EXPECT_EQ(WordCAfterDraw(), 0u);  // made switched off
    BindDeviceRenderWordC(&pass, 1);
    EXPECT_EQ(WordCAfterDraw(), 1u);
    stage_->partRecords[kObject].flagsB = 0x80;
    EXPECT_EQ(WordCAfterDraw(), 0u);
    stage_->partRecords[kObject].flagsB = 0x80 | 0x02;
    BindDeviceRenderWordC(&pass, 0);
    EXPECT_EQ(WordCAfterDraw(), 0u);
    BindDeviceRenderWordC(&pass, 1);
  }
  EXPECT_EQ(WordCAfterDraw(), 0u);
}

// The managers' words the bout reads are the scene globals: the 'CMSL'
// update's word is global A, and the flow gate's pair takes its job group
// from the game mode (48 in the online session's mode 5, else 49).
TEST(ArenaSeamsTest, TheManagersWordsAreTheSceneGlobals) {
  InstallArenaSeams();
  ASSERT_NE(gBoutPorts.getGlobalA, nullptr);
  ASSERT_NE(gFlowGatePorts.arenaManagerModeWord, nullptr);
  const int32_t savedA = GetGlobalA();
  const uint32_t savedMode = GameModeWord.load();
  SetGlobalA(7);
  EXPECT_EQ(gBoutPorts.getGlobalA(), 7);
  ClearGlobalA();
  EXPECT_EQ(gBoutPorts.getGlobalA(), -1);
  struct Case {
    uint32_t mode;
    HandlerGroup group;
  } cases[] = {{5, 48}, {1, 49}, {6, 49}};
  for (const Case& c : cases) {
    GameModeWord = c.mode;
    EXPECT_EQ(gFlowGatePorts.arenaManagerModeWord(), int32_t(c.mode));
    SceneHandlerPair pair;
    EXPECT_EQ(pair.SceneHandlerJobPart::group, c.group) << c.mode;
  }
  GameModeWord = savedMode;
  SetGlobalA(savedA);
  RemoveArenaSeams();
  EXPECT_EQ(gBoutPorts.getGlobalA, nullptr);
  EXPECT_EQ(gFlowGatePorts.arenaManagerModeWord, nullptr);
}

// The arena manager's step is the placement set's run: the bout's
// placement and the scene reset put the fighters on the spots of the
// boot's placement record 0, facing the way it says.
TEST(ArenaSeamsTest, TheArenaManagersStepPlacesTheFightersFromThePlacementSet) {
  SetUpTitleHeapsOnce();
  ClearActorTable();
  PlacementSet set;
  ConstructPlacementSet(&set);
  fixtures::ActorPlacementRecordSpec record;
  record.entries[0] = {1, 120, 0, -40, 512};
  record.entries[1] = {1, -120, 0, 40, -512};
  const std::vector<uint8_t> data = fixtures::WriteActorPlacement({record});
  ASSERT_TRUE(LoadPlacementRecords(&set, ByteView(data)));
  PlacementSet* savedSet = gPlacementSet;
  gPlacementSet = &set;
  Actor fighters[2];
  for (int32_t i = 0; i < 2; ++i) SetActorTableEntry(i, &fighters[i]);
  // Without the seam the walk moves nobody.
  CallWithGlobalA();
  EXPECT_EQ(fighters[0].position.x, 0.0f);
  InstallArenaSeams();
  ASSERT_EQ(gBoutPorts.arenaManagerStep, &ArenaManagerStep);
  CallWithGlobalA();
  EXPECT_EQ(fighters[0].position.x, 120.0f * kPlacementPositionScale);
  EXPECT_EQ(fighters[0].position.z, -40.0f * kPlacementPositionScale);
  EXPECT_EQ(fighters[1].position.x, -120.0f * kPlacementPositionScale);
  EXPECT_EQ(fighters[1].position.z, 40.0f * kPlacementPositionScale);
  EXPECT_NE(fighters[0].facingAngle, fighters[1].facingAngle);
  for (const Actor& fighter : fighters) {
    EXPECT_EQ(fighter.orientation.y, fighter.facingAngle);
    EXPECT_EQ(fighter.wantedFacing, fighter.facingAngle);
  }
  RemoveArenaSeams();
  EXPECT_EQ(gBoutPorts.arenaManagerStep, nullptr);
  for (Actor& fighter : fighters) {
    DeleteTaskList(fighter.auxTaskList);
    DeleteTaskList(&fighter.taskRoot);
  }
  ClearActorTable();
  gPlacementSet = savedSet;
  FreeHeldBlock(&set);
}

// The arena scene's load-request object is the shared data's request
// flags: while slot 0's data is requested and not yet published, the bout's
// build waits (and touches nothing); released, the request is gone.
TEST(ArenaSeamsTest, TheBoutsBuildWaitsForTheSharedDataTheArenaSceneRequested) {
  SetUpTitleHeapsOnce();
  InstallArenaSeams();
  ASSERT_EQ(gBoutStepPorts.loadRequested, &SharedDataRequested);
  ASSERT_EQ(gSharedDataHolder, nullptr);
  CreateSharedDataHolder(gSharedDataRequests);
  ASSERT_NE(gSharedDataHolder, nullptr);
  EXPECT_EQ(gBoutStepPorts.loadRequested(), 0);
  ResourceHandle* started = RequestSharedData(gSharedDataRequests, 0);
  ASSERT_NE(started, nullptr);
  DeleteHeapObject(started, 1);
  EXPECT_EQ(gBoutStepPorts.loadRequested(), 1);
  ASSERT_EQ(gCounterRecord, nullptr);
  void* const holder = gSceneHolder;
  EXPECT_EQ(BoutBuildStep(nullptr), 0);
  EXPECT_EQ(gCounterRecord, nullptr);
  EXPECT_EQ(gSceneHolder, holder);
  ReleaseSharedData(gSharedDataRequests, 0);
  EXPECT_EQ(gBoutStepPorts.loadRequested(), 0);
  DestroySharedDataHolder(gSharedDataRequests);
  RemoveArenaSeams();
  EXPECT_EQ(gBoutStepPorts.loadRequested, nullptr);
}

// The flow gate's view of the online match session: -1 without a session
// or while it holds no participants, else its set-up and run state.
TEST(ArenaSeamsTest, TheFlowGateReadsTheOnlineSessionsState) {
  InstallArenaSeams();
  ASSERT_NE(gFlowGatePorts.onlineSessionState, nullptr);
  OnlineMatchSession* saved = gOnlineMatchSession;
  gOnlineMatchSession = nullptr;
  EXPECT_EQ(gFlowGatePorts.onlineSessionState(), -1);
  OnlineMatchSession session;
  session.state = 6;
  gOnlineMatchSession = &session;
  EXPECT_EQ(gFlowGatePorts.onlineSessionState(), -1);  // not linked yet
  session.participantCount = 2;
  EXPECT_EQ(gFlowGatePorts.onlineSessionState(), 6);
  session.state = 13;
  EXPECT_EQ(gFlowGatePorts.onlineSessionState(), 13);
  gOnlineMatchSession = saved;
  RemoveArenaSeams();
  EXPECT_EQ(gFlowGatePorts.onlineSessionState, nullptr);
}

}  // namespace
