// The rope-hold task: slots set and freed by the script bytes, freed when
// the action changes, levels chosen from the height, and the contacts the
// held points make with the ropes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "match/flow_statics.h"
#include "match/motion/motion_data.h"
#include "match/motion/shared_frame.h"
#include "match/motion/task_grat.h"
#include "match/ring/rope_layout.h"
#include "match/ring/task_ring.h"
#include "match/ring/task_rope.h"
#include "match/task_tags.h"
#include "match/tests/fighter_test_support.h"
#include "match/tests/rope_contact_recorder.h"

namespace {

using fighter_test::NamedBoneModel;

// The points pass through a matrix and the ring side's turn in single
// precision; a hundred-thousandth of the ring's size is well below any length the
// cases tell apart.
const float kTolerance = ringHalfSize * 1e-5f + 1e-4f;

std::vector<std::string> BodyPointNames() {
  return std::vector<std::string>(std::begin(kRopeHoldBodyPoints), std::end(kRopeHoldBodyPoints));
}

class RopeHoldTest : public fighter_test::FighterTest {
 protected:
  RopeHoldTest() : model_(NewHeapObject<NamedBoneModel>(BodyPointNames())) {
    // The ring's list holds the rope, where the holds find it.
    ring_ = NewHeapObject<TaskRING>();
    rope_ = NewHeapObject<TaskROPE>();
    TaskAppend(ring_, rope_);
    actor_.skeletonModel = model_;
    motionList_ = NewHeapObject<TaskBase>(0u);
    actor_.motionTaskList = motionList_;
    actor_.actionId = 2300;
    GameModeWord = 2;
  }
  ~RopeHoldTest() override {
    DeleteTaskRING(ring_, 1);  // with the rope in its list
    GameModeWord = 0;
    MatchFrameCounter = 0;
  }
  TaskgRAT* Grat() {
    TaskBase* found = FindTaskByTag(motionList_, kTaggRAT);
    return found != nullptr ? static_cast<TaskgRAT*>(found->payload) : nullptr;
  }
  // Puts slot i's contact point at p (its body point's frame is a pure
  // translation).
  void PlacePoint(int32_t i, float x, float y, float z) {
    Matrix4& m = model_->worldMatrices[i];
    MatrixIdentity(&m);
    m.at(3, 0) = x - kRopeHoldOffsets[i][0];
    m.at(3, 1) = y - kRopeHoldOffsets[i][1];
    m.at(3, 2) = z - kRopeHoldOffsets[i][2];
  }

