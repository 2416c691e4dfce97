// View objects, their placement, the corners of a drawn view and the
// display mode: defaults, the depth that follows z, the placement boxes,
// tables of corners for every alignment with and without the display mode,
// the scale offset, and the display mode's operations.
#include "render/views/view_object.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "engine/math/matrix.h"
#include "engine/math/rotation.h"
#include "render/tests/render_test_support.h"
#include "render/views/display_mode_object.h"
#include "render/views/view_corners.h"
#include "render/views/views_data.h"

namespace {

// Compares exactly, without a tolerance, so expected values must be computed with the same
// roundings as the code under test. The label tells apart several vectors checked in one test,
// since a failure is reported at a line in this helper.
void ExpectVector(const Vector4& v, float x, float y, float z, float w, const char* what = "") {
  EXPECT_EQ(v.x, x) << what;
  EXPECT_EQ(v.y, y) << what;
  EXPECT_EQ(v.z, z) << what;
  EXPECT_EQ(v.w, w) << what;
}

// The comparison is bitwise: a matrix holding -0.0 where the identity has 0.0 is not accepted,
// although the two compare equal as floats.
bool IsIdentity(const Matrix4& m) {
  Matrix4 identity;
  MatrixIdentity(&identity);
  return std::memcmp(&m, &identity, sizeof m) == 0;
}

// Each test starts without a current display mode and leaves none.
class ViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureRenderTestHeaps();
    // The tests that delete objects read the free bytes of heap 0, so this thread's allocations
    // have to come from that heap for the counts to mean anything.
    SetThreadHeap(0);
    saved_ = gDisplayModeObject;
    gDisplayModeObject = nullptr;
  }
  // Runs even when a test stops at a failed ASSERT, so the global does not go on pointing at a
  // mode on a finished test's stack.
  void TearDown() override { gDisplayModeObject = saved_; }
  DisplayMode* saved_ = nullptr;
};

TEST_F(ViewTest, AFreshViewHasItsDocumentedDefaults) {
  AlignedView view;
  ExpectVector(view.position, kMatrixZero, kMatrixZero, kMatrixZero, kMatrixOne, "position");
  ExpectVector(view.scale, kMatrixOne, kMatrixOne, kMatrixOne, kMatrixOne, "scale");
  ExpectVector(view.rotation, kMatrixZero, kMatrixZero, kMatrixZero, kMatrixOne, "rotation");
  ExpectVector(view.size, kMatrixZero, kMatrixZero, kMatrixZero, kMatrixOne, "size");
  for (int32_t c : view.colour) EXPECT_EQ(c, 255);
  EXPECT_EQ(view.pivot[0], kViewPivot);
  EXPECT_EQ(view.pivot[1], kViewPivot);
  EXPECT_EQ(view.auxFloats[0], kMatrixZero);
  EXPECT_EQ(view.auxFloats[1], kMatrixOne);
  EXPECT_TRUE(IsIdentity(view.world));
  EXPECT_EQ(view.parent, nullptr);
  // The derived members must agree with the plain ones from the start: the depth is what the
  // position's z would give, just as the identity matrix matches an unmoved, unrotated view.
  EXPECT_EQ(view.depth, ViewDepthFromZ(kMatrixZero));
  EXPECT_EQ(view.drawWord, 1u);
  EXPECT_EQ(view.firstUv[0], kMatrixZero);
  EXPECT_EQ(view.firstUv[1], kMatrixZero);
  EXPECT_EQ(view.secondUv[0], kMatrixOne);
  EXPECT_EQ(view.secondUv[1], kMatrixOne);
  ExpectVector(view.boxMin, kMatrixZero, kMatrixZero, kMatrixZero, kMatrixOne, "box minimum");
  ExpectVector(view.boxMax, kMatrixZero, kMatrixZero, kMatrixZero, kMatrixOne, "box maximum");
  EXPECT_EQ(view.blendPreset, 0u);
  EXPECT_EQ(view.renderWordB, 2u);
  EXPECT_EQ(view.renderWordC, -1);
  EXPECT_EQ(view.blendSwitch, 1u);
  EXPECT_EQ(view.alignment, 0);
  EXPECT_EQ(view.offsetFlag, 0u);
}

