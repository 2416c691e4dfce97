// The actor slot manager on one thread: construction and sizing, builds run
// inside the post (the re-entrant lock), the poll's promotions and notes,
// releases and the destruction on the next poll, serial numbers, the slot
// assignment from the scene's definitions, and the activity and directing
// setters. The async builds run in actor_slot_threads_test.cpp.
#include "match/actors/actor_slot_manager.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <iterator>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/core/async_job_queue.h"
#include "engine/core/heap_object.h"
#include "engine/core/tests/test_heaps.h"
#include "engine/foundation/heap_new.h"
#include "engine/game_root.h"
#include "match/actor_table.h"
#include "match/actors/actor.h"
#include "match/actors/actor_control.h"
#include "match/actors/match_builder.h"
#include "match/actors/param_record.h"
#include "match/arena/bout/actor_walkers.h"
#include "match/cmif/task_cmif.h"
#include "match/contacts/task_drtr.h"
#include "match/contacts/task_subm.h"
#include "match/fighter/control_record.h"
#include "match/fighter/task_cata.h"
#include "match/flow_statics.h"
#include "match/match_scene_data.h"
#include "match/steps/break_sequence.h"
#include "match/steps/match_intro.h"
#include "render/services/slot_remap_table.h"

namespace {

// What the listeners heard, in order.
std::vector<std::string> gHeard;
void Heard(void* context, CallbackList*, const SlotNote* note) {
  gHeard.push_back(std::string(static_cast<const char*>(context)) + " " + std::to_string(note->index));
}

// An actor that counts its destructions.
int gDestroyed = 0;
class CountedActor : public Actor {
 public:
  ~CountedActor() override { ++gDestroyed; }
};

void* FailActorAllocation(uint32_t bytes, int32_t row) {
  return row == kBuilderActorRow ? nullptr : NewObjectBlock(bytes);
}

class SlotManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearActorTable();
    ConstructActorSlotManager(&manager_);
    InitActorSlots(&manager_, kActorSlots);
    manager_.asyncBuild = 0;
    ActorSetupTable = &setup_;
    for (int32_t i = 0; i < kActorSetupEntries; ++i) {
      setup_.entries[i].index = uint8_t(i);
      setup_.entries[i].id = 0x00AB0000u + uint32_t(i);
      // The actors and their tasks go to the large heap: heap 0 is the one
      // a test fills.
      setup_.entries[i].heapIndex = engine_test::FillableHeaps::kRestHeap;
    }
    gActorEventLists = &lists_;
    AddCallbackListEntry(&lists_.created, const_cast<char*>("created"), &Heard);
    AddCallbackListEntry(&lists_.released, const_cast<char*>("released"), &Heard);
    gHeard.clear();
    gDestroyed = 0;
    savedMode_ = GameModeWord;
  }
  void TearDown() override {
    SetActorBuildAllocator(nullptr);
    // Whatever the test left placed or pending goes with the manager.
    ResetActorSlots(&manager_);
    PollActorSlots(&manager_);
    for (uint32_t i = 0; i < manager_.slotCount; ++i) {
      if (manager_.slots[i].state == kActorSlotBuilt && manager_.slots[i].builtActor != nullptr)
        DeleteActor(manager_.slots[i].builtActor, 1);
    }
    DestroyActorSlots(&manager_);
    gActorEventLists = nullptr;
    ActorSetupTable = nullptr;
    SlotRemapTable = nullptr;
    ClearActorTable();
    GameModeWord = savedMode_;
  }
  // A synchronous build of slot i from entry i, then polls.
  Actor* BuildReady(uint32_t i, int polls = 1) {
    PostActorBuildJob(&manager_, i, &setup_.entries[i], nullptr);
    for (int p = 0; p < polls; ++p) PollActorSlots(&manager_);
    return GetSlotStateEntry(&manager_, i);
  }
  // Puts a counted actor into slot i as the poll leaves a ready slot.
  CountedActor* PlaceReady(uint32_t i) {
    auto* actor = NewHeapObject<CountedActor>();
    manager_.slots[i].state = kActorSlotBuilt;
    manager_.slots[i].builtActor = actor;
    manager_.slotActors.begin[i] = actor;
    manager_.slotInUse.begin[i] = 100 + i;
    PollActorSlots(&manager_);
    return actor;
  }

  engine_test::FillableHeaps heaps_{size_t(24) << 20};
  ActorSlotManager manager_;
  ParamRecordTable setup_;
  ActorEventLists lists_;
  uint32_t savedMode_ = 0;
};