  NamedBoneModel* model_;  // the actor deletes it
  TaskRING* ring_ = nullptr;
  TaskROPE* rope_ = nullptr;
  RopeContactRecorder recorder_;
  TaskBase* motionList_;  // the actor deletes it with the tasks in it
  Actor actor_;
};

TEST_F(RopeHoldTest, SlotsLiveAsLongAsTheirAction) {
  SetGratEntry(&actor_, 1, 0);
  TaskgRAT* grat = Grat();
  ASSERT_NE(grat, nullptr);
  EXPECT_EQ(grat->rope, rope_);
  for (int32_t i = 0; i < kRopeHoldSlots; ++i) EXPECT_EQ(grat->bodyPoint[i], i);
  EXPECT_EQ(grat->hold[0], 1);
  PlacePoint(0, 0.0f, 100.0f, -ringHalfSize);
  grat->Visit();
  EXPECT_EQ(grat->hold[0], 1);
  EXPECT_EQ(recorder_.contacts.size(), 1u);
  actor_.actionId = 2301;
  grat->Visit();
  EXPECT_EQ(grat->hold[0], kRopeHoldFree);
  EXPECT_EQ(recorder_.contacts.size(), 1u);
  // Slots 10..15 free slot - 10 only; other slots are ignored.
  for (int32_t i = 0; i < kRopeHoldSlots; ++i) SetGratEntry(&actor_, 2, i);
  SetGratEntry(&actor_, -1, 12);
  const uint8_t expected[kRopeHoldSlots] = {2, 2, kRopeHoldFree, 2, 2, 2};
  for (int32_t i = 0; i < kRopeHoldSlots; ++i) EXPECT_EQ(grat->hold[i], expected[i]) << i;
  for (int32_t slot : {-1, 6, 9, 16, 255}) SetGratEntry(&actor_, 0, slot);
  for (int32_t i = 0; i < kRopeHoldSlots; ++i) EXPECT_EQ(grat->hold[i], expected[i]) << i;
  // One task per actor.
  SetGratEntry(&actor_, 1, 1);
  TaskBase* second = FindTaskByTag(grat->next, kTaggRAT);
  EXPECT_TRUE(second == nullptr || second == grat);
  SetGratEntry(nullptr, 1, 1);
}

TEST_F(RopeHoldTest, LevelsFromTheHeight) {
  struct Case {
    float aboveTop;
    uint8_t level;
  };
  // LEVEL_BIAS - (y - top) / spacing, toward zero; 3 or more (and any
  // negative) gives 2.
  const Case cases[] = {
      {kRopeLevelSpacing / 3.0f, 0},  {0.0f, 0},     {-1.0f * kRopeLevelSpacing, 1},
      {-1.6f * kRopeLevelSpacing, 2}, {-1000.0f, 2}, {3.0f * kRopeLevelSpacing, 2},  // a negative quotient
  };
  for (const Case& c : cases) {
    SetGratEntry(&actor_, kRopeHoldByHeight, 4);
    PlacePoint(4, 0.0f, RingTopRopeHeight + c.aboveTop, -ringHalfSize);
    recorder_.contacts.clear();
    Grat()->Visit();
    EXPECT_EQ(Grat()->hold[4], c.level) << c.aboveTop;
    ASSERT_EQ(recorder_.contacts.size(), 1u);
    EXPECT_EQ(recorder_.contacts[0].level, c.level);
    EXPECT_NEAR(recorder_.contacts[0].height, c.aboveTop + float(c.level) * kRopeLevelSpacing, kTolerance);
  }
}

// For fighters some 180 cm tall: a hand held at the chest holds the top
// rope, at the hips the middle one, at the knees the bottom one (heights
// above the floor are negative y: y grows downward).
TEST_F(RopeHoldTest, AHandAtTheChestHipsOrKneesHoldsTheTopMiddleOrBottomRope) {
  struct Case {
    float height;
    uint8_t level;
  };
  for (const Case c : {Case{-125.0f, 0}, Case{-90.0f, 1}, Case{-55.0f, 2}}) {
    SetGratEntry(&actor_, kRopeHoldByHeight, 0);
    PlacePoint(0, 0.0f, c.height, -ringHalfSize);
    recorder_.contacts.clear();
    Grat()->Visit();
    EXPECT_EQ(Grat()->hold[0], c.level) << c.height;
  }
}

// A hand holds the rope with its palm, a few centimetres off the hand's
// bone: the contact lies between one and ten centimetres from the bone.
TEST_F(RopeHoldTest, AHandsContactLiesOnItsPalmAFewCentimetresOffTheBone) {
  SetGratEntry(&actor_, 0, 0);
  Matrix4& m = model_->worldMatrices[0];
  MatrixIdentity(&m);
  m.at(3, 1) = RingTopRopeHeight;
  m.at(3, 2) = -ringHalfSize;
  recorder_.contacts.clear();
  Grat()->Visit();
  ASSERT_EQ(recorder_.contacts.size(), 1u);
  const RopeContact& r = recorder_.contacts[0];
  const float off = std::sqrt(r.along * r.along + r.height * r.height + r.depth * r.depth);
  EXPECT_GT(off, 1.0f);
  EXPECT_LT(off, 10.0f);
}

TEST_F(RopeHoldTest, ContactsOnEachSide) {
  struct Case {
    float x, z;
    int32_t side;
    float along, depth;
  };
  const float D = ringHalfSize;
  const float u = D / 50.0f;  // a length small against the ring
  const Case cases[] = {
      {u, -D + 0.6f * u, 0, u, 0.6f * u},
      {u, D - 0.6f * u, 2, -u, 0.6f * u},
      {D - 0.4f * u, 1.4f * u, 3, 1.4f * u, 0.4f * u},
      {-D + 0.4f * u, 1.4f * u, 1, -1.4f * u, 0.4f * u},
      {20.0f * u, 20.0f * u, 3, 20.0f * u, D - 20.0f * u},  // a diagonal uses the x axis
  };
  for (const Case& c : cases) {
    SetGratEntry(&actor_, 0, 5);
    PlacePoint(5, c.x, RingTopRopeHeight, c.z);
    recorder_.contacts.clear();
    Grat()->Visit();
    ASSERT_EQ(recorder_.contacts.size(), 1u);
    const RopeContact& r = recorder_.contacts[0];
    EXPECT_EQ(r.side, c.side) << c.x << " " << c.z;
    EXPECT_NEAR(r.along, c.along, kTolerance) << c.x << " " << c.z;
    EXPECT_NEAR(r.depth, c.depth, kTolerance) << c.x << " " << c.z;
    EXPECT_EQ(r.level, 0);
    EXPECT_NEAR(r.height, 0.0f, kTolerance);
  }
}

TEST_F(RopeHoldTest, NothingWithoutARopeOrBeforeTheFirstFrame) {
  SetGratEntry(&actor_, 0, 0);
  PlacePoint(0, 0.0f, RingTopRopeHeight, -ringHalfSize);
  GameModeWord = 1;
  MatchFrameCounter = 0;
  Grat()->Visit();
  EXPECT_TRUE(recorder_.contacts.empty());
  MatchFrameCounter = 1;
  Grat()->Visit();
  EXPECT_EQ(recorder_.contacts.size(), 1u);
  GameModeWord = 2;
  MatchFrameCounter = 0;  // not consulted outside mode 1
  Grat()->Visit();
  EXPECT_EQ(recorder_.contacts.size(), 2u);
  // A task made while no rope existed never touches one.
  CurrentTaskRING = nullptr;
  TaskgRAT lonely(&actor_);
  lonely.hold[0] = 0;
  lonely.savedAction = actor_.actionId;
  lonely.Visit();
  EXPECT_EQ(recorder_.contacts.size(), 2u);
}

}  // namespace
