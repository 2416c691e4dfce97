// The collision pass: two fighters' bodies pushed apart, elements kept in
// the play area, inside the ropes and out of the corner posts of the zone
// table, the floor
// and the contact bytes, the body list with its 64 entries, and the zone,
// ring-area and band rules on their own.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>

#include "engine/core/global_task_list.h"
#include "engine/core/heap_object.h"
#include "engine/core/tests/debug_log_capture.h"
#include "engine/foundation/heap_new.h"
#include "engine/math/matrix.h"
#include "match/arena/arena_object.h"
#include "match/arena/stage/task_gstg.h"
#include "match/arena/tests/arena_test_support.h"
#include "match/collision/stage_collision.h"
#include "match/collision/stage_contacts.h"
#include "match/collision/task_rctl.h"
#include "match/collision/task_refl.h"
#include "match/ring_data.h"
#include "match/stage/play_area_tracker.h"
#include "match/task_data.h"
#include "match/task_tags.h"
#include "render/scene/model_translation.h"
#include "tools/fixtures/trip_data_writer.h"

namespace {

using task_data::ZoneEntry;

class CollisionPassTest : public arena_test::ArenaTest {
 protected:
  CollisionPassTest() {
    PlaceFighters();
    const uintptr_t params[3] = {0, 0, 0};
    stage_ = NewHeapObject<TaskgSTG>(1u, params);
    ArenaObject = stage_;
    holder_.first = &root_;
    GlobalTaskList = &holder_;
    CreateTaskRCTL();
    rctl_ = GetTaskRCTL();
    ring_ = ConstructPlayAreaTracker(NewObjectBlock(sizeof(PlayAreaTracker)));
    ring_->halfWidthX = 200.0f;
    ring_->halfWidthZ = 200.0f;
    playAreaTracker = ring_;
    for (Actor* a : {&a_, &b_}) {
      auto* body = ConstructTaskREFL(NewObjectBlock(sizeof(TaskREFL)), &a->taskRoot, a, 21, kTagREFL);
      TaskAppend(&a->taskRoot, body);
      body->active = 1;
      body->shapes.elementCount = 1;
      RegisterReflWithRctl(body);
      bodies_.push_back(body);
    }
  }
  ~CollisionPassTest() override {
    for (TaskREFL* body : bodies_) DeleteTask(body, 1);
    DeleteTask(rctl_, 1);
    GlobalTaskList = nullptr;
    playAreaTracker = nullptr;
    DeletePlayAreaTracker(ring_, 1);
    ArenaObject = nullptr;
    DeleteTaskgSTG(stage_, 1);
  }
  // Body k's single element at (x, y, z) with the radius, the owner there too.
  void Place(int k, float x, float y, float z, float r) {
    ShapeElement& e = bodies_[size_t(k)]->shapes.elements[0];
    e.centre = {x, y, z, 1.0f};
    e.size = r;
    e.flags = 0;  // the construction's flag words (1: no vertical part) replaced, as the pose update does
    Actor* owner = bodies_[size_t(k)]->actor;
    owner->position = {x, 0.0f, z, 1.0f};
  }