TEST_F(ViewTest, TheDepthIsTheLowWordOfZTruncated) {
  struct Case {
    float z;
    int32_t depth;
  };
  // The results are those of a conversion to a 64-bit integer that keeps the low word. Too large a
  // value gives 0x7FFFFFFFFFFFFFFF, whose low word reads as -1; too small a value gives
  // 0x8000000000000000, whose low word is 0. -4294967296 is 0xFFFFFFFF00000000, so it also gives
  // 0. The 1024 is the float spacing at 2^33, so that sum is exact.
  const Case cases[] = {
      {3.7f, 3},
      {-2.5f, -2},
      {-0.9f, 0},
      {std::numeric_limits<float>::quiet_NaN(), 0},
      {1.0e30f, -1},                    // at or above 2^63
      {-1.0e30f, 0},                    // below -2^63
      {8589934592.0f + 1024.0f, 1024},  // 2^33 + 1024: only the low 32 bits stay
      {-4294967296.0f, 0},
  };
  for (const Case& c : cases) {
    AlignedView view;
    view.SetViewPosition(1.0f, 2.0f, c.z);
    EXPECT_EQ(view.depth, c.depth) << c.z;
    EXPECT_EQ(ViewDepthFromZ(c.z), c.depth) << c.z;
    EXPECT_EQ(view.position.w, kMatrixOne);
    // Row 3 of the world matrix holds the translation, and the setter keeps it in step with the
    // position.
    EXPECT_EQ(view.world.at(3, 0), 1.0f);
    EXPECT_EQ(view.world.at(3, 1), 2.0f);
    EXPECT_EQ(view.world.at(3, 3), kMatrixOne);
  }
}

TEST_F(ViewTest, PositionSettersSetTheMatrixRowAndTheDepth) {
  AlignedView view;
  // Unlike the three-float setter, which puts kMatrixOne in w, this one takes all four components,
  // so the 7 also reaches the matrix corner at (3, 3).
  ViewCopyFloats(&view, Vector4{4.0f, 5.0f, -2.5f, 7.0f});
  ExpectVector(view.position, 4.0f, 5.0f, -2.5f, 7.0f, "copied");  // keeps the vector's own w
  EXPECT_EQ(view.depth, -2);
  EXPECT_EQ(view.world.at(3, 3), 7.0f);

  SetViewPositionXyz(&view, 8.0f, 9.0f, 10.5f);  // the sixth operation: position from a vector
  ExpectVector(view.position, 8.0f, 9.0f, 10.5f, kMatrixOne, "op 5");
  EXPECT_EQ(view.depth, 10);
  SetViewScaleXyz(&view, 2.0f, 3.0f, 4.0f);  // the thirteenth: the scale
  ExpectVector(view.scale, 2.0f, 3.0f, 4.0f, kMatrixOne, "op 12");

  view.ForwardToSecondOperation(1.0f, 1.5f, 6.9f);
  ExpectVector(view.position, 1.0f, 1.5f, 6.9f, kMatrixOne, "forwarded");
  EXPECT_EQ(view.depth, 6);

  // A position written otherwise keeps the old depth.
  view.position.z = 100.0f;
  // The depth is stored when a setter runs and is not worked out on reading, so code that writes z
  // directly leaves the view with its former depth, here 6 instead of 100.
  EXPECT_EQ(view.depth, 6);
}

