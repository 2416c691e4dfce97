#include "match/fighter/body_level.h"

#include <gtest/gtest.h>

#include "engine/math/matrix.h"
#include "match/fighter/fighter_data.h"
#include "match/tests/fighter_test_support.h"

namespace {

// An actor whose six body points are identity matrices at given heights.
class BodyLevelTest : public fighter_test::FighterTest {
 protected:
  BodyLevelTest() {
    for (Matrix4& m : points_) MatrixIdentity(&m);
    const uint32_t slots[6] = {kBodyPointA, kBodyPointB, kBodyPointC, kBodyPointD, kBodyPointE, kBodyPointF};
    for (int i = 0; i < 6; ++i) actor_.bonePointersB[slots[i]] = &points_[i];
  }
  // Heights of points A to F.
  void Heights(float a, float b, float c, float d, float e, float f) {
    const float h[6] = {a, b, c, d, e, f};
    for (int i = 0; i < 6; ++i) points_[i].at(3, 1) = h[i];
  }
  void AllAt(float h) { Heights(h, h, h, h, h, h); }

  Actor actor_;
  Matrix4 points_[6];  // A, B, C, D, E, F
};

TEST_F(BodyLevelTest, LowPointsAgainstTheLineOfEachMode) {
  struct Case {
    const char* name;
    uint8_t mode;
    float poseHeight;
    float line;  // the line the mode forms
  };
  const Case cases[] = {{"ground", 0, 0.0f, kLowLineModeZero},
                        {"ring floor", 2, 0.0f, kLowLineDefault},
                        {"own pose", 1, 300.0f, 300.0f - kLowLineFloorMargin}};
  for (const Case& c : cases) {
    actor_.heightMode = c.mode;
    actor_.position.y = c.poseHeight;
    const float L = c.line;
    Heights(L - 2.0f, 999.0f, 999.0f, L - 1.0f, 999.0f, L - 1.0f);
    EXPECT_EQ(AreBodyPointsLow(&actor_), 1) << c.name;
    Heights(L - 1.0f, 0, 0, L - 1.0f, 0, L - 1.0f);  // A must lie one below the line
    EXPECT_EQ(AreBodyPointsLow(&actor_), 0) << c.name;
    Heights(L - 2.0f, 0, 0, L, 0, L - 1.0f);  // D exactly on the line
    EXPECT_EQ(AreBodyPointsLow(&actor_), 0) << c.name;
    Heights(L - 2.0f, 0, 0, L - 1.0f, 0, L);
    EXPECT_EQ(AreBodyPointsLow(&actor_), 0) << c.name;
    actor_.postureFlags = 1;
    Heights(-1000, -1000, -1000, -1000, -1000, -1000);
    EXPECT_EQ(AreBodyPointsLow(&actor_), 0) << c.name;
    actor_.postureFlags = 0;
  }
  // Mode 1 replaces the line: points under the ring floor's line but above
  // the pose's own are not low.
  actor_.heightMode = 1;
  actor_.position.y = kLowLineDefault - 100.0f;
  const float between = kLowLineDefault - 2.0f;
  ASSERT_GT(between, actor_.position.y - kLowLineFloorMargin);
  AllAt(between);
  EXPECT_EQ(AreBodyPointsLow(&actor_), 0);
  actor_.heightMode = 2;
  EXPECT_EQ(AreBodyPointsLow(&actor_), 1);
}

TEST_F(BodyLevelTest, ClassifyRaisedFlatBodies) {
  actor_.heightMode = 0;
  const float T = kRaisedLineFactor * actor_.bodyScale - kRaisedLineModeZeroDrop;
  const float spread = kFlatSpreadFactor * actor_.bodyScale;
  // A and B above the line, C and E close below them: raised; the probe of
  // an upright point A does not point down.
  Heights(T + 10.0f, T + 10.0f, T + 9.0f, 0, T + 8.0f, 0);
  EXPECT_EQ(ClassifyBodyLevel(&actor_), 2);
  // Point A tipped so that its forward axis points down: 1.
  points_[0].at(2, 1) = -1.0f;
  points_[0].at(2, 2) = 0.0f;
  EXPECT_EQ(ClassifyBodyLevel(&actor_), 1);
  points_[0].at(2, 1) = 0.0f;
  points_[0].at(2, 2) = 1.0f;

  struct Case {
    const char* name;
    float a, b, c, e;
  };
  const Case zero[] = {{"A on the line", T, T + 10, T + 9, T + 9},
                       {"B on the line", T + 10, T, T + 9, T + 9},
                       {"spread equal to the limit", T + 10, T + 20, T + 10 - spread, T - 50},
                       {"spread beyond the limit", T + 10, T + 20, T - 100, T - 200}};
  for (const Case& c : zero) {
    Heights(c.a, c.b, c.c, 0, c.e, 0);
    EXPECT_EQ(ClassifyBodyLevel(&actor_), 0) << c.name;
  }
  // Mode 1 adds the pose height to the line (and other modes keep it).
  const float raisedAtOne = kRaisedLineFactor + 1.0f;
  AllAt(raisedAtOne);
  actor_.heightMode = 2;
  EXPECT_EQ(ClassifyBodyLevel(&actor_), 2);
  actor_.heightMode = 1;
  actor_.position.y = 10.0f;
  EXPECT_EQ(ClassifyBodyLevel(&actor_), 0);
  actor_.position.y = -10.0f;
  EXPECT_EQ(ClassifyBodyLevel(&actor_), 2);
}

TEST_F(BodyLevelTest, ActionsThatShortCutTheClassification) {
  for (int32_t id : {2050, 2051}) {
    actor_.actionId = id;
    for (float h : {-1.0e6f, 1.0e6f}) {
      AllAt(h);
      EXPECT_EQ(ClassifyBodyLevel(&actor_), 1) << id << " " << h;
      EXPECT_EQ(BodyLevelOrActionTest(&actor_), 1) << id;
    }
  }
  // 2089 satisfies the combined test whatever the classification answers.
  actor_.actionId = 2089;
  AllAt(-1.0e6f);
  ASSERT_EQ(ClassifyBodyLevel(&actor_), 0);
  EXPECT_EQ(BodyLevelOrActionTest(&actor_), 1);
  actor_.heightMode = 2;
  AllAt(kRaisedLineFactor + 1.0f);
  ASSERT_EQ(ClassifyBodyLevel(&actor_), 2);
  EXPECT_EQ(BodyLevelOrActionTest(&actor_), 1);
  actor_.actionId = 0;
  EXPECT_EQ(BodyLevelOrActionTest(&actor_), 0);
}

// Without the model's body points there is no height to compare: the tests
// answer 0 (the action short cut still holds).
TEST_F(BodyLevelTest, MissingBodyPointsAnswerZero) {
  Actor bare;
  EXPECT_EQ(AreBodyPointsLow(&bare), 0);
  EXPECT_EQ(ClassifyBodyLevel(&bare), 0);
  EXPECT_EQ(BodyLevelOrActionTest(&bare), 0);
  bare.actionId = 2051;
  EXPECT_EQ(ClassifyBodyLevel(&bare), 1);
}

}  // namespace