TEST_F(SlotManagerTest, ConstructionAndSizing) {
  ActorSlotManager fresh;
  ConstructActorSlotManager(&fresh);
  EXPECT_EQ(fresh.slotCount, 0u);
  EXPECT_EQ(fresh.slots, nullptr);
  EXPECT_EQ(fresh.asyncBuild, 1u);
  EXPECT_EQ(fresh.noneIndex, -1);
  EXPECT_EQ(fresh.busy, 0u);
  for (uint32_t i = 0; i < kActorSlots; ++i) {
    EXPECT_EQ(fresh.slotFigureIds[i], scene_data::kNoFigureId);
    EXPECT_EQ(fresh.slotTableIndex[i], -1);
    EXPECT_EQ(fresh.createdNotes[i].actor, nullptr);
    EXPECT_EQ(fresh.createdNotes[i].index, -1);
    EXPECT_EQ(fresh.releasedNotes[i].index, -1);
    EXPECT_EQ(fresh.placedActors[i], nullptr);
  }
  EXPECT_EQ(AreActorSlotsReady(&fresh), 1);  // no slots: nothing pending
  InitActorSlots(&fresh, kActorSlots);
  ASSERT_EQ(fresh.slotCount, kActorSlots);
  EXPECT_EQ(fresh.slotActors.size(), kActorSlots);
  EXPECT_EQ(fresh.slotInUse.size(), kActorSlots);
  for (uint32_t i = 0; i < kActorSlots; ++i) {
    EXPECT_EQ(fresh.slots[i].state, kActorSlotFree);
    EXPECT_EQ(fresh.slotInUse.begin[i], 0u);
  }
  EXPECT_EQ(fresh.busy, 0u);
  // More slots than the per-slot tables hold: none at all.
  InitActorSlots(&fresh, kActorSlots + 1);
  EXPECT_EQ(fresh.slotCount, 0u);
  EXPECT_EQ(fresh.slots, nullptr);
  DestroyActorSlots(&fresh);
  EXPECT_EQ(fresh.slotActors.begin, nullptr);
  EXPECT_EQ(fresh.slotInUse.begin, nullptr);
}

// A manager whose arrays could not be made has no slots, and every slot
// operation refuses instead of writing through a missing array.
TEST_F(SlotManagerTest, AManagerWithoutArraysRefusesEverySlot) {
  ActorSlotManager poor;
  ConstructActorSlotManager(&poor);
  heaps_.Exhaust();
  InitActorSlots(&poor, kActorSlots);
  heaps_.Refill();
  EXPECT_EQ(poor.slotCount, 0u);
  EXPECT_EQ(poor.slots, nullptr);
  poor.asyncBuild = 0;
  PostActorBuildJob(&poor, 0, &setup_.entries[0], nullptr);
  PollActorSlots(&poor);
  ReleaseActorSlot(&poor, 0);
  ResetActorSlots(&poor);
  EXPECT_EQ(GetSlotStateEntry(&poor, 0), nullptr);
  EXPECT_EQ(AreActorSlotsReady(&poor), 1);
  SetAllSlotActorsActive(&poor, 1, 0);
  BroadcastSlotActorValue(&poor, 1);
  EXPECT_EQ(GetActorTableEntry(0), nullptr);
  DestroyActorSlots(&poor);
}

TEST_F(SlotManagerTest, WordVectorsKeepLongerStorageAndReplaceShorter) {
  SlotWordVector<uint32_t> v;
  ASSERT_EQ(ResizeSlotWordVector(&v, 4), 1);
  uint32_t* first = v.begin;
  EXPECT_EQ(v.size(), 4u);
  EXPECT_EQ(v.capacityEnd - v.begin, 4);
  v.begin[0] = 77;
  ASSERT_EQ(ResizeSlotWordVector(&v, 2), 1);  // fewer: the storage stays, only `end` moves
  EXPECT_EQ(v.begin, first);
  EXPECT_EQ(v.size(), 2u);
  EXPECT_EQ(v.begin[0], 77u);
  ASSERT_EQ(ResizeSlotWordVector(&v, 9), 1);  // more: new storage of 9 words
  EXPECT_EQ(v.size(), 9u);
  EXPECT_EQ(v.capacityEnd - v.begin, 9);
  heaps_.Exhaust();
  EXPECT_EQ(ResizeSlotWordVector(&v, 20), 0);  // no room: empty, nothing claimed
  EXPECT_EQ(v.begin, nullptr);
  EXPECT_EQ(v.size(), 0u);
  heaps_.Refill();
  // A count whose byte size does not fit 32 bits is no allocation.
  EXPECT_EQ(ResizeSlotWordVector(&v, 0x40000000u), 0);
  EXPECT_EQ(v.begin, nullptr);
}

// With asyncBuild 0 the build runs inside the post, which holds the lock
// while the builder takes it again to publish.
TEST_F(SlotManagerTest, ASynchronousBuildPublishesUnderThePostersLock) {
  PostActorBuildJob(&manager_, 4, &setup_.entries[4], nullptr);
  EXPECT_EQ(manager_.busy, 0u);
  ASSERT_EQ(manager_.slots[4].state, kActorSlotBuilt);
  Actor* actor = manager_.slots[4].builtActor;
  ASSERT_NE(actor, nullptr);
  EXPECT_EQ(manager_.slots[4].slotIndex, 4);
  EXPECT_EQ(manager_.slots[4].slotEntry, &setup_.entries[4]);
  EXPECT_EQ(manager_.slots[4].manager, &manager_);
  EXPECT_EQ(manager_.slotFigureIds[4], 0x0004);  // the low half of the entry's id
  EXPECT_EQ(manager_.slotActors.begin[4], actor);
  EXPECT_NE(manager_.slotInUse.begin[4], 0u);
  EXPECT_EQ(AreActorSlotsReady(&manager_), 0);
  EXPECT_EQ(GetSlotStateEntry(&manager_, 4), nullptr);  // built, not ready
  ReleaseActorSlot(&manager_, 4);                       // a built slot is not released
  EXPECT_EQ(manager_.slots[4].state, kActorSlotBuilt);
  EXPECT_EQ(manager_.releasedPending[4], 0u);

  PollActorSlots(&manager_);
  EXPECT_EQ(manager_.slots[4].state, kActorSlotReady);
  EXPECT_EQ(manager_.slots[4].seenBuilt, 1u);
  EXPECT_EQ(manager_.placedActors[4], actor);
  EXPECT_EQ(actor->slotIndex, 4);
  EXPECT_EQ(GetActorTableEntry(4), actor);
  EXPECT_EQ(manager_.slotTableIndex[4], 4);
  EXPECT_EQ(GetSlotStateEntry(&manager_, 4), actor);
  EXPECT_EQ(AreActorSlotsReady(&manager_), 1);
  EXPECT_EQ(gHeard, (std::vector<std::string>{"created 4"}));
  EXPECT_EQ(manager_.createdPending[4], 0u);
  EXPECT_EQ(manager_.createdNotes[4].actor, nullptr);
  PollActorSlots(&manager_);  // nothing new to hear
  EXPECT_EQ(gHeard.size(), 1u);
}

