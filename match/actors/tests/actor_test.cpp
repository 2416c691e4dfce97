// The actor's life: construction from its record and the game data, the
// set-up of its tasks after a build, one dispatched frame (the pad task of
// group 7, the actor of group 11, the collision pass of group 23), the
// round reset, the detach, the destruction with its listener's notices, and
// the drawing runs, which leave the thread's render state as they found it.
#include "match/actors/actor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <new>
#include <vector>

#include "engine/core/dispatcher.h"
#include "engine/core/global_task_list.h"
#include "engine/core/heap_object.h"
#include "engine/core/tests/boot_dispatcher.h"
#include "engine/core/tests/test_heaps.h"
#include "engine/foundation/button_state.h"
#include "engine/game_root.h"
#include "engine/indexed_registry.h"
#include "engine/math/angles.h"
#include "engine/math/matrix.h"
#include "engine/slots/game_data_tables.h"
#include "engine/slots/slot_data_tables.h"
#include "match/actor_table.h"
#include "match/actors/actor_round.h"
#include "match/actors/actor_runs.h"
#include "match/actors/member_listener.h"
#include "match/actors/param_record.h"
#include "match/actors/setup_actor_tasks.h"
#include "match/cmif/task_cmif.h"
#include "match/collision/task_rctl.h"
#include "match/collision/task_refl.h"
#include "match/condition/task_chp.h"
#include "match/contacts/task_drtr.h"
#include "match/contacts/task_subm.h"
#include "match/fighter/task_actl.h"
#include "match/fighter/task_cata.h"
#include "match/fighter/task_sync.h"
#include "match/flow_statics.h"
#include "match/joints/task_cmop.h"
#include "match/pad/task_gpad.h"
#include "match/task_data.h"
#include "match/task_tags.h"
#include "match/tests/light_set_test_support.h"
#include "render/context/render_context.h"
#include "render/context/render_interface.h"
#include "render/models/skeleton_model.h"
#include "render/renderer.h"
#include "render/services/offscreen_view_pass.h"
#include "render/services/services_data.h"
#include "render/tests/thread_render_context.h"
#include "render/views/render_settings_words.h"

namespace {

using namespace task_data;

class ActorPadDevice : public ButtonState {
 public:
  uint32_t ButtonDown(uint32_t k) const override { return (down >> k) & 1; }
  float AxisValue(uint32_t) const override { return 0.0f; }
  uint32_t down = 0;
};

class ActorUnderTest : public Actor {
 public:
  int32_t IsComputerActor() override { return computer; }
  void PreFrameUpdate() override { order.push_back("op9"); }
  void FrameUpdate(int32_t argument) override { order.push_back(argument == 0 ? "op8(0)" : "op8(1)"); }
  int32_t computer = 1;
  std::vector<std::string> order;
};

// A task that records what it saw when its list was visited, and whether it
// was deleted.
class ActorProbeTask : public TaskBase {
 public:
  explicit ActorProbeTask(uint32_t tag, Actor* actor = nullptr, bool* gone = nullptr)
      : TaskBase(tag), actor_(actor), gone_(gone) {}
  ~ActorProbeTask() override {
    if (gone_ != nullptr) *gone_ = true;
  }
  void Visit() override {
    ++visits;
    if (actor_ == nullptr) return;
    if (auto* pad = static_cast<TaskgPAD*>(actor_->taskLinks[kTaskLinkgPAD])) padWordSeen = pad->padWord;
    positionSeen = actor_->position.x;
  }
  int visits = 0;
  uint32_t padWordSeen = 0;
  float positionSeen = 0.0f;

