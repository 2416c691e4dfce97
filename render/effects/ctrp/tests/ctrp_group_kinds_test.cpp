// The element kinds that act on the group or place and turn items: move
// and turn (7), loop (9), the emission shape settings (3, 29, 32, 34), the
// motion orientation (4), the texture rectangle (17), the period and
// delays (30), orbit (12), transform follow (14), drift (18), leader
// follow (16), the spawn velocity operations (20, 28, 33), the orientation
// operations (21, 23, 26), view facing (35) and the reseed (27's reset).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/math/angles.h"
#include "engine/math/math_data.h"
#include "engine/math/matrix.h"
#include "engine/math/rotation.h"
#include "render/effects/ctrp/effect_arith.h"
#include "render/effects/ctrp/tests/ctrp_test_support.h"

namespace {

using ctrp_test::KindTest;
using fixtures::CtrpElement;

// Kind 7's state: displacement steps then turn steps.
const float* Steps(const EffectElement* e) { return reinterpret_cast<const float*>(e->stateBlock); }

TEST_F(KindTest, MoveAndTurnSteps) {
  // Window length 0: one step of the whole displacement, on the start frame.
  Load(0, 1, {CtrpElement(7, 5, 100, {0, 0, 10, 0, 0, 0, 0, 0})});
  SetFrame(4);
  MoveGroup(E());
  EXPECT_EQ(Record()->positionOffset.y, 0.0f);  // before the start frame
  SetFrame(5);
  MoveGroup(E());
  EXPECT_EQ(Record()->positionOffset.y, -10.0f);
  SetFrame(6);
  MoveGroup(E());
  EXPECT_EQ(Record()->positionOffset.y, -10.0f);
  // Length 3: four steps that add up to the totals; hold keeps going.
  Load(0, 1, {CtrpElement(7, 0, 100, {3, 8, 0, 0, 0, 0, 0, 0})});
  for (uint32_t f = 0; f < 6; ++f) {
    SetFrame(f);
    MoveGroup(E());
  }
  EXPECT_EQ(Record()->positionOffset.x, 8.0f);
  E()->values[7] = 1.0f;
  SetFrame(9);
  MoveGroup(E());
  EXPECT_EQ(Record()->positionOffset.x, 10.0f);
  // The step is turned into the emission frame's orientation.
  Load(0, 1, {CtrpElement(7, 0, 100, {0, 1, 0, 0, 0, 0, 0, 0})});
  MatrixRotationZ(&Record()->emissionFrame, kHalfTurn / 2);
  MoveGroup(E());
  EXPECT_NEAR(Record()->positionOffset.x, 0.0f, 1e-6f);
  EXPECT_NEAR(Record()->positionOffset.y, 1.0f, 1e-6f);
  // No turn parameters: the emission frame is multiplied by the identity.
  Matrix4 before = Record()->emissionFrame;
  MoveGroup(E());
  for (int i = 0; i < 16; ++i) EXPECT_EQ(Record()->emissionFrame.m[i], before.m[i]) << i;
  // A turn step: the frame turns by it each frame; a step more than a
  // period above the bound stays above after the one correction.
  Load(0, 1, {CtrpElement(7, 0, 100, {1, 0, 0, 0, 0, 0, 20, 0})});
  EXPECT_EQ(Steps(E())[6], (20.0f * kCtrpAngleScale) / 2.0f);
  Load(0, 1, {CtrpElement(7, 0, 100, {0, 0, 0, 0, 800, 0, 0, 0})});
  EXPECT_GT(Steps(E())[4], kAngleUpperBound);
  // A window length of 4294967295 (q = 0) divides by zero: infinite steps.
  Load(0, 1, {CtrpElement(7, 0, 100, {-1.0f, 1, 0, 0, 0, 0, 0, 0})});
  EXPECT_TRUE(std::isinf(Steps(E())[0]));
}

TEST_F(KindTest, LoopsJumpBackAndRestoreThePlacement) {
  Load(0, 1, {CtrpElement(9, 0, 1000, {40, 10, 0})});
  std::vector<uint32_t> jumps;
  uint32_t f = 0;
  for (int step = 0; step < 120; ++step) {
    SetFrame(f);
    if (f == 10) Record()->positionOffset.x = 7.0f;  // the placement at the loop start
    LoopGroup(E());
    const uint32_t after = WriteSet(g).frameCounter->load();
    if (after != f) {
      jumps.push_back(f);
      EXPECT_EQ(after, 10u);
      EXPECT_EQ(Record()->positionOffset.x, 7.0f);
    }
    Record()->positionOffset.x = 99.0f;  // moved between frames
    f = after + 1;
  }
  EXPECT_GE(jumps.size(), 3u);
  for (uint32_t at : jumps) EXPECT_EQ(at, 40u);
  // A limit of 2: two jumps, then the timeline runs on.
  Load(0, 1, {CtrpElement(9, 0, 1000, {40, 10, 2})});
  int count = 0;
  f = 0;
  for (int step = 0; step < 200; ++step) {
    SetFrame(f);
    LoopGroup(E());
    const uint32_t after = WriteSet(g).frameCounter->load();
    if (after != f) ++count;
    f = after + 1;
  }
  EXPECT_EQ(count, 2);
  // A forward jump moves the counter and leaves the placement.
  Load(0, 1, {CtrpElement(9, 0, 1000, {20, 50, 0})});
  Record()->positionOffset.x = 3.0f;
  SetFrame(20);
  LoopGroup(E());
  EXPECT_EQ(WriteSet(g).frameCounter->load(), 50u);
  EXPECT_EQ(Record()->positionOffset.x, 3.0f);
  // Never saved: the reset values come back.
  Load(0, 1, {CtrpElement(9, 0, 1000, {40, 10, 0})});
  Record()->positionOffset = {5, 5, 5, 5};
  SetFrame(40);
  LoopGroup(E());
  EXPECT_EQ(Record()->positionOffset.x, 0.0f);
  EXPECT_EQ(Record()->positionOffset.w, 1.0f);
  // Start equal to end: saved, not restored, the counter unchanged.
  Load(0, 1, {CtrpElement(9, 0, 1000, {30, 30, 1})});
  Record()->positionOffset.x = 4.0f;
  SetFrame(30);
  LoopGroup(E());
  EXPECT_EQ(WriteSet(g).frameCounter->load(), 30u);
  EXPECT_EQ(Record()->positionOffset.x, 4.0f);
}

TEST_F(KindTest, ShapeSettingsAtTheStartFrame) {
  Load(0, 1,
       {CtrpElement(3, 2, 100, {5.0f, 2.0f, 1.5f, 0.0f}), CtrpElement(34, 2, 100, {2, 3, 0}),
        CtrpElement(32, 2, 100, {1, 2, 3, 4, -1.0f, 6}),
        CtrpElement(29, 2, 100, {1, 2, 3, 4, 5, 6, 4294967296.0f})});
  EffectEmissionBlock& b = Record()->emission;
  b.emitPeriod = 17;
  SetFrame(3);
  SetEmissionShape(E(0));
  EXPECT_EQ(b.outerRadius, 0.0f);  // one above the start frame: nothing
  SetFrame(2);
  SetEmissionShape(E(0));
  EXPECT_EQ(b.outerRadius, 5.0f);
  EXPECT_EQ(b.shapeKind, 2u);
  EXPECT_EQ(b.innerRadius, 1.5f);
  EXPECT_EQ(b.transformFlag, 0u);
  EXPECT_EQ(b.emitPeriod, 17);
  SetRingShape(E(1));
  EXPECT_EQ(b.shapeKind, 9u);
  EXPECT_EQ(b.transformFlag, 0u);
  EXPECT_EQ(b.shape[0], 2.0f);
  EXPECT_EQ(b.shape[1], 3.0f);
  EXPECT_EQ(b.outerRadius, 5.0f);
  b.shape[5] = 42.0f;
  SetGridShape(E(2));
  EXPECT_EQ(b.shapeKind, 8u);
  EXPECT_EQ(b.transformFlag, 1u);  // -1.0 reads 4294967295
  EXPECT_EQ(b.shape[3], 4.0f);
  EXPECT_EQ(b.shape[4], 6.0f);
  EXPECT_EQ(b.shape[5], 42.0f);  // never written by kind 8
  SetBoxFacesShape(E(3));
  EXPECT_EQ(b.shapeKind, 7u);
  EXPECT_EQ(b.transformFlag, 0u);  // 2^32 reads 0
  EXPECT_EQ(b.shape[5], 6.0f);
  EXPECT_EQ(b.emitPeriod, 17);
}

TEST_F(KindTest, MotionOrientationOnlyForOrientedGroups) {
  struct Case {
    uint32_t drawMode;
    float p5;
    bool set;
  } cases[] = {{2, 1, true}, {2, 2, false}, {0, 1, false}, {1, 1, false}};
  for (const Case& c : cases) {
    Load(c.drawMode, 1, {CtrpElement(4, 0, 100, {0, 0, 0, 0, 0, c.p5})});
    EnableMotionOrientation(E());
    EXPECT_EQ((WriteSet(g).stateWord->load() & kGroupOrientAlongMotion) != 0, c.set) << c.drawMode << c.p5;
  }
}

TEST_F(KindTest, TextureRectangleAndBlendCode) {
  Load(0, 1, {CtrpElement(17, 4, 100, {0.5f, 0.0f, 1.0f, 0.5f, 257.0f})});
  Record()->rectPending = 0;
  SetFrame(5);
  SetTextureRectAndBlend(E());
  EXPECT_EQ(Record()->rectPending, 0);
  SetFrame(4);
  SetTextureRectAndBlend(E());
  EXPECT_EQ(Record()->textureRect[0], 0.5f);  // uMin
  EXPECT_EQ(Record()->textureRect[1], 1.0f);  // uMax
  EXPECT_EQ(Record()->textureRect[2], 0.0f);  // vMin
  EXPECT_EQ(Record()->textureRect[3], 0.5f);  // vMax
  EXPECT_EQ(Record()->rectPending, 1);
  EXPECT_EQ(WriteSet(g).modeByte->load(), 1);  // 257 stores its low 8 bits
  EXPECT_EQ(ReadSet(g).modeByte->load(), 0);   // the drawing sees it after a swap
}

TEST_F(KindTest, EmissionPeriodAndDelays) {
  // Base period 6, no jitter, no delay jitter: a period of 0 triggers the
  // first call; every delay becomes 0.
  Load(0, 3, {CtrpElement(30, 0, 100, {6, 0, 10, 0})});
  EffectEmissionBlock& b = Record()->emission;
  SetFrame(0);
  SetEmitPeriodAndDelays(E());
  EXPECT_EQ(b.emitPeriod, 6);
  for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(ItemDelayChannel(g->itemStore)[i], 0) << i;  // no delay jitter
  // Parameters 1 and 2 both 0: only the start frame triggers.
  Load(0, 2, {CtrpElement(30, 0, 100, {6, 0, 0, 4})});
  SetFrame(6);
  SetEmitPeriodAndDelays(E());
  EXPECT_EQ(Record()->emission.emitPeriod, 0);
  SetFrame(0);
  SetEmitPeriodAndDelays(E());
  EXPECT_EQ(Record()->emission.emitPeriod, 6);
  // A period of 0 with a jitter triggers every call; a negative jittered
  // period is 0, a negative delay is 0.
  Load(0, 8, {CtrpElement(30, 0, 100, {0, 3, -20, 5})});
  for (uint32_t f = 1; f < 20; ++f) {
    SetFrame(f);
    Record()->emission.emitPeriod = 0;
    const uint32_t before = EffectGlobalRandomWord();
    SetEmitPeriodAndDelays(E());
    EXPECT_NE(EffectGlobalRandomWord(), before) << f;
    EXPECT_GE(Record()->emission.emitPeriod, 0) << f;
    for (uint32_t i = 0; i < 8; ++i) EXPECT_EQ(ItemDelayChannel(g->itemStore)[i], 0) << f;
  }
  // No channel 5: the block is not written either.
  Load(0, 1, {CtrpElement(30, 0, 100, {6, 0, 10, 0})});
  g->itemStore->channels[5] = nullptr;
  SetFrame(0);
  SetEmitPeriodAndDelays(E());
  EXPECT_EQ(Record()->emission.emitPeriod, 0);
}

TEST_F(KindTest, OrbitTurnsAndChangesTheRadius) {
  // No turn and no radius change: an item keeps its place.
  Load(0, 1, {CtrpElement(12, 0, 100, {0, 0, 0, 0, 0})});
  Live(0, 0).position = {3, 0, 0, 1};
  OrbitItems(E());
  EXPECT_EQ(Item(0).position.x, 3.0f);
  Item(0).age = 5;
  OrbitItems(E());
  EXPECT_EQ(Item(0).position.x, 3.0f);
  // A quarter turn about Z per frame.
  Load(0, 1, {CtrpElement(12, 0, 100, {0, 0, 90, 0, 0})});
  Live(0, 0).position = {3, 0, 0, 1};
  OrbitItems(E());
  EXPECT_NEAR(Item(0).position.x, 0.0f, 1e-5f);
  EXPECT_NEAR(std::fabs(Item(0).position.y), 3.0f, 1e-5f);
  // The radius shrinks by 1.0 a frame and stops at 0.0.
  Load(0, 1, {CtrpElement(12, 0, 100, {0, 0, 0, -1, 0})});
  Live(0, 0).position = {2.5f, 0, 0, 1};
  for (uint16_t age = 0; age < 6; ++age) {
    Item(0).age = age;
    OrbitItems(E());
  }
  EXPECT_EQ(ItemOrbitChannel(g->itemStore)[0].x, 0.0f);
  EXPECT_EQ(Item(0).position.x, 0.0f);
  // An item born at the position offset cannot grow out of it.
  Load(0, 1, {CtrpElement(12, 0, 100, {0, 0, 0, 5, 0})});
  Live(0, 0).position = {0, 0, 0, 1};
  OrbitItems(E());
  Item(0).age = 1;
  OrbitItems(E());
  EXPECT_EQ(Item(0).position.x, 0.0f);
  // A swing around the starting radius; a huge swing rate still ends.
  Load(0, 1, {CtrpElement(12, 0, 100, {0, 0, 0, 1, 1.0e30f})});
  Live(0, 3).position = {2, 0, 0, 1};
  ItemOrbitChannel(g->itemStore)[0] = {2, 0, 0, 1};
  OrbitItems(E());
  EXPECT_TRUE(std::isfinite(ItemOrbitChannel(g->itemStore)[0].x));
}

TEST_F(KindTest, TransformFollow) {
  // All four switches 0: positions kept.
  Load(0, 2, {CtrpElement(14, 0, 100, {0, 0, 0, 0})});
  Live(0, 3).position = {1, 2, 3, 1};
  Item(1).position = {9, 9, 9, 1};  // not live: untouched
  SetFrame(0);
  FollowGroupTransform(E());  // the start frame: only the snapshot
  EXPECT_EQ(Item(0).position.x, 1.0f);
  MatrixRotationY(&GroupTransform(), 0.5f);
  SetFrame(1);
  FollowGroupTransform(E());
  EXPECT_NEAR(Item(0).position.x, 1.0f, 1e-5f);
  EXPECT_NEAR(Item(0).position.z, 3.0f, 1e-5f);
  EXPECT_EQ(Item(1).position.x, 9.0f);
  // Following the translation: a move of the group by (1, 0, 0).
  Load(0, 1, {CtrpElement(14, 0, 100, {1, 0, 0, 0})});
  Live(0, 3).position = {1, 2, 3, 1};
  SetFrame(0);
  FollowGroupTransform(E());
  GroupTransform().at(3, 0) = 1.0f;
  SetFrame(1);
  FollowGroupTransform(E());
  EXPECT_EQ(Item(0).position.x, 2.0f);
  EXPECT_EQ(Item(0).position.y, 2.0f);
  // Following the rotation: a quarter turn about Z about the translation.
  Load(2, 2, {CtrpElement(14, 0, 100, {0, 2, 0, 0})});
  Live(0, 3).position = {1, 0, 0, 1};
  MatrixIdentity(GetItemMatrix(g, 0));
  SetFrame(0);
  FollowGroupTransform(E());
  Matrix4 before = *GetItemMatrix(g, 0);
  MatrixRotationZ(&GroupTransform(), kHalfTurn / 2);
  SetFrame(1);
  FollowGroupTransform(E());
  EXPECT_NEAR(Item(0).position.x, 0.0f, 1e-5f);
  EXPECT_NEAR(Item(0).position.y, 1.0f, 1e-5f);
  EXPECT_NE(GetItemMatrix(g, 0)->at(0, 0), before.at(0, 0));  // the orientations turn too
  EXPECT_EQ(GetItemMatrix(g, 1)->at(0, 0), 0.0f);             // a slot not live: kept
}

TEST_F(KindTest, FollowGuardShearsADegenerateSnapshot) {
  Load(0, 1, {CtrpElement(14, 0, 100, {0, 0, 0, 0})});
  auto* rotation = reinterpret_cast<Matrix4*>(E()->stateBlock);
  // Identity: left as it is (then inverted); a scaled identity gets K.
  SetFrame(3);
  FollowGroupTransform(E());
  EXPECT_EQ(rotation->at(1, 0), 0.0f);
  MatrixIdentity(rotation);
  for (int d = 0; d < 3; ++d) rotation->at(d, d) = 2.0f;
  FollowGroupTransform(E());
  // Inverted after the guard: the sheared element moves to (0, 1).
  EXPECT_EQ(rotation->at(0, 1), kCtrpFollowGuard);
}

TEST_F(KindTest, DriftTowardRandomTargets) {
  // No period: the reset's target on every frame, unturned with P7.
  Load(0, 2, {CtrpElement(18, 0, 100, {0, 1, 0, 0, 0, 0, 0, 1})});
  Live(0, 0).position = {0, 5, 0, 1};
  MatrixRotationZ(&GroupTransform(), 1.0f);
  for (uint32_t f = 0; f < 3; ++f) {
    SetFrame(f);
    DriftItems(E());
  }
  EXPECT_EQ(Item(0).position.y, 2.0f);
  EXPECT_EQ(Item(1).position.y, 0.0f);  // not live
  // Period 3: frame 0 jumps to a new target, frame 6 draws and keeps the
  // drift, frame 7 eases by the fraction.
  Load(0, 1, {CtrpElement(18, 0, 100, {0, 0, 0, 10, 10, 10, 3, 1})});
  const auto* state = reinterpret_cast<const Vector4*>(E()->stateBlock);
  SetFrame(0);
  DriftItems(E());
  EXPECT_EQ(state[0].x, state[1].x);
  SetFrame(5);
  DriftItems(E());
  const Vector4 kept = state[0];
  const uint32_t before = EffectGlobalRandomWord();
  SetFrame(6);
  DriftItems(E());
  EXPECT_NE(EffectGlobalRandomWord(), before);
  EXPECT_EQ(state[0].x, kept.x);
  SetFrame(7);
  DriftItems(E());
  EXPECT_EQ(state[0].x, kept.x + (state[1].x - kept.x) * kCtrpDriftEasing);
  EXPECT_EQ(state[0].w, 1.0f);
}

TEST_F(KindTest, LeaderFollow) {
  fixtures::CtrpFileSpec plan;
  fixtures::CtrpGroupSpec leader;
  leader.itemCapacity = 4;
  fixtures::CtrpGroupSpec own;
  own.itemCapacity = 10;
  own.elements = {CtrpElement(16, 0, 100, {0, 0.5f, 0, 100})};
  plan.groups = {leader, own};
  root = ParseKept(plan);
  ASSERT_NE(root, nullptr);
  EffectGroup* l = ctrp_test::GroupOf(root, 0);
  g = ctrp_test::GroupOf(root, 1);
  ResetItemStore(&l->itemStore);
  ResetItemStore(&g->itemStore);
  EffectElement* e = ctrp_test::ElementOf(root, 1, 0);
  EXPECT_EQ(*reinterpret_cast<EffectGroup**>(e->stateBlock), l);
  EffectItem* li = l->itemStore->items;
  li[0] = EffectItem{};
  li[0].lifetime = 50;
  li[0].age = 5;
  li[0].position = {10, 0, 0, 1};
  li[0].previousPosition = {8, 0, 0, 1};
  li[1].lifetime = 50;
  li[1].age = 1;  // young: a plain copy
  li[1].position = {3, 3, 3, 1};
  for (uint32_t i : {0u, 4u, 8u, 1u, 2u, 6u}) Live(i, i == 6 ? 5 : 2);
  Item(2).age = 0;  // its leader slot (2) is not live: removed
  FollowLeaderItems(e);
  for (uint32_t i : {0u, 4u, 8u}) EXPECT_EQ(Item(i).position.x, 9.0f) << i;  // halfway on the last step
  EXPECT_EQ(Item(1).position.y, 3.0f);
  EXPECT_EQ(Item(2).lifetime, 0);
  EXPECT_EQ(Item(2).opacity, 0);
  EXPECT_EQ(Item(6).lifetime, 100);  // older: follows the stale slot
  // No leader: a number past the 64 slots, or a leader without items.
  e->values[0] = 70;
  SetUpLeaderGroup(e);
  EXPECT_EQ(*reinterpret_cast<EffectGroup**>(e->stateBlock), nullptr);
  FollowLeaderItems(e);
  l->record->header.itemCapacity = 0;
  *reinterpret_cast<EffectGroup**>(e->stateBlock) = l;
  FollowLeaderItems(e);
  *reinterpret_cast<EffectGroup**>(e->stateBlock) = g;  // its own group: nothing
  FollowLeaderItems(e);
}

TEST_F(KindTest, SpawnVelocityScatterAndRamp) {
  // No scatter (scales 0), unturned: exactly the base.
  Load(0, 2, {CtrpElement(20, 0, 100, {1, 2, 3, 0, 0, 0, 1})});
  Live(0, 0).velocity = {1, 1, 1, 1};
  Live(1, 1).velocity = {1, 1, 1, 1};
  const uint32_t before = EffectGlobalRandomWord();
  ScatterSpawnVelocity(E());
  EXPECT_EQ(Item(0).velocity.x, 2.0f);
  EXPECT_EQ(Item(0).velocity.z, 4.0f);
  EXPECT_EQ(Item(1).velocity.x, 1.0f);          // age 1: never changed
  EXPECT_NE(EffectGlobalRandomWord(), before);  // the call's draw
  // Scales (2, -1, -1) sum to 0: no scatter drawn.
  Load(0, 1, {CtrpElement(20, 0, 100, {0, 0, 0, 2, -1, -1, 1})});
  Live(0, 0);
  const uint32_t word = EffectGlobalRandomWord();
  ScatterSpawnVelocity(E());
  EXPECT_EQ(EffectGlobalRandomWord(), EffectLinearStep(word) / 100);  // the call's one step
  EXPECT_EQ(Item(0).velocity.x, 0.0f);
  // Scales (1, 1, 1): the added vector's length is the signed factor's.
  Load(0, 1, {CtrpElement(20, 0, 100, {0, 0, 0, 1, 1, 1, 1})});
  Live(0, 0);
  ScatterSpawnVelocity(E());
  const Vector4& v = Item(0).velocity;
  EXPECT_LE(std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z), 1.0f + 1e-5f);
  // Turned: the translation rows never reach the velocity.
  Load(0, 1, {CtrpElement(20, 0, 100, {1, 2, 3, 0, 0, 0, 0})});
  Record()->emissionFrame.at(3, 0) = 5.0f;
  GroupTransform().at(3, 1) = 7.0f;
  Live(0, 0);
  ScatterSpawnVelocity(E());
  EXPECT_EQ(Item(0).velocity.x, 1.0f);
  EXPECT_EQ(Item(0).velocity.y, 2.0f);