TEST_F(SlotManagerTest, AReleaseTakesTheActorOutAndThePollDestroysIt) {
  CountedActor* actor = PlaceReady(2);
  ASSERT_EQ(GetActorTableEntry(2), actor);
  actor->ShowState = 1;
  ReleaseActorSlot(&manager_, 2);
  EXPECT_EQ(actor->ShowState, 0u);  // hidden until the poll destroys it
  EXPECT_EQ(manager_.slots[2].state, kActorSlotFree);
  EXPECT_EQ(manager_.slots[2].builtActor, nullptr);
  EXPECT_EQ(manager_.slots[2].manager, nullptr);
  EXPECT_EQ(manager_.slotInUse.begin[2], 0u);
  EXPECT_EQ(manager_.slotFigureIds[2], scene_data::kNoFigureId);
  EXPECT_EQ(manager_.placedActors[2], nullptr);
  EXPECT_EQ(GetActorTableEntry(2), nullptr);
  EXPECT_EQ(manager_.slotTableIndex[2], -1);
  EXPECT_EQ(manager_.releasedNotes[2].actor, actor);
  EXPECT_EQ(manager_.releasedNotes[2].index, 2);
  EXPECT_EQ(gDestroyed, 0);        // not before the next poll
  ReleaseActorSlot(&manager_, 2);  // twice: nothing more
  PollActorSlots(&manager_);
  EXPECT_EQ(gDestroyed, 1);
  EXPECT_EQ(manager_.releasedPending[2], 0u);
  EXPECT_EQ(manager_.releasedNotes[2].actor, nullptr);
  EXPECT_EQ(manager_.releasedNotes[2].index, -1);
  PollActorSlots(&manager_);
  EXPECT_EQ(gDestroyed, 1);
  // Slots the manager does not have are refused.
  ReleaseActorSlot(&manager_, kActorSlots);
  ReleaseActorSlot(&manager_, 0xFFFFFFFFu);
  EXPECT_EQ(GetSlotStateEntry(&manager_, 100), nullptr);
}

// Released and built in the same frame: the released note and the
// destruction come before any promotion.
TEST_F(SlotManagerTest, ReleasedNotesComeBeforePromotions) {
  PlaceReady(1);
  gHeard.clear();
  PostActorBuildJob(&manager_, 7, &setup_.entries[7], nullptr);
  ReleaseActorSlot(&manager_, 1);
  PollActorSlots(&manager_);
  EXPECT_EQ(gHeard, (std::vector<std::string>{"released 1", "created 7"}));
  EXPECT_EQ(gDestroyed, 1);
  // The reset releases every ready slot, each under its own taking of the lock.
  ASSERT_NE(BuildReady(3), nullptr);
  ResetActorSlots(&manager_);
  EXPECT_EQ(manager_.slots[3].state, kActorSlotFree);
  EXPECT_EQ(manager_.slots[7].state, kActorSlotFree);
  EXPECT_EQ(manager_.releasedPending[3], 1u);
  EXPECT_EQ(manager_.releasedPending[7], 1u);
  EXPECT_EQ(manager_.busy, 0u);
}

// Before the heaps they live on are taken back, the released actors go at
// once: their notes delivered and the actors destroyed, while a build the
// poll has yet to promote stays as it is.
TEST_F(SlotManagerTest, TheReleasedActorsGoAtOnceAndNothingIsPromoted) {
  PlaceReady(1);
  PlaceReady(4);
  gHeard.clear();
  PostActorBuildJob(&manager_, 7, &setup_.entries[7], nullptr);
  ReleaseActorSlot(&manager_, 1);
  ReleaseActorSlot(&manager_, 4);
  DeleteReleasedActors(&manager_);
  EXPECT_EQ(gHeard, (std::vector<std::string>{"released 1", "released 4"}));
  EXPECT_EQ(gDestroyed, 2);
  EXPECT_EQ(manager_.releasedPending[1], 0u);
  EXPECT_EQ(manager_.releasedNotes[4].actor, nullptr);
  EXPECT_EQ(manager_.slots[7].state, kActorSlotBuilt);
  // The next poll has no actor left to destroy, and promotes the build.
  PollActorSlots(&manager_);
  EXPECT_EQ(gDestroyed, 2);
  EXPECT_EQ(gHeard, (std::vector<std::string>{"released 1", "released 4", "created 7"}));
  DeleteReleasedActors(nullptr);
}

