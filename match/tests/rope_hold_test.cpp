// The rope-hold task: slots set and freed by the script bytes, freed when
// the action changes, levels chosen from the height, and the contacts the
// held points make with the ropes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match/flow_statics.h"
#include "match/motion/motion_data.h"
#include "match/motion/shared_frame.h"
#include "match/motion/task_grat.h"
#include "match/ring/task_ring.h"
#include "match/ring/task_rope.h"
#include "match/task_tags.h"
#include "match/tests/fighter_test_support.h"

namespace {

using fighter_test::NamedBoneModel;

std::vector<std::string> BodyPointNames() {
  return std::vector<std::string>(std::begin(kRopeHoldBodyPoints), std::end(kRopeHoldBodyPoints));
}

class RopeHoldTest : public fighter_test::FighterTest {
 protected:
  RopeHoldTest() : model_(NewHeapObject<NamedBoneModel>(BodyPointNames())) {
    TaskAppend(&ring_, &rope_);
    CurrentTaskRING = &ring_;
    actor_.skeletonModel = model_;
    motionList_ = NewHeapObject<TaskBase>(0u);
    actor_.motionTaskList = motionList_;
    actor_.actionId = 2300;
    GameModeWord = 2;
  }
  ~RopeHoldTest() override {
    TaskUnlink(&rope_);
    CurrentTaskRING = nullptr;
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
  TaskRING ring_;
  TaskROPE rope_;
  TaskBase* motionList_;  // the actor deletes it with the tasks in it
  Actor actor_;
};

TEST_F(RopeHoldTest, SlotsLiveAsLongAsTheirAction) {
  SetGratEntry(&actor_, 1, 0);
  TaskgRAT* grat = Grat();
  ASSERT_NE(grat, nullptr);
  EXPECT_EQ(grat->rope, &rope_);
  for (int32_t i = 0; i < kRopeHoldSlots; ++i) EXPECT_EQ(grat->bodyPoint[i], i);
  EXPECT_EQ(grat->hold[0], 1);
  PlacePoint(0, 0.0f, 100.0f, -RingRopeDistance);
  grat->Visit();
  EXPECT_EQ(grat->hold[0], 1);
  EXPECT_EQ(rope_.contacts.size(), 1u);
  actor_.actionId = 2301;
  grat->Visit();
  EXPECT_EQ(grat->hold[0], kRopeHoldFree);
  EXPECT_EQ(rope_.contacts.size(), 1u);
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
      {10.0f, 0},
      {0.0f, 0},
      {-1.0f * kRopeLevelSpacing, 1},
      {-1.6f * kRopeLevelSpacing, 2},
      {-1000.0f, 2},
      {3.0f * kRopeLevelSpacing, 2},  // a negative quotient
  };
  for (const Case& c : cases) {
    SetGratEntry(&actor_, kRopeHoldByHeight, 4);
    PlacePoint(4, 0.0f, RingTopRopeHeight + c.aboveTop, -RingRopeDistance);
    rope_.contacts.clear();
    Grat()->Visit();
    EXPECT_EQ(Grat()->hold[4], c.level) << c.aboveTop;
    ASSERT_EQ(rope_.contacts.size(), 1u);
    EXPECT_EQ(rope_.contacts[0].level, c.level);
    EXPECT_FLOAT_EQ(rope_.contacts[0].height, c.aboveTop + float(c.level) * kRopeLevelSpacing);
  }
}

TEST_F(RopeHoldTest, ContactsOnEachSide) {
  struct Case {
    float x, z;
    int32_t side;
    float along, depth;
  };
  const float D = RingRopeDistance;
  const Case cases[] = {
      {5.0f, -D + 3.0f, 0, 5.0f, 3.0f},        {5.0f, D - 3.0f, 2, -5.0f, 3.0f},
      {D - 2.0f, 7.0f, 3, 7.0f, 2.0f},         {-D + 2.0f, 7.0f, 1, -7.0f, 2.0f},
      {100.0f, 100.0f, 3, 100.0f, D - 100.0f},  // a diagonal uses the x axis
  };
  for (const Case& c : cases) {
    SetGratEntry(&actor_, 0, 5);
    PlacePoint(5, c.x, RingTopRopeHeight, c.z);
    rope_.contacts.clear();
    Grat()->Visit();
    ASSERT_EQ(rope_.contacts.size(), 1u);
    const RopeContact& r = rope_.contacts[0];
    EXPECT_EQ(r.side, c.side) << c.x << " " << c.z;
    EXPECT_FLOAT_EQ(r.along, c.along) << c.x << " " << c.z;
    EXPECT_FLOAT_EQ(r.depth, c.depth) << c.x << " " << c.z;
    EXPECT_EQ(r.level, 0);
    EXPECT_FLOAT_EQ(r.height, 0.0f);
  }
}

TEST_F(RopeHoldTest, NothingWithoutARopeOrBeforeTheFirstFrame) {
  SetGratEntry(&actor_, 0, 0);
  PlacePoint(0, 0.0f, RingTopRopeHeight, -RingRopeDistance);
  GameModeWord = 1;
  MatchFrameCounter = 0;
  Grat()->Visit();
  EXPECT_TRUE(rope_.contacts.empty());
  MatchFrameCounter = 1;
  Grat()->Visit();
  EXPECT_EQ(rope_.contacts.size(), 1u);
  GameModeWord = 2;
  MatchFrameCounter = 0;  // not consulted outside mode 1
  Grat()->Visit();
  EXPECT_EQ(rope_.contacts.size(), 2u);
  // A task made while no rope existed never touches one.
  CurrentTaskRING = nullptr;
  TaskgRAT lonely(&actor_);
  lonely.hold[0] = 0;
  lonely.savedAction = actor_.actionId;
  lonely.Visit();
  EXPECT_EQ(rope_.contacts.size(), 2u);
}

}  // namespace