  // The ramp: halfway between the two scaled factors.
  Load(0, 2, {CtrpElement(33, 0, 100, {10, 20, 100, 200})});
  Live(0, 0).velocity = {1, 1, 1, 1};
  Live(1, 0, 0).velocity = {1, 1, 1, 1};  // age 0, lifetime 0: not live
  SetFrame(15);
  RampSpawnVelocity(E());
  EXPECT_FLOAT_EQ(Item(0).velocity.x, 1.5f);
  EXPECT_EQ(Item(1).velocity.x, 1.0f);
  const float scaled = Item(0).velocity.x;
  SetFrame(9);  // before the ramp: nothing
  RampSpawnVelocity(E());
  EXPECT_EQ(Item(0).velocity.x, scaled);
  // f1 = f0 and f1 < f0: the end factor from the first frame.
  Load(0, 1, {CtrpElement(33, 0, 100, {10, 5, 100, 200})});
  Live(0, 0).velocity = {1, 1, 1, 1};
  SetFrame(10);
  RampSpawnVelocity(E());
  EXPECT_FLOAT_EQ(Item(0).velocity.x, 200.0f * kCtrpFactorScale);
}

TEST_F(KindTest, VelocityAtAnAge) {
  // Spread (3, 4, 0) turned into a direction of length 5.
  Load(0, 3, {CtrpElement(28, 0, 100, {6, 0, 0, 0, 3, 4, 0, 0, 1})});
  Live(0, 6);
  Live(1, 5);
  SetItemVelocityAtAge(E());
  const Vector4& v = Item(0).velocity;
  EXPECT_NEAR(std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z), 5.0f, 1e-5f);
  EXPECT_EQ(Item(1).velocity.x, 0.0f);
  // A zero spread normalised stays zero: exactly the base, turned.
  Load(0, 1, {CtrpElement(28, 0, 100, {0, 1, 0, 0, 0, 0, 0, 1, 1})});
  MatrixRotationZ(&Record()->emissionFrame, kHalfTurn / 2);
  Record()->emissionFrame.at(3, 2) = 9.0f;
  Live(0, 0);
  SetItemVelocityAtAge(E());
  EXPECT_NEAR(Item(0).velocity.x, 0.0f, 1e-6f);
  EXPECT_NEAR(Item(0).velocity.y, 1.0f, 1e-6f);
  EXPECT_EQ(Item(0).velocity.z, 0.0f);
  // Age -1 touches no item.
  Load(0, 1, {CtrpElement(28, 0, 100, {-1, 1, 0, 0, 0, 0, 0, 0, 0})});
  Live(0, 0xFFFF, 0xFFFF);
  SetItemVelocityAtAge(E());
  EXPECT_EQ(Item(0).velocity.x, 0.0f);
}