TEST_F(ViewTest, RotationRebuildsTheWorldMatrixFromRotationAndPosition) {
  AlignedView view;
  // The position goes in before the rotation because the rotation setter rebuilds the whole matrix
  // from the stored position. The translation has to survive that rebuild.
  view.SetViewPosition(10.0f, 20.0f, 3.0f);
  view.ViewSetFloat(0.25f, -0.5f, 1.0f);
  ExpectVector(view.rotation, 0.25f, -0.5f, 1.0f, kMatrixOne, "rotation");
  Matrix4 expected;
  MatrixFromRotationAndPosition(&expected, view.position, view.rotation);
  EXPECT_EQ(std::memcmp(&view.world, &expected, sizeof expected), 0);
  EXPECT_EQ(view.world.at(3, 0), 10.0f);
  EXPECT_EQ(view.world.at(3, 2), 3.0f);
}

TEST_F(ViewTest, ScaledSizeExtentsAndBoxCentre) {
  AlignedView view;
  view.scale = Vector4{2.0f, 0.5f, 3.0f, 9.0f};
  view.size = Vector4{20.0f, 40.0f, 2.0f, 9.0f};
  // Both inputs have a w of 9, so a w that was multiplied like the other components would come out
  // as 81 instead of kMatrixOne.
  ExpectVector(view.GetViewScaledSize(), 40.0f, 20.0f, 6.0f, kMatrixOne, "scaled size");
  ExpectVector(view.GetViewExtents(), 40.0f * kViewPivot, 20.0f * kViewExtentY, 6.0f * kViewExtentZ,
               kMatrixOne, "extents");
  // Each product is rounded before the next: (1/3 * 3) rounds to 1 first.
  view.scale.x = 1.0f / 3.0f;
  view.size.x = 3.0f;
  // The cast rounds the first product to single precision even where the compiler evaluates float
  // expressions in a wider type, which could otherwise change the last bit.
  EXPECT_EQ(view.GetViewExtents().x, float(view.scale.x * view.size.x) * kViewPivot);

  view.boxMin = Vector4{-10.0f, 4.0f, 7.0f, 1.0f};
  view.boxMax = Vector4{30.0f, 8.0f, 99.0f, 1.0f};
  // Only x and y are averaged: -10 + 30 gives 20 and 4 + 8 gives 12, before the factor. The z is
  // the minimum's 7, and the maximum's 99 plays no part.
  ExpectVector(view.GetViewBoxCentre(), 20.0f * kViewPivot, 12.0f * kViewPivot, 7.0f, kMatrixOne, "centre");
}

TEST_F(ViewTest, PlacementSetsTheBoxTheAlignmentAndKeepsTheRotation) {
  const Vector4 p{100.0f, 50.0f, 4.5f, 1.0f};
  struct Case {
    const char* name;
    void (*place)(AlignedView*, const Vector4&);
    Vector4 min, max;  // w of the box of the right-aligned form is not set
    int32_t alignment;
  };
  // Size (40, 20, 2) at scale 1: extents (20, 10, 1) with the factors a half.
  const float ex = 40.0f * kViewPivot, ey = 20.0f * kViewExtentY, ez = 2.0f * kViewExtentZ;
  // With factors of a half, the centred box runs from (80, 40, 3.5) to (120, 60, 5.5). The
  // left-aligned box starts at the position and grows along all three axes. The right-aligned one
  // ends at the position in x, still grows upwards in y, and has no thickness in z.
  const Case cases[] = {
      {"centred",
       PlaceViewCentred,
       {p.x - ex, p.y - ey, p.z - ez, p.w},
       {p.x + ex, p.y + ey, p.z + ez, p.w},
       0},
      {"left",
       PlaceViewLeftAligned,
       p,
       {p.x + ex * kViewSpan, p.y + ey * kViewSpan, p.z + ez * kViewSpan, p.w},
       1},
      {"right",
       PlaceViewRightAligned,
       {p.x - ex * kViewSpan, p.y, p.z, 0},
       {p.x, p.y + ey * kViewSpan, p.z, 0},
       2},
  };
  for (const Case& c : cases) {
    AlignedView view;
    view.size = Vector4{40.0f, 20.0f, 2.0f, 1.0f};
    view.ViewSetFloat(0.5f, 0.0f, 0.0f);
    // Taken after the rotation is set and before placing, so the loop over rows 0 to 2 can show
    // that placement writes only the translation row.
    Matrix4 rotated = view.world;
    c.place(&view, p);
    ExpectVector(view.position, p.x, p.y, p.z, p.w, c.name);
    EXPECT_EQ(view.boxMin.x, c.min.x) << c.name;
    EXPECT_EQ(view.boxMin.y, c.min.y) << c.name;
    EXPECT_EQ(view.boxMin.z, c.min.z) << c.name;
    EXPECT_EQ(view.boxMax.x, c.max.x) << c.name;
    EXPECT_EQ(view.boxMax.y, c.max.y) << c.name;
    EXPECT_EQ(view.boxMax.z, c.max.z) << c.name;
    EXPECT_EQ(view.alignment, c.alignment) << c.name;
    EXPECT_EQ(view.depth, 4) << c.name;
    for (int col = 0; col < 4; ++col) EXPECT_EQ(view.world.at(3, col), p[col]) << c.name;
    for (int row = 0; row < 3; ++row)
      for (int col = 0; col < 4; ++col) EXPECT_EQ(view.world.at(row, col), rotated.at(row, col)) << c.name;
  }
}

