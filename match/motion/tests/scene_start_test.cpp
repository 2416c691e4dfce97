#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <vector>

#include "engine/core/global_task_list.h"
#include "engine/core/heap_object.h"
#include "engine/core/tests/test_heaps.h"
#include "engine/game_root.h"
#include "engine/random.h"
#include "match/actor_table.h"
#include "match/actors/actor.h"
#include "match/arena/arena_object.h"
#include "match/arena/stage/task_gstg.h"
#include "match/collision/task_rctl.h"
#include "match/collision/task_refl.h"
#include "match/fighter/task_actl.h"
#include "match/fighter/task_cata.h"
#include "match/motion/match_services_data.h"
#include "match/motion/online_start_state.h"
#include "match/motion/scene_resync.h"
#include "match/motion/shared_frame.h"
#include "match/task_tags.h"
#include "online/frontend/online_layer.h"
#include "online/frontend/online_match_machines.h"
#include "online/online_session.h"

namespace {

class SceneStartTest : public ::testing::Test {
 protected:
  SceneStartTest() : heaps_(size_t(4) << 20, 3, 512) {
    root_ = std::make_unique<GameRoot>();
    gGameRoot = root_.get();
    *GetGameStatics() = GameStatics{};
    ClearActorTable();
  }
  ~SceneStartTest() override {
    ClearActorTable();
    gOnlineSessionObject = nullptr;
    gOnlineLayer = nullptr;
    gGameRoot = nullptr;
    MatchFrameCounter = 0;
  }

  // The online layer in `state` and a session whose readiness step answers
  // `ready`.
  void Online(uint32_t state, uint32_t ready) {
    layer_.state = state;
    gOnlineLayer = &layer_;
    // Ready: the set-up has reached the running state; else a state it
    // does not move from.
    session_.state = ready != 0 ? uint32_t(kMatchRunning) : 10u;
    session_.sceneStarted = 0;
    gOnlineSessionObject = &session_;
  }