TEST_F(KindTest, OrientationAtSpawn) {
  // Draw mode 1: nothing written, nothing drawn.
  Load(1, 1, {CtrpElement(21, 0, 100, {0, 0, 45, 10, 10, 10, 0})});
  Live(0, 0);
  const uint32_t before = EffectGlobalRandomWord();
  InitItemOrientation(E());
  EXPECT_EQ(EffectGlobalRandomWord(), before);
  EXPECT_EQ(Item(0).angle, 0.0f);
  // Draw mode 0: the third angle, scaled, added to the item's angle.
  Load(0, 1, {CtrpElement(21, 0, 100, {30, 60, 45, 0, 0, 0, 0})});
  Live(0, 0);
  InitItemOrientation(E());
  EXPECT_EQ(Item(0).angle, std::fma(45.0f, kCtrpAngleScale, 0.0f));
  // Draw mode 2: the Euler rotation, the pure one with parameter 6 = 0.
  Load(2, 1, {CtrpElement(21, 0, 100, {0, 90, 0, 0, 0, 0, 0})});
  MatrixRotationX(&Record()->emissionFrame, 1.0f);
  Live(0, 0);
  InitItemOrientation(E());
  Matrix4 expected;
  MatrixRotationEulerVector(&expected, Vector4{0.0f, 90.0f * kCtrpAngleScale, 0.0f, 1.0f});
  for (int i = 0; i < 16; ++i) EXPECT_EQ(GetItemMatrix(g, 0)->m[i], expected.m[i]) << i;
  // A draw mode above 2 has no matrix channel: nothing written, draws made.
  Load(3, 1, {CtrpElement(21, 0, 100, {0, 0, 0, 5, 0, 0, 1})});
  Live(0, 0);
  const uint32_t word = EffectGlobalRandomWord();
  InitItemOrientation(E());
  EXPECT_NE(EffectGlobalRandomWord(), word);
}