TEST_F(ViewTest, DeleteFreesOnlyWithBitZero) {
  HeapInfo before{};
  GetHeapInfo(0, &before);
  void* memory = AllocHeapBlock(sizeof(AlignedView), kAllocObject);
  ASSERT_NE(memory, nullptr);
  ViewObject* view = AlignedViewInit(memory);
  // With bit 0 clear the view is destroyed but its memory stays with the caller. The return value
  // is the same pointer in both modes, so it does not tell whether the memory was freed.
  EXPECT_EQ(ViewObjectDelete(view, 0), view);
  HeapInfo kept{};
  GetHeapInfo(0, &kept);
  EXPECT_LT(kept.freeBytes, before.freeBytes);  // still allocated
  // The first delete ended the object's life, so a new view is built in the same block before the
  // call that destroys and frees it.
  view = ViewObjectInit(memory);
  EXPECT_EQ(ViewObjectDelete(view, 1), view);
  HeapInfo after{};
  GetHeapInfo(0, &after);
  EXPECT_EQ(after.freeBytes, before.freeBytes);
}

// Corners of a view whose scaled size is (40, 20) (scale (2, 0.5) of size
// (20, 40)) at depth 5, for each alignment.
TEST_F(ViewTest, CornersForEveryAlignment) {
  const float c1 = kMatrixZero;
  struct Case {
    int32_t alignment;
    float pivot[2];
    float xy[4][2];
  };
  // Corners go in pairs: 0 and 1 share the first x, 2 and 3 the second, and y alternates. For the
  // pivot cases a = 10 and b = 15, so x runs from -10 to 40 - 10 = 30 and y from -15 to 20 - 15 =
  // 5. Any alignment tested here other than 1 and 2 uses the pivot.
  const Case cases[] = {
      {1, {kViewPivot, kViewPivot}, {{c1, c1}, {c1, 20}, {40, c1}, {40, 20}}},
      {2, {kViewPivot, kViewPivot}, {{-40, c1}, {-40, 20}, {c1, c1}, {c1, 20}}},
      // Around the pivot: a = 0.25 x 40, b = 0.75 x 20.
      {0, {0.25f, 0.75f}, {{-10, -15}, {-10, 5}, {30, -15}, {30, 5}}},
      {3, {0.25f, 0.75f}, {{-10, -15}, {-10, 5}, {30, -15}, {30, 5}}},
      {-1, {0.25f, 0.75f}, {{-10, -15}, {-10, 5}, {30, -15}, {30, 5}}},
  };
  for (const Case& c : cases) {
    AlignedView view;
    view.scale = Vector4{2.0f, 0.5f, 1.0f, 1.0f};
    view.size = Vector4{20.0f, 40.0f, 1.0f, 1.0f};
    view.SetViewPosition(0.0f, 0.0f, 5.0f);
    view.alignment = c.alignment;
    view.pivot[0] = c.pivot[0];
    view.pivot[1] = c.pivot[1];
    Vector4 corners[4];
    BuildViewCorners(&view, corners);
    for (int k = 0; k < 4; ++k) {
      SCOPED_TRACE(testing::Message() << "alignment " << c.alignment << " corner " << k);
      ExpectVector(corners[k], c.xy[k][0], c.xy[k][1], 5.0f, kMatrixOne);
    }
  }
}

