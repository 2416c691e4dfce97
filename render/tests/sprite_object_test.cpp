// The sprite object transform tree: construction, the world update under a
// parent (with an attachment point), the child walk, the accessors and
// destruction, which leaves the children as roots and the parent's list in
// order.
#include "render/views/sprite_object.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/core/heap_object.h"
#include "engine/math/matrix.h"
#include "render/tests/render_test_support.h"
#include "render/tests/test_matrices.h"

namespace {

using render_test::Scale;
using render_test::Translation;

std::vector<SpriteObject*> Children(const SpriteObject& node) {
  std::vector<SpriteObject*> out;
  for (SpriteObject* c = node.firstChild; c; c = c->nextSibling) out.push_back(c);
  return out;
}

// A node with two attachment points of its own (bones), and one that counts
// its updates and keeps the walk order.
class BonedNode : public SpriteObject {
 public:
  void GetAttachMatrix(Matrix4* out, int32_t attachIndex) override {
    if (attachIndex >= 0 && attachIndex < 2)
      *out = bones[attachIndex];
    else
      SpriteObject::GetAttachMatrix(out, attachIndex);
  }
  Matrix4 bones[2];
};

std::vector<int> gUpdates;
class CountingNode : public SpriteObject {
 public:
  explicit CountingNode(int id) : id(id) {}
  void Update() override {
    SpriteMatrixUpdate(this);
    gUpdates.push_back(id);
    SpriteChildWalk(this);
  }
  int id;
};

class SpriteObjectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureRenderTestHeaps();
    SetThreadHeap(0);
    gUpdates.clear();
  }
};

TEST_F(SpriteObjectTest, ANewNodeIsALinklessIdentityRoot) {
  SpriteObject node;
  Matrix4 identity;
  MatrixIdentity(&identity);
  EXPECT_EQ(node.parent, nullptr);
  EXPECT_EQ(node.firstChild, nullptr);
  EXPECT_EQ(node.nextSibling, nullptr);
  EXPECT_TRUE(render_test::SameMatrix(node.localMatrix, identity));
  EXPECT_TRUE(render_test::SameMatrix(node.worldMatrix, identity));
  EXPECT_EQ(node.attachIndex, -1);
}

TEST_F(SpriteObjectTest, TheDestructorBodyLeavesAUsableRootAndItsChildrenRoots) {
  SpriteObject parent, node, child;
  SpriteObjectAttach(&parent, &node);
  SpriteObjectAttach(&node, &child);
  node.localMatrix = Translation(1, 2, 3);
  SpriteObjectDestroy(&node);
  EXPECT_EQ(parent.firstChild, nullptr);
  EXPECT_EQ(node.parent, nullptr);
  EXPECT_EQ(node.firstChild, nullptr);
  EXPECT_EQ(child.parent, nullptr);
  EXPECT_EQ(node.localMatrix.at(3, 0), 1.0f);  // the body unlinks, it does not reset
  // The set-up makes the node a fresh root again.
  node.attachIndex = 4;
  SpriteObjectInit(&node);
  Matrix4 identity;
  MatrixIdentity(&identity);
  EXPECT_TRUE(render_test::SameMatrix(node.localMatrix, identity));
  EXPECT_EQ(node.attachIndex, -1);
}

TEST_F(SpriteObjectTest, WorldMatricesFollowTheParentOrItsAttachmentPoint) {
  struct Case {
    const char* name;
    int32_t attachIndex;
    Matrix4 inherited;  // what the parent gives
  };
  BonedNode parent;
  parent.localMatrix = Translation(10, 20, 30);
  parent.bones[0] = Scale(2);
  parent.bones[1] = Translation(-1, -2, -3);
  SpriteMatrixUpdate(&parent);
  // A root: world = local.
  EXPECT_TRUE(render_test::SameMatrix(parent.worldMatrix, parent.localMatrix));
  const Case cases[] = {
      {"own matrix", -1, parent.worldMatrix},
      {"bone 0", 0, parent.bones[0]},
      {"bone 1", 1, parent.bones[1]},
      {"unknown point", 7, parent.worldMatrix},
  };
  for (const Case& c : cases) {
    SpriteObject child;
    SpriteObjectAttach(&parent, &child);
    child.attachIndex = c.attachIndex;
    Matrix4 local = Translation(1, 2, 3);
    local.at(0, 1) = 0.5f;
    SpriteSetLocalMatrix(&child, &local);
    // The world matrix waits for the update.
    EXPECT_FALSE(render_test::SameMatrix(child.worldMatrix, local)) << c.name;
    SpriteMatrixUpdate(&child);
    Matrix4 expected;
    SdkMatrixMultiply(&expected, local, c.inherited);
    EXPECT_TRUE(render_test::SameMatrix(child.worldMatrix, expected)) << c.name;
    Matrix4 got;
    SpriteGetWorldMatrix(&child, &got);
    EXPECT_TRUE(render_test::SameMatrix(got, expected)) << c.name;
    SpriteGetLocalMatrix(&child, &got);
    EXPECT_TRUE(render_test::SameMatrix(got, local)) << c.name;
  }
  EXPECT_EQ(parent.firstChild, nullptr);  // each child left when destroyed
}