 private:
  Actor* actor_;
  bool* gone_;
};

class DrawCountingModel : public SkeletonModel {
 public:
  // Also what the draw was given: the thread's receiving word and level.
  void DrawAll() override {
    ++wholeDraws;
    wordC = GetThreadRenderWordC(gRenderer.load());
    floatA = GetThreadRenderFloatA();
  }
  void DrawPart(int32_t index) override { parts.push_back(index); }
  int wholeDraws = 0;
  std::vector<int32_t> parts;
  uint32_t wordC = 0;
  float floatA = 0.0f;
};

class ResourceStandIn : public ResourcePairObject {};

class ListenerSink : public MemberListenerSink {
 public:
  void MemberReleased(void*, uint32_t index, const RenderNodeEntry* source) override {
    released.push_back(index);
    sources.push_back(source);
  }
  void ModelReleased(void*, const SkeletonModel* model) override { models.push_back(model); }
  std::vector<uint32_t> released;
  std::vector<const RenderNodeEntry*> sources;
  std::vector<const SkeletonModel*> models;
};

class ActorTest : public ::testing::Test {
 protected:
  ActorTest() {
    engine_test::CreateBootEventDispatcher();
    root_ = std::make_unique<GameRoot>();
    gGameRoot = root_.get();
    holder_.first = &worldRoot_;
    GlobalTaskList = &holder_;
    ClearActorTable();
    GameModeWord = 0;
    entries_[0] = &device_;
    registry_.entries = entries_;
    registry_.config.count = 1;
    gIndexedRegistry = &registry_;
    CreateGameDataTables();
    gSlotDataTables->modelResources.first = NewHeapObject<ResourceStandIn>();
    gSlotDataTables->modelResources.second = NewHeapObject<ResourceStandIn>();
    light_set_test::MakeLightSets({5, kActorRegistryValue});
  }
  ~ActorTest() override {
    for (Actor* a : actors_) DeleteActor(a, 1);
    ClearActorTable();
    if (TaskRCTL* rctl = GetTaskRCTL()) DeleteTask(rctl, 1);
    if (TaskACTL* actl = GetTaskACTL()) DeleteTask(actl, 1);
    DeleteGameDataTables();
    light_set_test::DropLightSets();
    gIndexedRegistry = nullptr;
    registry_.entries = nullptr;
    registry_.config.count = 0;
    GlobalTaskList = nullptr;
    gGameRoot = nullptr;
    GameModeWord = 0;
    gStageObject = nullptr;
    DestroyEventDispatcher();
  }

  // An actor with the tasks the set-up prepares: a pad task, a 'REFL' body
  // with one element, an attacker ('CATA') and a 'SUBM' root of two entries.
  ActorUnderTest* Fighter(int32_t tableIndex) {
    auto* a = NewHeapObject<ActorUnderTest>();
    actors_.push_back(a);
    a->tableIndex = tableIndex;
    a->statusRecord.recordPresent = 1;
    a->statusRecord.bodyPresent = 1;
    a->positionSource = &a->position;
    SetActorTableEntry(tableIndex, a);
    TaskgPAD* pad = CreateTaskgPAD(a);
    TaskAppend(&a->taskRoot, pad);
    auto* body =
        ConstructTaskREFL(AllocHeapBlock(sizeof(TaskREFL), kAllocObject), &a->taskRoot, a, 21, kTagREFL);
    TaskAppend(&a->taskRoot, body);
    body->shapes.elementCount = 1;
    TaskAppend(&a->taskRoot, new (AllocHeapBlock(sizeof(TaskCATA), kAllocObject)) TaskCATA(a));
    static const RenderNodeEntry items[2] = {{nullptr, 7}, {nullptr, 9}};
    SubModelDescriptor descriptor;
    descriptor.items = items;
    descriptor.itemCount = 2;
    TaskSUBM* subm =
        ConstructTaskSUBM(AllocHeapBlock(sizeof(TaskSUBM), kAllocObject), nullptr, &descriptor, a);
    subm->enabled = 0;
    TaskAppend(&a->taskRoot, subm);
    ConnectActorTasks(a->taskLinks, a);
    return a;
  }
  TaskREFL* Body(Actor* a) { return PayloadOf<TaskREFL>(&a->taskRoot, kTagREFL); }