TEST_F(SlotManagerTest, AHeldSlotIsSeenButNotMadeReady) {
  PostActorBuildJob(&manager_, 5, &setup_.entries[5], nullptr);
  manager_.slots[5].holdWord = 1;
  PollActorSlots(&manager_);
  Actor* actor = manager_.slots[5].builtActor;
  EXPECT_EQ(manager_.slots[5].state, kActorSlotBuilt);
  EXPECT_EQ(manager_.slots[5].seenBuilt, 1u);
  EXPECT_EQ(manager_.placedActors[5], actor);
  EXPECT_EQ(actor->slotIndex, 5);
  EXPECT_EQ(GetActorTableEntry(5), nullptr);
  EXPECT_TRUE(gHeard.empty());
  manager_.slots[5].holdWord = 0;
  PollActorSlots(&manager_);
  EXPECT_EQ(manager_.slots[5].state, kActorSlotReady);
  EXPECT_EQ(gHeard, (std::vector<std::string>{"created 5"}));
}

// A build that could not make its actor leaves the slot free again after
// the poll, with nothing placed and nothing heard.
TEST_F(SlotManagerTest, ABuildWithoutItsActorFreesTheSlot) {
  SetActorBuildAllocator(&FailActorAllocation);
  PostActorBuildJob(&manager_, 6, &setup_.entries[6], nullptr);
  EXPECT_EQ(manager_.slots[6].state, kActorSlotBuilt);
  EXPECT_EQ(manager_.slots[6].builtActor, nullptr);
  PollActorSlots(&manager_);
  EXPECT_EQ(manager_.slots[6].state, kActorSlotFree);
  EXPECT_EQ(manager_.slotFigureIds[6], scene_data::kNoFigureId);
  EXPECT_EQ(GetActorTableEntry(6), nullptr);
  EXPECT_EQ(manager_.slotTableIndex[6], -1);
  EXPECT_TRUE(gHeard.empty());
  EXPECT_EQ(AreActorSlotsReady(&manager_), 1);
}

TEST_F(SlotManagerTest, SerialsWrapFrom65535ToOne) {
  ActorSerialCounter.store(scene_data::kMaxActorSerial - 2);
  const uint32_t expected[] = {65534, 65535, 1, 2};
  for (uint32_t i = 0; i < 4; ++i) {
    PostActorBuildJob(&manager_, i, &setup_.entries[i], nullptr);
    EXPECT_EQ(manager_.slotInUse.begin[i], expected[i]) << i;
  }
}

TEST_F(SlotManagerTest, TheFindReadyAnswerFollowsTheSlotStates) {
  struct Case {
    uint32_t states[3];
    int32_t answer;
  };
  const Case cases[] = {
      {{0, 0, 0}, 1}, {{4, 0, 4}, 1}, {{0, 1, 0}, 0}, {{4, 2, 4}, 0}, {{3, 4, 4}, 0}, {{0, 0, 3}, 0},
  };
  for (const Case& c : cases) {
    for (uint32_t i = 0; i < 3; ++i) manager_.slots[i].state = c.states[i];
    EXPECT_EQ(AreActorSlotsReady(&manager_), c.answer);
  }
  for (uint32_t i = 0; i < 3; ++i) manager_.slots[i].state = kActorSlotFree;
}

// A remap table places each slot's actor at its entry; an entry of -1, or
// one outside the actor table, places none.
TEST_F(SlotManagerTest, PromotionsFollowTheRemapTable) {
  SharedSlotTable remap;
  remap.count = kActorSlots;
  for (uint32_t i = 0; i < kActorSlots; ++i) remap.words[i] = int32_t(kActorSlots - 1 - i);
  remap.words[2] = -1;
  remap.words[3] = 12;
  SlotRemapTable = &remap;
  Actor* a0 = BuildReady(0);
  Actor* a2 = BuildReady(2);
  Actor* a3 = BuildReady(3);
  ASSERT_TRUE(a0 && a2 && a3);
  EXPECT_EQ(GetActorTableEntry(8), a0);
  EXPECT_EQ(manager_.slotTableIndex[0], 8);
  EXPECT_EQ(manager_.slotTableIndex[2], -1);
  EXPECT_EQ(manager_.slotTableIndex[3], -1);
  EXPECT_EQ(FindActorTableIndex(a2), -1);
  EXPECT_EQ(FindActorTableIndex(a3), -1);
  EXPECT_EQ(GetSlotStateEntry(&manager_, 3), a3);  // ready all the same
}