TEST_F(ViewTest, ADepthOfMinusOneIsReadUnsigned) {
  AlignedView view;
  view.depth = -1;
  Vector4 corners[4];
  BuildViewCorners(&view, corners);
  // Read as unsigned, -1 is 4294967295. A float cannot hold that, and it rounds to 2^32, so the
  // view lands at a huge positive z instead of just below zero.
  for (const Vector4& c : corners) EXPECT_EQ(c.z, 4294967296.0f);
}

// Corners (x, 0, 0, 1) transformed by a view translated by (5 - x0, 0, 0).
TEST_F(ViewTest, TransformAppliesTheMatrixThenTheDisplayModesOffsetAndScale) {
  struct Case {
    const char* name;
    bool mode;
    uint32_t offsetEnable, scaleEnable;
    float expectedX;
  };
  // A transformed x of 5, display offset (10, 0), display scale (2, 1).
  const Case cases[] = {
      {"no display mode", false, 0, 0, 5.0f},
      {"both switches off", true, 0, 0, 5.0f},
      {"offset", true, 1, 0, 15.0f},
      {"scale", true, 0, 1, 10.0f},
      {"offset then scale", true, 1, 1, 30.0f},
      {"a switch of 2 is off", true, 2, 2, 5.0f},
  };
  for (const Case& c : cases) {
    // The members are scale, offset, scaleEnable, halfSize, offsetEnable and displayParameter, so
    // the scale switch comes first here although the case table lists the offset switch first.
    DisplayMode mode{{2.0f, 1.0f}, {10.0f, 0.0f}, c.scaleEnable, 0, c.offsetEnable, 0};
    gDisplayModeObject = c.mode ? &mode : nullptr;
    AlignedView view;
    view.SetViewPosition(4.0f, 3.0f, 0.0f);
    Vector4 corners[4] = {{1, 0, 0, 1}, {1, 0, 0, 1}, {1, 0, 0, 1}, {1, 0, 0, 1}};
    // The translation gives x = 1 + 4 = 5 and y = 0 + 3 = 3. With both switches on, x becomes (5 +
    // 10) x 2 = 30; scaling first would give 20. A switch counts as on only at 1, so the value 2
    // leaves x at 5.
    view.TransformViewCorners(corners);
    for (const Vector4& corner : corners) {
      EXPECT_EQ(corner.x, c.expectedX) << c.name;
      EXPECT_EQ(corner.y, 3.0f) << c.name;
    }
  }
  // The modes were locals of the loop body, so the global must not keep the address of the last
  // one.
  gDisplayModeObject = nullptr;
}