  engine_test::ArenaHeaps heaps_{size_t(8) << 20};
  std::unique_ptr<GameRoot> root_;
  GlobalTaskListHolder holder_;
  TaskBase worldRoot_{0u};
  ActorPadDevice device_;
  ButtonState* entries_[1] = {};
  IndexedRegistry registry_{nullptr};
  std::vector<Actor*> actors_;
};

TEST_F(ActorTest, ConstructionTakesTheRecordAndTheGameData) {
  struct Case {
    uint32_t id;
    float expectA, expectB;
  } cases[] = {{4999, kActorSmallIdFloat, kActorSmallIdFloat}, {5000, 3.0f, 4.0f}};
  for (const Case& c : cases) {
    ParamRecord record;
    InitParamRecord(&record);
    record.id = c.id;
    record.role = 2;
    record.heapIndex = 1;
    record.floatA = 3.0f;
    record.floatB = 4.0f;
    Actor* a = ConstructActor(AllocHeapBlock(sizeof(Actor), kAllocObject), &record, nullptr);
    ASSERT_NE(a, nullptr);
    actors_.push_back(a);
    EXPECT_EQ(a->scaleA, c.expectA) << c.id;
    EXPECT_EQ(a->scaleB, c.expectB) << c.id;
    EXPECT_EQ(a->actorId, c.id);
    EXPECT_EQ(a->roleCode, 2);
    EXPECT_EQ(a->heapCategory, 1u);
    EXPECT_EQ(a->buildStateWord, 1u);
    EXPECT_EQ(a->dataListIndex, 1);  // the value 10 is the registry's second entry
    EXPECT_EQ(a->memberListener, nullptr);
    ASSERT_NE(a->skeletonModel, nullptr);
    // Both resource objects went to the model, the second last.
    EXPECT_EQ(a->skeletonModel->sharedObject, gSlotDataTables->modelResources.second);
  }
}

TEST_F(ActorTest, SetUpPreparesTheTasksAndTheListsByGameMode) {
  EnsureTaskACTL();
  CreateTaskRCTL();
  ActorUnderTest* a = Fighter(1);
  ActorUnderTest* linked = Fighter(0);  // role 0: takes the callback
  a->rootSlot = 40;                     // outside 0..32: root slot 0
  a->heapCategory = 0;
  GetRootSlot(0)->SetU32(SlotDataLayout::kSlotWord, 6);
  a->tableIndex = 0;  // linked to table entry 0
  GameModeWord = 1;
  SetupActorTasks(&a->taskRoot);
  EXPECT_EQ(a->roleCode, 6);  // from the root slot in game mode 1
  for (int32_t mirror : a->indexMirrors) EXPECT_EQ(mirror, 0);
  EXPECT_EQ(GetTaskSUBM(&a->taskRoot)->enabled.load(), 1u);
  TaskRCTL* rctl = GetTaskRCTL();
  ASSERT_EQ(rctl->bodyCount, 1);
  EXPECT_EQ(rctl->bodies[0], Body(a));
  EXPECT_EQ(Body(a)->active, 0u);
  EXPECT_EQ(GetTaskACTL()->memberCount, 1);
  EXPECT_EQ(a->taskListC->active, 1u);
  EXPECT_EQ(a->taskListD->active, 1u);
  // A computer actor gets its 'CMIF' task, which decides although the root
  // slot's flag byte (the players' mark) is clear.
  ASSERT_NE(FindActorCmifTask(a), nullptr);
  EXPECT_EQ(GetRootSlot(0)->U8(SlotDataLayout::kSlotByte), 0u);
  EXPECT_EQ(FindActorCmifTask(a)->decisionEnabled, 1u);
  TaskCATA* cata = GetTaskCATA(&linked->taskRoot);
  EXPECT_EQ(cata->callbackCount, 1u);

  // Game mode 5 switches the third and fourth lists off and keeps the role.
  GameModeWord = 5;
  a->roleCode = 2;
  SetupActorTasks(&a->taskRoot);
  EXPECT_EQ(a->roleCode, 2);
  EXPECT_EQ(a->taskListC->active, 0u);
  EXPECT_EQ(a->taskListD->active, 0u);

  // The linked actor's list takes five callbacks, no sixth; a role other
  // than 0 takes none.
  for (int k = 0; k < 5; ++k) AddCataCallbackForActor(0);
  EXPECT_EQ(cata->callbackCount, 5u);
  linked->roleCode = 3;
  ResetCataState(cata);
  AddCataCallbackForActor(0);
  EXPECT_EQ(cata->callbackCount, 0u);
}

TEST_F(ActorTest, AFrameRunsThePadThenTheActorThenTheCollisionPass) {
  CreateTaskRCTL();
  ActorUnderTest* a = Fighter(0);
  ActorUnderTest* b = Fighter(1);
  a->computer = b->computer = 0;  // players: their pads sample the devices
  auto* probe = NewHeapObject<ActorProbeTask>(FourCC("PROB"), a);
  TaskAppend(&a->taskRoot, probe);
  for (Actor* x : {static_cast<Actor*>(a), static_cast<Actor*>(b)}) {
    TaskREFL* body = Body(x);
    body->active = 1;
    RegisterReflWithRctl(body);
  }
  a->position = {-5.0f, 0.0f, 0.0f, 1.0f};
  b->position = {5.0f, 0.0f, 0.0f, 1.0f};
  // Each body's sphere 0 (radius 10) hangs 20 below the actor's root node;
  // the body's visit places it there before the collision pass runs.
  Matrix4 roots[2];
  for (int k = 0; k < 2; ++k) {
    Actor* x = k == 0 ? static_cast<Actor*>(a) : static_cast<Actor*>(b);
    MatrixIdentity(&roots[k]);
    roots[k].at(3, 0) = x->position.x;
    x->bonePointersA[0] = &roots[k];
    ReflShapeDef& def = Body(x)->shapeDefs[0];
    def.jointSlot = 0;
    def.shapeSize = 10.0f;
    def.localOffset[1] = -20.0f;
  }
  a->opponentSlot = 6;  // from 6 on the actor's update runs twice
  device_.down = 1u << 2;
  EngineUpdate();
  // The pad task (group 7) had sampled this frame's press when the actor's
  // list was visited (group 11)...
  EXPECT_NE(probe->padWordSeen, 0u);
  EXPECT_EQ(probe->padWordSeen, static_cast<TaskgPAD*>(a->taskLinks[kTaskLinkgPAD])->padWord);
  // ... and the collision pass (group 23) separated the bodies afterwards.
  EXPECT_FLOAT_EQ(probe->positionSeen, -5.0f);
  EXPECT_FLOAT_EQ(a->positionNow.x, -5.0f);
  EXPECT_FLOAT_EQ(a->position.x, -10.0f);
  const std::vector<std::string> order = {"op9", "op8(0)", "op8(1)"};
  EXPECT_EQ(a->order, order);
}

// The third and fourth lists hang under their own anchors, outside the
// task root: the frame run visits their active members after the main
// list, and not at all once the actor's set-up has switched the anchors off
// (game mode 5).
TEST_F(ActorTest, TheFrameRunVisitsTheThirdAndFourthListsWhileTheirAnchorsAreActive) {
  ActorUnderTest* a = Fighter(0);
  ASSERT_NE(a->taskListC, nullptr);
  ASSERT_NE(a->taskListD, nullptr);
  auto* third = NewHeapObject<ActorProbeTask>(FourCC("PRB3"));
  auto* asleep = NewHeapObject<ActorProbeTask>(FourCC("PRBZ"));
  auto* fourth = NewHeapObject<ActorProbeTask>(FourCC("PRB4"));
  asleep->active = 0;
  TaskAppend(a->taskListC, third);
  TaskAppend(a->taskListC, asleep);
  TaskAppend(a->taskListD, fourth);
  ActorFrameRun(a);
  EXPECT_EQ(third->visits, 1);
  EXPECT_EQ(fourth->visits, 1);
  EXPECT_EQ(asleep->visits, 0);

  GameModeWord = 5;
  SetupActorTasks(&a->taskRoot);
  EXPECT_EQ(a->taskListC->active, 0u);
  ActorFrameRun(a);
  EXPECT_EQ(third->visits, 1);
  EXPECT_EQ(fourth->visits, 1);
  GameModeWord = 0;
}

TEST_F(ActorTest, HeldOrInactiveActorsSkipTheirWork) {
  ActorUnderTest* a = Fighter(0);
  auto* probe = NewHeapObject<ActorProbeTask>(FourCC("PROB"));
  TaskAppend(&a->taskRoot, probe);
  auto* pad = static_cast<TaskgPAD*>(a->taskLinks[kTaskLinkgPAD]);
  ASSERT_NE(pad, nullptr);
  pad->padWord = 0x8001;
  a->padOverrideCountdown = 2;
  a->holdCount = 1;
  ActorFrameRun(a);  // held: nothing at all
  EXPECT_EQ(a->padOverrideCountdown, 2);
  EXPECT_TRUE(a->order.empty());
  a->holdCount = 0;
  a->activityWord = 0;
  ActorFrameRun(a);  // inactive: the countdown and operation 9 only
  EXPECT_EQ(a->padOverrideCountdown, 1);
  EXPECT_EQ(pad->padWord, 0u);  // not on the online layer: the word is cleared
  EXPECT_EQ(probe->visits, 0);
  EXPECT_EQ(a->order, std::vector<std::string>{"op9"});
  a->taskLinks[kTaskLinkgPAD] = nullptr;  // the countdown falls also without a pad task
  ActorFrameRun(a);
  EXPECT_EQ(a->padOverrideCountdown, 0);
}

TEST_F(ActorTest, TheRoundResetPutsBackTheStatusAndTheCmopParameters) {
  ActorUnderTest* a = Fighter(0);
  auto* cmop = ConstructTaskCMOP(AllocHeapBlock(sizeof(TaskCMOP), kAllocObject), &a->taskRoot);
  TaskAppend(&a->taskRoot, cmop);
  auto* chp = NewHeapObject<TaskCHP>(a, 0u);
  AddToAuxList(a, chp);
  ConnectActorTasks(a->taskLinks, a);
  a->savedStatusRecord.recordPresent = 1;
  a->savedStatusRecord.reservedTail[3] = 77;
  a->statusRecord.controlCopyMark = 5;
  a->chpValue = 321;
  a->wordB = 1;
  a->cmopEnableWord = 1;
  struct Case {
    int32_t action;
    int32_t p1, p2;
  } cases[] = {{20523, 10, 210}, {2300, 1, 201}};
  for (const Case& c : cases) {
    a->actionId = c.action;
    ResetActorForRound(a);
    // (The 'CMOP' task takes no stream on its track 3.)
    EXPECT_EQ(cmop->streamId[0], 1000) << c.action;
    EXPECT_EQ(cmop->streamId[1], c.p1) << c.action;
    EXPECT_EQ(cmop->streamId[2], c.p2) << c.action;
  }
  EXPECT_EQ(a->statusRecord.reservedTail[3], 77u);
  EXPECT_EQ(a->statusRecord.controlCopyMark, 0u);
  EXPECT_EQ(a->roundByteB, 1);
  EXPECT_EQ(chp->actorValue, 321);
  EXPECT_EQ(a->saraFloat, kActorRoundMotionFloat);

  // An actor neither the computer controls nor of role 11 or 13: unchanged.
  a->computer = 0;
  a->statusRecord.controlCopyMark = 9;
  ResetActorForRound(a);
  EXPECT_EQ(a->statusRecord.controlCopyMark, 9u);
}

TEST_F(ActorTest, DetachTakesTheTasksApartAndKeepsTheListHeads) {
  EnsureTaskACTL();
  CreateTaskRCTL();
  ActorUnderTest* a = Fighter(0);
  SetupActorTasks(&a->taskRoot);
  ASSERT_EQ(GetTaskRCTL()->bodyCount, 1);
  // They outlive the body: the kept task is deleted with the actor at tear-down.
  static bool strayGone, keptGone, fourthGone, markGone;
  strayGone = keptGone = fourthGone = markGone = false;
  // The fight start's mark, still living when the match ends, goes too.
  ASSERT_NE(a->auxTaskList, nullptr);
  TaskAppend(a->auxTaskList, NewHeapObject<ActorProbeTask>(kTagDmyP, nullptr, &markGone));
  TaskAppend(a->taskListC, NewHeapObject<ActorProbeTask>(FourCC("XXXX"), nullptr, &strayGone));
  TaskAppend(a->taskListC, NewHeapObject<ActorProbeTask>(kTagDRTR, nullptr, &keptGone));
  TaskAppend(a->taskListD, NewHeapObject<ActorProbeTask>(kTagDRTR, nullptr, &fourthGone));
  a->opponentSlot = 3;
  DetachActorTasks(&a->taskRoot);
  EXPECT_TRUE(strayGone);
  EXPECT_FALSE(keptGone);  // 'DRTR' is in the third list's keep table only
  EXPECT_TRUE(fourthGone);
  EXPECT_TRUE(markGone);
  EXPECT_EQ(FindTaskByTag(a->auxTaskList, kTagDmyP), nullptr);
  ASSERT_NE(a->taskListC, nullptr);
  EXPECT_EQ(a->taskListC->tag, kTagExLk);
  EXPECT_EQ(a->opponentSlot, kActorNoOpponent);
  EXPECT_EQ(GetTaskSUBM(&a->taskRoot)->enabled.load(), 0u);
  EXPECT_EQ(GetTaskRCTL()->bodyCount, 0);
  EXPECT_EQ(GetTaskACTL()->memberCount, 0);
  DetachActorTasks(nullptr);
}

TEST_F(ActorTest, DestructionTellsTheListenerOfEveryMemberAndTheModel) {
  ActorUnderTest* a = Fighter(0);
  a->skeletonModel = NewHeapObject<DrawCountingModel>();
  const SkeletonModel* model = a->skeletonModel;
  ListenerSink sink;
  MemberListener listener{&sink, nullptr};
  a->memberListener = &listener;
  actors_.clear();
  DeleteActor(a, 1);
  EXPECT_EQ(sink.models, std::vector<const SkeletonModel*>{model});
  EXPECT_EQ(sink.released, (std::vector<uint32_t>{0, 1}));
  ASSERT_EQ(sink.sources.size(), 2u);
  EXPECT_NE(sink.sources[0], nullptr);

  // Without a listener the members go without notices.
  ActorUnderTest* b = Fighter(1);
  actors_.clear();
  DeleteActor(b, 1);
  EXPECT_EQ(sink.released.size(), 2u);
}

// The drawing runs on a thread with its own render context.
class ActorDrawTest : public ActorTest, protected ThreadRenderContextForTests {};

TEST_F(ActorDrawTest, TheDrawsLeaveTheThreadsRenderStateAsTheyFoundIt) {
  ActorUnderTest* a = Fighter(0);
  auto* model = NewHeapObject<DrawCountingModel>();
  a->skeletonModel = model;
  a->buildStateWord = 1;
  a->actorId = 51200;  // not counted by hundreds: the model draws whole
  StoreThreadRenderWordB(41);
  SetThreadRenderFloatA(0.25f);
  StoreThreadRenderFloatB(0.5f);
  SetDepthEnable(&interface_, 0);
  SetAlphaFunc(&interface_, 8);

  ActorDrawRun(a);
  EXPECT_EQ(model->wholeDraws, 1);
  uint32_t first = 0, second = 0;
  GetRenderSplitPair(&interface_, &first, &second);
  EXPECT_EQ(first, kActorUnboundPair[0]);  // device word B 0: the unbound pair
  EXPECT_EQ(second, kActorUnboundPair[1]);
  ActorDrawPassB(a);
  a->actorId = 0;  // counted by hundreds: the 'SUBM' members instead
  ActorDrawRun(a);
  ActorDrawPassB(a);
  EXPECT_EQ(model->wholeDraws, 1);
  EXPECT_EQ(model->parts, (std::vector<int32_t>{5, 6, 7}));
  EXPECT_EQ(ThreadRenderWordB(), 41u);
  EXPECT_EQ(GetThreadRenderFloatA(), 0.25f);
  EXPECT_EQ(GetThreadRenderFloatB(), 0.5f);
  EXPECT_EQ(DepthEnable(&interface_), 0u);
  EXPECT_EQ(AlphaFunc(&interface_), 8u);

  // Suppressed, absent or held actors draw nothing.
  a->drawSuppressWord = 1;
  ActorDrawRun(a);
  a->drawSuppressWord = 0;
  a->statusRecord.bodyPresent = 0;
  ActorDrawRun(a);
  a->statusRecord.bodyPresent = 1;
  a->holdCount = 1;
  ActorDrawRun(a);
  EXPECT_EQ(model->wholeDraws, 1);
}

// The render settings of a fighter's draw are the shadow maps' service: while
// it exists the fighter takes the receiving passes (word C) at the service's
// level, the constant while both its switches are on; without it, neither.
TEST_F(ActorDrawTest, TheShadowServiceMakesTheFighterReceiveShadowsAtItsLevel) {
  ActorUnderTest* a = Fighter(0);
  auto* model = NewHeapObject<DrawCountingModel>();
  a->skeletonModel = model;
  a->buildStateWord = 1;
  a->actorId = 51200;  // drawn whole
  SetThreadRenderFloatA(0.25f);
  struct Case {
    bool service;
    uint32_t active, externalMode;
    uint32_t wordC;
    float floatA;
  };
  const float level = kShadowPassThreadValue + 0.5f;  // told apart from the constant
  const Case cases[] = {
      {false, 1, 1, 0, 0.25f},  // no service: no receiving pass, the level untouched
      {true, 1, 1, 1, kActorShadeFloatA},
      {true, 1, 0, 1, level},  // the stage light table's light: its own level
      {true, 0, 1, 1, level},
  };
  for (const Case& c : cases) {
    OffscreenViewPass* pass = c.service ? NewHeapObject<OffscreenViewPass>() : nullptr;
    if (pass != nullptr) {
      pass->active = c.active;
      pass->externalMode = c.externalMode;
      pass->passThreadValue = level;
    }
    SetThreadRenderWordC(gRenderer.load(), 1 - c.wordC);
    ActorDrawRun(a);
    EXPECT_EQ(model->wordC, c.wordC) << c.service << c.active << c.externalMode;
    EXPECT_EQ(model->floatA, c.floatA) << c.service << c.active << c.externalMode;
    // Float A is put back; word C stays for the worker's next draws.
    EXPECT_EQ(GetThreadRenderFloatA(), 0.25f);
    EXPECT_EQ(GetThreadRenderWordC(gRenderer.load()), c.wordC);
    if (pass != nullptr) DeleteHeapObject(pass, 1);
  }
  EXPECT_EQ(OffscreenViewPassInstance.load(), nullptr);
}

// The scene's steps show and hide an actor through the setters of its
// status record: the presence word (SetBodyPresent) is what the drawing needs,
// the status word (StoreWordAt) what the frame run needs, and the saved
// copy puts both back.
TEST_F(ActorDrawTest, TheStatusRecordsSettersHideTheActorFromItsDrawingAndItsFrameRun) {
  ActorUnderTest* a = Fighter(0);
  auto* model = NewHeapObject<DrawCountingModel>();
  a->skeletonModel = model;
  a->actorId = 51200;
  auto* probe = NewHeapObject<ActorProbeTask>(FourCC("PROB"));
  TaskAppend(&a->taskRoot, probe);
  a->savedStatusRecord = a->statusRecord;

  SetBodyPresent(&a->statusRecord, 0);
  ActorDrawRun(a);
  EXPECT_EQ(model->wholeDraws, 0);
  ActorFrameRun(a);  // hidden, still taking part
  EXPECT_EQ(probe->visits, 1);

  StoreWordAt(&a->statusRecord, 0);
  ActorFrameRun(a);
  EXPECT_EQ(probe->visits, 1);

  a->statusRecord = a->savedStatusRecord;
  ActorDrawRun(a);
  ActorFrameRun(a);
  EXPECT_EQ(model->wholeDraws, 1);
  EXPECT_EQ(probe->visits, 2);
}

TEST_F(ActorTest, TheDrawGroupsMoveByTheLinkedIndexAndComeBack) {
  struct Case {
    int32_t index;
    uint32_t actorGroup, drtrGroup;
  } cases[] = {{0, 75, 76}, {1, 71, 72}, {5, 75, 76}};
  for (const Case& c : cases) {
    ActorUnderTest* a = Fighter(2);
    auto* drtr = ConstructTaskDRTR(AllocHeapBlock(sizeof(TaskDRTR), kAllocObject), a);
    TaskAppend(&a->taskRoot, drtr);
    const HandlerGroup before = a->jobHandler()->group, drtrBefore = drtr->group;
    a->tableIndex = c.index;
    MoveActorDrawGroups(a);
    EXPECT_EQ(a->jobHandler()->group, c.actorGroup) << c.index;
    EXPECT_EQ(drtr->group, c.drtrGroup) << c.index;
    RestoreActorDrawGroups(a);
    EXPECT_EQ(a->jobHandler()->group, before);
    EXPECT_EQ(drtr->group, drtrBefore);
  }
}

TEST_F(ActorTest, SmallOperationsAnswerByRoleAndController) {
  ActorUnderTest* a = Fighter(0);
  struct Case {
    int32_t role;
    uint32_t mode;
    int32_t active;
  } roles[] = {{3, 1, 1}, {3, 5, 0}, {2, 5, 0}, {10, 1, 0}, {13, 1, 0}, {9, 5, 1}};
  for (const Case& c : roles) {
    a->roleCode = c.role;
    GameModeWord = c.mode;
    EXPECT_EQ(ActorRoleActive(a), c.active) << c.role << " " << c.mode;
  }
  GameModeWord = 0;
  a->roleCode = 0;
  ControllerObject controller;
  a->controllerObject = &controller;
  PassToActorController(a, 7);
  EXPECT_EQ(controller.modeWord, 7u);
  EXPECT_EQ(ActorControllerMode(a), 7u);
  a->roleCode = 4;
  EXPECT_EQ(ActorControllerMode(a), 1u);
  a->computer = 0;
  PassToActorController(a, 9);
  EXPECT_EQ(controller.modeWord, 7u);
  EXPECT_EQ(ActorControllerMode(a), 0u);

  EXPECT_EQ(KeptTaskTag(nullptr, &a->taskRoot), 1);
  ActorProbeTask stray(FourCC("XXXX"));
  EXPECT_EQ(KeptTaskTag(nullptr, &stray), 0);

  a->opponentSlot = -1;
  a->opponent = a;
  UpdateOpponentHeading(a);
  EXPECT_EQ(a->opponent, nullptr);
  a->opponentSlot = 1;
  a->facingAngle = 2.0f;
  UpdateOpponentHeading(a);
  EXPECT_EQ(a->facingAngle, kActorDefaultHeading);
  UpdateOpponentHeading(nullptr);

  a->dataListIndex = 0;
  a->lightTask.changeFlags = 0;
  RefreshActorLights(a);
  EXPECT_EQ(a->lightTask.changeFlags & kLightFollowView, kLightFollowView);
}

}  // namespace