// The fighters' step of a finished load: an empty fighter entry of the
// table takes its slot's actor and the slot's info word that actor's table
// index; a set entry, and a slot being released, are left alone.
TEST_F(SlotManagerTest, TheFightersStepFillsOnlyEmptyFighterEntries) {
  SharedSlotTable remap;
  remap.count = kActorSlots;
  for (uint32_t i = 0; i < kActorSlots; ++i) remap.words[i] = int32_t(i);
  remap.words[0] = 5;
  remap.words[1] = 6;
  SlotRemapTable = &remap;
  Actor* a0 = BuildReady(0);
  Actor* a1 = BuildReady(1);
  ASSERT_TRUE(a0 && a1);
  ASSERT_EQ(GetActorTableEntry(0), nullptr);
  ASSERT_EQ(manager_.slotTableIndex[0], 5);
  Actor* other = NewHeapObject<CountedActor>();
  SetActorTableEntry(1, other);
  TakeFighterActors(&manager_);
  EXPECT_EQ(GetActorTableEntry(0), a0);
  EXPECT_EQ(a0->ShowState, 1u);  // a fighter taken into the table is shown
  EXPECT_EQ(manager_.slotTableIndex[0], a0->tableIndex);
  EXPECT_EQ(GetActorTableEntry(1), other);  // already set
  EXPECT_EQ(a1->ShowState, 0u);
  EXPECT_EQ(manager_.slotTableIndex[1], 6);
  SetActorTableEntry(1, nullptr);
  DeleteActor(other, 1);
  // A slot whose actor is being released gives nothing to the table.
  SetActorTableEntry(0, nullptr);
  ReleaseActorSlot(&manager_, 0);
  TakeFighterActors(&manager_);
  EXPECT_EQ(GetActorTableEntry(0), nullptr);
  EXPECT_EQ(GetActorTableEntry(1), a1);
  TakeFighterActors(nullptr);
  SetActorTableEntry(0, nullptr);
  SetActorTableEntry(1, nullptr);
}

// Owning a game root for the slot assignment.
class SlotAssignmentTest : public SlotManagerTest {
 protected:
  void SetUp() override {
    SlotManagerTest::SetUp();
    root_ = std::make_unique<GameRoot>();
    savedRoot_ = gGameRoot;
    gGameRoot = root_.get();
  }
  void TearDown() override {
    gGameRoot = savedRoot_;
    SlotManagerTest::TearDown();
  }
  SlotData& Root(int32_t id) { return *GetRootSlot(id); }
  std::unique_ptr<GameRoot> root_;
  GameRoot* savedRoot_ = nullptr;
};

TEST_F(SlotAssignmentTest, AssignmentPlacesTheDefinedSlotsAndSetsTheirActors) {
  Actor* actors[kActorSlots];
  for (uint32_t i = 0; i < kActorSlots; ++i) {
    actors[i] = BuildReady(i);
    ASSERT_NE(actors[i], nullptr);
    actors[i]->active().store(1);
    actors[i]->directed().store(1);
    actors[i]->controlRecord[kControlEnabled] = 1;
    actors[i]->ShowState = 1;  // shown before: only the fighters stay shown
  }
  // Entry i names root slot 10 + i, whose bytes and figure id say it is in use.
  for (int32_t i = 0; i < kActorSetupEntries; ++i) {
    ParamRecord& entry = setup_.entries[i];
    entry.rootSlotId = int8_t(10 + i);
    entry.sourceIndex = i == 1 ? 5 : 255;
    entry.styleByte = uint8_t(0x40 + i);
    SlotData& root = Root(10 + i);
    root.SetU32(SlotDataLayout::kVariantCode, 1000 + uint32_t(i));
    root.SetS8(SlotDataLayout::kPositionValues + 0, int8_t(-i));
    root.SetS8(SlotDataLayout::kPositionValues + 1, 1);
    root.SetS8(SlotDataLayout::kPositionValues + 2, -2);
    root.SetS8(SlotDataLayout::kPositionValues + 3, 3);
    root.SetU8(SlotDataLayout::kPosition, uint8_t(0x10 + i));
    root.SetS8(SlotDataLayout::kSide, int8_t(-1 - i));
  }
  setup_.entries[2].rootSlotId = -1;                                       // no root slot
  Root(13).SetU32(SlotDataLayout::kVariantCode, scene_data::kNoFigureId);  // slot 3: an empty root slot
  setup_.entries[4].rootSlotId = 40;                                       // beyond the root's table
  GameModeWord = 1;
  AssignActorsFromSlots(&manager_);
  EXPECT_EQ(manager_.assignedCount, kActorSlots - 3);
  for (uint32_t i = 0; i < kActorSlots; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(actors[i]->active(), 0u);
    EXPECT_EQ(actors[i]->directed(), 0u);
    EXPECT_EQ(actors[i]->controlRecord[kControlEnabled], 0);
    const bool skipped = i == 2 || i == 3 || i == 4;
    EXPECT_EQ(GetActorTableEntry(int32_t(i)), skipped ? nullptr : actors[i]);
    EXPECT_EQ(manager_.slotTableIndex[i], skipped ? -1 : int32_t(i));
    // The screen effect pass draws the two fighters: they are shown.
    EXPECT_EQ(actors[i]->ShowState, i == 0 || i == 1 ? 1u : 0u);
    if (skipped) continue;
    EXPECT_EQ(actors[i]->tableIndex, int32_t(i));
    // The player index: fighters 0 and 1 select their own effect record.
    EXPECT_EQ(actors[i]->effectSelector, int32_t(i));
    EXPECT_EQ(actors[i]->rootSlot, int32_t(10 + i));
    EXPECT_EQ(actors[i]->entryValue, i == 1 ? 5 : int32_t(i));
    EXPECT_EQ(actors[i]->vibrationEnabled, -int32_t(i));
    EXPECT_EQ(actors[i]->slotValueB, 1);
    EXPECT_EQ(actors[i]->slotValueC, -2);
    EXPECT_EQ(actors[i]->slotValueD, 3);
    EXPECT_EQ(actors[i]->slotStyle, 0x10 + i);
    EXPECT_EQ(actors[i]->frameBlock.styleBits, (0x10 + i) & 7);
    EXPECT_EQ(actors[i]->frameBlock.rootPick, -1 - int32_t(i));
  }
  // In play mode 6 the style comes from the slot entry.
  GameModeWord = scene_data::kEntryStylePlayMode;
  AssignActorsFromSlots(&manager_);
  EXPECT_EQ(actors[5]->slotStyle, 0x45u);
  EXPECT_EQ(actors[5]->frameBlock.styleBits, 0x45 & 7);

  // Activating the slots clears the table and every slot's index, after
  // each in-use actor's root has been activated (its links reset).
  actors[0]->opponentSlot = 1;
  ActivateSlotsAndClearTable(&manager_);
  EXPECT_EQ(actors[0]->opponentSlot, -1);
  for (uint32_t i = 0; i < kActorSlots; ++i) {
    EXPECT_EQ(GetActorTableEntry(int32_t(i)), nullptr);
    EXPECT_EQ(manager_.slotTableIndex[i], -1);
  }
}