TEST_F(SpriteObjectTest, TheChildWalkUpdatesDirectChildrenWhichWalkTheirOwn) {
  CountingNode root(0), a(1), b(2), a1(3);
  SpriteChildWalk(&root);  // no children: nothing
  EXPECT_TRUE(gUpdates.empty());
  SpriteObjectAttach(&root, &a);
  SpriteObjectAttach(&root, &b);
  SpriteObjectAttach(&a, &a1);
  root.localMatrix = Translation(5, 0, 0);
  a1.localMatrix = Translation(0, 1, 0);
  root.Update();
  EXPECT_EQ(gUpdates, (std::vector<int>{0, 1, 3, 2}));
  // The grandchild's world carries both translations.
  EXPECT_EQ(a1.worldMatrix.at(3, 0), 5.0f);
  EXPECT_EQ(a1.worldMatrix.at(3, 1), 1.0f);
}

TEST_F(SpriteObjectTest, DestructionDetachesChildrenAndLeavesTheParentsListInOrder) {
  struct Case {
    const char* name;
    int destroyed;  // which of the three children goes
    std::vector<int> left;
  };
  const Case cases[] = {
      {"first", 0, {1, 2}},
      {"middle", 1, {0, 2}},
      {"last", 2, {0, 1}},
  };
  for (const Case& c : cases) {
    SpriteObject parent;
    SpriteObject* kids[3];
    SpriteObject grandchildren[3];
    for (int i = 0; i < 3; ++i) {
      kids[i] = NewHeapObject<SpriteObject>();
      ASSERT_NE(kids[i], nullptr);
      SpriteObjectAttach(&parent, kids[i]);
    }
    // The destroyed child has three children of its own.
    for (SpriteObject& g : grandchildren) {
      g.localMatrix = Translation(7, 8, 9);
      SpriteObjectAttach(kids[c.destroyed], &g);
      SpriteMatrixUpdate(&g);
    }
    SpriteObjectDelete(kids[c.destroyed], 1);
    std::vector<SpriteObject*> expected;
    for (int i : c.left) expected.push_back(kids[i]);
    EXPECT_EQ(Children(parent), expected) << c.name;
    for (SpriteObject& g : grandchildren) {
      EXPECT_EQ(g.parent, nullptr) << c.name;
      EXPECT_EQ(g.nextSibling, nullptr) << c.name;
      EXPECT_EQ(g.worldMatrix.at(3, 0), 7.0f) << c.name;  // matrices kept
    }
    for (int i : c.left) SpriteObjectDelete(kids[i], 1);
    EXPECT_EQ(parent.firstChild, nullptr) << c.name;
  }
}

TEST_F(SpriteObjectTest, DeleteWithoutTheFreeFlagDetachesButKeepsTheMemory) {
  SpriteObject parent;
  auto* child = NewHeapObject<SpriteObject>();
  ASSERT_NE(child, nullptr);
  SpriteObjectAttach(&parent, child);
  EXPECT_EQ(SpriteObjectDelete(child, 0), child);
  EXPECT_EQ(parent.firstChild, nullptr);
  // The block is still ours to free.
  HeapFree(child, kAllocObject);
}

TEST_F(SpriteObjectTest, AttachingMovesAChildBetweenParents) {
  SpriteObject p1, p2, child, other;
  SpriteObjectAttach(&p1, &other);
  SpriteObjectAttach(&p1, &child);
  SpriteObjectAttach(&p2, &child);
  EXPECT_EQ(Children(p1), (std::vector<SpriteObject*>{&other}));
  EXPECT_EQ(Children(p2), (std::vector<SpriteObject*>{&child}));
  EXPECT_EQ(child.parent, &p2);
  SpriteObjectAttach(&child, &child);  // a node is never its own child
  EXPECT_EQ(child.firstChild, nullptr);
}

}  // namespace