TEST_F(KindTest, AngularVelocityAtAnAgeAndMatrixSpin) {
  // Only the given age; a rate 1.5 periods above the upper bound (3.5 half
  // turns) comes back by two subtractions.
  Load(0, 2, {CtrpElement(26, 0, 100, {4, 630, 0})});
  Live(0, 4);
  Live(1, 5);
  InitItemAngularVelocity(E());
  EXPECT_NEAR(Item(0).angularVelocity, -kHalfTurn / 2, 1e-5f);
  EXPECT_EQ(Item(1).angularVelocity, 0.0f);
  // The spin: the same rotation each frame for a slot, stopping at the end age.
  Load(2, 2, {CtrpElement(23, 0, 100, {10, 0, 0, 5, 5, 5, 0, 10})});
  Live(0, 3);
  Live(1, 10);
  MatrixIdentity(GetItemMatrix(g, 0));
  SetFrame(1);
  SpinItemMatrices(E());
  const Matrix4 once = *GetItemMatrix(g, 0);
  EXPECT_NE(once.at(1, 1), 1.0f);
  EXPECT_EQ(GetItemMatrix(g, 1)->at(1, 1), 0.0f);  // age 10: past the end
  *GetItemMatrix(g, 0) = Matrix4{};
  MatrixIdentity(GetItemMatrix(g, 0));
  SpinItemMatrices(E());
  for (int i = 0; i < 16; ++i) EXPECT_EQ(GetItemMatrix(g, 0)->m[i], once.m[i]) << i;
  // Other draw modes: nothing.
  Load(0, 1, {CtrpElement(23, 0, 100, {10, 0, 0, 0, 0, 0, 0, 0})});
  Live(0, 1);
  SpinItemMatrices(E());
  EXPECT_EQ(GetItemMatrix(g, 0), nullptr);
}

