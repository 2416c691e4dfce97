// The emission (kind 0): when and how many items it spawns into which
// slots, their lifetimes, their starting velocity inside the cone and their
// starting place on each emission shape.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/math/angles.h"
#include "engine/math/math_data.h"
#include "engine/math/matrix.h"
#include "engine/math/rotation.h"
#include "render/effects/ctrp/effect_arith.h"
#include "render/effects/ctrp/tests/ctrp_test_support.h"

namespace {

using ctrp_test::CtrpTest;
using fixtures::CtrpElement;

class EmissionTest : public CtrpTest {
 protected:
  void Load(uint32_t drawMode, uint16_t capacity, std::vector<float> values, uint32_t start = 0,
            uint32_t end = 1000) {
    root =
        ParseKept(ctrp_test::OneGroup(drawMode, capacity, {CtrpElement(0, start, end, std::move(values))}));
    ASSERT_NE(root, nullptr);
    g = ctrp_test::GroupOf(root);
    e = ctrp_test::ElementOf(root, 0, 0);
    ResetItemStore(&g->itemStore);
    SetFrame(start);
  }
  void SetFrame(uint32_t f) { WriteSet(g).frameCounter->store(f); }
  EffectItem& Item(uint32_t i) { return g->itemStore->items[i]; }
  std::vector<uint32_t> LiveSlots() {
    std::vector<uint32_t> out;
    for (uint32_t i = 0; i < g->record->header.itemCapacity; ++i)
      if (IsItemLive(Item(i).lifetime, Item(i).age)) out.push_back(i);
    return out;
  }
  // Ages every item by one frame, as the motion step does.
  void Age() {
    for (uint32_t i = 0; i < g->record->header.itemCapacity; ++i)
      if (Item(i).lifetime != 0) Item(i).age = uint16_t(Item(i).age + 1);
  }
  EffectDataRoot* root = nullptr;
  EffectGroup* g = nullptr;
  EffectElement* e = nullptr;
};

TEST_F(EmissionTest, CountsFillTheLowestFreeSlots) {
  Load(0, 10, {3, 0, 20});
  EmitItems(e);
  EXPECT_EQ(LiveSlots(), (std::vector<uint32_t>{0, 1, 2}));
  EXPECT_EQ(Item(0).lifetime, 20);
  EXPECT_EQ(Item(0).age, 0);
  EXPECT_EQ(Item(0).previousPosition.x, Item(0).position.x);
  SetFrame(1);
  EmitItems(e);
  EXPECT_EQ(LiveSlots(), (std::vector<uint32_t>{0, 1, 2, 3, 4, 5}));
  // A count left over when every slot is taken is dropped.
  Load(0, 2, {5, 0, 20});
  EmitItems(e);
  EXPECT_EQ(LiveSlots().size(), 2u);
  // A negative count emits nothing.
  Load(0, 4, {-2, 0, 20});
  EmitItems(e);
  EXPECT_TRUE(LiveSlots().empty());
}

TEST_F(EmissionTest, ThePeriodCountsFromTheStartFrame) {
  Load(0, 40, {1, 1, 20}, 100);  // P1 set: the spread is drawn every call
  g->record->emission.emitPeriod = 4;
  std::vector<uint32_t> frames;
  for (uint32_t f = 100; f <= 111; ++f) {
    SetFrame(f);
    const uint32_t before = EffectGlobalRandomWord();
    const size_t live = LiveSlots().size();
    EmitItems(e);
    EXPECT_NE(EffectGlobalRandomWord(), before) << f;
    if (LiveSlots().size() > live) frames.push_back(f);
  }
  EXPECT_EQ(frames, (std::vector<uint32_t>{100, 105, 110}));
}

TEST_F(EmissionTest, LifetimesAndFreeSlots) {
  // No lifetime: every candidate uses up a count, nothing is spawned.
  Load(0, 4, {2, 0, 0, 0});
  EmitItems(e);
  EXPECT_TRUE(LiveSlots().empty());
  // A drawn life between 0 and 1 gives lifetime 0: reset, not live.
  Load(0, 4, {1, 0, 0.2f});
  Item(0).age = 7;
  EmitItems(e);
  EXPECT_EQ(Item(0).lifetime, 0);
  EXPECT_EQ(Item(0).age, 0);
  EXPECT_TRUE(LiveSlots().empty());
  // 65536 frames or more keep their low 16 bits.
  Load(0, 1, {1, 0, 70000.7f});
  EmitItems(e);
  EXPECT_EQ(Item(0).lifetime, 4464);
  // A slot whose age reached its lifetime is free; one frame younger is not.
  Load(0, 2, {1, 0, 9});
  Item(0).lifetime = 30;
  Item(0).age = 29;
  Item(1).lifetime = 30;
  Item(1).age = 30;
  EmitItems(e);
  EXPECT_EQ(Item(0).age, 29);
  EXPECT_EQ(Item(1).lifetime, 9);
}

TEST_F(EmissionTest, AReuseDelayHoldsTheSlot) {
  root = ParseKept(ctrp_test::OneGroup(0, 1, {CtrpElement(0, 0, 100, {1, 0, 9}), CtrpElement(30, 0, 0, {})}));
  g = ctrp_test::GroupOf(root);
  e = ctrp_test::ElementOf(root, 0, 0);
  ResetItemStore(&g->itemStore);
  SetFrame(1);
  ItemDelayChannel(g->itemStore)[0] = 5;
  Item(0).lifetime = 30;
  Item(0).age = 40;
  EmitItems(e);
  EXPECT_EQ(Item(0).lifetime, 30);  // held while its lifetime stays
  Item(0).lifetime = 0;
  Item(0).age = 4;
  EmitItems(e);
  EXPECT_EQ(Item(0).lifetime, 0);
  Item(0).age = 5;
  EmitItems(e);
  EXPECT_EQ(Item(0).lifetime, 9);
}

TEST_F(EmissionTest, TheStartFrameReseedsTheEmitter) {
  Load(0, 4, {1, 0, 10}, 5);
  g->record->emission.shapeKind = 12;  // no shape: the unit draw alone
  ResetEffectGlobalRandom(0);
  const uint32_t word = e->randomWord;
  // With no spread and no cone, the only draw before the position's is the
  // reseed: the unit draw of the shape uses the reseeded word.
  EmitItems(e);
  uint32_t expected = word + 8;  // RandomStepGlobal from a shared word of 0
  RandomUnit(&expected);
  EXPECT_EQ(e->randomWord, expected);
  SetFrame(6);
  ResetEffectGlobalRandom(0);
  uint32_t next = e->randomWord;
  RandomUnit(&next);
  EmitItems(e);
  EXPECT_EQ(e->randomWord, next);  // not the start frame: no reseed
  EXPECT_EQ(EffectGlobalRandomWord(), 0u);
}

TEST_F(EmissionTest, VelocityAlongTheTurnedXAxis) {
  // No cone: the X axis through the emission frame and the group's
  // rotation, times the base speed exactly; nothing random is drawn.
  Load(0, 4, {1, 0, 10, 0, 2.5f, 0, 0, 0});
  Matrix4 turn;
  MatrixRotationZ(&turn, kHalfTurn / 2);
  *WriteSet(g).transform = turn;  // the delivered transform is the read set's
  *ReadSet(g).transform = turn;
  const uint32_t global = EffectGlobalRandomWord();
  const uint32_t word = e->randomWord;
  crt::SeedThreadRandom(3);
  const int nextRand = crt::rand();
  crt::SeedThreadRandom(3);
  InitItemVelocity(e, &g->itemStore, 0);
  EXPECT_EQ(EffectGlobalRandomWord(), global);
  EXPECT_EQ(e->randomWord, word);
  EXPECT_EQ(crt::rand(), nextRand);
  EXPECT_NEAR(Item(0).velocity.x, 0.0f, 1e-6f);
  EXPECT_NEAR(Item(0).velocity.y, 2.5f, 1e-6f);
  EXPECT_EQ(Item(0).velocity.w, 1.0f);
  // A negative speed reverses it; the frame's translation is added before
  // the speed scales it.
  Load(0, 4, {1, 0, 10, 0, -2.0f, 0, 0, 0});
  g->record->emissionFrame.at(3, 0) = 1.0f;
  g->record->emissionFrame.at(3, 1) = 3.0f;
  InitItemVelocity(e, &g->itemStore, 0);
  EXPECT_EQ(Item(0).velocity.x, -4.0f);
  EXPECT_EQ(Item(0).velocity.y, -6.0f);
}

TEST_F(EmissionTest, TheConeDrawsOnlyTheChosenTurns) {
  struct Case {
    float mask;
    bool global, rand;
  } cases[] = {{2, true, false}, {4, false, true}, {1, false, false}, {0, true, true}, {15, true, true}};
  for (const Case& c : cases) {
    Load(0, 4, {1, 0, 10, 0, 1.0f, 0, 30.0f, c.mask});
    const uint32_t global = EffectGlobalRandomWord();
    crt::SeedThreadRandom(3);
    const int first = crt::rand();
    crt::SeedThreadRandom(3);
    const uint32_t word = e->randomWord;
    InitItemVelocity(e, &g->itemStore, 0);
    EXPECT_EQ(EffectGlobalRandomWord() != global, c.global) << c.mask;
    EXPECT_EQ(crt::rand() != first, c.rand) << c.mask;
    EXPECT_EQ(e->randomWord, word) << c.mask;  // the Z turn draws from a copy
    const Vector4& v = Item(0).velocity;
    EXPECT_NEAR(std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z), 1.0f, 1e-5f) << c.mask;
  }
}