// A match takes over fighters it does not build anew: the last match's
// loser, whose status word its victory cleared, and a fighter the record
// screen loaded and then hid in both its records. Placed in the table, the
// two fighters take part and are present in both records again; the
// records' other words and a third actor stay as they were.
TEST_F(SlotAssignmentTest, ThePlacedFightersTakePartAndArePresentInBothTheirRecords) {
  Actor* actors[3];
  for (uint32_t i = 0; i < 3; ++i) {
    actors[i] = BuildReady(i);
    ASSERT_NE(actors[i], nullptr);
  }
  for (int32_t k = 0; k < kActorSetupEntries; ++k) setup_.entries[k].rootSlotId = -1;
  for (int32_t k = 0; k < 3; ++k) {
    setup_.entries[k].rootSlotId = int8_t(10 + k);
    Root(10 + k).SetU32(SlotDataLayout::kVariantCode, 1000);
  }
  // The loser: its status word cleared, its saved copy as built.
  actors[0]->statusRecord.recordPresent = 0;
  actors[0]->statusRecord.bodyPresent = 1;
  actors[0]->savedStatusRecord.recordPresent = 1;
  actors[0]->savedStatusRecord.bodyPresent = 1;
  // Hidden by the record screen, in both records; the third actor too.
  for (Actor* hidden : {actors[1], actors[2]})
    for (ActorStatusRecord* record : {&hidden->statusRecord, &hidden->savedStatusRecord}) {
      record->recordPresent = 0;
      record->bodyPresent = 0;
      record->DrawFlagD = 0;
    }
  actors[0]->statusRecord.navIdleWord = 1;
  GameModeWord = 1;
  AssignActorsFromSlots(&manager_);
  for (uint32_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    ASSERT_EQ(GetActorTableEntry(int32_t(i)), actors[i]);
    for (const ActorStatusRecord* record : {&actors[i]->statusRecord, &actors[i]->savedStatusRecord}) {
      EXPECT_EQ(record->recordPresent, 1u);
      EXPECT_EQ(record->bodyPresent, 1u);
    }
  }
  EXPECT_EQ(actors[1]->statusRecord.DrawFlagD, 0u);
  EXPECT_EQ(actors[0]->statusRecord.navIdleWord, 1u);
  ASSERT_EQ(GetActorTableEntry(2), actors[2]);
  EXPECT_EQ(actors[2]->statusRecord.recordPresent, 0u);
  EXPECT_EQ(actors[2]->savedStatusRecord.bodyPresent, 0u);
  ActivateSlotsAndClearTable(&manager_);
}

// The bout placement reads each actor's side from the root slot its set-up
// entry named: two fighters whose root slots are on different sides become
// each other's opponent.
TEST_F(SlotAssignmentTest, ThePlacedFightersTakeTheirSidesFromTheirRootSlotsAndFaceEachOther) {
  Actor* first = BuildReady(0);
  Actor* second = BuildReady(1);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  for (int32_t k = 0; k < kActorSetupEntries; ++k) setup_.entries[k].rootSlotId = -1;
  // Neither root slot is the fighter's table index nor entry 0.
  const int32_t rootOf[2] = {12, 7};
  const int8_t sideOf[2] = {1, 0};
  for (int32_t k = 0; k < 2; ++k) {
    setup_.entries[k].rootSlotId = int8_t(rootOf[k]);
    Root(rootOf[k]).SetU32(SlotDataLayout::kVariantCode, 1000);
    Root(rootOf[k]).SetS8(SlotDataLayout::kSide, sideOf[k]);
  }
  Root(0).SetS8(SlotDataLayout::kSide, 1);
  GameModeWord = 1;
  AssignActorsFromSlots(&manager_);
  ASSERT_EQ(GetActorTableEntry(kFirstFighter), first);
  ASSERT_EQ(GetActorTableEntry(kSecondFighter), second);
  ActorPlacementRun();
  EXPECT_EQ(int32_t(first->side), 1);
  EXPECT_EQ(int32_t(second->side), 0);
  EXPECT_EQ(first->opponent, second);
  EXPECT_EQ(first->opponentSlot, kSecondFighter);
  EXPECT_EQ(second->opponent, first);
  EXPECT_EQ(second->opponentSlot, kFirstFighter);
  ActivateSlotsAndClearTable(&manager_);
}

