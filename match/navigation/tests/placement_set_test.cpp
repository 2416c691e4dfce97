// The actor placement set: the loader over tools-written and damaged data,
// the sorting by role, the fixed and default spots, the actor selection and
// the placement run with its 'YNav' rebuild.
#include "match/navigation/placement_set.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/heap_object.h"
#include "engine/core/tests/test_heaps.h"
#include "engine/foundation/heap_new.h"
#include "match/actor_table.h"
#include "match/actors/actor.h"
#include "match/actors/task_cope.h"
#include "match/actors/tests/actor_status_flags.h"
#include "match/motion/float_kernels.h"
#include "match/navigation/navigation_data.h"
#include "match/task_tags.h"
#include "match/ynav_manager.h"
#include "tools/fixtures/actor_placement_writer.h"

namespace {

using fixtures::ActorPlacementEntrySpec;
using fixtures::ActorPlacementRecordSpec;

// Gives each test an empty actor table, its own heaps and an empty set. Actors are added by role
// and side, and records are written by the fixture writer and read back through the real loader.
class PlacementSetTest : public ::testing::Test {
 protected:
  PlacementSetTest() {
    // The table is global, so it is cleared both before and after a test; otherwise its entries
    // would point at actors of a finished one.
    ClearActorTable();
    ConstructPlacementSet(&set_);
  }
  ~PlacementSetTest() override {
    // Records and task lists are released in the body, while the actors and the heaps still exist;
    // the members go only after it.
    FreeHeldBlock(&set_);
    for (auto& a : actors_) {
      DeleteTaskList(a->auxTaskList);
      DeleteTaskList(&a->taskRoot);
    }
    ClearActorTable();
  }
  Actor* AddActor(int32_t role, uint32_t side = 0) {
    actors_.push_back(std::make_unique<Actor>());
    // The pointer stays valid when the vector grows, because the vector moves the owning pointers
    // and not the actors.
    Actor* a = actors_.back().get();
    a->roleCode = role;
    a->sideWord = side;
    // The slot is the order of adding, so the first actor added is also the first one the sort
    // sees.
    SetActorTableEntry(int32_t(actors_.size()) - 1, a);
    return a;
  }
  void AddCope(Actor* a) {
    TaskCOPE* cope = ConstructTaskCOPE(NewObjectBlock(sizeof(TaskCOPE)), a);
    a->auxTaskList->Append(cope);
  }
  static int32_t YNavTasks(Actor* a) {
    TaskBase* list = GetCopeContainer(a);
    int32_t n = 0;
    // The walk starts after the list head, which is not counted.
    for (TaskBase* m = list != nullptr ? list->next : nullptr; m != nullptr; m = m->next)
      n += m->tag == kTagYNav;
    return n;
  }
  void Load(const std::vector<ActorPlacementRecordSpec>& records) {
    data_ = fixtures::WriteActorPlacement(records);
    // A failed ASSERT leaves only this helper; the calling test would go on with an empty set.
    ASSERT_TRUE(LoadPlacementRecords(&set_, ByteView(data_)));
  }