TEST_F(ViewTest, AParentAddsItsMatrixButNotItsParents) {
  AlignedView grandparent, parent, view;
  grandparent.SetViewPosition(1000.0f, 1000.0f, 0.0f);
  parent.SetViewPosition(100.0f, 0.0f, 0.0f);
  parent.ViewSetFloat(0.0f, 0.0f, 0.0f);
  parent.parent = &grandparent;
  view.SetViewPosition(10.0f, 20.0f, 0.0f);
  view.parent = &parent;
  Vector4 corners[4] = {{1, 2, 0, 1}, {1, 2, 0, 1}, {1, 2, 0, 1}, {1, 2, 0, 1}};
  view.TransformViewCorners(corners);
  Matrix4 product;
  // The view's own matrix comes first and the parent's second. With rotations in play the two
  // orders would give different results.
  SdkMatrixMultiply(&product, view.world, parent.world);
  Vector4 expected{1, 2, 0, 1};
  TransformVectorByTransposeInto(&expected, product, expected);
  for (const Vector4& c : corners) ExpectVector(c, expected.x, expected.y, expected.z, expected.w);
  // A hand-worked check beside the computed one: 1 + 10 + 100. Following the chain to the
  // grandparent would give 1111.
  EXPECT_EQ(corners[0].x, 111.0f);
}

// The alignment is read differently here than when corners are built: 3 is treated like right
// alignment, while BuildViewCorners places it around the pivot. The y offset has the same form for
// all non-zero alignments, so a y scale of 2 moves the corners by 20 x (1 - 2) = -20.
TEST_F(ViewTest, ScaleOffsetMovesAlignedCornersBySizeTimesTheScaleDifference) {
  struct Case {
    int32_t alignment;
    float scaleX, scaleY;
    float dx, dy;
  };
  // Size (40, 20).
  const Case cases[] = {
      {0, 0.5f, 0.5f, 0.0f, 0.0f},              // alignment 0: nothing
      {1, 0.5f, 0.25f, 20.0f, 15.0f},           // 40 x (1 - 0.5), 20 x (1 - 0.25)
      {2, 0.5f, 0.25f, -20.0f, 15.0f},          // 40 x (0.5 - 1)
      {3, 1.5f, 2.0f, 20.0f, -20.0f},           // any other non-zero alignment: as 2
      {1, kMatrixOne, kMatrixOne, 0.0f, 0.0f},  // neutral scale: nothing
  };
  for (const Case& c : cases) {
    AlignedView view;
    view.size = Vector4{40.0f, 20.0f, 1.0f, 1.0f};
    view.scale = Vector4{c.scaleX, c.scaleY, 1.0f, 1.0f};
    view.alignment = c.alignment;
    view.offsetFlag = 1;
    // All the x, y and z values differ, so a corner written to another's slot or a shift applied
    // to z would show.
    Vector4 corners[4] = {{1, 2, 3, 1}, {4, 5, 6, 1}, {7, 8, 9, 1}, {10, 11, 12, 1}};
    const Vector4 before[4] = {corners[0], corners[1], corners[2], corners[3]};
    ApplyViewScaleOffset(&view, corners);
    for (int k = 0; k < 4; ++k) {
      SCOPED_TRACE(testing::Message() << "alignment " << c.alignment << " corner " << k);
      ExpectVector(corners[k], before[k].x + c.dx, before[k].y + c.dy, before[k].z, before[k].w);
    }
  }
}

TEST_F(ViewTest, TheDrawingSequenceKeepsCornerZeroZAndOffsetsOnlyWithTheFlag) {
  AlignedView view;
  view.size = Vector4{40.0f, 20.0f, 1.0f, 1.0f};
  view.scale = Vector4{0.5f, 1.0f, 1.0f, 1.0f};
  view.alignment = 1;
  view.SetViewPosition(100.0f, 200.0f, 7.0f);  // the translation moves z to 14
  Vector4 corners[4];
  ComputeViewCorners(&view, corners);
  // The z starts as the depth, 7, and the translation adds another 7. Corner 0 ends with the
  // untranslated value, while corner 1 shows the sum.
  EXPECT_EQ(corners[0].z, 7.0f);
  EXPECT_EQ(corners[1].z, 14.0f);
  // The scaled width is 40 x 0.5 = 20 and the height 20, which the position moves to (120, 220).
  ExpectVector(corners[3], 120.0f, 220.0f, 14.0f, 1.0f);
  view.offsetFlag = 1;
  // The corners are rebuilt from the view, so the same array can be reused without the first
  // result adding to the second.
  ComputeViewCorners(&view, corners);
  ExpectVector(corners[3], 140.0f, 220.0f, 14.0f, 1.0f);  // + 40 x (1 - 0.5)
}