// Whether the computer controls a placed fighter comes from its root slot:
// no position (the automatic match), or a position whose controller the game
// root does not count as present (the front end's opponent). The set-up that
// follows the assignment makes the computer control's 'CMIF' task for it.
TEST_F(SlotAssignmentTest, TheComputerControlsTheFightersOfSlotsWithoutAPresentController) {
  struct Case {
    const char* name;
    uint8_t noPosition;
    uint8_t position;
    uint32_t present;  // the controller-presence word of that position
    uint32_t computer;
    int32_t controller;
  };
  const Case cases[] = {
      {"no position", 1, 6, 1, 1, -1},
      {"a present pad", 0, 0, 1, 0, 0},
      {"a second present pad", 0, 1, 1, 0, 1},
      {"a pad that is not there", 0, 1, 0, 1, -1},
      {"a position beyond the pads", 0, 9, 1, 1, -1},
  };
  for (uint32_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.name);
    // Each case has a slot of its own; only its entry names a root slot.
    Actor* actor = BuildReady(i);
    ASSERT_NE(actor, nullptr);
    for (int32_t k = 0; k < kActorSetupEntries; ++k) setup_.entries[k].rootSlotId = -1;
    setup_.entries[i].rootSlotId = int8_t(10 + i);
    SlotData& root = Root(int32_t(10 + i));
    root.SetU32(SlotDataLayout::kVariantCode, 1000);
    root.SetU8(SlotDataLayout::kNoPosition, c.noPosition);
    root.SetU8(SlotDataLayout::kPosition, c.position);
    for (int32_t k = 0; k < RootHeadWord::kSlotFlagCount; ++k)
      root_->head.words[RootHeadWord::kSlotFlags + k] = k == c.position ? c.present : 1;
    GameModeWord = 1;
    AssignActorsFromSlots(&manager_);
    ASSERT_EQ(GetActorTableEntry(int32_t(i)), actor);
    EXPECT_EQ(actor->IsComputerActor(), int32_t(c.computer));
    EXPECT_EQ(actor->controllerWord, c.controller);
    // The player the fighter belongs to is the one at its controller; its
    // control code carries 8 more for the computer's fighter.
    EXPECT_EQ(actor->playerWord, c.controller);
    EXPECT_EQ(CallStreamHandler(actor), c.computer != 0 ? c.controller + 8 : c.controller);
    EXPECT_EQ(FindActorCmifTask(actor) != nullptr, c.computer != 0);
    // A second assignment keeps the one task.
    TaskCMIF* first = FindActorCmifTask(actor);
    AssignActorsFromSlots(&manager_);
    EXPECT_EQ(FindActorCmifTask(actor), first);
    ActivateSlotsAndClearTable(&manager_);
  }
  EXPECT_EQ(RootSlotIsComputerControlled(nullptr), 1u);
}

// Tasks of the kinds the setters switch, on an actor built by hand.
struct SwitchedTasks {
  TaskCMIF* cmif;
  TaskCATA* cata;
  TaskDRTR* drtr;
  TaskSUBM* subm;
};
// A sub-model entry of the hand-built 'SUBM' root: its key and shown word.
struct EntrySpec {
  uint16_t key;
  uint32_t shown;
};
SwitchedTasks GiveTasks(Actor* actor, const EntrySpec* entries, size_t count) {
  SwitchedTasks t{};
  t.cmif = ConstructTaskCMIF(NewObjectBlock(sizeof(TaskCMIF)), actor, 0, 0, 0);
  TaskAppend(actor->auxTaskList, t.cmif);
  t.cata = new (NewObjectBlock(sizeof(TaskCATA))) TaskCATA(actor);
  TaskAppend(&actor->taskRoot, t.cata);
  t.drtr = ConstructTaskDRTR(NewObjectBlock(sizeof(TaskDRTR)), actor);
  TaskAppend(&actor->taskRoot, t.drtr);
  t.subm = ConstructTaskSUBM(NewObjectBlock(sizeof(TaskSUBM)), nullptr, nullptr, actor);
  ReserveSubModelEntries(t.subm, uint32_t(count));
  for (size_t i = 0; i < count; ++i) {
    t.subm->begin[i] = SubModelEntry{};
    t.subm->begin[i].key = entries[i].key;
    t.subm->begin[i].shown = entries[i].shown;
  }
  TaskAppend(&actor->taskRoot, t.subm);
  return t;
}

TEST_F(SlotManagerTest, TheActivitySettersSwitchTheActorAndItsTasks) {
  CountedActor* a = PlaceReady(0);
  CountedActor* b = PlaceReady(1);
  SwitchedTasks ta = GiveTasks(a, nullptr, 0);
  SwitchedTasks tb = GiveTasks(b, nullptr, 0);
  a->controlRecord[kControlEnabled] = 1;
  b->controlRecord[kControlEnabled] = 0;
  b->roleCode = 3;
  SetAllSlotActorsActive(&manager_, 5, 0);
  EXPECT_EQ(a->active(), 5u);
  EXPECT_EQ(a->controlRecord[kActiveMirror], 1);
  EXPECT_EQ(ta.cmif->inlineHandler().enabled, 5u);
  EXPECT_EQ(ta.cata->activity, 5u);
  EXPECT_EQ(b->active(), 5u);
  EXPECT_EQ(tb.cmif->inlineHandler().enabled, 5u);
  EXPECT_EQ(tb.cata->activity, 0u);  // its contacts are off while its control is
  // Mode 1 leaves actors of role 3 alone, their tasks included.
  SetAllSlotActorsActive(&manager_, 0, 1);
  EXPECT_EQ(a->active(), 0u);
  EXPECT_EQ(a->controlRecord[kActiveMirror], 0);
  EXPECT_EQ(ta.cata->activity, 0u);
  EXPECT_EQ(b->active(), 5u);
  EXPECT_EQ(tb.cmif->inlineHandler().enabled, 5u);
  SetSlotActorActive(&manager_, 1, 2, 0);
  EXPECT_EQ(b->active(), 2u);
  // A slot without a table index is left alone.
  manager_.slotTableIndex[1] = -1;
  SetSlotActorActive(&manager_, 1, 9, 0);
  EXPECT_EQ(b->active(), 2u);
  SetSlotActorActive(&manager_, kActorSlots, 9, 0);
}

