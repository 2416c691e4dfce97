// The part trees: the box builders, the planes and the view frustum, the
// visibility test with its per-view cache and its attached-node rules, the
// frustum from the view director's view, and the tree walks.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/core/tests/test_heaps.h"
#include "engine/core/thread_heap.h"
#include "engine/math/matrix.h"
#include "match/view/managed_object_host.h"
#include "match/view/part_tree_list.h"
#include "match/view/part_tree_node.h"
#include "render/display_timing.h"

namespace {

// A point with w = 1, the same w the box builder gives its corners.
Vector4 P(float x, float y, float z) { return Vector4{x, y, z, 1.0f}; }

class PartTreeTestFixture : public ::testing::Test {
 protected:
  PartTreeTestFixture() {
    Matrix4 identity{};
    MatrixIdentity(&identity);
    // Looking down +z from the origin: near 1, far 100.
    BuildFrustumFromView(&frustum_, identity, 1.0f, 1.0f, 100.0f);
  }
  // Makes a node without children. The test owns it and must delete it, or hang it in a tree that
  // is deleted as a whole.
  PartTreeNode* Leaf(const char* name, Vector4 min, Vector4 max) {
    auto* node = NewHeapObject<PartTreeNode>();
    std::snprintf(node->nodeName, sizeof node->nodeName, "%s", name);
    BuildBoxFromMinMax(&node->box, min, max);
    return node;
  }
  // Members are built before the constructor body and destroyed after the test, so the heaps are
  // there for every node a test makes.
  engine_test::ArenaHeaps heaps_{size_t(1) << 20};
  ViewFrustum frustum_{};
};

TEST_F(PartTreeTestFixture, TheBoxHasItsCornersAndItsCenter) {
  PartBox box{};
  // The inputs carry w = 9 to show that it is not copied. Point 0 is the minimum, point 6 the
  // maximum and point 8 the center: (-1 + 5) / 2 = 2, (2 + 4) / 2 = 3, (3 + 7) / 2 = 5.
  BuildBoxFromMinMax(&box, Vector4{-1.0f, 2.0f, 3.0f, 9.0f}, Vector4{5.0f, 4.0f, 7.0f, 9.0f});
  EXPECT_EQ(box.points[0].x, -1.0f);
  EXPECT_EQ(box.points[6].z, 7.0f);
  EXPECT_EQ(box.points[2].x, 5.0f);
  EXPECT_EQ(box.points[2].y, 2.0f);
  EXPECT_EQ(box.points[2].z, 7.0f);
  EXPECT_EQ(box.points[8].x, 2.0f);
  EXPECT_EQ(box.points[8].y, 3.0f);
  EXPECT_EQ(box.points[8].z, 5.0f);
  for (const Vector4& p : box.points) EXPECT_EQ(p.w, 1.0f);
  // A first corner holding the largest x gives it as the maximum.
  box.points[0].x = 50.0f;
  // The other corners still hold x = -1, so the refit finds -1 as the minimum and 50 as the
  // maximum and puts them back at points 0 and 6.
  RefitBoxToCorners(&box);
  EXPECT_EQ(box.points[6].x, 50.0f);
  EXPECT_EQ(box.points[0].x, -1.0f);
  // Mirrored in x = 0.
  BuildBoxFromMinMax(&box, P(1.0f, 0.0f, 0.0f), P(3.0f, 1.0f, 1.0f));
  // The x range 1 to 3 becomes -3 to -1. The ends change places, so point 0 stays the minimum.
  MirrorPartBoxX(&box);
  EXPECT_EQ(box.points[0].x, -3.0f);
  EXPECT_EQ(box.points[6].x, -1.0f);
}

TEST_F(PartTreeTestFixture, APlaneOfAZeroAreaTriangleHasAZeroNormal) {
  // Filled with 9 so that the zeros below prove the plane was written.
  Vector4 plane{9.0f, 9.0f, 9.0f, 9.0f};
  // The three points lie on one line, so the cross product of the edges is zero and there is no
  // length to normalize by.
  PlaneFromPoints(&plane, P(0, 0, 0), P(1, 1, 1), P(2, 2, 2));
  EXPECT_EQ(plane.x, 0.0f);
  EXPECT_EQ(plane.y, 0.0f);
  EXPECT_EQ(plane.z, 0.0f);
  EXPECT_EQ(plane.w, 0.0f);
  // The edges (2, 0, 0) and (0, 3, 0) have the cross product (0, 0, 6), which normalizes to z = 1.
  PlaneFromPoints(&plane, P(0, 0, 0), P(2, 0, 0), P(0, 3, 0));
  EXPECT_EQ(plane.z, 1.0f);
  // A null result pointer must be tolerated; the check is that the call returns.
  PlaneFromPoints(nullptr, P(0, 0, 0), P(2, 0, 0), P(0, 3, 0));
}

TEST_F(PartTreeTestFixture, TheFrustumPlanesPointInward) {
  // The near plane faces the far side; the far plane is its negation.
  EXPECT_EQ(frustum_.planes[0].z, 1.0f);
  EXPECT_EQ(frustum_.planes[1].z, -1.0f);
  EXPECT_EQ(frustum_.planes[1].w, 1.0f);
  // Corner 1 lies at the near distance and corner 7 at the far one. The director's frustum test
  // below reads the far distance from corner 7 in the same way.
  EXPECT_EQ(frustum_.corners[1].z, 1.0f);
  EXPECT_EQ(frustum_.corners[7].z, 100.0f);
}

TEST_F(PartTreeTestFixture, BoxesInFrontAreVisibleAndOthersNot) {
  struct Case {
    const char* what;
    Vector4 min, max;
    int32_t visible;
  };
  // The near plane is at z = 1. The last two boxes both reach 1 from their center in z: a center
  // at 0 is 1 behind the plane and fails, a center at 0.5 is only 0.5 behind and passes.
  const Case cases[] = {
      {"ahead", P(-0.5f, -0.5f, 5.0f), P(0.5f, 0.5f, 6.0f), 1},
      {"behind", P(-0.5f, -0.5f, -6.0f), P(0.5f, 0.5f, -5.0f), 0},
      {"beyond the far plane", P(-0.5f, -0.5f, 200.0f), P(0.5f, 0.5f, 201.0f), 0},
      {"far to the side", P(500.0f, -0.5f, 5.0f), P(501.0f, 0.5f, 6.0f), 0},
      // Its center lies exactly r behind the near plane: outside.
      {"touching the near plane", P(-0.1f, -0.1f, -1.0f), P(0.1f, 0.1f, 1.0f), 0},
      {"across the near plane", P(-0.1f, -0.1f, -0.5f), P(0.1f, 0.1f, 1.5f), 1},
  };
  for (const Case& c : cases) {
    PartTreeNode* node = Leaf("part", c.min, c.max);
    EXPECT_EQ(PartTreeTest(node, 0, &frustum_, nullptr, 0), c.visible) << c.what;
    // A failed test is cached too, so a stored 0 can be told from a node not tested yet.
    EXPECT_EQ(node->viewCache[0].computed.load(), 1) << c.what;
    EXPECT_EQ(node->viewCache[0].visible.load(), c.visible) << c.what;
    DeletePartTreeNode(node, 1);
  }
}

TEST_F(PartTreeTestFixture, ASecondTestInAFrameAnswersFromTheCache) {
  PartTreeNode* node = Leaf("part", P(-0.5f, -0.5f, 5.0f), P(0.5f, 0.5f, 6.0f));
  EXPECT_EQ(PartTreeTest(node, 0, &frustum_, nullptr, 0), 1);
  ViewFrustum away = frustum_;
  for (Vector4& p : away.planes) p = Vector4{0.0f, 0.0f, 0.0f, 0.0f};  // nothing passes it
  // The zeroed planes would reject the box, so this 1 can only come from the answer stored for
  // view 0.
  EXPECT_EQ(PartTreeTest(node, 0, &away, nullptr, 0), 1);
  EXPECT_EQ(PartTreeTest(node, 1, &away, nullptr, 0), 0);  // the other view computes
  // Until the caches are cleared, a changed frustum or box has no effect on a view already tested.
  ClearViewCaches(node);
  EXPECT_EQ(PartTreeTest(node, 0, &away, nullptr, 0), 0);
  // This frustum passes the box, so the 0 is due to the view index alone.
  EXPECT_EQ(PartTreeTest(node, 2, &frustum_, nullptr, 0), 0);  // no such view
  DeletePartTreeNode(node, 1);
}

TEST_F(PartTreeTestFixture, AnAttachedNodeIsTestedInItsOwnersFrameUnderOneRoot) {
  PartTreeNode root;
  // Around the origin this box ends at z = 0.5, short of the near plane, so it is visible only if
  // the owner's matrix is applied.
  PartTreeNode* node = Leaf("part", P(-0.5f, -0.5f, -0.5f), P(0.5f, 0.5f, 0.5f));
  Matrix4 place{};
  MatrixIdentity(&place);
  place.at(3, 2) = 10.0f;  // ten ahead
  // The owner keeps a pointer to the matrix, so later changes to place reach the test without a
  // new owner.
  PartOwner owner{&place};
  EXPECT_EQ(PartTreeTest(node, 0, &frustum_, &owner, 1), 0);  // no node above it
  // The link points upward, to the node above. An attached part needs exactly one such node: none
  // or two answer 0.
  node->nextNode = &root;
  EXPECT_EQ(PartTreeTest(node, 0, &frustum_, nullptr, 1), 0);  // no owner
  EXPECT_EQ(PartTreeTest(node, 0, &frustum_, &owner, 1), 1);
  // Attached tests always recompute.
  place.at(3, 2) = -10.0f;
  EXPECT_EQ(PartTreeTest(node, 0, &frustum_, &owner, 1), 0);
  PartTreeNode top;
  root.nextNode = &top;  // two levels up: not an attached part
  // Back in front of the view, so that only the extra level can cause the 0.
  place.at(3, 2) = 10.0f;
  EXPECT_EQ(PartTreeTest(node, 0, &frustum_, &owner, 1), 0);
  // The node was never entered in the child array of root, so it has to be deleted here.
  DeletePartTreeNode(node, 1);
}

TEST_F(PartTreeTestFixture, TheViewFrustumTakesTheDirectorsViewAndItsFarDistance) {
  ViewFrustum f{};
  BuildViewFrustum(&f, 5.0f);  // no director: nothing
  EXPECT_EQ(f.corners[7].z, 0.0f);
  // Constructing the host also registers it as the global director, which is how the builder finds
  // it without being handed it.
  ManagedObjectHost* host = NewHeapObject<ManagedObjectHost>();
  MatrixIdentity(&host->view.view);
  host->view.fieldOfView = 1.0f;
  host->view.nearPlane = 1.0f;
  host->view.farPlane = 50.0f;
  // A negative distance means the view's own far plane, here 50. Zero and above are used as given,
  // so 0 is a real distance and not a default.
  BuildViewFrustum(&f, -1.0f);
  EXPECT_EQ(f.corners[7].z, 50.0f);
  BuildViewFrustum(&f, 0.0f);
  EXPECT_EQ(f.corners[7].z, 0.0f);
  BuildViewFrustum(&f, 20.0f);
  EXPECT_EQ(f.corners[7].z, 20.0f);
  // Deleting the director also clears the global, so the next test starts without one.
  DeleteManagedObjectHost(host, 1);
}

TEST_F(PartTreeTestFixture, TheWalksFindTheFirstLeafAndCountTheLevelsAbove) {
  auto* root = NewHeapObject<PartTreeNode>();
  ASSERT_NE(root, nullptr);
  std::snprintf(root->nodeName, sizeof root->nodeName, "%s", "same");
  root->childCount = 3;
  // The block's entries are all set below, the empty one to null, before anything walks the tree.
  root->childArray = static_cast<PartTreeNode**>(AllocHeapBlock(3 * sizeof(PartTreeNode*), kAllocArray));
  auto* inner = NewHeapObject<PartTreeNode>();
  inner->childCount = 1;
  inner->childArray = static_cast<PartTreeNode**>(AllocHeapBlock(sizeof(PartTreeNode*), kAllocArray));
  inner->childArray[0] = Leaf("same", P(0, 0, 0), P(1, 1, 1));
  // Child arrays lead down and nextNode leads up; the two are separate links and both must be set
  // by hand.
  inner->childArray[0]->nextNode = inner;
  inner->nextNode = root;
  root->childArray[0] = inner;
  root->childArray[1] = nullptr;  // skipped by the destructor
  root->childArray[2] = Leaf("same", P(0, 0, 0), P(1, 1, 1));
  // The deeper leaf under the first child wins; the root never answers itself.
  EXPECT_EQ(FindPartLeafByName(root, "same"), inner->childArray[0]);
  EXPECT_EQ(FindPartLeafByName(root, nullptr), nullptr);
  // A start node that is itself a leaf can be the answer, unlike the root with children above.
  EXPECT_EQ(FindPartLeafByName(root->childArray[2], "same"), root->childArray[2]);
  // Counts the steps along nextNode: leaf to inner to root is 2, and the root has none.
  EXPECT_EQ(CountFollowingSiblings(inner->childArray[0]), 2u);
  EXPECT_EQ(CountFollowingSiblings(root), 0u);
  // Marked by hand on a child, to show that clearing from the root reaches the nodes below it.
  root->childArray[2]->viewCache[1].computed.store(1);
  root->childArray[2]->viewCache[1].visible.store(1);
  ClearViewCaches(root);
  EXPECT_EQ(root->childArray[2]->viewCache[1].computed.load(), 0);
  HeapInfo before{}, after{};
  GetHeapInfo(GetThreadHeap(), &before);
  DeletePartTreeNode(root, 1);
  GetHeapInfo(GetThreadHeap(), &after);
  EXPECT_GT(after.freeBytes, before.freeBytes);
}

TEST_F(PartTreeTestFixture, PartTreeListsAskAllPassAndAnyFail) {
  // The two references are globals: AllPartsPass tests against A and AnyPartFails against B.
  PartReferenceA.frustum = frustum_;
  PartReferenceB.frustum = frustum_;
  PartTreeNode* in = Leaf("in", P(-0.5f, -0.5f, 5.0f), P(0.5f, 0.5f, 6.0f));
  PartTreeNode* out = Leaf("out", P(500.0f, -0.5f, 5.0f), P(501.0f, 0.5f, 6.0f));
  PartTreeNode* later = Leaf("later", P(-0.5f, -0.5f, 7.0f), P(0.5f, 0.5f, 8.0f));

  auto* list = ConstructPartTreeList(AllocHeapBlock(sizeof(PartTreeList), kAllocObject));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->partCount, 0);
  EXPECT_EQ(AllPartsPass(list, 0), 1);  // empty: passes, never fails
  EXPECT_EQ(AnyPartFails(list, 0), 0);