  TaskgSTG* stage_ = nullptr;
  GlobalTaskListHolder holder_;
  TaskBase root_{0u};
  TaskRCTL* rctl_ = nullptr;
  PlayAreaTracker* ring_ = nullptr;
  std::vector<TaskREFL*> bodies_;
};

TEST_F(CollisionPassTest, TwoBodiesArePushedApartInsideTheRing) {
  ASSERT_NE(rctl_, nullptr);
  EXPECT_EQ(rctl_->bodyCount, 2);
  Place(0, -5.0f, -20.0f, 0.0f, 10.0f);
  Place(1, 5.0f, -20.0f, 0.0f, 10.0f);
  // The placed model follows with every matrix its skeleton has computed.
  struct TwoMatrices : ModelSkeleton {
    int32_t MatrixCount(const Vector3*) override { return 2; }
  } skeleton;
  Matrix4 first[3], second[3];
  for (Matrix4* m : {&first[0], &first[1], &first[2], &second[0], &second[1], &second[2]}) MatrixIdentity(m);
  ModelTransformFields attached{{-5.0f, 0.0f, 0.0f}, first, second, &skeleton};
  a_.attachedObject = &attached;
  RctlUpdate(rctl_);
  // 10 units of overlap: 5 each, along x.
  EXPECT_FLOAT_EQ(a_.position.x, -10.0f);
  EXPECT_FLOAT_EQ(b_.position.x, 10.0f);
  EXPECT_FLOAT_EQ(a_.bodyCorrection.x, -5.0f);
  EXPECT_FLOAT_EQ(attached.position.x, -10.0f);
  for (const Matrix4* m : {&first[0], &first[1], &second[0], &second[1]}) {
    EXPECT_FLOAT_EQ(m->at(3, 0), -5.0f);
    EXPECT_FLOAT_EQ(m->at(3, 1), 0.0f);
    EXPECT_FLOAT_EQ(m->at(3, 3), 1.0f);
  }
  // Past the skeleton's count nothing moves.
  EXPECT_FLOAT_EQ(first[2].at(3, 0), 0.0f);
  EXPECT_FLOAT_EQ(second[2].at(3, 0), 0.0f);
  // Apart now: a second frame moves nothing and resets the corrections.
  RctlUpdate(rctl_);
  EXPECT_FLOAT_EQ(a_.bodyCorrection.x, 0.0f);
  EXPECT_FLOAT_EQ(a_.position.x, -10.0f);
}

TEST_F(CollisionPassTest, ElementsAreKeptInTheRingAndOutOfTheCornerPosts) {
  // Fighter a stands past the ring's x side; b next to a corner post.
  Place(0, 195.0f, -20.0f, 0.0f, 10.0f);
  Place(1, 240.0f - 100.0f, -20.0f, 0.0f, 1.0f);
  RctlUpdate(rctl_);
  EXPECT_FLOAT_EQ(a_.position.x, 190.0f);  // back to the inner boundary (200 - 10)
  EXPECT_EQ(a_.ringContactByte, 1);
  EXPECT_EQ(ring_->blockDecreaseX, 1u);  // the push was toward -x

  // A keep-out zone armed for every element: an element just inside a post.
  b_.gridByte = 1;
  ShapeElement e{};
  e.centre = {249.0f, -20.0f, 244.0f, 1.0f};
  e.size = 2.0f;
  Vector4 out{0.0f, 0.0f, 0.0f, 1.0f};
  TestElementAgainstZoneTable(bodies_[1], &e, &out, task_data::kZoneTable);
  EXPECT_FLOAT_EQ(out.z, 245.0f - 2.0f - 244.0f);  // out of the post on its nearer side
  EXPECT_FLOAT_EQ(out.x, 0.0f);
}

TEST_F(CollisionPassTest, TheFloorLiftsASinkingElementAndAgesTheContacts) {
  Place(0, 0.0f, 5.0f, 0.0f, 10.0f);  // sunk 15 units into the floor
  Place(1, 100.0f, -50.0f, 0.0f, 10.0f);
  a_.contactBytes[3] = 0x01;
  RctlUpdate(rctl_);
  EXPECT_FLOAT_EQ(a_.position.y, -15.0f);
  EXPECT_EQ(a_.contactBytes[2], 1);  // landed
  EXPECT_FLOAT_EQ(bodies_[0]->groundHeight, 0.0f);
  EXPECT_EQ(bodies_[0]->shapes.elements[0].contactHistory & 1u, 1u);
  EXPECT_EQ(a_.contactBytes[3], 0x02);
  RctlUpdate(rctl_);
  EXPECT_EQ(a_.contactBytes[3], 0x05);  // the landing moved into the history
  // Both floor-clamp-off words keep the element where it is.
  a_.floorClampOff[0] = a_.floorClampOff[1] = 1;
  bodies_[0]->shapes.elements[0].centre.y = 5.0f;
  RctlUpdate(rctl_);
  EXPECT_FLOAT_EQ(bodies_[0]->shapes.elements[0].centre.y, 5.0f);
}

TEST_F(CollisionPassTest, ExemptionsAndInactiveBodies) {
  Place(0, -5.0f, -20.0f, 0.0f, 10.0f);
  Place(1, 5.0f, -20.0f, 0.0f, 10.0f);
  a_.pairExempt = 1;
  RctlUpdate(rctl_);
  EXPECT_FLOAT_EQ(a_.position.x, -5.0f);  // no pair test
  a_.pairExempt = 0;
  bodies_[1]->active = 0;
  RctlUpdate(rctl_);
  EXPECT_FLOAT_EQ(b_.position.x, 5.0f);
}

TEST_F(CollisionPassTest, TheListHoldsSixtyFourBodiesInOrder) {
  RemoveRctlBody(rctl_, bodies_[0]);
  EXPECT_EQ(rctl_->bodyCount, 1);
  EXPECT_EQ(rctl_->bodies[0], bodies_[1]);
  // A body registered again keeps its one entry.
  EXPECT_EQ(RctlAddBody(rctl_, bodies_[1]), 1);
  EXPECT_EQ(rctl_->bodyCount, 1);
  std::vector<std::unique_ptr<TaskREFL>> extra;
  for (int i = 0; i < 70; ++i) extra.push_back(std::make_unique<TaskREFL>(nullptr, nullptr, 1, kTagREFL));
  int32_t stored = 0;
  for (auto& body : extra) stored += RctlAddBody(rctl_, body.get());
  EXPECT_EQ(stored, kRctlBodySlots - 1);
  EXPECT_EQ(rctl_->bodyCount, kRctlBodySlots);
  RemoveRctlBody(rctl_, extra[1].get());
  EXPECT_EQ(rctl_->bodies[1], extra[0].get());
  EXPECT_EQ(rctl_->bodies[2], extra[2].get());
  rctl_->bodyCount = 0;  // the extra bodies go with the vector
}

TEST(ZoneTable, KeepInsideAndKeepOutRules) {
  engine_test::ArenaHeaps heaps(size_t(1) << 20);
  Actor owner;
  TaskREFL body(nullptr, &owner, 1, kTagREFL);
  ShapeElement e{};
  e.size = 2.0f;
  const ZoneEntry keepOut[] = {{0x0101, 0.0f, 0.0f, 10.0f, 10.0f, 0},
                               {task_data::kZoneTableEnd, 0, 0, 0, 0, 0}};
  owner.gridByte = 1;
  // Exactly touching (centre at xmin - r): no correction.
  e.centre = {-2.0f, 0.0f, 5.0f, 1.0f};
  Vector4 out{7.0f, 0.0f, 7.0f, 1.0f};
  TestElementAgainstZoneTable(&body, &e, &out, keepOut);
  EXPECT_EQ(out.x, 7.0f);
  EXPECT_EQ(out.z, 7.0f);
  // Equal penetration on both axes corrects z.
  e.centre = {-1.0f, 0.0f, -1.0f, 1.0f};
  TestElementAgainstZoneTable(&body, &e, &out, keepOut);
  EXPECT_FLOAT_EQ(out.z, -1.0f);
  EXPECT_EQ(out.x, 7.0f);
  // Zone byte 10 is never kept out.
  owner.gridByte = 10;
  out = {0.0f, 0.0f, 0.0f, 1.0f};
  TestElementAgainstZoneTable(&body, &e, &out, keepOut);
  EXPECT_EQ(out.z, 0.0f);
  // A keep-inside zone writes nothing for an element inside it.
  const ZoneEntry keepIn[] = {{0x0000, -50.0f, -50.0f, 50.0f, 50.0f, 0},
                              {task_data::kZoneTableEnd, 0, 0, 0, 0, 0}};
  owner.gridByte = 0;
  e.centre = {10.0f, 0.0f, 10.0f, 1.0f};
  out = {3.0f, 0.0f, 3.0f, 1.0f};
  TestElementAgainstZoneTable(&body, &e, &out, keepIn);
  EXPECT_EQ(out.x, 3.0f);
  e.centre = {60.0f, 0.0f, -70.0f, 1.0f};
  TestElementAgainstZoneTable(&body, &e, &out, keepIn);
  EXPECT_FLOAT_EQ(out.x, -10.0f);
  EXPECT_FLOAT_EQ(out.z, 20.0f);
  // A table that ends at once does nothing.
  const ZoneEntry empty[] = {{task_data::kZoneTableEnd, 0, 0, 0, 0, 0}};
  TestElementAgainstZoneTable(&body, &e, &out, empty);
  EXPECT_FLOAT_EQ(out.x, -10.0f);
}

TEST_F(CollisionPassTest, RingAreaPushesBackExactlyToTheInnerBoundary) {
  ring_->halfWidthX = 10.0f;
  ShapeElement e{};
  e.size = 2.0f;
  e.centre = {9.5f, 0.0f, 0.0f, 1.0f};
  Vector4 out{0.0f, 0.0f, 0.0f, 1.0f};
  KeepElementInRingArea(bodies_[0], &e, &out);
  EXPECT_FLOAT_EQ(out.x, -1.5f);
  e.centre.x = -9.5f;
  out = {0.0f, 0.0f, 0.0f, 1.0f};
  KeepElementInRingArea(bodies_[0], &e, &out);
  EXPECT_FLOAT_EQ(out.x, 1.5f);
  // On the boundary counts as inside.
  e.centre.x = 8.0f;
  out = {0.0f, 0.0f, 0.0f, 1.0f};
  KeepElementInRingArea(bodies_[0], &e, &out);
  EXPECT_EQ(out.x, 0.0f);
}

TEST_F(CollisionPassTest, CollisionObjectsPushTheElementAndMarkTheOtherActor) {
  // One region under the element: kind 3, attribute 3, group 0x0A.
  fixtures::TripRegionSpec region;
  const float triangle[6] = {-50.0f, -50.0f, 50.0f, -50.0f, 0.0f, 50.0f};
  std::copy(std::begin(triangle), std::end(triangle), region.triangle);
  region.halfSize = 60.0f;
  region.kind = 3;
  region.attribute = 3;
  region.group = 0x0A;
  const std::vector<uint8_t> data = fixtures::WriteTripShapeData({region});
  TaskTRIP* regions = NewTaskTRIP(data.data(), uint32_t(data.size()));
  ASSERT_NE(regions, nullptr);
  ArenaCollisionObject object;
  object.owner = &b_;
  object.ownerId = 77;
  object.regions = regions;
  object.surface[0] = 0x5A;
  ArenaCollisionObject* list[] = {&object};
  ArenaCollisionList objects{list, 1, 0};
  ArenaCollision collision;
  collision.objects = &objects;
  gArenaCollision = &collision;
  ShapeElement e{};
  e.centre = {0.0f, -25.0f, 0.0f, 1.0f};
  e.size = 10.0f;
  Vector4 out{0.0f, 0.0f, 0.0f, 1.0f};
  TestElementAgainstStage(bodies_[0], &e, &out);
  EXPECT_FLOAT_EQ(out.y, 15.0f);  // set onto the region's surface
  EXPECT_EQ(a_.contactActor, &b_);
  EXPECT_EQ(a_.contactBytes[5], 0x0A);
  EXPECT_EQ(a_.contactBytes[4], 3);
  EXPECT_EQ(a_.surfaceRecord[0], 0x5A);
  // The owner's own objects are skipped.
  a_.serialNumber = 77;
  e.centre = {0.0f, -25.0f, 0.0f, 1.0f};
  out = {0.0f, 0.0f, 0.0f, 1.0f};
  TestElementAgainstStage(bodies_[0], &e, &out);
  EXPECT_EQ(out.y, 0.0f);
  gArenaCollision = nullptr;
  TaskTRIPDelete(regions, 1);
}

// The ropes hold a fighter in the ring wherever the play area's centre has
// followed the fighters to: an element past two ropes goes back, through the
// whole pass, to the ring's inner boundary (the ropes less its radius),
// while the play area, centred on the element, pushes nothing.
TEST_F(CollisionPassTest, TheRopesHoldAFighterWhereverThePlayAreaHasFollowedTheFighters) {
  ring_->halfWidthX = ring_->halfWidthZ = kPlayAreaHalfWidth;
  constexpr float r = 10.0f;
  const float pastX = -kRingHalfSize - 5.0f, pastZ = kRingHalfSize + 7.0f;
  ring_->centre.x = pastX;
  ring_->centre.z = pastZ;
  Place(0, pastX, -20.0f, pastZ, r);
  b_.stageExempt = 1;  // the other fighter stays out of the way
  RctlUpdate(rctl_);
  EXPECT_FLOAT_EQ(a_.position.x, -(kRingHalfSize - r));
  EXPECT_FLOAT_EQ(a_.position.z, kRingHalfSize - r);
  EXPECT_FLOAT_EQ(bodies_[0]->shapes.elements[0].centre.x, -(kRingHalfSize - r));
  // Back on the boundary the next frame: inside, nothing moves.
  RctlUpdate(rctl_);
  EXPECT_FLOAT_EQ(a_.position.x, -(kRingHalfSize - r));
  EXPECT_FLOAT_EQ(a_.bodyCorrection.x, 0.0f);
  // A fighter outside the ring (zone byte 1) is not held by the ropes.
  b_.stageExempt = 0;
  b_.gridByte = 1;
  a_.stageExempt = 1;
  Place(1, kRingHalfSize + 50.0f, -20.0f, 0.0f, r);
  ring_->centre.x = b_.position.x;
  ring_->centre.z = 0.0f;
  RctlUpdate(rctl_);
  EXPECT_FLOAT_EQ(b_.position.x, kRingHalfSize + 50.0f);
}

// The debug log names an actor when the stage begins to hold it back, once
// however long the hold lasts, and again when it lets it go, with the
// farthest the actor stood from the ring's centre.
TEST_F(CollisionPassTest, ThePassNamesAStageHoldAsItBeginsAndAsItEnds) {
  engine_test::DebugLogCapture lines;
  a_.tableIndex = 0;
  b_.tableIndex = 1;
  ring_->halfWidthX = ring_->halfWidthZ = 100.0f;
  Place(0, -110.0f, -20.0f, 0.0f, 10.0f);  // past the play area's x side
  Place(1, 0.0f, -20.0f, 50.0f, 10.0f);
  RctlUpdate(rctl_);
  EXPECT_EQ(lines.Text(), "stage: actor 0 held at (-90.0, 0.0)\n");
  // Pushed out again on the next frames: the same hold.
  for (float x : {-95.0f, -92.0f}) {
    bodies_[0]->shapes.elements[0].centre.x = x - 5.0f;
    a_.position.x = x;
    RctlUpdate(rctl_);
  }
  EXPECT_EQ(lines.Text().find(" held ", 20), std::string::npos) << lines.Text();
  // Inside now: let go, the farthest out on x the first frame's place.
  RctlUpdate(rctl_);
  EXPECT_NE(lines.Text().find("stage: actor 0 let go, held at most 90.0 out on x and 0.0 on z\n"),
            std::string::npos)
      << lines.Text();
  // A body taken out of the pass while held leaves unnamed.
  Place(0, -110.0f, -20.0f, 0.0f, 10.0f);
  RctlUpdate(rctl_);
  const size_t before = lines.Text().size();
  RemoveRctlBody(rctl_, bodies_[0]);
  RctlUpdate(rctl_);
  EXPECT_EQ(lines.Text().size(), before) << lines.Text();
  EXPECT_EQ(rctl_->holdCount, 0);
  RegisterReflWithRctl(bodies_[0]);
}

}  // namespace