// The introduction's start switches the fighters' control off and the gate
// switches it on before their motions have set their control: the contact
// tasks stay off until the introduction's end reads them again.
TEST_F(SlotManagerTest, TheIntroductionsEndSwitchesOnTheContactsOfTheFightersWhoseControlIsOn) {
  CountedActor* a = PlaceReady(0);
  CountedActor* b = PlaceReady(1);
  SwitchedTasks ta = GiveTasks(a, nullptr, 0);
  SwitchedTasks tb = GiveTasks(b, nullptr, 0);
  ActorSlotManager* const saved = gActorSlotManager;
  gActorSlotManager = &manager_;
  const float rate = SceneRateFactor;
  SetAllSlotActorsActive(&manager_, 0, 0);  // the introduction's start
  SetAllSlotActorsActive(&manager_, 1, 0);  // the gate, both controls still off
  EXPECT_EQ(ta.cata->activity, 0u);
  EXPECT_EQ(tb.cata->activity, 0u);
  a->controlRecord[kControlEnabled] = 1;  // a's motions hand its control over
  MatchIntro intro;
  ConstructMatchIntro(&intro);
  EndMatchIntro(&intro);
  EXPECT_EQ(a->active(), 1u);
  EXPECT_EQ(ta.cata->activity, 1u);
  EXPECT_EQ(tb.cata->activity, 0u);  // b's control is still off: so are its contacts
  EXPECT_EQ(b->active(), 1u);
  ReleaseIntroDisplays(&intro);
  SceneRateFactor = rate;
  gActorSlotManager = saved;
}

TEST_F(SlotManagerTest, TheDirectingBroadcastSparesThePinnedSubModels) {
  CountedActor* a = PlaceReady(3);
  const EntrySpec recipes[6] = {{5, 7}, {28, 7}, {30000, 7}, {30001, 7}, {30002, 7}, {6, 7}};
  SwitchedTasks t = GiveTasks(a, recipes, 6);
  SubModelEntry* entries = t.subm->begin;
  BroadcastSlotActorValue(&manager_, 3);
  EXPECT_EQ(a->directed(), 3u);
  EXPECT_EQ(t.drtr->enabled, 3u);
  EXPECT_EQ(t.cmif->jobHandler().enabled, 3u);
  EXPECT_EQ(entries[0].shown, 3u);
  EXPECT_EQ(entries[1].shown, 0u);  // entry 28 always goes off
  EXPECT_EQ(entries[2].shown, 7u);
  EXPECT_EQ(entries[3].shown, 7u);
  EXPECT_EQ(entries[4].shown, 7u);
  EXPECT_EQ(entries[5].shown, 3u);
  // Value 0 leaves the entries other than 28 as they are.
  entries[1].shown = 9;
  BroadcastSlotActorValue(&manager_, 0);
  EXPECT_EQ(a->directed(), 0u);
  EXPECT_EQ(t.drtr->enabled, 0u);
  EXPECT_EQ(t.cmif->jobHandler().enabled, 0u);
  EXPECT_EQ(entries[0].shown, 3u);
  EXPECT_EQ(entries[1].shown, 0u);
  EXPECT_EQ(entries[5].shown, 3u);
  // Without a 'SUBM' root only the actor and its 'DRTR' task are switched.
  TaskUnlink(t.subm);
  DeleteTask(t.subm, 1);
  SetSlotActorDirected(&manager_, 3, 4);
  EXPECT_EQ(a->directed(), 4u);
  EXPECT_EQ(t.drtr->enabled, 4u);
  EXPECT_EQ(t.cmif->jobHandler().enabled, 0u);
}

// A build that cannot be queued frees its slot again.
TEST_F(SlotManagerTest, ABuildThatCannotBeQueuedFreesItsSlot) {
  manager_.asyncBuild = 1;
  AsyncJobQueue* saved = gAsyncJobQueue;
  gAsyncJobQueue = nullptr;
  PostActorBuildJob(&manager_, 2, &setup_.entries[2], nullptr);
  gAsyncJobQueue = saved;
  EXPECT_EQ(manager_.slots[2].state, kActorSlotFree);
  EXPECT_EQ(manager_.slotFigureIds[2], scene_data::kNoFigureId);
  PostActorBuildJob(&manager_, kActorSlots, &setup_.entries[0], nullptr);  // no such slot
  PostActorBuildJob(nullptr, 0, &setup_.entries[0], nullptr);
  EXPECT_EQ(manager_.busy, 0u);
}

}  // namespace