TEST_F(EmissionTest, OrientedGroupsStoreTheItemMatrix) {
  Load(2, 2, {1, 0, 10, 0, 1.0f});
  Matrix4 turn;
  MatrixRotationY(&turn, 0.5f);
  g->record->emissionFrame = turn;
  ReadSet(g).transform->at(3, 0) = 9.0f;  // the translation is left out
  InitItemVelocity(e, &g->itemStore, 1);
  const Matrix4* m = GetItemMatrix(g, 1);
  ASSERT_NE(m, nullptr);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(m->m[i], turn.m[i]) << i;
  // Other draw modes store none (they have no matrix channel).
  Load(0, 2, {1, 0, 10, 0, 1.0f});
  InitItemVelocity(e, &g->itemStore, 1);
  EXPECT_EQ(GetItemMatrix(g, 1), nullptr);
}

class ShapeTest : public EmissionTest {
 protected:
  void Shape(uint32_t kind, float outer, float inner, std::vector<float> s = {}, uint32_t flag = 0) {
    EffectEmissionBlock& b = g->record->emission;
    b.shapeKind = kind;
    b.outerRadius = outer;
    b.innerRadius = inner;
    b.transformFlag = flag;
    for (size_t k = 0; k < 6; ++k) b.shape[k] = k < s.size() ? s[k] : 0.0f;
  }
  Vector4 Place(uint32_t index) {
    InitItemPosition(e, &g->itemStore, index);
    return Item(index).position;
  }
};