  // Declared first so that it is destroyed last, after everything that may hold blocks from it.
  engine_test::ArenaHeaps heaps_{size_t(4) << 20};
  PlacementSet set_;
  std::vector<std::unique_ptr<Actor>> actors_;
  std::vector<uint8_t> data_;
};

ActorPlacementRecordSpec Record(std::initializer_list<ActorPlacementEntrySpec> entries) {
  ActorPlacementRecordSpec r;
  int32_t k = 0;
  for (const ActorPlacementEntrySpec& e : entries) r.entries[k++] = e;
  return r;
}

TEST_F(PlacementSetTest, TheLoaderReadsTheLittleEndianFieldsOnce) {
  // The spec lists selector, x, y, z, angle, spare and spareWord, which is not the byte order of
  // the data, where the spares follow the selector. The distinct values would show a swapped
  // field.
  ActorPlacementRecordSpec a = Record({{1, -300, 20, 310, -1024, 7, -5}, {6, 1, 2, 3, 4}});
  a.recordWord = 0x01020304;
  // 32767 and -32768 are the ends of int16, so a wrong sign or width in the decoding would show.
  ActorPlacementRecordSpec b = Record({{3, 32767, -32768, 0, 2048}});
  Load({a, b});
  ASSERT_EQ(set_.recordCount, 2);
  const PlacementEntry& e = set_.records[0].entries[0];
  EXPECT_EQ(set_.records[0].recordWord, 0x01020304u);
  EXPECT_EQ(e.selector, 1);
  EXPECT_EQ(e.spare, 7);
  EXPECT_EQ(e.spareWord, -5);
  EXPECT_EQ(e.x, -300);
  EXPECT_EQ(e.y, 20);
  EXPECT_EQ(e.z, 310);
  EXPECT_EQ(e.angle, -1024);
  EXPECT_EQ(set_.records[0].entries[1].selector, 6);
  EXPECT_EQ(set_.records[1].entries[0].x, 32767);
  EXPECT_EQ(set_.records[1].entries[0].y, -32768);
  // A second load keeps the first records.
  const std::vector<uint8_t> other = fixtures::WriteActorPlacement({Record({{4, 9, 9, 9, 9}})});
  EXPECT_TRUE(LoadPlacementRecords(&set_, ByteView(other)));
  EXPECT_EQ(set_.recordCount, 2);
  EXPECT_EQ(set_.records[0].entries[0].x, -300);
}

TEST_F(PlacementSetTest, DamagedDataLoadsNothing) {
  struct Case {
    const char* name;
    std::vector<uint8_t> data;
    bool accepted;
  };
  // Two records need 184 bytes, so losing one byte makes the second record incomplete, and the
  // first is not loaded either.
  std::vector<uint8_t> cut = fixtures::WriteActorPlacement({Record({{1}}), Record({{1}})});
  cut.pop_back();
  // Six bytes end inside the count at offsets 4 to 7. The huge count fails the int32 limit, and a
  // count of 2 over one record asks for 184 bytes where 96 are there. A count of 0 is accepted but
  // stores nothing, so one set can serve all the cases.
  const Case cases[] = {
      {"empty", {}, false},
      {"header cut", {1, 2, 3, 4, 5, 6}, false},
      {"count of 0", fixtures::WriteActorPlacement({}), true},
      {"a record short", cut, false},
      {"a huge count", fixtures::WriteActorPlacement({Record({{1}})}, 0xFFFFFFFFll), false},
      {"count above the records", fixtures::WriteActorPlacement({Record({{1}})}, 2), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LoadPlacementRecords(&set_, ByteView(c.data)), c.accepted);
    EXPECT_EQ(set_.recordCount, 0);
    EXPECT_EQ(set_.records, nullptr);
  }
}

TEST_F(PlacementSetTest, TheRecordPicksActorsByRoleListAndSide) {
  // Roles 5 and 0 share the other list in slot order, so the two selector-1 entries take them in
  // turn. The selector-2 entries at k = 2 and 3 then ask for sides 0 and 1. Side 1 is added first
  // to show that the side decides and not the order in the list.
  Actor* role5 = AddActor(5);
  Actor* role0 = AddActor(0);
  Actor* side1 = AddActor(2, 1);
  Actor* side0 = AddActor(2, 0);
  Load({Record({{1, 10, 0, 20, 0}, {1, 30, 0, 40, 0}, {2, 50, 0, 60, 0}, {2, 70, 0, 80, 1024}})});
  ApplyPlacementRecord(&set_, 0);
  EXPECT_EQ(role5->position.x, 10.0f * kPlacementPositionScale);
  EXPECT_EQ(role0->position.x, 30.0f * kPlacementPositionScale);
  EXPECT_EQ(side0->position.x, 50.0f * kPlacementPositionScale);
  EXPECT_EQ(side1->position.x, 70.0f * kPlacementPositionScale);
  EXPECT_EQ(side1->position.z, 80.0f * kPlacementPositionScale);
  // The place point follows x and z.
  EXPECT_EQ(side1->positionSource->x, side1->position.x);
  // The expected value has no wrap step, so this angle has to lie inside the wrap bounds.
  EXPECT_FLOAT_EQ(side1->facingAngle, 1024.0f * kPlacementPositionScale * kPlacementAngleScale);
  EXPECT_EQ(side1->quadrantIndex, QuadrantOfPoint(side1->position));
  EXPECT_EQ(side1->sideIndex, DominantAxisOfPoint(side1->position));
  // Inside the centre square the floor height is the idle one.
  EXPECT_EQ(role5->position.y, SelectActorFloatByPosition(role5));
}

TEST_F(PlacementSetTest, TheSelectorsAndTheirExhaustedLists) {
  Actor* other = AddActor(0);
  Actor* third = AddActor(3);
  Actor* lead = AddActor(1);
  SortPlacementActors(&set_);
  EXPECT_EQ(set_.lead, lead);
  EXPECT_EQ(lead->rolePlacedFlag, 1);
  EXPECT_EQ(PickPlacementActor(&set_, 6, 0), lead);
  EXPECT_EQ(PickPlacementActor(&set_, 3, 0), third);
  // The previous pick moved the cursor to 1, where the list entry is null.
  EXPECT_EQ(PickPlacementActor(&set_, 3, 1), nullptr);  // exhausted
  // Selector 4 draws on the same list and cursor as selector 1, so it leaves nothing for the next
  // check.
  EXPECT_EQ(PickPlacementActor(&set_, 4, 0), other);
  EXPECT_EQ(PickPlacementActor(&set_, 1, 1), nullptr);
  for (uint8_t selector : {0, 5, 7, 255})
    EXPECT_EQ(PickPlacementActor(&set_, selector, 0), nullptr) << selector;
  // A selector-2 entry before the cursor places nobody; no role-2 actor of
  // the side: nobody either.
  set_.otherCursor = 3;
  EXPECT_EQ(PickPlacementActor(&set_, 2, 1), nullptr);
  set_.otherCursor = 0;
  EXPECT_EQ(PickPlacementActor(&set_, 2, 1), nullptr);
}

TEST_F(PlacementSetTest, FixedSpotsDefaultSpotsAndTheControlCopy) {
  Actor* fixed = AddActor(4);
  Actor* copy = AddActor(6);
  Actor* other = AddActor(0);
  copy->savedStatusRecord = StatusFlags(1, 2, 3, 4);
  // Recognisable values, so that a stray placement of the control copy would show.
  copy->position = Vector4{5.0f, 6.0f, 7.0f, 1.0f};
  ApplyPlacementRecord(&set_, 0);  // nothing loaded: sort, defaults, rebuild
  EXPECT_EQ(fixed->position.x, kPlacementFixedSpots[0].x);
  EXPECT_EQ(fixed->position.z, kPlacementFixedSpots[0].z);
  EXPECT_EQ(fixed->heightMode, 1);
  EXPECT_EQ(fixed->rolePlacedFlag, 1);
  EXPECT_EQ(fixed->statusRecord.word8, 1u);
  EXPECT_EQ(fixed->savedStatusRecord.word8, 1u);
  EXPECT_EQ(fixed->recordR1Word, 1u);
  // The control copy is not placed; its spare record replaces its own.
  EXPECT_EQ(copy->position.x, 5.0f);
  EXPECT_EQ(copy->statusRecord.recordPresent, 1u);
  EXPECT_EQ(copy->statusRecord.bodyPresent, 0u);
  EXPECT_EQ(copy->statusRecord.controlCopyMark, 1u);
  EXPECT_EQ(copy->statusRecord.wordD, 1u);
  EXPECT_EQ(copy->rolePlacedFlag, 1);
  // The actor sits in table slot 2 but is first in the other list, and the list index selects the
  // spot.
  EXPECT_EQ(other->position.x, kPlacementDefaultSpots[0].x);
  EXPECT_EQ(other->position.z, kPlacementDefaultSpots[0].z);
  EXPECT_EQ(other->facingAngle, kPlacementDefaultSpots[0].heading);
  // A record index past the records places nobody beyond the defaults.
  Load({Record({{1, 10, 0, 10, 0}})});
  // One record makes 0 the only valid index, so 1 and -1 test both sides of the range.
  ApplyPlacementRecord(&set_, 1);
  EXPECT_EQ(other->position.x, kPlacementDefaultSpots[0].x);
  ApplyPlacementRecord(&set_, -1);
  EXPECT_EQ(other->position.x, kPlacementDefaultSpots[0].x);
}

TEST_F(PlacementSetTest, EveryActorGetsAFreshYNavTask) {
  Actor* placed = AddActor(0);
  // Role 3 without a selector-3 entry: this actor is sorted but not placed, and must still get its
  // task.
  Actor* unplaced = AddActor(3);
  AddCope(placed);
  AddCope(unplaced);
  Load({Record({{1, 10, 0, 10, 0}})});
  ApplyPlacementRecord(&set_, 0);
  EXPECT_EQ(YNavTasks(placed), 1);
  EXPECT_EQ(YNavTasks(unplaced), 1);
  // The second run must replace the task; adding another would make the count 2.
  ApplyPlacementRecord(&set_, 0);
  EXPECT_EQ(YNavTasks(placed), 1);
}

TEST_F(PlacementSetTest, TheBootsSetIsMadeOnce) {
  PlacementSet* set = CreatePlacementSet();
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(CreatePlacementSet(), set);
  EXPECT_EQ(gPlacementSet, set);
  DestroyPlacementSet();
  EXPECT_EQ(gPlacementSet, nullptr);
  // The pointer is already null here, so a repeated release has to return without freeing
  // anything.
  DestroyPlacementSet();
}

}  // namespace
