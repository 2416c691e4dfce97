/*
 * Checks the stage root task through its whole life: building, taking in parts, stepping a frame,
 * switching, restarting, drawing and deletion. The shared fixture makes a stage on the stage heap
 * and resets its tables, and the tests then hang counting or switchable parts on its list and
 * tables. Calls made through the arena wrappers reach the stage only once ArenaObject points at
 * it, so tests set that global first. Several tests end by deleting the stage and comparing the
 * heap's free bytes with a snapshot taken before it was made, which shows that the stage released
 * what it owned.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/core/tests/test_heaps.h"
#include "engine/core/thread_heap.h"
#include "match/arena/bout/arena_objects.h"
#include "match/arena/stage/part_object.h"
#include "match/arena/stage/shared_data.h"
#include "match/arena/stage/stage_globals.h"
#include "match/arena/stage/stage_node_ports.h"
#include "match/arena/stage/stage_part.h"
#include "match/arena/stage/task_cmvb.h"
#include "match/arena/stage/task_gstg.h"
#include "match/arena/tests/arena_test_support.h"
#include "match/fighter/record_ops.h"
#include "match/flow_statics.h"
#include "match/light_set_registry.h"
#include "match/motion/stage/task_c3dd.h"
#include "match/ring/ring_services.h"
#include "match/ring/stage_part_table.h"
#include "match/task_tags.h"
#include "match/tasks/stage_anim_object.h"
#include "match/tests/light_set_test_support.h"
#include "render/passes/node/model_render_node.h"
#include "render/scene/render_node_b.h"

namespace {

using arena_test::ArenaTest;

class CountingNode : public ModelRenderNode {
 public:
  int steps = 0;
};

// The cast yields null for a node of another type, or for a null pointer, so only counting nodes
// are touched.
void CountStep(ModelRenderNode* node) {
  if (auto* counting = dynamic_cast<CountingNode*>(node)) ++counting->steps;
}

// A part with a job handler, as the draw lists and 'SPDS' are.
class JobPart : public JobHandler, public StagePartMember {
 public:
  // StagePartMember gets the address of the handler's own enabled word, so a switch written
  // through the list member lands in the job handler. JobHandler is the first base and is
  // therefore already built when its address is taken.
  explicit JobPart(uint32_t tag) : JobHandler(22), StagePartMember(tag, &this->JobHandler::enabled) {
    payload = this;
  }
};

// Records Visit and Restart calls separately, so a test can tell a frame step from a restart. The
// constructor sets no payload; a test that needs one assigns it.
class VisitCounter : public TaskBase {
 public:
  explicit VisitCounter(uint32_t tag) : TaskBase(tag) {}
  void Visit() override { ++visits; }
  void Restart() override { ++restarts; }
  int visits = 0;
  int restarts = 0;
};

class StageRootTest : public ArenaTest {
 protected:
  // The order matters: the heap is chosen, then measured, and only then is the stage allocated.
  // before_ therefore excludes the stage and its tables, and a full cleanup has to return to
  // exactly that number.
  StageRootTest() {
    SetThreadHeap(kStageHeapIndex);
    GetHeapInfo(kStageHeapIndex, &before_);
    const uintptr_t params[3] = {kStageCreationFixedWords[0], kStageCreationFixedWords[1], 0};
    stage_ = NewHeapObject<TaskgSTG>(3u, params);
    ResetStageTables(stage_);
  }
  // ArenaObject is cleared first so that it never points at a deleted stage. stage_ is null when
  // the test has already called DeleteStage.
  ~StageRootTest() override {
    ArenaObject = nullptr;
    if (stage_ != nullptr) DeleteTaskgSTG(stage_, 1);
    SetThreadHeap(0);
  }
  // Lists the tags in list order, starting after the stage itself, which is the head.
  std::vector<uint32_t> Tags() {
    std::vector<uint32_t> tags;
    for (TaskBase* m = static_cast<TaskBase*>(stage_)->next; m != nullptr; m = m->next)
      tags.push_back(m->tag);
    return tags;
  }
  // Deletes the stage the fixture made (the fixture then has none).
  void DeleteStage() {
    DeleteTaskgSTG(stage_, 1);
    stage_ = nullptr;
  }
  // The frame part and the job part are separate bases that each have an enabled word, so the cast
  // picks which one is read.
  static uint32_t FrameEnabled(TaskgSTG* s) { return static_cast<StageFramePart*>(s)->enabled; }
  static uint32_t JobEnabled(TaskgSTG* s) { return static_cast<StageJobPart*>(s)->enabled; }
  HeapInfo before_{};
  TaskgSTG* stage_;
};

TEST_F(StageRootTest, ConstructionKeepsNumberParametersAndTag) {
  EXPECT_EQ(stage_->stageNumber, 3u);
  EXPECT_EQ(stage_->creationParams[0], kStageCreationFixedWords[0]);
  EXPECT_EQ(stage_->creationParams[1], kStageCreationFixedWords[1]);
  EXPECT_EQ(stage_->creationParams[2], 0u);
  EXPECT_EQ(static_cast<TaskBase*>(stage_)->tag, kTaggSTG);
  EXPECT_EQ(static_cast<TaskBase*>(stage_)->payload, stage_);
  // Built off: nothing of a half-built stage runs.
  EXPECT_EQ(FrameEnabled(stage_), 0u);
  EXPECT_EQ(JobEnabled(stage_), 0u);
  EXPECT_EQ(static_cast<StageFramePart*>(stage_)->group, int32_t(kStageFrameGroup));
  EXPECT_EQ(static_cast<StageJobPart*>(stage_)->group, int32_t(kStageJobGroup));
  // The fixture has already reset the tables, so this is the value after a reset. It is 1 although
  // the job part is still off: the two are not yet in step before the first switch call.
  EXPECT_EQ(stage_->drawEnabledWord, 1u);
}

TEST_F(StageRootTest, OnlyAllowedTagsJoinAndRefusedTasksAreDeleted) {
  // Each tag names one kind of part; the stage display is its own class.
  for (uint32_t tag : kStageAllowedTags) {
    if (tag == FourCC("C3DD")) {
      stage_->Append(NewHeapObject<TaskC3DD>());
    } else {
      stage_->Append(NewHeapObject<VisitCounter>(tag));
    }
  }
  stage_->Append(NewHeapObject<VisitCounter>(FourCC("XXXX")));
  stage_->Append(nullptr);
  // Equality of the whole vector also checks that tasks join at the end, in the order appended,
  // and that the null append added nothing.
  EXPECT_EQ(Tags(), std::vector<uint32_t>(std::begin(kStageAllowedTags), std::end(kStageAllowedTags)));
  // The refused task was freed: deleting the stage brings the heap back.
  DeleteStage();
  EXPECT_EQ(engine_test::HeapFreeBytes(kStageHeapIndex), before_.freeBytes);
}

TEST_F(StageRootTest, TheFrameEmptiesTheLkClListButNotTheStagesOwn) {
  TaskLkCl* lkcl = ConstructTaskLkCl(AllocHeapBlock(uint32_t(sizeof(TaskLkCl)), kAllocObject));
  ASSERT_NE(lkcl, nullptr);
  stage_->lkclTask = lkcl;
  stage_->Append(lkcl);
  stage_->Append(NewHeapObject<VisitCounter>(kTagCMVB));
  // The child lives on the stack, so the frame must only unlink it. It also has to be off the list
  // before the stage is deleted, since the list must not try to free it.
  TaskBase child(FourCC("chld"));
  TaskAppend(lkcl->childList, &child);
  static_cast<StageFramePart*>(stage_)->Run();
  EXPECT_EQ(child.previous, nullptr);
  EXPECT_EQ(lkcl->childList->next, nullptr);
  // Both of the stage's own tasks are still linked, in their order, after the inner list was
  // emptied.
  EXPECT_EQ(Tags(), (std::vector<uint32_t>{kTagLkCl, kTagCMVB}));
  // The stage's list deletes the task with its anchor: the heap comes back.
  DeleteStage();
  EXPECT_EQ(engine_test::HeapFreeBytes(kStageHeapIndex), before_.freeBytes);
}

TEST_F(StageRootTest, TheFrameStepCountsVisitsAndStepsNodes) {
  gStageNodePorts.frameStep = CountStep;
  auto* counter = NewHeapObject<VisitCounter>(kTagCMVB);
  stage_->Append(counter);
  auto* node = NewHeapObject<CountingNode>();
  // 398 is the highest id that maps straight to its own record, so a step here shows that the node
  // walk reaches the far end.
  stage_->nodeA[398] = node;
  // Run is called directly, so it does its work although the frame part is still switched off. It
  // and the plain function each advance the counter once, which gives 2.
  static_cast<StageFramePart*>(stage_)->Run();
  StageRootFrameStep(stage_);
  EXPECT_EQ(stage_->frameCounter, 2u);
  EXPECT_EQ(counter->visits, 2);
  EXPECT_EQ(node->steps, 2);
  // An inactive task stays linked but is passed over: the third step leaves its visits at 2.
  counter->active = 0;
  StageRootFrameStep(stage_);
  EXPECT_EQ(counter->visits, 2);
  // The ports are global, so the counting hook is taken out before another test steps a frame.
  gStageNodePorts = StageNodePorts{};
}

TEST_F(StageRootTest, RestartAndReleaseRunTheRingModulesParts) {
  ASSERT_NE(stagePartTable, nullptr);  // made by the table reset
  ArenaObject = stage_;
  stageSetupWord = 5;
  const uint32_t savedMode = GameModeWord;
  GameModeWord = 1;
  // The caller's heap is deliberately not the stage's. The frame task must still land on the stage
  // heap, and heap 0 must be current again afterwards.
  SetThreadHeap(0);
  ArenaCallVirtualB();
  // The ring part holder's restart: the ring module's stage words.
  EXPECT_EQ(stageSetupWord, 0u);
  EXPECT_EQ(modeOneFlag, 1u);
  // The ring frame task: the ring module's group-15 adapter, on the stage's heap.
  StageFrameAdapter* frameTask = gRingFrameTask;
  ASSERT_NE(frameTask, nullptr);
  EXPECT_EQ(static_cast<FrameHandler*>(frameTask)->group, int32_t(kStageFrameAdapterGroup));
  EXPECT_EQ(HeapIndexOfBlock(frameTask), kStageHeapIndex);
  EXPECT_EQ(GetThreadHeap(), 0u);
  ArenaCallVirtualB();  // made once
  EXPECT_EQ(gRingFrameTask, frameTask);
  StageTaskReleaseCall();
  EXPECT_EQ(gRingFrameTask, nullptr);
  // The second release starts with no frame task and has to be harmless.
  StageTaskReleaseCall();
  GameModeWord = savedMode;
  // Without a ring part holder the restart leaves the ring module's words.
  DeleteStagePartTable(stagePartTable, 1);
  stageSetupWord = 5;
  ArenaCallVirtualB();
  EXPECT_EQ(stageSetupWord, 5u);
  // The restart just above ran with the arena still set, so release is called again before the
  // fixture deletes the stage; the setup word is then cleared because it is global.
  StageTaskReleaseCall();
  stageSetupWord = 0;
}

TEST_F(StageRootTest, TheUpdateSwitchSwitchesTheKeyRegistry) {
  // The key registry is the light-set registry: its update and its light
  // sets' tasks follow the switch.
  light_set_test::MakeLightSets({20});
  LightSetRegistry* registry = gLightSetRegistry;
  ASSERT_NE(registry, nullptr);
  // Each lambda reads the live word on every call, so the same check can be repeated after each
  // switch. The first task of each array stands for the rest.
  auto cmolOn = [&] { return static_cast<FrameHandler*>(registry->cmolTasksA[0])->enabled.load(); };
  auto ligxOn = [&] { return static_cast<FrameHandler*>(registry->ligxTasks[0])->enabled.load(); };
  SetStageUpdateEnabled(stage_, 0);
  EXPECT_EQ(static_cast<FrameHandler*>(registry)->enabled.load(), 0u);
  EXPECT_EQ(cmolOn(), 0u);
  EXPECT_EQ(ligxOn(), 0u);
  SetStageUpdateEnabled(stage_, 1);
  EXPECT_EQ(static_cast<FrameHandler*>(registry)->enabled.load(), 1u);
  EXPECT_EQ(cmolOn(), 1u);
  EXPECT_EQ(ligxOn(), 1u);
  // Update is on at this point, so a draw switch that wrongly reached the registry would show up
  // as 0.
  SetStageDrawEnabled(stage_, 0);  // the draw switch leaves it
  EXPECT_EQ(cmolOn(), 1u);
  SetStageUpdateEnabled(stage_, 0);
  EXPECT_EQ(cmolOn(), 0u);
  EXPECT_EQ(ligxOn(), 0u);
  light_set_test::DropLightSets();
}

// Job parts follow the draw switch and frame parts follow the update switch. C3DD and the animated
// objects have both parts, so they show that each switch leaves the other half alone, while SDL0
// and SPDS have only a job handler.
TEST_F(StageRootTest, SwitchesWriteEveryPartAndOnlyTheirKind) {
  auto* sdl0 = NewHeapObject<JobPart>(FourCC("SDL0"));
  auto* spds = NewHeapObject<JobPart>(FourCC("SPDS"));
  stage_->Append(sdl0);
  stage_->Append(spds);
  auto* c3dd = NewHeapObject<TaskC3DD>();
  stage_->Append(c3dd);
  // The first and last slots are filled and those between are left alone, so the walk must cover
  // the whole table and skip empty entries.
  stage_->objectTable[0] = NewHeapObject<StageAnimObject>(30);
  stage_->objectTable[kStageObjectTableSize - 1] = NewHeapObject<StageAnimObject>(30);
  SetStageUpdateEnabled(stage_, 0);
  SetStageDrawEnabled(stage_, 0);
  EXPECT_EQ(FrameEnabled(stage_), 0u);
  EXPECT_EQ(JobEnabled(stage_), 0u);
  EXPECT_EQ(stage_->drawEnabledWord, 0u);
  EXPECT_EQ(sdl0->JobHandler::enabled, 0u);
  EXPECT_EQ(spds->JobHandler::enabled, 0u);
  EXPECT_EQ(static_cast<C3ddJobPart*>(c3dd)->enabled, 0u);
  EXPECT_EQ(static_cast<C3ddFramePart*>(c3dd)->enabled, 0u);
  for (StageAnimObject* o : {stage_->objectTable[0], stage_->objectTable[kStageObjectTableSize - 1]}) {
    EXPECT_EQ(static_cast<StageAnimFramePart*>(o)->enabled, 0u);
    EXPECT_EQ(static_cast<StageAnimJobPart*>(o)->enabled, 0u);
  }
  // Drawing on does not start the update, and the other way round.
  SetStageDrawEnabled(stage_, 1);
  EXPECT_EQ(JobEnabled(stage_), 1u);
  EXPECT_EQ(FrameEnabled(stage_), 0u);
  EXPECT_EQ(sdl0->JobHandler::enabled, 1u);
  EXPECT_EQ(static_cast<C3ddFramePart*>(c3dd)->enabled, 0u);
  SetStageDrawEnabled(stage_, 0);
  SetStageUpdateEnabled(stage_, 1);
  EXPECT_EQ(FrameEnabled(stage_), 1u);
  EXPECT_EQ(sdl0->JobHandler::enabled, 0u);
  EXPECT_EQ(static_cast<StageAnimFramePart*>(stage_->objectTable[kStageObjectTableSize - 1])->enabled, 1u);
  EXPECT_EQ(static_cast<StageAnimJobPart*>(stage_->objectTable[kStageObjectTableSize - 1])->enabled, 0u);
}

TEST_F(StageRootTest, TheArenaWrappersNeedTheStage) {
  // A new stage is built switched off, so both parts are turned on first; otherwise a later 0
  // would prove nothing.
  SetStageUpdateEnabled(stage_, 1);
  SetStageDrawEnabled(stage_, 1);
  SetArenaUpdateEnabled(0, 0);  // no stage: nothing
  EXPECT_EQ(FrameEnabled(stage_), 1u);
  ArenaObject = stage_;
  SetArenaUpdateEnabled(0, 0);
  SetArenaDrawEnabled(0, 0);
  EXPECT_EQ(FrameEnabled(stage_), 0u);
  EXPECT_EQ(JobEnabled(stage_), 0u);
}

TEST_F(StageRootTest, RestartReachesTheRingRopeAndDisplayParts) {
  auto* rope = NewHeapObject<VisitCounter>(FourCC("ROPE"));
  auto* other = NewHeapObject<VisitCounter>(FourCC("SDL0"));
  stage_->Append(rope);
  stage_->Append(other);
  // VisitCounter leaves its payload unset, so the rope is given itself as payload before the
  // restart looks for it.
  rope->payload = rope;
  stage_->objectTable[5] = NewHeapObject<StageAnimObject>(30);
  stage_->objectTable[5]->currentTime = 77;
  ArenaCallVirtualB();  // no arena: nothing
  EXPECT_EQ(rope->restarts, 0);
  ArenaObject = stage_;
  ArenaCallVirtualB();
  EXPECT_EQ(rope->restarts, 1);
  EXPECT_EQ(other->restarts, 0);
  EXPECT_EQ(stage_->objectTable[5]->currentTime, 0);
  // A fresh nonzero time is needed because the restart has already put it back to 0; this shows
  // that release resets it too.
  stage_->objectTable[5]->currentTime = 9;
  StageTaskReleaseCall();
  EXPECT_EQ(stage_->objectTable[5]->currentTime, 0);
}

// Ids 0 to 398 are their own record numbers, and 399 to 799 have none. From 800 a short run of
// special ids follows, in which two share a record with an earlier one: 804 gives 399 like 800,
// and 805 gives 401 like 802. Then 806 to 808 give 403 to 405, and everything tested outside these
// ranges, negatives included, gives null.
TEST_F(StageRootTest, ClassifyIndexMapsIdsToRecords) {
  struct Case {
    int32_t id;
    int32_t record;  // -1: none
  };
  const Case cases[] = {{0, 0},     {398, 398}, {399, -1},  {500, -1},  {799, -1},  {800, 399},
                        {801, 400}, {802, 401}, {803, 402}, {804, 399}, {805, 401}, {806, 403},
                        {807, 404}, {808, 405}, {809, -1},  {900, -1},  {-1, -1},   {-800, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    StagePartRecord* r = ClassifyIndex(stage_, c.id);
    if (c.record < 0) {
      EXPECT_EQ(r, nullptr);
    } else {
      EXPECT_EQ(r, &stage_->partRecords[c.record]);
    }
  }
  EXPECT_EQ(ClassifyIndex(nullptr, 0), nullptr);
}

TEST_F(StageRootTest, ResetPresetsTheSpecialRecords) {
  stage_->partRecords[12].flagsA = 0x40;
  stage_->frameCounter = 9;
  ResetStageTables(stage_);
  EXPECT_EQ(stage_->partRecords[12].flagsA, 0);
  // Records from kStageObjectCount on start with 0x80 in flagsB, the bit the draw test treats as
  // present. Ordinary records start at 0 and are not drawn until something sets it.
  for (int32_t k = 0; k < kPartRecordCount; ++k)
    EXPECT_EQ(stage_->partRecords[k].flagsB, k >= kStageObjectCount ? 0x80 : 0) << k;
  EXPECT_EQ(stage_->frameCounter, 0u);
  EXPECT_EQ(stage_->drawEnabledWord, 1u);
  ASSERT_NE(stage_->partObjects, nullptr);
  EXPECT_EQ(stage_->partObjects[398].paramValue, kPartObjectInitialValue);
  ASSERT_NE(gStageWordBlock, nullptr);
  // A second reset replaces what the first made; deleting the stage then
  // brings the heap back.
  ResetStageTables(stage_);
  DeleteStage();
  EXPECT_EQ(gStageWordBlock, nullptr);
  EXPECT_EQ(engine_test::HeapFreeBytes(kStageHeapIndex), before_.freeBytes);
}

// node_ is a fixture member, not a heap block, yet deleting the stage frees the nodes in nodeA.
// This destructor runs before the base one deletes the stage, so the slot has to be emptied here.
// The mode and switch words are global and are put back as well.
class StageDrawTest : public StageRootTest {
 protected:
  StageDrawTest() { stage_->nodeA[kId] = &node_; }
  ~StageDrawTest() override {
    stage_->nodeA[kId] = nullptr;
    MatchModeWord = 0;
    gStageSwitches.hSwitch = 0;
    gStageSwitches.wSwitchA = 0;
    gStageSwitches.wSwitchB = 0;
  }
  static constexpr int32_t kId = 17;
  ModelRenderNode node_;
};

TEST_F(StageDrawTest, PassesTestTheirLetters) {
  // A part must have 0x80 in flagsB and neither 0x80 in flagsA nor 0x08 in flagsB. Pass 5 then
  // takes it whatever its letter, pass 0 takes those without a pass letter, and passes 1 to 4 take
  // their own letters. For example, flagsA 0x20 with flagsB 0x80 is drawn in passes 1 and 5 only,
  // while j and o share pass 4.
  struct Case {
    uint8_t flagsA, flagsB, flagsC;
    int32_t drawnInPass[6];
  };
  const Case cases[] = {
      {0x00, 0x80, 0x00, {1, 0, 0, 0, 0, 1}}, {0x00, 0x00, 0x00, {0, 0, 0, 0, 0, 0}},  // not present
      {0x80, 0x80, 0x00, {0, 0, 0, 0, 0, 0}},  // part of an animated object
      {0x00, 0x88, 0x00, {0, 0, 0, 0, 0, 0}}, {0x20, 0x80, 0x00, {0, 1, 0, 0, 0, 1}},  // s
      {0x40, 0x80, 0x00, {0, 0, 1, 0, 0, 1}},                                          // a
      {0x00, 0x80, 0x08, {0, 0, 0, 1, 0, 1}},                                          // i
      {0x00, 0x80, 0x04, {0, 0, 0, 0, 1, 1}},                                          // j
      {0x00, 0x80, 0x02, {0, 0, 0, 0, 1, 1}},                                          // o
      {0x00, 0x80, 0x10, {1, 0, 0, 0, 0, 1}},  // f does not change the pass
  };
  for (const Case& c : cases) {
    StagePartRecord& r = stage_->partRecords[kId];
    r.flagsA = c.flagsA;
    r.flagsB = c.flagsB;
    r.flagsC = c.flagsC;
    for (int32_t pass = 0; pass < 6; ++pass)
      EXPECT_EQ(ShouldDrawStageObject(stage_, kId, pass), c.drawnInPass[pass])
          << int(c.flagsA) << " " << int(c.flagsB) << " " << int(c.flagsC) << " pass " << pass;
  }
  stage_->nodeA[kId] = nullptr;
  // The sixth value is flagsB, so the record is present and without letters, which was drawn in
  // pass 0 above. Only the missing node makes the answer 0.
  stage_->partRecords[kId] = StagePartRecord{0, 0, 0, 0, 0, 0x80, 0, 0};
  EXPECT_EQ(ShouldDrawStageObject(stage_, kId, 0), 0);
  // Ids just outside either end of the object range are answered with 0 as well.
  EXPECT_EQ(ShouldDrawStageObject(stage_, -1, 0), 0);
  EXPECT_EQ(ShouldDrawStageObject(stage_, kStageObjectCount, 0), 0);
}

TEST_F(StageDrawTest, TheModeAndTheSwitchesGateTheLetters) {
  struct Case {
    uint8_t gateFlags;
    int32_t mode;
    uint32_t h, wA, wB;
    int32_t drawn;
  };
  const Case cases[] = {
      {0x01, 0, 0, 0, 0, 1}, {0x01, 1, 0, 0, 0, 0}, {0x01, 4, 0, 0, 0, 0},
      {0x01, 6, 0, 0, 0, 0}, {0x01, 2, 0, 0, 0, 1},  // e: drawn outside the match modes
      {0x08, 0, 0, 0, 0, 0}, {0x08, 1, 0, 0, 0, 1}, {0x08, 5, 0, 0, 0, 0},  // g: the other way round
      {0x04, 0, 0, 0, 0, 0}, {0x04, 1, 1, 0, 0, 1},                         // h: the h-switch
      {0x02, 1, 0, 0, 0, 0}, {0x02, 1, 0, 1, 0, 1}, {0x02, 1, 0, 0, 1, 1},  // w: either w-switch
      {0x02, 0, 0, 0, 0, 1},
  };
  for (const Case& c : cases) {
    // The fourth value is gateFlags. The rest describe a present part without letters, which pass
    // 0 would draw, so each 0 in the table comes from the gate. For w, mode 1 with both switches
    // at 0 hides the part, either switch shows it, and in mode 0 it is drawn with both at 0.
    stage_->partRecords[kId] = StagePartRecord{0, 0, 0, c.gateFlags, 0, 0x80, 0, 0};
    MatchModeWord = c.mode;
    gStageSwitches.hSwitch = c.h;
    gStageSwitches.wSwitchA = c.wA;
    gStageSwitches.wSwitchB = c.wB;
    EXPECT_EQ(ShouldDrawStageObject(stage_, kId, 0), c.drawn)
        << int(c.gateFlags) << " mode " << c.mode << " h " << c.h << " w " << c.wA << c.wB;
  }
}

TEST_F(StageRootTest, DeletingTheStageFreesItsPartsAndObjects) {
  stage_->Append(NewHeapObject<TaskCMVB>());
  stage_->Append(NewHeapObject<JobPart>(FourCC("SDTR")));
  stage_->objectTable[3] = NewHeapObject<StageAnimObject>(30);
  stage_->nodeA[4] = NewHeapObject<CountingNode>();
  stage_->nodeB[4] = AllocRenderNodeB();
  stage_->tripIndexData[0] = static_cast<uint8_t*>(AllocHeapBlock(1600, kAllocArray));
  // Both pointers lie in one 1600-byte block, the second 800 bytes in. Only the first is the start
  // of an allocation, so the stage must free the block once, through that pointer.
  stage_->tripIndexDataB[0] = stage_->tripIndexData[0] + 800;
  stage_->partSwitchTable = static_cast<PartSwitchRecord*>(AllocHeapBlock(64, kAllocArray));
  // Deletion is started from another heap, so it has to release the blocks on the stage heap and
  // then restore heap 0.
  SetThreadHeap(0);
  DeleteStage();
  EXPECT_EQ(GetThreadHeap(), 0u);  // the caller's heap is put back
  EXPECT_EQ(engine_test::HeapFreeBytes(kStageHeapIndex), before_.freeBytes);
}

}  // namespace

namespace {

TEST_F(StageRootTest, TearDownSwitchesOffFirstAndFreesTheSharedObjectRecords) {
  uint32_t flags[kSharedDataSlots];
  CreateSharedDataHolder(flags);
  // The slot's block comes from the stage heap, which is current here. Deleting the stage must
  // free it and null the slot, yet leave the holder itself in place, as the next check reads
  // through it.
  gSharedDataHolder->slots[2] = static_cast<uint8_t*>(AllocHeapBlock(32, kAllocArray));
  SetStageUpdateEnabled(stage_, 1);
  SetStageDrawEnabled(stage_, 1);
  DeleteStage();
  EXPECT_EQ(gSharedDataHolder->slots[2], nullptr);
  // The holder was made after the snapshot, so it must be gone before the free bytes are compared.
  DestroySharedDataHolder(flags);
  EXPECT_EQ(engine_test::HeapFreeBytes(kStageHeapIndex), before_.freeBytes);
}

}  // namespace