TEST_F(ShapeTest, SpheresAndCirclesLieAtTheRadius) {
  Load(0, 8, {1, 0, 10});
  for (uint32_t kind : {0u, 1u, 2u, 3u}) {
    Shape(kind, 4.0f, 4.0f);
    for (int i = 0; i < 20; ++i) {
      const Vector4 p = Place(0);
      EXPECT_NEAR(std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z), 4.0f, 1e-5f) << kind;
      if (kind == 1) {
        EXPECT_EQ(p.y, 0.0f);
      }
      if (kind == 2) {
        EXPECT_EQ(p.z, 0.0f);
      }
      if (kind == 3) {
        EXPECT_EQ(p.x, 0.0f);
      }
      EXPECT_EQ(p.w, 1.0f);
    }
  }
}

TEST_F(ShapeTest, LinesMirrorAboutHalfTheirItems) {
  Load(0, 8, {1, 0, 10});
  Shape(4, 2.0f, 2.0f);
  int mirrored = 0;
  for (int i = 0; i < 400; ++i) {
    ResetEffectGlobalRandom(uint32_t(i) * 7919u);
    uint32_t copy = uint32_t(i) * 7919u;
    const bool mirror = RandomStepWord(&copy) < 0x8000;
    const Vector4 p = Place(0);
    EXPECT_EQ(p.x, mirror ? 2.0f * kCtrpMirrorFactor : 2.0f);
    EXPECT_EQ(p.y, 0.0f);
    mirrored += mirror;
  }
  EXPECT_GT(mirrored, 100);
  EXPECT_LT(mirrored, 300);
  Shape(6, 2.0f, 2.0f);
  const Vector4 z = Place(0);
  EXPECT_EQ(std::fabs(z.z), 2.0f);
  EXPECT_EQ(z.x, 0.0f);
}

