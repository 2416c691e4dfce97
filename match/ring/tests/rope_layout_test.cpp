// The rope node layout, the ring-side placement and the node holder.
#include "match/ring/rope_layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "engine/core/heap_object.h"
#include "match/ring/task_rope_nodes.h"
#include "match/ring_data.h"
#include "match/task_tags.h"
#include "match/tests/fighter_test_support.h"

namespace {

std::unique_ptr<RopeLayout> Built(float h) {
  auto layout = std::make_unique<RopeLayout>();
  // The fill pattern makes a field that construction forgets to write stand out, where zeroed
  // memory could hide it.
  std::memset(layout.get(), 0xCD, sizeof(RopeLayout));
  ConstructRopeLayout(layout.get(), 7, h);
  return layout;
}

TEST(RopeLayoutTest, SidesPostsLinksAndRestLengths) {
  const float h = 1.5f;
  auto layout = Built(h);
  const float g = ringHalfSize;
  EXPECT_EQ(layout->height, h);
  EXPECT_EQ(layout->userWord, 7);
  EXPECT_EQ(layout->stepCount, kRopeStepCount);
  EXPECT_EQ(layout->spareFloat, kRopeFillQ);
  EXPECT_EQ(layout->blockTuning, kRopeBlockTuning);
  // Side 0 runs from x = G to x = -G along z = -G; the sides are quarter
  // turns of it.
  EXPECT_EQ(layout->node[0].position.x, g);
  EXPECT_FLOAT_EQ(layout->node[23].position.x, -g);
  EXPECT_EQ(layout->node[5].position.z, -g);
  EXPECT_FLOAT_EQ(layout->node[24].position.x, -g);  // side 1 starts where side 0 ends
  EXPECT_FLOAT_EQ(layout->node[24].position.z, -g);
  EXPECT_FLOAT_EQ(layout->node[48].position.x, -g);
  EXPECT_FLOAT_EQ(layout->node[48].position.z, g);
  EXPECT_FLOAT_EQ(layout->node[72].position.x, g);
  EXPECT_FLOAT_EQ(layout->node[72].position.z, g);
  for (int32_t n = 0; n < kRopeNodeCount; ++n) {
    EXPECT_EQ(layout->node[n].position.y, h) << n;
    // Records 0 to 95 are the four sides of 24 nodes and are free; 96 to 99 are the corner posts
    // and are fixed.
    EXPECT_EQ(layout->node[n].fixed, n >= kRopeSideNodes ? 1 : 0) << n;
    EXPECT_EQ(layout->node[n].vectorA.w, kRopeFillP);
    EXPECT_EQ(layout->node[n].vectorB.x, kRopeFillQ);
  }
  // Even spacing along a side (to the rounding of the ring's size).
  const float spacing = layout->node[0].position.x - layout->node[1].position.x;
  const float rounding = g * 1e-6f;
  for (int32_t j = 1; j < 23; ++j)
    EXPECT_NEAR(layout->node[j].position.x - layout->node[j + 1].position.x, spacing, rounding) << j;
  EXPECT_EQ(layout->links[94].a, 94);
  EXPECT_EQ(layout->links[95].a, 95);
  // Link 95 closes the loop from the last node of side 3 back to node 0.
  EXPECT_EQ(layout->links[95].b, 0);
  for (int32_t k = 0; k < 4; ++k) {
    // Links 96 to 99 tie each post to the first node of its side, such as post 97 to node 24.
    // Links 100 to 103 join the same pairs again with another rest length.
    EXPECT_EQ(layout->links[96 + k].a, 96 + k);
    EXPECT_EQ(layout->links[96 + k].b, 24 * k);
    EXPECT_EQ(layout->links[100 + k].a, layout->links[96 + k].a);
    EXPECT_EQ(layout->links[100 + k].b, layout->links[96 + k].b);
    // Both links span the same distance d: the first stores d * kRopeLinkRestFactor, so dividing
    // that factor out gives d back before the post factor is applied.
    EXPECT_FLOAT_EQ(layout->restLength[100 + k],
                    layout->restLength[96 + k] / kRopeLinkRestFactor * kPostLinkRestFactor);
  }
  EXPECT_NEAR(layout->restLength[0], spacing * kRopeLinkRestFactor, rounding);
  // Building again with the same height gives the same layout.
  auto again = Built(h);
  // Comparing bytes works because both layouts start from the same fill, so even bytes that
  // construction leaves alone agree.
  EXPECT_EQ(std::memcmp(layout->node, again->node, sizeof layout->node), 0);
  EXPECT_EQ(std::memcmp(layout->restLength, again->restLength, sizeof layout->restLength), 0);
  EXPECT_EQ(ConstructRopeLayout(nullptr, 0, h), nullptr);
  BuildRopeLayout(nullptr, h);
}

TEST(RopeLayoutTest, SetNodeCountsBackFromTheSideEndAndStaysInTheLayout) {
  auto layout = Built(1.0f);
  const Vector4 p{0.5f, 0.25f, -2.0f, 1.0f};
  // The record is 24 * (side + 1) - number: side 0 with 24 gives node 0, and side 3 with 1,
  // further down, gives node 95.
  SetRopeLayoutNode(layout.get(), 0, 24, p);
  EXPECT_EQ(layout->node[0].position.x, 0.5f);
  // The point's y counts from the layout's height, so 0.25 on a layout at 1.0 ends at 1.25.
  EXPECT_EQ(layout->node[0].position.y, 1.0f + 0.25f);
  EXPECT_EQ(layout->node[0].position.w, kRopeFillQ);
  // vectorA holds the scaled offset from the side's rest line. Side 0 rests at z = -ringHalfSize,
  // hence the plus; side 3 rests at x = +ringHalfSize, hence the minus below.
  EXPECT_EQ(layout->node[0].vectorA.z, (p.z + ringHalfSize) * kRopeNodeScale);
  SetRopeLayoutNode(layout.get(), 3, 1, p);
  EXPECT_EQ(layout->node[95].position.x, 0.5f);
  EXPECT_EQ(layout->node[95].vectorA.x, (p.x - ringHalfSize) * kRopeNodeScale);
  EXPECT_EQ(layout->stepCount, kRopeStepCount);
  // A node number outside the 100 records changes nothing; a side outside
  // 0..3 whose number lies inside takes the point itself as its offset.
  RopeLayout before = *layout;
  // A successful call sets stepCount to kRopeStepCount, so zero here reveals any call that was
  // wrongly accepted.
  layout->stepCount = 0;
  for (int32_t s = -3; s <= 5; ++s) {
    for (int32_t k : {-5, 25, 31, 200}) {
      const int32_t n = 24 * (s + 1) - k;
      // Leaves just the pairs that miss the layout: side 0 with 25 gives -1 and is tried, side 1
      // with 25 gives 23 and is skipped.
      if (n >= 0 && n < kRopeNodeCount) continue;
      SCOPED_TRACE(s * 1000 + k);
      SetRopeLayoutNode(layout.get(), s, k, p);
    }
  }
  EXPECT_EQ(layout->stepCount, 0);
  // Put back so that the comparison with the snapshot covers the whole structure.
  layout->stepCount = before.stepCount;
  EXPECT_EQ(std::memcmp(layout.get(), &before, sizeof before), 0);
  SetRopeLayoutNode(layout.get(), 4, 21, p);  // node 99, a corner
  EXPECT_EQ(layout->node[99].vectorA.x, p.x * kRopeNodeScale);
  EXPECT_EQ(layout->node[99].vectorA.w, p.w);
  // Moving a post does not release it.
  EXPECT_EQ(layout->node[99].fixed, 1);
  SetRopeLayoutNode(nullptr, 0, 1, p);
}

TEST(RingSideTest, QuarterTurnsAndHeadingWraps) {
  struct Case {
    int32_t code;
    float x, z;
  };
  // Each quarter turn takes (x, z) to (z, -x), so (1, 2) becomes (2, -1), (-1, -2) and (-2, 1).
  // Codes -3 to -1 match 1 to 3, and 5 turns nothing.
  const Case cases[] = {{0, 1.0f, 2.0f},    {1, 2.0f, -1.0f}, {-3, 2.0f, -1.0f}, {2, -1.0f, -2.0f},
                        {-2, -1.0f, -2.0f}, {3, -2.0f, 1.0f}, {-1, -2.0f, 1.0f}, {5, 1.0f, 2.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    float r[3] = {1.0f, 0.0f, 2.0f};
    PlaceOnRingSide(r, c.code);
    EXPECT_EQ(r[0], c.x);
    EXPECT_EQ(r[2], c.z);
    EXPECT_GE(r[1], kSideAngleMin);
    EXPECT_LE(r[1], kSideAngleMax);
  }
  float r[3] = {0.0f, kSideAngleMax + 0.1f, 0.0f};
  PlaceOnRingSide(r, 0);
  EXPECT_FLOAT_EQ(r[1], kSideAngleMax + 0.1f - kSideFullTurn);
  // Starts more than a full turn below the range. One added turn would still leave it 0.1 short,
  // so the expected result needs two and shows that the wrap repeats.
  float far[3] = {0.0f, kSideAngleMin - kSideFullTurn - 0.1f, 0.0f};
  PlaceOnRingSide(far, 0);
  EXPECT_FLOAT_EQ(far[1], kSideAngleMin - 0.1f + kSideFullTurn);
  float once[3] = {0.0f, 1.0f, 0.0f};
  PlaceOnRingSide(once, 1);
  // The heading turns along with the position, by a quarter turn for side 1.
  EXPECT_FLOAT_EQ(once[1], 1.0f + kQuarterTurn);
}

class Brc0Test : public fighter_test::FighterTest {};

TEST_F(Brc0Test, HolderLaysTheRopesOutAtTheRopeHeightAndClearsItself) {
  void* memory = AllocHeapBlock(sizeof(TaskRopeNodes), kAllocObject);
  TaskRopeNodes* holder = ConstructTaskRopeNodes(memory);
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(currentRopeNodes, holder);
  EXPECT_EQ(holder->tag, kTagRopeNodes);
  EXPECT_EQ(holder->FrameHandler::group, kBrc0FrameGroup);
  EXPECT_EQ(holder->JobHandler::group, kBrc0JobGroup);
  ASSERT_NE(holder->nodes, nullptr);
  EXPECT_EQ(holder->nodes->node[10].position.y, RopeHeight());
  EXPECT_EQ(holder->ropeContactWord, 0);
  // An impossible height, so that the check after the reset can pass only if the layout was really
  // rebuilt.
  holder->nodes->node[10].position.y = 99.0f;
  ResetTaskRopeNodes(holder);
  EXPECT_EQ(holder->nodes->node[10].position.y, RopeHeight());
  DeleteTaskRopeNodes(holder, 1);
  EXPECT_EQ(currentRopeNodes, nullptr);
}

}  // namespace

#include "engine/math/angles.h"
#include "match/ring/ring_services.h"
#include "render/display_timing.h"

namespace {

TEST(RingServicesTest, NormaliseAndRefreshRate) {
  Vector4 zero{0.0f, 0.0f, 0.0f, 5.0f};
  // A zero vector returns length 0 and stays zero instead of dividing by it; w is cleared as well,
  // here from 5.
  EXPECT_EQ(Vec3Normalize(&zero), 0.0f);
  EXPECT_EQ(zero.w, 0.0f);
  EXPECT_EQ(zero.x, 0.0f);
  Vector4 v{3.0f, 0.0f, 4.0f, 1.0f};
  // Returns the length before scaling: 3 and 4 give 5, leaving 0.6 and 0.8.
  EXPECT_EQ(Vec3Normalize(&v), 5.0f);
  EXPECT_FLOAT_EQ(v.x, 0.6f);
  EXPECT_FLOAT_EQ(v.z, 0.8f);
  EXPECT_EQ(v.w, 0.0f);
  for (uint32_t rate : {25u, 50u, 30u, 60u}) {
    SetFrameRateConstants(rate);
    EXPECT_EQ(IsPalRefreshRate(), rate == 25 || rate == 50 ? 1 : 0) << rate;
  }
  // The constants outlive this test, so it ends on 60 even if the rates above are reordered.
  SetFrameRateConstants(60);
}

}  // namespace
