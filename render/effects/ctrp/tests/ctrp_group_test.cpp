// The group step of the pass: start and reset requests, retirement, the
// element phases and windows, item motion, idle and finished detection;
// the item slots' reset values; the records' swaps and release.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/math/math_data.h"
#include "engine/math/matrix.h"
#include "engine/math/rotation.h"
#include "render/effects/ctrp/tests/ctrp_test_support.h"

namespace {

using ctrp_test::CtrpTest;
using ctrp_test::ElementOf;
using ctrp_test::GroupOf;
using ctrp_test::OneGroup;
using ctrp_test::StartAndStep;
using ctrp_test::SwapAndStep;
using fixtures::CtrpElement;

// An emitter of `count` items a frame living `life` frames, moving along
// X at `speed` (no cone, so the direction is the X axis).
fixtures::CtrpElementSpec Emitter(uint32_t end, float count, float life, float speed = 1.0f) {
  return CtrpElement(0, 0, end, {count, 0, life, 0, speed, 0, 0, 0});
}

class GroupStepTest : public CtrpTest {
 protected:
  EffectDataRoot* Load(uint32_t drawMode, uint16_t capacity,
                       std::vector<fixtures::CtrpElementSpec> elements) {
    root = ParseKept(OneGroup(drawMode, capacity, std::move(elements)));
    EXPECT_NE(root, nullptr);
    group = GroupOf(root);
    return root;
  }
  EffectItem& Item(uint32_t i) { return group->itemStore->items[i]; }
  uint32_t Frame() { return WriteSet(group).frameCounter->load(); }
  uint32_t State() { return WriteSet(group).stateWord->load(); }
  EffectDataRoot* root = nullptr;
  EffectGroup* group = nullptr;
};

TEST_F(GroupStepTest, AnItemMovesItsLifetimeAndItsSlotIsTakenAgainAtOnce) {
  Load(0, 1, {Emitter(100, 1, 3, 1.0f)});
  StartAndStep(root);  // frame 0: the item is spawned, moved once
  EXPECT_EQ(Item(0).lifetime, 3);
  EXPECT_EQ(Item(0).age, 1);
  EXPECT_EQ(Item(0).position.x, 1.0f);
  SwapAndStep(root);
  SwapAndStep(root);
  EXPECT_EQ(Item(0).age, 3);
  EXPECT_EQ(Item(0).position.x, 3.0f);  // moved L = 3 times
  // The step after its age reached its lifetime retires it before the
  // elements run: the emitter takes the slot again in that same step.
  SwapAndStep(root);
  EXPECT_EQ(Item(0).lifetime, 3);
  EXPECT_EQ(Item(0).age, 1);
  EXPECT_EQ(Item(0).position.x, 1.0f);
  EXPECT_EQ(Frame(), 4u);
}

TEST_F(GroupStepTest, PhasesRunBeforeTheListOrder) {
  // The acceleration (its kind's phase is 0, which counts as 3) is listed
  // before the emitter (phase 2), yet reaches the item born this step.
  ASSERT_EQ(kCtrpKindPhases[1], 0u);
  ASSERT_EQ(PhaseForKind(1), 3u);
  ASSERT_EQ(PhaseForKind(0), 2u);
  Load(0, 2, {CtrpElement(1, 0, 100, {0, -1, 0, 1, 0, 0}), Emitter(100, 1, 10, 0.0f)});
  StartAndStep(root);
  EXPECT_EQ(Item(0).age, 1);
  EXPECT_EQ(Item(0).velocity.y, 1.0f);  // -P1 with P1 = -1, unturned
  EXPECT_EQ(Item(0).position.y, 1.0f);
}

TEST_F(GroupStepTest, StoppedEmissionStillRunsTheOtherElements) {
  Load(0, 4, {Emitter(100, 1, 5, 0.0f), CtrpElement(1, 0, 100, {1, 0, 0, 1, 0, 0})});
  StartAndStep(root);
  EXPECT_NE(Item(0).lifetime, 0);
  WriteSet(group).stateWord->fetch_or(kGroupEmissionStopped);
  SwapAndStep(root);
  EXPECT_EQ(Item(1).lifetime, 0);       // no new item
  EXPECT_EQ(Item(0).velocity.x, 2.0f);  // accelerated on both steps
  EXPECT_EQ(Item(0).age, 2);
}

TEST_F(GroupStepTest, AResetRequestClearsTheGroupAndLeavesItInert) {
  Load(0, 2, {Emitter(100, 1, 5)});
  StartAndStep(root);
  SwapAndStep(root);
  EXPECT_EQ(Frame(), 2u);
  WriteSet(group).requestByte->store(kGroupRequestReset);
  SwapAndStep(root);
  EXPECT_EQ(Frame(), 0u);
  EXPECT_EQ(ReadSet(group).frameCounter->load(), 0u);
  EXPECT_EQ(State() & (kGroupFinished | kGroupEmissionStopped), kGroupFinished | kGroupEmissionStopped);
  EXPECT_EQ(Item(0).lifetime, 0);  // every slot reset
  EXPECT_EQ(Item(0).age, 0xFFFF);
  SwapAndStep(root);
  EXPECT_EQ(Frame(), 0u);  // it does not step
  // A start request restarts it.
  StartAndStep(root);
  EXPECT_EQ(State() & (kGroupFinished | kGroupEmissionStopped), 0u);
  EXPECT_EQ(Frame(), 1u);
}

TEST_F(GroupStepTest, AStartPutsThePlacementAndRectangleBack) {
  Load(0, 1, {Emitter(100, 1, 5)});
  EffectGroupRecord* d = group->record;
  d->positionOffset = {5, 6, 7, 8};
  d->emissionFrame.at(3, 0) = 9.0f;
  d->textureRect[1] = 0.5f;
  d->rectPending = 0;
  WriteSet(group).userWord->store(77);
  StartAndStep(root);
  EXPECT_EQ(d->positionOffset.x, 0.0f);
  EXPECT_EQ(d->positionOffset.w, 1.0f);
  EXPECT_EQ(d->emissionFrame.at(3, 0), 0.0f);
  EXPECT_EQ(d->textureRect[1], 1.0f);
  EXPECT_EQ(d->rectPending, 1);
  EXPECT_EQ(ReadSet(group).userWord->load(), 0u);   // the delivered user word is cleared
  EXPECT_EQ(WriteSet(group).idleByte->load(), 0u);  // busy: an item lives
}

TEST_F(GroupStepTest, WindowsAreUnsignedAndAnEmptyOneNeverRuns) {
  Load(0, 2,
       {CtrpElement(0, 0, 0, {1, 0, 5, 0, 1, 0, 0, 0}), CtrpElement(0, 3, 5, {1, 0, 5, 0, 1, 0, 0, 0})});
  StartAndStep(root);  // frame 0: neither window holds it
  EXPECT_EQ(Item(0).lifetime, 0);
  SwapAndStep(root);
  SwapAndStep(root);
  EXPECT_EQ(Item(0).lifetime, 0);
  SwapAndStep(root);  // frame 3
  EXPECT_EQ(Item(0).lifetime, 5);
}

TEST_F(GroupStepTest, AGroupFinishesWhenNothingLivesAndNoEmissionIsAhead) {
  Load(0, 2, {Emitter(2, 1, 2)});
  StartAndStep(root);
  EXPECT_EQ(WriteSet(group).idleByte->load(), 0u);
  int steps = 1;
  while ((State() & kGroupFinished) == 0 && steps < 20) {
    SwapAndStep(root);
    ++steps;
  }
  // Items of frames 0 and 1 live two frames each; the step that finds none
  // and no emission ahead finishes the group.
  EXPECT_EQ(steps, 5);
  EXPECT_EQ(WriteSet(group).idleByte->load(), 1u);
  const uint32_t frame = Frame();
  SwapAndStep(root);
  EXPECT_EQ(Frame(), frame);  // a finished group does not step
  // A group that never gets an item and has no emission ahead stays idle
  // without finishing.
  Load(0, 2, {CtrpElement(1, 0, 100, {})});
  StartAndStep(root);
  SwapAndStep(root);
  EXPECT_EQ(WriteSet(group).idleByte->load(), 1u);
  EXPECT_EQ(State() & kGroupFinished, 0u);
}

TEST_F(GroupStepTest, MovingBuildsTheItemMatrixFromScaleAngleAndPosition) {
  Load(0, 1, {});
  StartAndStep(root);
  EffectItem& item = Item(0);
  item.lifetime = 10;
  item.age = 0;
  item.position = {1, 2, 3, 1};
  item.velocity = {1, 0, 0, 1};
  item.scaleX = 2.0f;
  item.scaleY = 3.0f;
  item.angle = kAngleUpperBound - 0.1f;
  item.angularVelocity = 0.3f;
  SwapAndStep(root);
  const float angle = (kAngleUpperBound - 0.1f + 0.3f) - kAnglePeriod;
  EXPECT_EQ(item.angle, angle);  // wrapped once
  Matrix4 s, z, expected;
  MatrixScaling(&s, Vector3{2.0f, 3.0f, 1.0f});
  MatrixRotationZ(&z, angle);
  SdkMatrixMultiply(&expected, s, z);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(item.matrix.m[i], expected.m[i]) << i;
  EXPECT_EQ(item.matrix.at(3, 0), 2.0f);
  EXPECT_EQ(item.matrix.at(3, 1), 2.0f);
  EXPECT_EQ(item.age, 1);
  // A NaN angle stays NaN.
  item.angle = std::numeric_limits<float>::quiet_NaN();
  SwapAndStep(root);
  EXPECT_TRUE(std::isnan(item.angle));
}

TEST_F(GroupStepTest, OrientedItemsTurnAlongTheirMotion) {
  Load(2, 1, {CtrpElement(4, 0, 100, {0, 0, 0, 0, 0, 1})});
  StartAndStep(root);
  EXPECT_NE(State() & kGroupOrientAlongMotion, 0u);
  EffectItem& item = Item(0);
  item.lifetime = 10;
  item.age = 0;
  item.position = {0, 0, 0, 1};
  item.velocity = {0, 0, -1, 1};  // toward -Z: a yaw of a quarter turn
  SwapAndStep(root);
  const Matrix4* orientation = GetItemMatrix(group, 0);
  ASSERT_NE(orientation, nullptr);
  Matrix4 y;
  MatrixRotationY(&y, std::atan2(1.0f, 0.0f));
  EXPECT_NEAR(orientation->at(0, 0), y.at(0, 0), 1e-6f);
  EXPECT_NEAR(orientation->at(0, 2), y.at(0, 2), 1e-6f);
  EXPECT_EQ(item.matrix.at(3, 3), 1.0f);
  EXPECT_EQ(item.matrix.at(3, 2), -1.0f);
  // A start clears the bit in both sets; the element sets it again in the
  // write set.
  StartAndStep(root);
  EXPECT_EQ(ReadSet(group).stateWord->load() & kGroupOrientAlongMotion, 0u);
  EXPECT_NE(State() & kGroupOrientAlongMotion, 0u);
}

TEST_F(CtrpTest, ItemSlotsResetToTheirStartValues) {
  EffectDataRoot* root = ParseKept(OneGroup(2, 3, {CtrpElement(19, 0, 5, {}), CtrpElement(30, 0, 5, {})}));
  ASSERT_NE(root, nullptr);
  EffectGroup* g = GroupOf(root);
  EffectItemStore* store = g->itemStore;
  ItemColourChannel(store)[4] = 7;  // slot 1's first colour byte
  ItemDelayChannel(store)[1] = 9;
  ItemDelayChannel(store)[2] = 11;
  ResetItemSlot(&g->itemStore, 1);
  const EffectItem& item = store->items[1];
  EXPECT_EQ(item.lifetime, 0);
  EXPECT_EQ(item.age, 0xFFFF);
  EXPECT_EQ(item.opacity, 0xFF);
  EXPECT_EQ(item.resourceIndex, 0xFF);
  EXPECT_EQ(item.scaleX, 1.0f);
  EXPECT_EQ(item.position.w, 1.0f);
  EXPECT_EQ(item.velocity.w, 1.0f);
  EXPECT_EQ(item.previousPosition.w, 1.0f);
  EXPECT_EQ(item.matrix.at(1, 1), 1.0f);
  EXPECT_FALSE(IsItemLive(item.lifetime, item.age));
  EXPECT_EQ(ItemColourChannel(store)[4], 0xFF);
  EXPECT_EQ(GetItemReuseDelay(g, 1), 0u);
  EXPECT_EQ(GetItemReuseDelay(g, 2), 11u);  // the neighbour keeps its entry
  // An item whose age equals its lifetime is live, and free for the emitter.
  EXPECT_TRUE(IsItemLive(10, 10));
  EXPECT_FALSE(IsItemLive(10, 11));
  EXPECT_FALSE(IsItemLive(0, 0));
  // No channel 5: no delay for any slot.
  EffectDataRoot* plain = ParseKept(OneGroup(0, 2, {}));
  EXPECT_EQ(GetItemReuseDelay(GroupOf(plain), 1), 0u);
  EXPECT_EQ(GetItemMatrix(GroupOf(plain), 1), nullptr);
}

TEST_F(CtrpTest, SwapsExchangeTheSetsAndClearTheNewRequest) {
  EffectDataRoot* root = ParseKept(OneGroup(0, 1, {}));
  EffectGroup* g = GroupOf(root);
  WriteSet(g).requestByte->store(kGroupRequestStart);
  WriteSet(g).userWord->store(42);
  const uint32_t read = g->readIndex.load();
  SwapEffectDataBuffers(root);
  EXPECT_EQ(g->readIndex.load(), read ^ 1u);
  EXPECT_EQ(ReadSet(g).requestByte->load(), kGroupRequestStart);
  EXPECT_EQ(ReadSet(g).userWord->load(), 42u);
  EXPECT_EQ(WriteSet(g).requestByte->load(), 0u);  // writing starts from the read set
  EXPECT_EQ(WriteSet(g).userWord->load(), 42u);
  SwapEffectDataBuffers(root);
  SwapEffectDataBuffers(root);
  EXPECT_EQ(ReadSet(g).userWord->load(), 42u);
  EXPECT_EQ(ReadSet(g).requestByte->load(), 0u);
  EXPECT_EQ(root->readIndex.load(), 1u);
  // Two resets of an element draw two generator values.
  EffectDataRoot* fade = ParseKept(OneGroup(0, 1, {CtrpElement(2, 0, 5, {}), CtrpElement(3, 0, 5, {})}));
  EffectElement* e = ElementOf(fade, 0, 0);
  const uint32_t first = e->randomWord;
  ResetEffectElement(e);
  EXPECT_NE(e->randomWord, first);
  // Kind 3 stored with state size 0: nothing to clear.
  EXPECT_EQ(ElementOf(fade, 0, 1)->stateBlock, nullptr);
  ResetEffectElement(ElementOf(fade, 0, 1));
  ReleaseEffectData(nullptr);
}

}  // namespace
