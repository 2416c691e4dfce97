// The fighters' collision bodies: construction, reset, registration and
// teardown; the pose update on the owner's skeleton with its limb
// switches; the contact resolution of two bodies in the collision pass
// with its filters, shares, pusher records and the 'SYNC' drag.
#include "match/collision/task_refl.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/global_task_list.h"
#include "engine/core/heap_object.h"
#include "engine/core/log_lines.h"
#include "engine/core/tests/debug_log_capture.h"
#include "engine/core/tests/test_heaps.h"
#include "engine/math/matrix.h"
#include "match/actors/actor.h"
#include "match/collision/collision_data.h"
#include "match/collision/task_rctl.h"
#include "match/fighter/control_record.h"
#include "match/fighter/task_sync.h"
#include "match/joints/joint_element_data.h"
#include "match/joints/refl_shape_defs.h"
#include "match/task_tags.h"

namespace {

using namespace collision_data;

class ReflTest : public ::testing::Test {
 protected:
  ReflTest() {
    holder_.first = &root_;
    GlobalTaskList = &holder_;
    CreateTaskRCTL();
    rctl_ = GetTaskRCTL();
    for (int k = 0; k < 3; ++k) {
      actors_[k] = std::make_unique<Actor>();
      actors_[k]->motionMode = 0;
      MatrixIdentity(&nodes_[k]);
      actors_[k]->bonePointersA[0] = &nodes_[k];
    }
  }
  ~ReflTest() override {
    for (TaskREFL* body : bodies_) DeleteTaskREFL(body, 1);
    if (rctl_ != nullptr) DeleteTaskRCTL(rctl_, 1);
    GlobalTaskList = nullptr;
  }
  TaskREFL* Build(int k, uint32_t n = 21) {
    auto* body = ConstructTaskREFL(AllocHeapBlock(sizeof(TaskREFL), kAllocObject), &actors_[k]->taskRoot,
                                   actors_[k].get(), n, kTagREFL);
    bodies_.push_back(body);
    return body;
  }
  // Body k: registered, armed, one sphere of radius r at (x, y, z) (the
  // owner's root there too, on the floor), the others off.
  TaskREFL* Placed(int k, float x, float z, float r) {
    TaskREFL* body = Build(k);
    Actor* a = actors_[k].get();
    a->position = {x, 0.0f, z, 1.0f};
    nodes_[k].at(3, 0) = x;
    nodes_[k].at(3, 2) = z;
    for (ReflShapeDef& def : body->shapeDefs) def.offSwitch = 1;
    body->shapeDefs[0].offSwitch = 0;
    body->shapeDefs[0].shapeSize = r;
    body->shapeDefs[0].localOffset[1] = 20.0f;
    body->shapeDefs[0].flagWord = 0;
    body->Restart();
    RegisterReflWithRctl(body);
    body->active = 1;
    UpdateTaskREFL(body);
    return body;
  }
  Actor& A(int k) { return *actors_[k]; }

