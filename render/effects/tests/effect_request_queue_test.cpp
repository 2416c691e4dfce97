/*
 * Checks the life of effect requests, from posting through replacement, running and clearing, and
 * the spawning of effects at an actor's joints. Requests are told apart by set slot and item, and
 * the queue holds 64 of them. The fixture loads a set of four items into slot 1; the spawn tests
 * load a further set of 100 items into slot 0, because spawning picks from items 90 to 99.
 */
#include "render/effects/effect_request_queue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/math/math_data.h"
#include "engine/math/rotation.h"
#include "engine/text/string_utils.h"
#include "render/effects/effect_commands.h"
#include "render/effects/effect_slot_manager.h"
#include "render/effects/tests/effects_test_support.h"
#include "sdk/crt/crt.h"

namespace {

class RequestQueueTest : public effects_test::EffectsWorld {
 protected:
  void SetUp() override {
    EffectsWorld::SetUp();
    ASSERT_NE(gEffectRequestQueue, nullptr);
    set = effects_test::LoadPlainItemSet(files, 1, 4);
    ASSERT_NE(set, nullptr);
  }
  uint32_t Live() {
    uint32_t n = 0;
    for (EffectRequest* r : gEffectRequestQueue->slots) n += r != nullptr;
    return n;
  }
  EffectSet* set = nullptr;
};

TEST_F(RequestQueueTest, WorldPositionIsTurnedByTheYaw) {
  // The fourth float is the yaw, not a w component; the matrix still gets 1 in its last element.
  const float pos[4] = {1.0f, 2.0f, 3.0f, 0.0f};
  RequestEffectAtPosition(1, 2, 10, pos);
  RunEffectRequests(gEffectRequestQueue);
  EXPECT_EQ(set->active[2], 1);
  const Matrix4& m = set->items[2].GameBlock().worldMatrix;
  EXPECT_EQ(m.m[0], 1.0f);
  EXPECT_EQ(m.m[12], 1.0f);
  EXPECT_EQ(m.m[13], 2.0f);
  EXPECT_EQ(m.m[14], 3.0f);
  EXPECT_EQ(m.m[15], kMatrixOne);

  // Half of a half turn is a quarter turn, which takes (1, 0, 0) to (0, 0, -1): the position
  // itself is rotated, not just the axes. The translation is compared with a tolerance since the
  // sine and cosine are rounded.
  const float turned[4] = {1.0f, 0.0f, 0.0f, kHalfTurn / 2};
  RequestEffectAtPosition(1, 3, 10, turned);
  RunEffectRequests(gEffectRequestQueue);
  Matrix4 ry;
  MatrixRotationY(&ry, kHalfTurn / 2);
  const Matrix4& n = set->items[3].GameBlock().worldMatrix;
  for (int i = 0; i < 12; ++i) EXPECT_EQ(n.m[i], ry.m[i]) << i;
  EXPECT_NEAR(n.m[12], 0.0f, 1e-6f);
  EXPECT_NEAR(n.m[14], -1.0f, 1e-6f);  // (1, 0, 0) turned a quarter about Y
}

TEST_F(RequestQueueTest, RepostReplacesAndFullQueueDrops) {
  const float pos[4] = {0, 0, 0, 0};
  RequestEffectAtPosition(1, 0, 10, pos);
  // Same slot and item as the line before, so the request is replaced in place and only its attach
  // point changes, from 10 to 11.
  RequestEffectAtPosition(1, 0, 11, pos);
  EXPECT_EQ(Live(), 1u);
  EXPECT_EQ(gEffectRequestQueue->slots[0]->attachPoint, 11);
  // Items 1 to 63 add 63 keys to the one already queued, which fills all 64 places.
  for (uint8_t e = 1; e < 64; ++e) RequestEffectAtPosition(2, e, 10, pos);
  EXPECT_EQ(Live(), 64u);
  RequestEffectAtPosition(3, 0, 10, pos);  // a 65th key: dropped
  EXPECT_EQ(Live(), 64u);
  // A full queue still accepts a key it already holds, because replacing needs no free place.
  RequestEffectAtPosition(2, 5, 12, pos);  // same key: replaced
  EXPECT_EQ(Live(), 64u);
  ClearEffectRequests(gEffectRequestQueue);
  EXPECT_EQ(Live(), 0u);
  // Clearing an empty queue must do no harm.
  ClearEffectRequests(gEffectRequestQueue);
}

TEST_F(RequestQueueTest, RequestEndsWhenTheEffectIsNoLongerActive) {
  const float pos[4] = {0, 0, 0, 0};
  RequestEffectAtPosition(1, 9, 10, pos);  // the set holds no item 9
  RunEffectRequests(gEffectRequestQueue);
  EXPECT_EQ(Live(), 1u);  // started and placed in the first frame
  RunEffectRequests(gEffectRequestQueue);
  EXPECT_EQ(Live(), 0u);  // found inactive and freed
}

TEST_F(RequestQueueTest, ImmediateCommandsAndMissingActors) {
  const float pos[4] = {0, 0, 0, 0};
  EffectCommand start{1, 1, 0, 1, 0, 0};
  SendEffectStart(&start);
  // The end and stop attach points act at once on the item, as a reset and an end of emission; the
  // end request leaves nothing in the queue.
  RequestEffectAtPosition(1, 1, kAttachEnd, pos);
  EXPECT_EQ(set->items[1].GameBlock().command, kEffectCommandReset);
  EXPECT_EQ(Live(), 0u);
  RequestEffectAtPosition(1, 1, kAttachStop, pos);
  EXPECT_EQ(set->items[1].GameBlock().command, kEffectCommandEndEmission);
  // An actor that is not there: the effect is stopped and the request done.
  RequestAttachedEffect(1, 0, 3, 4, kNoStageObject, 0);
  RunEffectRequests(gEffectRequestQueue);
  EXPECT_EQ(Live(), 0u);
  EXPECT_EQ(set->items[0].GameBlock().command, kEffectCommandEndEmission);
}

}  // namespace