TEST_F(ViewTest, DisplayModeOperations) {
  alignas(DisplayMode) uint8_t memory[sizeof(DisplayMode)];
  // The mode is built in the caller's storage and becomes the current one as part of its
  // initialisation.
  DisplayMode* mode = DisplayModeInit(memory);
  EXPECT_EQ(gDisplayModeObject, mode);
  DisplayMode initial;
  // A byte copy of the fresh state, against which the reset below is compared as a whole. It is
  // taken before the parameter and the scale are changed, so both must be restored.
  std::memcpy(&initial, mode, sizeof initial);

  mode->displayParameter = 42;
  mode->scale[0] = 3.0f;
  EnableDisplayMode(mode);
  EXPECT_EQ(mode->scaleEnable, 1u);
  EXPECT_EQ(mode->halfSize, 1u);
  EXPECT_EQ(mode->offsetEnable, 1u);
  EXPECT_EQ(mode->displayParameter, 42u);  // left as it is
  EXPECT_EQ(mode->scale[0], 3.0f);

  ResetDisplayMode(mode);
  EXPECT_EQ(std::memcmp(mode, &initial, sizeof initial), 0);
  EXPECT_EQ(gDisplayModeObject, mode);

  // Loading a parameter block, as the display set-up does.
  const DisplayMode block{{2.0f, 4.0f}, {8.0f, 16.0f}, 0, 0, 0, 7};
  Copy32Bytes(mode, &block);
  EXPECT_EQ(mode->offset[1], 16.0f);
  EXPECT_EQ(mode->displayParameter, 7u);

  // The destructor clears the current reference whatever object it is given.
  DisplayMode other{};
  // Destroying a mode that was never current still drops the current one, so code that makes a
  // temporary mode must save and restore the global around it.
  DisplayModeDestroy(&other);
  EXPECT_EQ(gDisplayModeObject, nullptr);
}

// The view's auxiliary object is destroyed through its own destructor and
// freed; the global is cleared, and a second call finds nothing.
int gAuxDestroyed = 0;
// The count shows that the derived destructor runs through the base pointer. The payload makes the
// object larger than its base, so the free-bytes check covers a block of the derived size.
class CountingAuxObject : public ViewAuxObject {
 public:
  ~CountingAuxObject() override { ++gAuxDestroyed; }
  uint8_t payload[40] = {};
};

TEST_F(ViewTest, TheViewsAuxiliaryObjectIsDestroyedFreedAndCleared) {
  ViewAuxObject* saved = gViewAuxObject;
  // The counter is a global that outlives the test, so it is cleared here to keep the counts right
  // when the test is repeated in one process.
  gAuxDestroyed = 0;
  gViewAuxObject = nullptr;
  DestroyViewAuxObject();
  EXPECT_EQ(gAuxDestroyed, 0);
  HeapInfo before{};
  GetHeapInfo(0, &before);
  gViewAuxObject = NewHeapObject<CountingAuxObject>();
  ASSERT_NE(gViewAuxObject, nullptr);
  DestroyViewAuxObject();
  EXPECT_EQ(gAuxDestroyed, 1);
  EXPECT_EQ(gViewAuxObject, nullptr);
  HeapInfo after{};
  GetHeapInfo(0, &after);
  // The exact match shows that the whole block went back to the heap, which the destructor count
  // alone would not reveal.
  EXPECT_EQ(after.freeBytes, before.freeBytes);
  DestroyViewAuxObject();
  EXPECT_EQ(gAuxDestroyed, 1);
  gViewAuxObject = saved;
}

}  // namespace