TEST_F(KindTest, ViewFacing) {
  Load(2, 2, {CtrpElement(35, 0, 100, {1, 1, 1})});
  Live(0, 1);
  Matrix4* view = root->viewMatrixSlots[root->readIndex.load() & 1];
  MatrixIdentity(view);
  view->at(3, 0) = 5.0f;  // the translation does not reach the items
  FaceItemsToView(E());
  const Matrix4* m = GetItemMatrix(g, 0);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_EQ(m->at(r, c), r == c ? 1.0f : 0.0f) << r << c;
  EXPECT_EQ(GetItemMatrix(g, 1)->at(0, 0), 0.0f);  // not live: kept
  // Only switch 1 with an identity view: an angle of 0.
  Load(2, 1, {CtrpElement(35, 0, 100, {0, 1, 0})});
  Live(0, 1);
  MatrixIdentity(root->viewMatrixSlots[root->readIndex.load() & 1]);
  FaceItemsToView(E());
  EXPECT_EQ(GetItemMatrix(g, 0)->at(0, 0), 1.0f);
  // All switches 0, or a missing view slot: nothing.
  Load(2, 1, {CtrpElement(35, 0, 100, {0, 0, 0})});
  Live(0, 1);
  FaceItemsToView(E());
  EXPECT_EQ(GetItemMatrix(g, 0)->at(0, 0), 0.0f);
  Load(2, 1, {CtrpElement(35, 0, 100, {1, 1, 1})});
  Live(0, 1);
  root->viewMatrixSlots[root->readIndex.load() & 1] = nullptr;
  FaceItemsToView(E());
  EXPECT_EQ(GetItemMatrix(g, 0)->at(0, 0), 0.0f);
}

TEST_F(KindTest, ReseedTakesTheThreadsGenerator) {
  Load(0, 1, {CtrpElement(27, 0, 100, {})});
  crt::SeedThreadRandom(11);
  const int first = crt::rand();
  const int second = crt::rand();
  crt::SeedThreadRandom(11);
  ReseedElement(E());
  EXPECT_EQ(E()->randomWord, uint32_t(first));
  ReseedElement(E());
  EXPECT_EQ(E()->randomWord, uint32_t(second));
  EXPECT_LT(E()->randomWord, 32768u);
  // Kind 27's reset is the reseed; kind 26 has none.
  EXPECT_EQ(kEffectResetOperations[27], &ReseedElement);
  EXPECT_EQ(kEffectResetOperations[26], nullptr);
}

}  // namespace