  engine_test::ArenaHeaps heaps_{size_t(4) << 20};
  GlobalTaskListHolder holder_;
  TaskBase root_{0u};
  TaskRCTL* rctl_ = nullptr;
  std::unique_ptr<Actor> actors_[3];
  Matrix4 nodes_[3];
  std::vector<TaskREFL*> bodies_;
};

TEST_F(ReflTest, ConstructionBuildsTwentyOneElementsUsesFourteenAndStaysInert) {
  TaskREFL* body = Build(0);
  EXPECT_EQ(body->shapes.capacity, 21);
  EXPECT_EQ(body->shapes.elementCount, 14);
  EXPECT_EQ(body->active, 0u);
  EXPECT_EQ(body->payload, body);
  EXPECT_EQ(body->modeZeroOwner, &A(0));  // mode word 0
  const uint32_t flags[4] = {0x01, 0x11, 0x01, 0x12};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(body->shapes.elements[i].flags, flags[i]) << i;
  EXPECT_EQ(body->shapes.elements[13].flags, 0x01u);
  EXPECT_EQ(body->shapes.elements[14].flags, 0u);  // built, never used
  EXPECT_EQ(rctl_->bodyCount, 0);                  // not listed yet
  A(1).motionMode = 1;
  EXPECT_EQ(Build(1)->modeZeroOwner, nullptr);

  body->shapes.elements[2].contactHistory = 5;
  body->shapes.elements[2].size = 3.0f;
  body->groundHeight = 7.0f;
  body->active = 1;
  ResetTaskREFL(body);
  for (int i = 0; i < 14; ++i) {
    const ShapeElement& e = body->shapes.elements[i];
    EXPECT_EQ(e.centre.w, 1.0f);
    EXPECT_EQ(e.size, 0.0f);
    EXPECT_EQ(e.flags, 0u);
    EXPECT_EQ(e.contactHistory, 0u);
  }
  EXPECT_EQ(body->groundHeight, 0.0f);
  EXPECT_EQ(body->active, 0u);
}

TEST_F(ReflTest, TheSyncPayloadIsFoundInTheOwnersList) {
  TaskSYNC* sync = ConstructTaskSYNC(AllocHeapBlock(sizeof(TaskSYNC), kAllocObject), &A(0));
  TaskAppend(&A(0).taskRoot, sync);
  TaskREFL* body = Build(0);
  EXPECT_EQ(body->syncObject, sync);
  EXPECT_EQ(Build(1)->syncObject, nullptr);
  TaskUnlink(sync);
  DeleteTaskSYNC(sync, 1);
}

TEST_F(ReflTest, DestroyingABodyTakesItOutOfTheListKeepingTheOthersOrder) {
  TaskREFL* first = Build(0);
  TaskREFL* second = Build(1);
  TaskREFL* never = Build(2);
  RegisterReflWithRctl(first);
  RegisterReflWithRctl(second);
  ASSERT_EQ(rctl_->bodyCount, 2);
  bodies_.erase(bodies_.begin());
  DeleteTaskREFL(first, 1);
  EXPECT_EQ(rctl_->bodyCount, 1);
  EXPECT_EQ(rctl_->bodies[0], second);
  bodies_.pop_back();
  DeleteTaskREFL(never, 1);  // never listed: the list stays
  EXPECT_EQ(rctl_->bodyCount, 1);
  // Flags 0 destroys without freeing: the block is the caller's.
  alignas(TaskREFL) unsigned char storage[sizeof(TaskREFL)];
  TaskREFL* local = ConstructTaskREFL(storage, nullptr, nullptr, 21, kTagREFL);
  EXPECT_EQ(DeleteTaskREFL(local, 0), local);
}

TEST_F(ReflTest, PoseUpdatePlacesTheSpheresOnTheSkeletonAndTheGroundSphereUnderTheFeet) {
  TaskREFL* body = Build(0);
  Actor& a = A(0);
  a.position = {0.0f, 3.0f, 0.0f, 1.0f};
  nodes_[0].at(3, 0) = 10.0f;
  nodes_[0].at(3, 1) = 100.0f;
  nodes_[0].at(3, 2) = -4.0f;
  body->shapeDefs[2] = ReflShapeDef{0, 5.0f, {}, {1.0f, 2.0f, 3.0f, 1.0f}, 0, 0x205, {}};
  body->shapeDefs[5] = ReflShapeDef{0, 6.0f, {}, {0.0f, 0.0f, 0.0f, 1.0f}, 1, 0x1, {}};
  body->shapeDefs[7] = ReflShapeDef{40, 6.0f, {}, {0.0f, 0.0f, 0.0f, 1.0f}, 0, 0x1, {}};  // past the table
  a.firstLimitPusher = &A(1);
  a.actionId = 20500;
  body->shapes.elementCount = 3;
  UpdateTaskREFL(body);
  const ShapeElement* e = body->shapes.elements;
  EXPECT_EQ(e[2].centre.x, 11.0f);
  EXPECT_EQ(e[2].centre.y, 102.0f);
  EXPECT_EQ(e[2].centre.z, -1.0f);
  EXPECT_EQ(e[2].centre.w, 1.0f);
  EXPECT_EQ(e[2].size, 5.0f);
  EXPECT_EQ(e[2].flags, 0x201u);   // bit 0x4 cleared
  EXPECT_EQ(e[5].centre.w, 0.0f);  // off switch: inactive, radius kept
  EXPECT_EQ(e[5].size, 6.0f);
  EXPECT_EQ(e[7].size, 0.0f);  // no such node: off
  EXPECT_EQ(e[7].centre.w, 0.0f);
  EXPECT_EQ(e[13].centre.x, 10.0f);
  EXPECT_EQ(e[13].centre.z, -4.0f);
  EXPECT_FLOAT_EQ(e[13].centre.y + e[13].size, 3.0f);  // top at the floor
  EXPECT_EQ(a.firstLimitPusher, nullptr);
  EXPECT_EQ(body->shapes.elementCount, 14);
  // Element 4 above the ground sphere's top takes 0x11; level with it keeps
  // the table's flags.
  EXPECT_EQ(e[4].flags, 0x11u);
  body->shapeDefs[4].localOffset[1] = -100.0f + 3.0f;
  body->shapeDefs[4].flagWord = 0x21;
  body->shapeDefs[4].shapeSize = 0.0f;
  UpdateTaskREFL(body);
  EXPECT_EQ(e[4].flags, 0x21u);
}

TEST_F(ReflTest, LimbSwitches) {
  struct Case {
    int32_t mode, action, limbs[3];
    std::vector<int> off;
  };
  const Case cases[] = {
      {0, 20500, {0, 0, 0}, {}},
      {0, 20523, {0, 0, 0}, {}},
      {0, 20499, {0, 0, 0}, {8, 12}},
      {0, 20524, {0, 0, 0}, {8, 12}},
      {0, 20510, {0, 3, 3}, {6, 7, 8, 10, 11, 12}},
      {0, 20510, {3, 2, 4}, {0}},
      {1, 1, {3, 3, 3}, {}},
  };
  TaskREFL* body = Build(0);
  for (ReflShapeDef& def : body->shapeDefs) def.shapeSize = 1.0f;
  for (const Case& c : cases) {
    A(0).motionMode = c.mode;
    A(0).actionId = c.action;
    for (int k = 0; k < 3; ++k) A(0).limbCollisionState[k] = c.limbs[k];
    UpdateTaskREFL(body);
    for (int i = 0; i < 14; ++i) {
      const bool off = std::find(c.off.begin(), c.off.end(), i) != c.off.end();
      EXPECT_EQ(body->shapes.elements[i].size, off ? 0.0f : 1.0f) << c.action << " element " << i;
      EXPECT_EQ(body->shapes.elements[i].centre.w, off ? 0.0f : 1.0f) << c.action << " element " << i;
    }
  }
}

TEST_F(ReflTest, OneFramePartsTwoOverlappingFighters) {
  Placed(0, -5.0f, 0.0f, 10.0f);
  Placed(1, 5.0f, 0.0f, 10.0f);
  RctlUpdate(rctl_);
  // 10 of overlap: half each, along the line between them.
  EXPECT_FLOAT_EQ(A(0).position.x, -10.0f);
  EXPECT_FLOAT_EQ(A(1).position.x, 10.0f);
  EXPECT_NEAR(A(0).position.z, 0.0f, 1e-5f);
  EXPECT_FLOAT_EQ(A(0).bodyCorrection.x, -5.0f);
  const ShapeElement& ea = bodies_[0]->shapes.elements[0];
  const ShapeElement& eb = bodies_[1]->shapes.elements[0];
  EXPECT_EQ(FloatKernelO(ea, eb), 0);  // the spheres moved with them
  // Each pushed past the first limit by the other; not past the second
  // (5 > K6 as chosen: recorded).
  EXPECT_EQ(A(0).firstLimitPusher, &A(1));
  EXPECT_EQ(A(1).firstLimitPusher, &A(0));
  EXPECT_EQ(A(0).secondLimitPusher, 5.0f > kReflSecondLimit ? &A(1) : nullptr);
}

TEST_F(ReflTest, PushesAlongTheDiagonalToo) {
  Placed(0, 0.0f, 0.0f, 5.0f);
  Placed(1, 3.0f, 4.0f, 5.0f);  // 5 apart: 5 of overlap
  RctlUpdate(rctl_);
  EXPECT_NEAR(A(0).position.x, -1.5f, 1e-4f);
  EXPECT_NEAR(A(0).position.z, -2.0f, 1e-4f);
  EXPECT_NEAR(A(1).position.x, 4.5f, 1e-4f);
  EXPECT_NEAR(A(1).position.z, 6.0f, 1e-4f);
}

TEST_F(ReflTest, PairFilters) {
  struct Case {
    const char* what;
    uint32_t flagsA, flagsB;
    float radiusB, gap;
    bool fourteen, moves;
  };
  const Case cases[] = {
      {"plain", 0, 0, 10.0f, 10.0f, true, true},
      {"0x40 with fourteen in use", 0x40, 0, 10.0f, 10.0f, true, false},
      {"0x40 on B with fourteen in use", 0, 0x40, 10.0f, 10.0f, true, false},
      {"0x40 with fewer in use", 0x40, 0, 10.0f, 10.0f, false, true},
      {"B's radius 0", 0, 0, 0.0f, 5.0f, true, false},
      {"both 0x400", 0x400, 0x400, 10.0f, 10.0f, true, false},
      {"one 0x400", 0x400, 0, 10.0f, 10.0f, true, true},
      {"exactly touching", 0, 0, 10.0f, 20.0f, true, false},
  };
  for (const Case& c : cases) {
    for (TaskREFL* body : bodies_) DeleteTaskREFL(body, 1);
    bodies_.clear();
    TaskREFL* a = Placed(0, 0.0f, 0.0f, 10.0f);
    TaskREFL* b = Placed(1, c.gap, 0.0f, c.radiusB);
    a->shapes.elements[0].flags = c.flagsA;
    b->shapes.elements[0].flags = c.flagsB;
    if (!c.fourteen) a->shapes.elementCount = b->shapes.elementCount = 13;
    FloatKernelU(&a->shapes);
    FloatKernelU(&b->shapes);
    ResolveReflContact(a, b);
    EXPECT_EQ(A(0).position.x != 0.0f, c.moves) << c.what;
  }
}

// The shares of one contact (10 of overlap: a push of 10 x K1 along x):
// the other's word B reduces a share, the word at +96 picks which reduced
// share; the 0x200 rule pins one body or scales A's share; a 0x4 element
// does not push an actor in motion mode 1.
TEST_F(ReflTest, SharesOfAContact) {
  const float push = -10.0f * kReflDepthFactor;  // towards -x for A
  struct Case {
    const char* what;
    int32_t wordBA, wordBB, wordAA, wordAB;  // controlRecord words B and A of A and B
    bool partnerA, partnerB;
    uint32_t flagsA, flagsB;
    int32_t modeA;
    float shareA, shareB;
  };
  const Case cases[] = {
      {"plain", 0, 0, 0, 0, false, false, 0, 0, 0, 1.0f, kReflShareBFull},
      {"B's word B", 0, 1, 0, 0, false, false, 0, 0, 0, kReflHalving * kReflShareA, kReflShareBFull},
      {"B's word B, A's +96", 0, 1, 0, 0, true, false, 0, 0, 0, kReflHalving * kReflDepthFactor,
       kReflShareBFull},
      {"A's word B", 1, 0, 0, 0, false, false, 0, 0, 0, 1.0f, kReflHalving * kReflShareB},
      {"A's word B, B's +96", 1, 0, 0, 0, false, true, 0, 0, 0, 1.0f, kReflHalving * kReflShareBPartner},
      {"0x200 on A, B with word A: A pinned", 0, 0, 0, 1, false, false, 0x200, 0, 0, 0.0f, kReflShareBFull},
      {"0x200 on A, B without words", 0, 0, 0, 0, false, false, 0x200, 0, 0, kReflShareA, kReflShareBFull},
      {"0x200 on B, A with word A: B pinned", 0, 0, 1, 0, false, false, 0, 0x200, 0, 1.0f, 0.0f},
      {"0x200 on B, A without words", 0, 0, 0, 0, false, false, 0, 0x200, 0, 1.0f, kReflShareBFull},
      {"0x4 on B, A in mode 1", 0, 0, 0, 0, false, false, 0, 0x4, 1, 0.0f, 0.0f},
      {"0x4 on B, A in mode 0", 0, 0, 0, 0, false, false, 0, 0x4, 0, 1.0f, kReflShareBFull},
  };
  for (const Case& c : cases) {
    for (TaskREFL* body : bodies_) DeleteTaskREFL(body, 1);
    bodies_.clear();
    for (int k = 0; k < 2; ++k) {
      A(k).controlRecord.Clear();
      A(k).partner = nullptr;
      A(k).bodyCorrection = {0.0f, 0.0f, 0.0f, 1.0f};
    }
    TaskREFL* a = Placed(0, 0.0f, 0.0f, 10.0f);
    TaskREFL* b = Placed(1, 10.0f, 0.0f, 10.0f);
    A(0).controlRecord[kWordB] = c.wordBA;
    A(1).controlRecord[kWordB] = c.wordBB;
    A(0).controlRecord[kWordA] = c.wordAA;
    A(1).controlRecord[kWordA] = c.wordAB;
    if (c.partnerA) A(0).partner = &A(2);
    if (c.partnerB) A(1).partner = &A(2);
    A(0).motionMode = c.modeA;
    a->shapes.elements[0].flags = c.flagsA;
    b->shapes.elements[0].flags = c.flagsB;
    FloatKernelU(&a->shapes);
    FloatKernelU(&b->shapes);
    ResolveReflContact(a, b);
    EXPECT_NEAR(A(0).position.x, push * c.shareA, 1e-4f) << c.what;
    EXPECT_NEAR(A(1).position.x, 10.0f + push * c.shareB, 1e-4f) << c.what;
    A(0).motionMode = 0;
  }
}

TEST_F(ReflTest, StateWordsDropOrHalveAPushAndPushersAreRecordedAtTheLimits) {
  TaskREFL* a = Placed(0, 0.0f, 0.0f, 10.0f);
  TaskREFL* b = Placed(1, 10.0f, 0.0f, 10.0f);
  // A blocked actor does not move, yet a frame push already past a limit
  // records its pusher.
  A(0).pairExempt = 1;
  A(0).bodyCorrection = {kReflSecondLimit + 1.0f, 0.0f, 0.0f, 1.0f};
  ApplyReflCorrection(a, Vector4{3.0f, 0.0f, 4.0f, 1.0f}, b);
  EXPECT_EQ(A(0).position.x, 0.0f);
  EXPECT_EQ(A(0).firstLimitPusher, &A(1));
  EXPECT_EQ(A(0).secondLimitPusher, &A(1));
  A(0).pairExempt = 0;
  // Halved, x dropped.
  A(0).bodyCorrection = {0.0f, 0.0f, 0.0f, 1.0f};
  A(0).firstLimitPusher = A(0).secondLimitPusher = nullptr;
  A(0).halvedPushWord = 1;
  A(0).halvedPushAxisByte = 1;
  ApplyReflCorrection(a, Vector4{0.6f, 0.4f, 0.8f, 1.0f}, b);
  EXPECT_EQ(A(0).position.x, 0.0f);
  EXPECT_FLOAT_EQ(A(0).position.y, 0.4f * kReflHalving);
  EXPECT_FLOAT_EQ(A(0).position.z, 0.8f * kReflHalving);
  A(0).halvedPushWord = 0;
  // The limits themselves record nothing; just above they do.
  struct Limit {
    float push;
    bool first, second;
  };
  const Limit limits[] = {{kReflDepthFactor, false, false},
                          {kReflDepthFactor * 1.01f, true, false},
                          {kReflSecondLimit, true, false},
                          {kReflSecondLimit * 1.01f, true, true}};
  for (const Limit& l : limits) {
    A(0).bodyCorrection = {0.0f, 0.0f, 0.0f, 1.0f};
    A(0).firstLimitPusher = A(0).secondLimitPusher = nullptr;
    ApplyReflCorrection(a, Vector4{0.0f, 0.0f, -l.push, 1.0f}, b);
    EXPECT_EQ(A(0).firstLimitPusher == &A(1), l.first) << l.push;
    EXPECT_EQ(A(0).secondLimitPusher == &A(1), l.second) << l.push;
  }
  // Dropping words.
  for (uint32_t Actor::*word : {&Actor::pushBlockWordA, &Actor::pushBlockWordB, &Actor::contactPinWord}) {
    const float before = A(0).position.x;
    A(0).*word = 1;
    ApplyReflCorrection(a, Vector4{1.0f, 0.0f, 0.0f, 1.0f}, b);
    EXPECT_EQ(A(0).position.x, before);
    A(0).*word = 0;
  }
  // Without an owner a correction is ignored.
  TaskREFL* loose =
      ConstructTaskREFL(AllocHeapBlock(sizeof(TaskREFL), kAllocObject), nullptr, nullptr, 21, kTagREFL);
  bodies_.push_back(loose);
  ApplyReflCorrection(loose, Vector4{1.0f, 0.0f, 0.0f, 1.0f}, a);
  EXPECT_EQ(loose->shapes.elements[0].centre.x, 0.0f);
}

TEST_F(ReflTest, ShiftDragsTheSyncLinkedActorsOnTheGroundPlane) {
  TaskSYNC* syncs[3];
  for (int k = 0; k < 3; ++k) {
    syncs[k] = ConstructTaskSYNC(AllocHeapBlock(sizeof(TaskSYNC), kAllocObject), &A(k));
    TaskAppend(&A(k).taskRoot, syncs[k]);
  }
  TaskREFL* bodies[3];
  for (int k = 0; k < 3; ++k) {
    bodies[k] = Build(k);
    TaskAppend(&A(k).taskRoot, bodies[k]);
  }
  // 1 <- 0 -> 2.
  syncs[0]->chainPrev = syncs[1];
  syncs[0]->chainNext = syncs[2];
  Vector4 refs[3];
  for (int k = 0; k < 3; ++k) {
    refs[k] = {0.0f, 0.0f, 0.0f, 1.0f};
    A(k).positionSource = &refs[k];
  }
  ShiftOwnerPositions(bodies[0], Vector4{1.0f, 2.0f, 3.0f, 1.0f}, 0);
  EXPECT_EQ(A(0).position.y, 2.0f);
  EXPECT_EQ(A(0).bodyCorrection.z, 3.0f);
  for (int k : {1, 2}) {
    EXPECT_EQ(A(k).position.x, 1.0f) << k;
    EXPECT_EQ(A(k).position.y, 0.0f) << k;
    EXPECT_EQ(A(k).position.z, 3.0f) << k;
    EXPECT_EQ(refs[k].x, 1.0f) << k;
    EXPECT_EQ(refs[k].z, 3.0f) << k;
    EXPECT_EQ(A(k).bodyCorrection.x, 0.0f) << k;  // their frame push is theirs
  }
  A(0).syncDragOff = 1;
  ShiftOwnerPositions(bodies[0], Vector4{1.0f, 0.0f, 0.0f, 1.0f}, 0);
  EXPECT_EQ(A(1).position.x, 1.0f);
  A(0).syncDragOff = 0;
  ShiftOwnerPositions(bodies[0], Vector4{1.0f, 0.0f, 0.0f, 1.0f}, 1);  // noDrag
  EXPECT_EQ(A(2).position.x, 1.0f);
  syncs[0]->chainPrev = syncs[0]->chainNext = nullptr;
  for (int k = 0; k < 3; ++k) {
    TaskUnlink(bodies[k]);
    TaskUnlink(syncs[k]);
    DeleteTaskSYNC(syncs[k], 1);
  }
}

// The debug log names a pair of actors when their bodies begin to push
// each other apart, once however long they stay in contact, and again when
// they part, with the closest they came.
TEST_F(ReflTest, ThePassNamesAContactAsItBeginsAndAsItEnds) {
  engine_test::DebugLogCapture lines;
  A(0).tableIndex = 0;
  A(1).tableIndex = 1;
  TaskREFL* a = Placed(0, -5.0f, 0.0f, 10.0f);
  TaskREFL* b = Placed(1, 5.0f, 0.0f, 10.0f);
  lines.Clear();      // the set-up lines are not the pass's
  RctlUpdate(rctl_);  // parted: 20 apart
  EXPECT_EQ(lines.Text().rfind(LOGLINE_BODIES_TOUCH(0, 1) "-10.0, ", 0), 0u) << lines.Text();
  EXPECT_NE(lines.Text().find(" and (10.0, 0.0), 20.0 apart\n"), std::string::npos) << lines.Text();
  // Walked into each other again: still the same contact.
  for (float gap : {16.0f, 12.0f}) {
    A(0).position.x = -gap / 2.0f;
    A(1).position.x = gap / 2.0f;
    nodes_[0].at(3, 0) = A(0).position.x;
    nodes_[1].at(3, 0) = A(1).position.x;
    UpdateTaskREFL(a);
    UpdateTaskREFL(b);
    RctlUpdate(rctl_);
  }
  EXPECT_EQ(lines.Text().find(" touch ", 10), lines.Text().rfind(" touch ")) << lines.Text();
  EXPECT_EQ(lines.Text().find(" part,"), std::string::npos) << lines.Text();
  // Apart again: no push this frame.
  RctlUpdate(rctl_);
  EXPECT_NE(lines.Text().find("bodies: actors 0 and 1 part, 20.0 apart at the closest\n"), std::string::npos)
      << lines.Text();
  // A body taken out of the pass while in contact leaves unnamed.
  const size_t before = lines.Text().size();
  A(0).position.x = -5.0f;
  nodes_[0].at(3, 0) = -5.0f;
  UpdateTaskREFL(a);
  RctlUpdate(rctl_);
  RemoveRctlBody(rctl_, b);
  RctlUpdate(rctl_);
  EXPECT_EQ(rctl_->contactCount, 0);
  EXPECT_NE(lines.Text().find(" touch ", before), std::string::npos) << lines.Text();
  EXPECT_EQ(lines.Text().find(" part,", before), std::string::npos) << lines.Text();
}

// The introduction and the round break switch the pass off through its
// task's active word: the frame run then moves nobody.
TEST_F(ReflTest, AnInactivePassTaskMovesNobody) {
  Placed(0, -5.0f, 0.0f, 10.0f);
  Placed(1, 5.0f, 0.0f, 10.0f);
  rctl_->active = 0;
  rctl_->Run();
  EXPECT_FLOAT_EQ(A(0).position.x, -5.0f);
  EXPECT_FLOAT_EQ(A(1).position.x, 5.0f);
  rctl_->active = 1;
  rctl_->Run();
  EXPECT_FLOAT_EQ(A(0).position.x, -10.0f);
  EXPECT_FLOAT_EQ(A(1).position.x, 10.0f);
}

// The body of a fighter with items is the one its item records describe:
// each definition's joint, size and offset from the item shapes; a fighter
// without items keeps the template's trunk and ground spheres. The set-up
// names how many shapes the items gave.
SlotItemRecord gBodyItems[8] = {};
const SlotItemRecord* BodyItemOf(Actor* actor, int32_t slot) {
  return actor != nullptr && actor->tableIndex == 0 && slot >= 0 && slot < 8 ? &gBodyItems[slot] : nullptr;
}

TEST_F(ReflTest, AFighterWithItemsHasTheBodyItsItemsDescribeAndOneWithoutTheTemplate) {
  engine_test::DebugLogCapture lines;
  for (SlotItemRecord& r : gBodyItems) r = SlotItemRecord{};
  // Slot 3's first shape is the trunk (definition 0), slot 1's four the
  // definitions 1..4: a head sphere on node 4, three shapes left off (-1).
  const int16_t trunk[5] = {0, 20 * 64, 0, 18 * 64, 3 * 64};
  const int16_t head[5] = {4, 8 * 64, 0, 2 * 64, 0};
  for (int k = 0; k < 5; ++k) {
    gBodyItems[3].subEntries[kFirstItemShapeEntry].values[k] = trunk[k];
    gBodyItems[1].subEntries[kFirstItemShapeEntry].values[k] = head[k];
  }
  for (int shape : {1, 2, 3}) gBodyItems[1].subEntries[kFirstItemShapeEntry + shape].values[0] = -1;
  Matrix4 headNode;
  MatrixIdentity(&headNode);
  headNode.at(3, 1) = 50.0f;
  A(0).bonePointersA[4] = &headNode;
  A(0).tableIndex = 0;
  A(1).tableIndex = 1;
  gReflItemRecordHook = BodyItemOf;
  TaskREFL* withItems = Build(0);
  TaskREFL* without = Build(1);
  gReflItemRecordHook = nullptr;

  UpdateTaskREFL(withItems);
  const ShapeElement* e = withItems->shapes.elements;
  EXPECT_EQ(withItems->shapeDefs[0].jointSlot, 0);
  EXPECT_FLOAT_EQ(e[0].size, 20.0f);
  EXPECT_FLOAT_EQ(e[0].centre.y, 18.0f);
  EXPECT_FLOAT_EQ(e[0].centre.z, 3.0f);
  EXPECT_EQ(withItems->shapeDefs[1].jointSlot, 4);
  EXPECT_FLOAT_EQ(e[1].size, 8.0f);
  EXPECT_FLOAT_EQ(e[1].centre.y, 52.0f);
  EXPECT_EQ(e[1].centre.w, 1.0f);
  for (int d : {2, 3, 4}) {
    EXPECT_EQ(withItems->shapeDefs[d].jointSlot, -1);
    EXPECT_EQ(e[d].centre.w, 0.0f) << d;  // no node: off
  }
  // Definition 13 is never an item's: the ground sphere stays.
  EXPECT_EQ(std::memcmp(&withItems->shapeDefs[13], &kReflShapeDefTemplate[13], sizeof(ReflShapeDef)), 0);

  EXPECT_EQ(std::memcmp(without->shapeDefs, kReflShapeDefTemplate, sizeof(kReflShapeDefTemplate)), 0);
  UpdateTaskREFL(without);
  EXPECT_FLOAT_EQ(without->shapes.elements[0].size, kReflTrunkSphereRadius);
  EXPECT_FLOAT_EQ(without->shapes.elements[0].centre.y, kReflTrunkSphereHeight);

  // Slots 4..7 hold empty records: their nine definitions are the zero shapes.
  EXPECT_NE(lines.Text().find("bodies: actor 0's body takes 13 of its 13 item shapes from its items\n"),
            std::string::npos)
      << lines.Text();
  EXPECT_NE(lines.Text().find("bodies: actor 1's body takes 0 of its 13 item shapes from its items\n"),
            std::string::npos)
      << lines.Text();
  A(0).bonePointersA[4] = nullptr;
}

}  // namespace