  engine_test::ArenaHeaps heaps_;
  std::unique_ptr<GameRoot> root_;
  OnlineLayer layer_{0};
  OnlineMatchSession session_;
};

// The scene starts only with the layer in state 2, a session object and a
// ready session; until then the latch stays open and nothing resyncs.
TEST_F(SceneStartTest, StartsOnlyWhenTheSessionIsReady) {
  struct Case {
    bool layer;
    uint32_t state;
    bool session;
    uint32_t ready;
    int32_t started;
  };
  const Case cases[] = {
      {false, 2, true, 1, 0}, {true, 1, true, 1, 0}, {true, 3, true, 1, 0},
      {true, 2, false, 1, 0}, {true, 2, true, 0, 0}, {true, 2, true, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "state " << c.state << " ready " << c.ready);
    Online(c.state, c.ready);
    if (!c.layer) gOnlineLayer = nullptr;
    if (!c.session) gOnlineSessionObject = nullptr;
    MatchSceneStarter starter;
    StartMatchSceneOnce(&starter);
    EXPECT_EQ(starter.sceneStarted, uint32_t(c.started));
    EXPECT_EQ(session_.sceneStarted, uint32_t(c.started));
  }
  StartMatchSceneOnce(nullptr);
}

// Once started, the latch keeps the scene from starting again; a session
// that is not ready is asked again on the next call.
TEST_F(SceneStartTest, TheLatchStartsTheSceneOnce) {
  Online(2, 0);
  MatchSceneStarter starter;
  for (int frame = 0; frame < 3; ++frame) StartMatchSceneOnce(&starter);
  EXPECT_EQ(starter.sceneStarted, 0u);
  session_.state = kMatchRunning;
  StartMatchSceneOnce(&starter);
  EXPECT_EQ(starter.sceneStarted, 1u);
  session_.sceneStarted = 0;
  StartMatchSceneOnce(&starter);
  EXPECT_EQ(session_.sceneStarted, 0u);
}

// The match flow's online state 4 places the actors on entry and then
// starts the scene once a frame: it is finished once the session's set-up
// has run to its running state, and the session is marked started.
TEST_F(SceneStartTest, TheOnlineStartStateEndsOnceTheSessionIsReady) {
  Online(2, 0);
  session_.state = 0;
  session_.participantCount = 1;  // alone: the ready messages pass at once
  FlowStateOnlineStart state;
  EXPECT_EQ(state.Id(), 4);
  state.Enter();
  EXPECT_EQ(state.phase, 1);
  // Alone, states 1 to 3 pass at once; 4 and 5 wait for the library's
  // answers, which are neutral here.
  for (int frame = 0; frame < 8; ++frame) {
    state.Update();
    EXPECT_EQ(state.Finished(), 0);
  }
  EXPECT_EQ(session_.state, uint32_t(kMatchBeginSession));
  EXPECT_EQ(session_.sceneStarted, 0u);
  session_.state = kMatchRunning;
  state.Update();
  EXPECT_EQ(state.Finished(), 1);
  EXPECT_EQ(session_.sceneStarted, 1u);
}

struct FlowSeen {
  Actor* actors[2] = {};
  int32_t fills = 0;
  int32_t count = 0;
  int32_t resets = 0;
};

void FillActors(void* flow, Actor* const* actors, int32_t count) {
  auto* seen = static_cast<FlowSeen*>(flow);
  ++seen->fills;
  seen->count = count;
  for (int32_t i = 0; i < 2; ++i) seen->actors[i] = actors[i];
}

void ResetOverlay(void* flow) { ++static_cast<FlowSeen*>(flow)->resets; }

// The flow gets the two fighters unless the statics' skipTaskBuild byte is
// set; the scene re-synchronises either way. Only mode 1 resets the flow's
// overlay.
TEST_F(SceneStartTest, TheFlowGetsTheFightersUnlessTheBuildIsSkipped) {
  FlowSeen seen;
  gSceneFlowPort = SceneFlowPort{&seen, &FillActors, &ResetOverlay};
  Actor* first = NewHeapObject<Actor>();
  Actor* other = NewHeapObject<Actor>();
  first->resyncFloat = 3.0f;
  SetActorTableEntry(1, first);
  SetActorTableEntry(4, other);
  GetGameStatics()->SetU8(kSkipTaskBuildByte, 1);
  Online(2, 1);
  EXPECT_EQ(StartMatchScene(), 1);
  EXPECT_EQ(seen.fills, 0);
  EXPECT_EQ(session_.sceneStarted, 1u);
  EXPECT_EQ(first->resyncFloat, 0.0f);
  GetGameStatics()->SetU8(kSkipTaskBuildByte, 0);
  ClearActorTable();
  SetActorTableEntry(1, first);  // the fighters only: the build of an empty slot does nothing
  EXPECT_EQ(StartMatchScene(), 1);
  EXPECT_EQ(seen.fills, 1);
  EXPECT_EQ(seen.count, 2);
  EXPECT_EQ(seen.actors[0], nullptr);
  EXPECT_EQ(seen.actors[1], first);
  EXPECT_EQ(seen.resets, 0);
  ResyncMatchScene(1);
  EXPECT_EQ(seen.resets, 1);
  gSceneFlowPort = SceneFlowPort{};
  ResyncMatchScene(1);
  ClearActorTable();
  DeleteActor(first, 1);
  DeleteActor(other, 1);
}

// The random sources take the session's shared seed (0 without a session):
// the generator continues as a fresh seed would, the byte cursor is the
// seed's low byte.
TEST_F(SceneStartTest, ResyncSeedsTheRandomSourcesFromTheSession) {
  for (const uint32_t seed : {0u, 0x1234ABu, 0xFFFFFFFFu}) {
    SeedRandom(seed);
    const uint32_t expected[3] = {NextRandom(), NextRandom(), NextRandom()};
    SeedRandom(seed ^ 0x5555u);
    Online(2, 1);
    session_.sharedSeed = seed;
    ResyncMatchScene(0);
    EXPECT_EQ(RandomByteIndex.load(), uint8_t(seed));
    for (uint32_t value : expected) EXPECT_EQ(NextRandom(), value);
    EXPECT_EQ(session_.sceneStarted, 1u);
  }
  gOnlineSessionObject = nullptr;
  RandomByteIndex = 7;
  ResyncMatchScene(0);
  EXPECT_EQ(RandomByteIndex.load(), 0u);
}

// Every actor's re-synchronised word goes to zero; empty slots are skipped.
TEST_F(SceneStartTest, ResyncZeroesEveryActorsWord) {
  Actor* a = NewHeapObject<Actor>();
  Actor* b = NewHeapObject<Actor>();
  a->resyncFloat = 2.5f;
  b->resyncFloat = -1.0f;
  SetActorTableEntry(0, a);
  SetActorTableEntry(8, b);
  ResyncMatchScene(0);
  EXPECT_EQ(a->resyncFloat, 0.0f);
  EXPECT_EQ(b->resyncFloat, 0.0f);
  ClearActorTable();
  DeleteActor(a, 1);
  DeleteActor(b, 1);
}

// The shared frame count is the session's while the root part's first word
// is set and a session exists; the local word otherwise (the second word,
// the online-session word, does not decide).
TEST_F(SceneStartTest, SharedFrameCountFollowsTheRootPartsFirstWord) {
  struct Case {
    uint32_t sharedFrameMode;
    uint32_t onlineSessionWord;
    bool session;
    int32_t expected;
  };
  const Case cases[] = {
      {0, 0, true, 11}, {0, 1, true, 11}, {1, 0, false, 11}, {1, 0, true, 500}, {1, 1, true, 500}};
  MatchFrameCounter = 11;
  session_.clock = 500;
  for (const Case& c : cases) {
    GetGameRootPart()->sharedFrameMode = c.sharedFrameMode;
    GetGameRootPart()->onlineSessionWord = c.onlineSessionWord;
    gOnlineSessionObject = c.session ? &session_ : nullptr;
    EXPECT_EQ(GetSharedFrameCount(), c.expected);
  }
  gGameRoot = nullptr;
  EXPECT_EQ(GetSharedFrameCount(), 11);
}

// With the 'RCTL' and 'ACTL' registries every actor's 'REFL' and 'CATA'
// tasks leave them and every actor's list word becomes 5; empty slots are
// skipped. Without either registry the list words stay.
TEST_F(SceneStartTest, ResyncRescansTheCataTasks) {
  GlobalTaskListHolder holder;
  GlobalTaskList = &holder;
  TaskBase anchor(0);
  holder.first = &anchor;
  Actor* withCata = NewHeapObject<Actor>();
  Actor* without = NewHeapObject<Actor>();
  withCata->listWordC = without->listWordC = 1;
  SetActorTableEntry(0, withCata);
  SetActorTableEntry(5, without);
  ResyncMatchScene(0);  // no registry yet
  EXPECT_EQ(withCata->listWordC, 1u);
  TaskACTL* actl = ConstructTaskACTL(AllocHeapBlock(sizeof(TaskACTL), kAllocObject));
  ASSERT_NE(actl, nullptr);
  GlobalTaskListAppend(actl);
  ASSERT_EQ(GetTaskACTL(), actl);
  TaskCATA* cata = new (AllocHeapBlock(sizeof(TaskCATA), kAllocObject)) TaskCATA(withCata);
  TaskAppend(&withCata->taskRoot, cata);
  if (actl->memberCount == 0) RegisterAttackMember(cata);
  ASSERT_EQ(actl->memberCount, 1);
  ResyncMatchScene(0);  // no body registry: nothing leaves either
  EXPECT_EQ(actl->memberCount, 1);
  EXPECT_EQ(withCata->listWordC, 1u);
  CreateTaskRCTL();
  TaskRCTL* rctl = GetTaskRCTL();
  ASSERT_NE(rctl, nullptr);
  auto* refl = NewHeapObject<TaskREFL>(&withCata->taskRoot, withCata, 0u, kTagREFL);
  TaskAppend(&withCata->taskRoot, refl);
  TaskREFL other(nullptr, nullptr, 0u, kTagREFL);
  ASSERT_EQ(RctlAddBody(rctl, &other), 1);
  ASSERT_EQ(RctlAddBody(rctl, refl), 1);
  ResyncMatchScene(0);
  EXPECT_EQ(actl->memberCount, 0);
  ASSERT_EQ(rctl->bodyCount, 1);  // only the actors' bodies leave
  EXPECT_EQ(rctl->bodies[0], &other);
  EXPECT_EQ(withCata->listWordC, kResyncListWordC);
  EXPECT_EQ(without->listWordC, kResyncListWordC);
  TaskUnlink(refl);
  DeleteHeapObject(refl, 1);
  TaskUnlink(rctl);
  DeleteTaskRCTL(rctl, 1);
  TaskUnlink(cata);
  DeleteTaskCATA(cata, 1);
  TaskUnlink(actl);
  DeleteTaskACTL(actl, 1);
  GlobalTaskList = nullptr;
  ClearActorTable();
  DeleteActor(withCata, 1);
  DeleteActor(without, 1);
}

// The rescan leaves the actors' collision bodies listed anew by their
// set-up but inert; the arena scene's re-placement that follows arms them,
// so the fighters go on colliding after a re-synchronisation.
TEST_F(SceneStartTest, ResyncArmsTheActorsCollisionBodies) {
  Actor* fighter = NewHeapObject<Actor>();
  auto* refl = NewHeapObject<TaskREFL>(&fighter->taskRoot, fighter, 21u, kTagREFL);
  ASSERT_NE(refl, nullptr);
  TaskAppend(&fighter->taskRoot, refl);
  EXPECT_EQ(refl->active, 0u);  // built inert
  SetActorTableEntry(0, fighter);
  ResyncMatchScene(0);
  EXPECT_EQ(refl->active, 1u);
  ClearActorTable();
  TaskUnlink(refl);
  DeleteHeapObject(refl, 1);
  DeleteActor(fighter, 1);
}

// The stage's ring parts and then all its parts are switched on again,
// whatever they were before.
TEST_F(SceneStartTest, ResyncSwitchesTheStagePartsOn) {
  const uintptr_t params[3] = {0, 0, 0};
  TaskgSTG* stage = NewHeapObject<TaskgSTG>(3u, params);
  ASSERT_NE(stage, nullptr);
  SetStageUpdateEnabled(stage, 0);
  SetStageDrawEnabled(stage, 0);
  ResyncMatchScene(0);  // no arena object: nothing switched
  EXPECT_EQ(static_cast<StageFramePart*>(stage)->enabled, 0u);
  ArenaObject.store(stage);
  ResyncMatchScene(0);
  EXPECT_EQ(static_cast<StageFramePart*>(stage)->enabled, 1u);
  EXPECT_EQ(static_cast<StageJobPart*>(stage)->enabled, 1u);
  EXPECT_EQ(stage->drawEnabledWord, 1u);
  ArenaObject.store(nullptr);
  DeleteTaskgSTG(stage, 1);
}

// The body registry keeps registration order, refuses a 65th body and
// closes the gap a removed body leaves; an unknown body changes nothing.
TEST_F(SceneStartTest, TheBodyRegistryKeepsItsOrder) {
  TaskRCTL* rctl = ConstructTaskRCTL(AllocHeapBlock(sizeof(TaskRCTL), kAllocObject));
  ASSERT_NE(rctl, nullptr);
  EXPECT_EQ(rctl->tag, kTagRCTL);
  EXPECT_EQ(rctl->payload, rctl);
  std::vector<TaskREFL*> bodies;
  std::vector<std::unique_ptr<TaskREFL>> owned;
  for (int32_t i = 0; i <= kRctlBodySlots; ++i) {
    owned.push_back(std::make_unique<TaskREFL>(nullptr, nullptr, 0u, kTagREFL));
    bodies.push_back(owned.back().get());
  }
  for (int32_t i = 0; i < kRctlBodySlots; ++i) ASSERT_EQ(RctlAddBody(rctl, bodies[size_t(i)]), 1) << i;
  EXPECT_EQ(RctlAddBody(rctl, bodies[kRctlBodySlots]), 0);
  EXPECT_EQ(rctl->bodyCount, kRctlBodySlots);
  RemoveRctlBody(rctl, bodies[kRctlBodySlots]);  // not registered
  EXPECT_EQ(rctl->bodyCount, kRctlBodySlots);
  RemoveRctlBody(rctl, bodies[1]);
  ASSERT_EQ(rctl->bodyCount, kRctlBodySlots - 1);
  EXPECT_EQ(rctl->bodies[0], bodies[0]);
  EXPECT_EQ(rctl->bodies[1], bodies[2]);
  EXPECT_EQ(rctl->bodies[kRctlBodySlots - 2], bodies[kRctlBodySlots - 1]);
  EXPECT_EQ(rctl->bodies[kRctlBodySlots - 1], nullptr);
  EXPECT_EQ(RctlAddBody(nullptr, bodies[0]), 0);
  RemoveRctlBody(nullptr, bodies[0]);
  EXPECT_EQ(GetTaskRCTL(), nullptr);  // no global list
  DeleteTaskRCTL(rctl, 1);
}

}  // namespace