  PartTreeNode* const visible[] = {in, later};
  ASSERT_EQ(SetPartTreeListEntries(list, visible, 2), 1);
  EXPECT_EQ(AllPartsPass(list, 0), 1);
  // Asked for view 1, so the answers just cached for view 0 cannot serve it.
  EXPECT_EQ(AnyPartFails(list, 1), 0);

  // The first entry fails: one test decides, the later node is not tested.
  ClearViewCaches(in);
  // This flag must be 0 beforehand, or the checks below could not show that the later node was
  // left untested.
  ClearViewCaches(later);
  PartTreeNode* const failing[] = {out, later};
  ASSERT_EQ(SetPartTreeListEntries(list, failing, 2), 1);
  EXPECT_EQ(AllPartsPass(list, 0), 0);
  EXPECT_EQ(later->viewCache[0].computed.load(), 0);
  EXPECT_EQ(AnyPartFails(list, 1), 1);
  EXPECT_EQ(later->viewCache[1].computed.load(), 0);

  // The two questions use their own frusta: one node passes A and fails B.
  for (Vector4& p : PartReferenceB.frustum.planes) p = Vector4{0.0f, 0.0f, 0.0f, 0.0f};
  PartTreeNode* const single[] = {in};
  ASSERT_EQ(SetPartTreeListEntries(list, single, 1), 1);
  ClearViewCaches(in);
  EXPECT_EQ(AllPartsPass(list, 0), 1);
  // Same node, other frustum: B now rejects everything, while A still passes the node.
  EXPECT_EQ(AnyPartFails(list, 1), 1);

  // A count of 0 is answered with 0 and leaves the list without entries, even though an array was
  // given.
  EXPECT_EQ(SetPartTreeListEntries(list, single, 0), 0);
  EXPECT_EQ(list->partEntries, nullptr);
  DeletePartTreeList(list, 1);
  // The list only refers to its nodes; they outlive it and are deleted separately.
  for (PartTreeNode* n : {in, out, later}) DeletePartTreeNode(n, 1);
  // Globals outlast the fixture, so they are reset for the tests that follow.
  PartReferenceA = {};
  PartReferenceB = {};
}

}  // namespace