namespace {

// The demonstration scene marks the stage object: its first word 1, its
// model word untouched; no stage object, nothing.
// A fighter that its opponent has stepped around turns to face it again,
// a step a frame, and its heading (its body, its blows) turns with it; one
// that is down keeps the way it faces.
float Apart(float a, float b) { return std::remainder(a - b, 6.2831853f); }

TEST_F(ActorTest, AFighterTurnsToFaceAnOpponentThatSteppedAroundIt) {
  ActorUnderTest* a = Fighter(0);
  ActorUnderTest* b = Fighter(1);
  a->opponent = b;
  a->position = {0.0f, 0.0f, -150.0f, 1.0f};
  a->facingAngle = a->orientation.y = 3.1415927f;  // facing +Z, where b stood
  b->position = {150.0f, 0.0f, -150.0f, 1.0f};     // b has stepped to a's side
  const float bearing = YawBetweenPoints(Vector3{0.0f, 0.0f, -150.0f}, Vector3{150.0f, 0.0f, -150.0f});
  FaceFighterTowardOpponent(a);
  EXPECT_NEAR(a->wantedFacing, bearing, 1e-5f);
  EXPECT_NEAR(std::fabs(Apart(a->facingAngle, 3.1415927f)), kFighterFaceTurnStep, 1e-5f);
  EXPECT_EQ(a->orientation.y, a->facingAngle);
  for (int frame = 0; frame < 40; ++frame) FaceFighterTowardOpponent(a);
  EXPECT_NEAR(Apart(a->facingAngle, bearing), 0.0f, 1e-5f);
  EXPECT_NEAR(Apart(a->orientation.y, bearing), 0.0f, 1e-5f);
  // A heading that a move has turned away from the facing keeps its offset.
  a->orientation.y = a->facingAngle + 0.5f;
  b->position = {0.0f, 0.0f, 0.0f, 1.0f};
  FaceFighterTowardOpponent(a);
  EXPECT_NEAR(Apart(a->orientation.y, a->facingAngle + 0.5f), 0.0f, 1e-5f);
  // Down on the mat it does not turn.
  a->actionId = 2050;
  const float down = a->facingAngle;
  FaceFighterTowardOpponent(a);
  EXPECT_EQ(a->facingAngle, down);
  FaceFighterTowardOpponent(nullptr);
}

TEST(StageObjectTest, TheMarkSetsTheFirstWordOnly) {
  StageObject stage;
  const int modelData = 7;
  stage.modelWord = &modelData;
  MarkStageObject(&stage);
  EXPECT_EQ(stage.firstWord, 1u);
  EXPECT_EQ(stage.modelWord, &modelData);
  EXPECT_EQ(stage.resets, 0u);
  MarkStageObject(nullptr);
}

}  // namespace