#include "render/effects/effect_spawn.h"

namespace {

class SpawnActor : public EffectSpawnActor {
 public:
  float heading = 0.0f;
  bool hasTask = true;
  // Mutable because the const joint query records which slot it was asked for; -1 means that it
  // was not asked.
  mutable int32_t askedSlot = -1;
  float Heading() const override { return heading; }
  bool JointTranslation(int32_t jointSlot, Vector4* row) const override {
    askedSlot = jointSlot;
    *row = {float(jointSlot), 2.0f, 3.0f, 1.0f};
    return hasTask;
  }
};

TEST(PartCodeTest, JointSlots) {
  // Position c holds the joint slot for part code c; codes 4 and 15 both give 7. Codes from 16 up
  // have no joint and give -1, and the largest unsigned value must not pass for a small negative
  // index.
  const int32_t expected[16] = {4, 2, 1, 6, 7, 8, 10, 11, 12, 13, 14, 15, 17, 18, 19, 7};
  for (uint32_t c = 0; c < 16; ++c) EXPECT_EQ(PartCodeToJointSlot(c), expected[c]);
  EXPECT_EQ(PartCodeToJointSlot(16), -1);
  EXPECT_EQ(PartCodeToJointSlot(0xFFFFFFFFu), -1);
}

TEST_F(RequestQueueTest, SpawnAtJoint) {
  // Slot 0 holds a set of 100 items.
  EffectSet* sparks = effects_test::LoadPlainItemSet(files, 0, 100);
  ASSERT_EQ(sparks->itemCount, 100u);

  SpawnActor actor;
  // The heading lies 1.5 half turns past the offset, more than half a circle, so a full turn is
  // taken off: 1.5 - 2 = -0.5 half turns.
  actor.heading = kHeadingOffset + 1.5f * kHalfTurn;  // turns by -pi/2
  const uint8_t record4[4] = {0, 0, 4, 0};
  // The item is 90 plus the random value modulo 10, so 12345 gives 95. The record's third byte is
  // the part code: 4 leads to joint slot 7, which the fake returns as x.
  SpawnEffectAtActorJoint(&actor, record4, [] { return 12345; });  // item 95
  EXPECT_EQ(sparks->active[95], 1);
  EXPECT_EQ(actor.askedSlot, 7);
  Matrix4 expected;
  MatrixRotationY(&expected, actor.heading - kHeadingOffset - kFullTurn);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(sparks->items[95].GameBlock().worldMatrix.m[i], expected.m[i]) << i;
  EXPECT_EQ(sparks->items[95].GameBlock().worldMatrix.m[12], 7.0f);

  const uint8_t record15[4] = {0, 0, 15, 0};
  SpawnEffectAtActorJoint(&actor, record15, [] { return 1; });
  EXPECT_EQ(actor.askedSlot, 7);  // codes 4 and 15 name the same joint
  const uint8_t record16[4] = {0, 0, 16, 0};
  // Reset so that the value 7 left by the earlier calls cannot hide a joint query; code 16 has no
  // joint, so none may be made.
  actor.askedSlot = -1;
  SpawnEffectAtActorJoint(&actor, record16, [] { return 3; });
  EXPECT_EQ(sparks->active[93], 1);  // started, not placed
  EXPECT_EQ(actor.askedSlot, -1);
}

TEST_F(RequestQueueTest, SpawnWithoutSetCallsNoRandom) {
  // Static so that the lambda can count without a capture; it is zeroed because a static keeps its
  // value if the test is repeated in one process.
  static int calls = 0;
  calls = 0;
  const uint8_t record[4] = {0, 0, 1, 0};
  // With no set in slot 0 the call must return before it touches the null actor or draws a number.
  SpawnEffectAtActorJoint(nullptr, record, [] { return ++calls; });
  EXPECT_EQ(calls, 0);
}

TEST_F(RequestQueueTest, SpawnDrawsFromTheCRuntimeGenerator) {
  constexpr unsigned int kSeed = 4711;
  crt::srand(kSeed);
  const int first = crt::rand();
  const int second = crt::rand();
  // Code 16 names no joint, so the null actor is never needed for a placement.
  const uint8_t record[4] = {0, 0, 16, 0};
  // No set in slot 0: the generator is left where it was.
  crt::srand(kSeed);
  SpawnEffectAtActorJoint(nullptr, record, nullptr);
  EXPECT_EQ(crt::rand(), first);
  // With a set, one value picks the item and the generator moves on by one.
  EffectSet* sparks = effects_test::LoadPlainItemSet(files, 0, 100);
  ASSERT_NE(sparks, nullptr);
  crt::srand(kSeed);
  // A null generator stands for the C runtime's rand. After the same seed the spawn uses up the
  // first value, so the next call to rand must give the second.
  SpawnEffectAtActorJoint(nullptr, record, nullptr);
  EXPECT_EQ(sparks->active[90 + first % 10], 1);
  EXPECT_EQ(crt::rand(), second);
}

}  // namespace
