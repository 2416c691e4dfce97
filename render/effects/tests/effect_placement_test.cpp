/*
 * Checks where a queued effect is placed for each kind of attachment: bone slots, named points,
 * the root, stage objects, plain objects and posting tasks. A fake attachment source answers with
 * numbers derived from the node or slot asked for, so a placed matrix shows which lookup produced
 * it. Tests post requests, run the queue and read the matrix or command in the item's current game
 * block.
 */
#include <gtest/gtest.h>

#include <vector>

#include "base/blob.h"
#include "engine/math/matrix.h"
#include "engine/math/rotation.h"
#include "render/effects/effect_commands.h"
#include "render/effects/effect_data.h"
#include "render/effects/effect_request_queue.h"
#include "render/effects/effect_slot_manager.h"
#include "render/effects/tests/effects_test_support.h"

namespace {

// One actor (index 2) whose nodes are numbered by name; node n's world
// matrix is the identity with translation (n, 10 n, 0).
class FakeAttachments : public EffectAttachments {
 public:
  // A name's position is its node number: root 0, ground 1, head 2.
  std::vector<std::string> nodes = {kStandardNodeRoot, kStandardNodeGround, "head"};
  float groundY = 100.0f;
  bool stagePresent = true;
  bool ActorPresent(uint32_t actor) override { return actor == 2; }
  float ActorYaw(uint32_t) override { return 0.5f; }
  int32_t FindNode(uint32_t, const char* name) override {
    for (size_t i = 0; i < nodes.size(); ++i)
      if (nodes[i] == name) return int32_t(i);
    return -1;
  }
  // The ground node's height comes from groundY so that a test can move it above or below the
  // root.
  void NodeWorldMatrix(uint32_t, int32_t node, Matrix4* out) override {
    MatrixIdentity(out);
    out->at(3, 0) = float(node);
    out->at(3, 1) = node == 1 ? groundY : 10.0f * float(node);
  }
  // The node number goes into z here but into x in NodeWorldMatrix, so a test can tell which of
  // the two matrices a placement used.
  void NodeMatrix(uint32_t, int32_t node, Matrix4* out) override {
    MatrixIdentity(out);
    out->at(3, 2) = float(node);
  }
  // Slots 0 to 50 map to nodes 100 to 150, clear of the numbers that named nodes get; slot 5 gives
  // node 105.
  int32_t FindBoneSlotNode(uint32_t, uint32_t slot) override { return slot < 51 ? int32_t(slot) + 100 : -1; }
  bool StageObjectPresent(uint32_t index) override { return stagePresent && index == 3; }
  bool ObjectPosition(uintptr_t, Vector4* out) override {
    *out = {7, 8, 9, 1};
    return true;
  }
  bool ObjectBoneMatrix(uintptr_t, uint32_t slot, Matrix4* out) override {
    MatrixIdentity(out);
    out->at(3, 0) = float(slot);
    return true;
  }
  int32_t TaskActorIndex(TaskBase* task) override { return task->tag == FourCC("ACTR") ? 2 : -1; }
  int32_t StageObjectIndexOf(void*) override { return 3; }
};

class PlacementTest : public effects_test::EffectsWorld {
 protected:
  // The fake is installed before the base world is set up and removed after it is torn down, so
  // the pointer holds for the world's whole life.
  void SetUp() override {
    gEffectAttachments = &attachments;
    EffectsWorld::SetUp();
    set = effects_test::LoadPlainItemSet(files, 1, 8);
  }
  void TearDown() override {
    EffectsWorld::TearDown();
    gEffectAttachments = nullptr;
  }
  const Matrix4& Placement(int item) { return set->items[item].GameBlock().worldMatrix; }
  FakeAttachments attachments;
  EffectSet* set = nullptr;
};

TEST_F(PlacementTest, ActorAttachPoints) {
  RequestAttachedEffect(1, 0, 5, 2, kNoStageObject, 0);  // bone slot 5 -> node 105
  RequestAttachedEffect(1, 1, kAttachRoot, 2, kNoStageObject, 0);
  RequestAttachedEffect(1, 2, 67, 2, kNoStageObject, 0);   // named point "chest": not in the model
  RequestAttachedEffect(1, 3, 65, 2, kNoStageObject, 0);   // named point "head": node 2
  RequestAttachedEffect(1, 4, 200, 2, kNoStageObject, 0);  // no named point: identity
  // 42 is a marker: a skipped placement leaves it, while an identity overwrites it with 1. Item 2
  // must keep it and item 4 must lose it.
  set->items[2].GameBlock().worldMatrix.m[0] = 42.0f;
  set->items[4].GameBlock().worldMatrix.m[0] = 42.0f;
  RunEffectRequests(gEffectRequestQueue);
  EXPECT_EQ(Placement(0).at(3, 2), 105.0f);
  // Root: node A's position, the lower node's height, turned by the yaw.
  Matrix4 ry;
  MatrixRotationY(&ry, 0.5f);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(Placement(1).m[i], ry.m[i]);
  EXPECT_EQ(Placement(1).at(3, 0), 0.0f);
  EXPECT_EQ(Placement(1).at(3, 1), 0.0f);  // node B at 100 is higher
  // The root's height is the lower of the two nodes: min(0, 100) gave 0, and min(0, -3) now gives
  // -3. The requests are still queued, so a second run places the effects again without a new
  // post.
  attachments.groundY = -3.0f;
  RunEffectRequests(gEffectRequestQueue);
  EXPECT_EQ(Placement(1).at(3, 1), -3.0f);
  EXPECT_EQ(Placement(2).m[0], 42.0f);  // skipped
  EXPECT_EQ(Placement(3).at(3, 0), 2.0f);
  EXPECT_EQ(Placement(4).m[0], 1.0f);  // the identity
}

TEST_F(PlacementTest, MissingNodesSkipTheFrame) {
  // With neither standard node in the model the root lookup gets -1, and slot 60 is beyond the
  // fake's 51 bone slots. Both items must keep their marker instead of falling back to the
  // identity.
  attachments.nodes = {"x"};
  RequestAttachedEffect(1, 1, kAttachRoot, 2, kNoStageObject, 0);
  RequestAttachedEffect(1, 0, 60, 2, kNoStageObject, 0);  // a slot without a name
  set->items[0].GameBlock().worldMatrix.m[0] = 42.0f;
  set->items[1].GameBlock().worldMatrix.m[0] = 42.0f;
  RunEffectRequests(gEffectRequestQueue);
  EXPECT_EQ(Placement(0).m[0], 42.0f);
  EXPECT_EQ(Placement(1).m[0], 42.0f);
}

TEST_F(PlacementTest, StageObjectsAndObjects) {
  // Only the address matters, as a non-zero object value; the fake never reads through it.
  int object = 0;
  // Item 5 takes the object's position (7, 8, 9), whereas item 6, with no stage object, takes the
  // object's bone matrix for slot 12, which the fake marks with x = 12.
  RequestAttachedEffect(1, 5, 70, kNoActor, 3, reinterpret_cast<uintptr_t>(&object));
  RequestAttachedEffect(1, 6, 12, kNoActor, kNoStageObject, reinterpret_cast<uintptr_t>(&object));
  RunEffectRequests(gEffectRequestQueue);
  EXPECT_EQ(Placement(5).at(3, 0), 7.0f);
  EXPECT_EQ(Placement(5).at(3, 2), 9.0f);
  EXPECT_EQ(Placement(6).at(3, 0), 12.0f);
  attachments.stagePresent = false;
  RunEffectRequests(gEffectRequestQueue);
  EXPECT_EQ(set->items[5].GameBlock().command,
            kEffectCommandEndEmission);  // stopped: the stage object is gone
}

// The queue is not run here: the test reads what posting stored. The fake knows a task tagged ACTR
// as actor 2 and gives -1 for other tags, so the plain task's request must carry neither an actor
// nor an object.
TEST_F(PlacementTest, TaskPoster) {
  TaskBase actorTask(FourCC("ACTR"));
  RequestTaskEffect(&actorTask, 1, 7, 4);
  ASSERT_NE(gEffectRequestQueue->slots[0], nullptr);
  EXPECT_EQ(gEffectRequestQueue->slots[0]->actorIndex, 2);
  EXPECT_EQ(gEffectRequestQueue->slots[0]->stageObjectIndex, kNoStageObject);
  TaskBase plain(FourCC("PLAN"));
  RequestTaskEffect(&plain, 1, 6, 4);
  EXPECT_EQ(gEffectRequestQueue->slots[1]->actorIndex, kNoActor);
  EXPECT_EQ(gEffectRequestQueue->slots[1]->object, 0u);
}

}  // namespace