TEST_F(ShapeTest, TheRingPlacesSlotsByTheirIndex) {
  Load(0, 8, {1, 0, 10});
  Shape(9, 0, 0, {3.0f, 1.0f});
  const Vector4 p0 = Place(0);
  EXPECT_EQ(p0.x, 3.0f);
  EXPECT_EQ(p0.y, 0.0f);
  const Vector4 p2 = Place(2);  // a quarter of the period in the X-Y plane
  Vector3 expected{3.0f, 0.0f, 0.0f};
  RotateVectorAboutZ(&expected, WrapAngleOnce((kAnglePeriod / 8.0f) * 2.0f));
  EXPECT_EQ(p2.x, expected.x);
  EXPECT_EQ(p2.y, expected.y);
  EXPECT_EQ(p2.z, 0.0f);
  // A selector that matches none leaves every slot at (S0, 0, 0).
  Shape(9, 0, 0, {3.0f, 3.0f});
  for (uint32_t i : {1u, 5u, 7u}) {
    const Vector4 p = Place(i);
    EXPECT_EQ(p.x, 3.0f);
    EXPECT_EQ(p.y, 0.0f);
    EXPECT_EQ(p.z, 0.0f);
  }
  // The signed stretch selects the Y-Z plane.
  Shape(9, 0, 0, {3.0f, kCtrpSignedStretch});
  EXPECT_EQ(Place(0).y, 3.0f);
}

TEST_F(ShapeTest, BoxFacesAndGrids) {
  Load(0, 7, {1, 0, 10});
  // X and Y pairs in use: the face axis is Z, so z = S4 + S5 * random = 0.
  Shape(7, 0, 0, {1.0f, 2.0f, 3.0f, 1.0f, 0.0f, 0.0f});
  for (int i = 0; i < 20; ++i) {
    const Vector4 p = Place(0);
    EXPECT_EQ(p.z, 0.0f);
    EXPECT_LE(std::fabs(p.x), 3.0f);
    EXPECT_LE(std::fabs(p.y), 4.0f);
  }
  // The grid: 7 items in 2 columns make 3 rows; slot 6 lies in column 1,
  // row 3.
  Shape(8, 0, 0, {6.0f, 2.0f, 2.0f, 0.0f, 0.0f});
  const Vector4 p6 = Place(6);
  EXPECT_EQ(p6.x, 2.0f * std::fma(-1.0f, kCtrpCentring, 1.0f));
  EXPECT_EQ(p6.z, std::fma(-2.0f, kCtrpCentring, 3.0f) * (6.0f / 3.0f));
  EXPECT_EQ(p6.y, 0.0f);
  // A fraction of a column is one column: x = 0 in the random-column form.
  Shape(8, 0, 0, {6.0f, 2.0f, 0.4f, 1.0f, 1.0f});
  EXPECT_EQ(Place(3).x, 0.0f);
  // Fewer items than columns: one row, no division by zero.
  Shape(8, 0, 0, {6.0f, 2.0f, 9.0f, 0.0f, 0.0f});
  const Vector4 narrow = Place(5);
  EXPECT_TRUE(std::isfinite(narrow.x));
  EXPECT_TRUE(std::isfinite(narrow.z));
}

TEST_F(ShapeTest, TheShapeIsCarriedThroughTheFrameAndMovedByOffsets) {
  Load(0, 2, {1, 0, 10});
  g->record->emissionFrame.at(3, 0) = 1.0f;
  g->record->positionOffset = {0.0f, 2.0f, 0.0f, 1.0f};
  ReadSet(g).transform->at(3, 2) = 3.0f;
  // A shape kind of 12 is no shape: the frame's translation, the offset and
  // the group's translation.
  Shape(12, 5, 5);
  Vector4 p = Place(0);
  EXPECT_EQ(p.x, 1.0f);
  EXPECT_EQ(p.y, 2.0f);
  EXPECT_EQ(p.z, 3.0f);
  // With the transform flag the frame is left out.
  Shape(12, 5, 5, {}, 1);
  p = Place(0);
  EXPECT_EQ(p.x, 0.0f);
  EXPECT_EQ(p.y, 2.0f);
  EXPECT_EQ(p.z, 3.0f);
  // A sphere's offset is a direction: the frame's translation is not added.
  Shape(0, 1, 1);
  p = Place(0);
  EXPECT_NEAR(std::sqrt(p.x * p.x + (p.y - 2.0f) * (p.y - 2.0f) + (p.z - 3.0f) * (p.z - 3.0f)), 1.0f, 1e-5f);
}

}  // namespace
