/*
 * Reads node trees from text and checks their shape, their boxes, the part links made from them
 * and the holders that load them from a pack. Texts come mostly from the fixture writer, while the
 * odd and damaged ones are spelled out by hand. Parse hands each tree to the fixture, which
 * deletes it and then compares the free bytes of the stage heap with those at the start. A tree,
 * link or holder that a test makes on its own must therefore be given back before the test ends,
 * or that comparison fails.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "engine/files/pach.h"
#include "engine/math/matrix.h"
#include "match/arena/arena_data.h"
#include "match/arena/stage/node_tree_holder.h"
#include "match/arena/stage/stage_node_ports.h"
#include "match/arena/tests/arena_test_support.h"
#include "match/view/managed_object_host.h"
#include "match/view/part_tree_list.h"
#include "render/passes/node/model_render_node.h"
#include "tools/fixtures/stage_pack_writer.h"

namespace {

using arena_test::ArenaTest;
using fixtures::TreeNodeSpec;

// Carries the name that the modelName port hands out. The port casts without a check, so the nodes
// passed to MakeNodeLink in these tests have to be of this type or null.
class NamedNode : public ModelRenderNode {
 public:
  explicit NamedNode(const char* name) : name(name) {}
  const char* name;
};

class NodeTreeTest : public ArenaTest {
 protected:
  NodeTreeTest() {
    // Taken before a test allocates anything, as the base for the leak check in the destructor.
    GetHeapInfo(kStageHeapIndex, &before_);
    gStageNodePorts.modelName = [](ModelRenderNode* n) { return static_cast<NamedNode*>(n)->name; };
  }
  ~NodeTreeTest() override {
    gStageNodePorts = StageNodePorts{};
    // The last tree has to go before the heap is measured, or its own blocks would show up as a
    // leak.
    if (root_ != nullptr) DeleteHeapObject(root_, 1);
    HeapInfo after{};
    GetHeapInfo(kStageHeapIndex, &after);
    EXPECT_EQ(after.freeBytes, before_.freeBytes);  // every node went back
  }
  // The fixture keeps ownership of the result. Each call deletes the tree of the call before, so
  // pointers into the older tree are dead afterwards.
  PartTreeNode* Parse(const std::string& text) {
    if (root_ != nullptr) DeleteHeapObject(root_, 1);
    root_ = ParseNodeTreeText(reinterpret_cast<const uint8_t*>(text.data()), uint32_t(text.size()));
    return root_;
  }
  static TreeNodeSpec Node(std::string name, std::vector<TreeNodeSpec> children = {}) {
    TreeNodeSpec n;
    n.name = std::move(name);
    n.children = std::move(children);
    return n;
  }
  HeapInfo before_{};
  PartTreeNode* root_ = nullptr;
};

TEST_F(NodeTreeTest, ATreeIsReadDepthFirstWithItsTransforms) {
  TreeNodeSpec root = Node("root", {Node("arm", {Node("hand")}), Node("leg")});
  root.secondName = "second";
  root.children[0].transform[0] = 1.0f;
  // The six values become 1 to 6, all different, so a mixed-up component shows in the box below.
  for (int i = 0; i < 6; ++i) root.children[0].transform[i] = float(i + 1);
  // The row in front of the keyword has to be skipped for the tree to be found.
  PartTreeNode* tree = Parse("junk row ; a comment\n" + fixtures::WriteNodeTreeText(root, kNodeTreeKeyword));
  ASSERT_NE(tree, nullptr);
  EXPECT_STREQ(tree->nodeName, "root");
  EXPECT_STREQ(tree->secondName, "second");
  EXPECT_EQ(tree->nextNode, nullptr);
  ASSERT_EQ(tree->childCount, 2u);
  PartTreeNode* arm = tree->childArray[0];
  EXPECT_STREQ(arm->nodeName, "arm");
  EXPECT_EQ(arm->secondName[0], '\0');
  // nextNode leads up to the parent, which is why it is null at the root.
  EXPECT_EQ(arm->nextNode, tree);
  ASSERT_EQ(arm->childCount, 1u);
  EXPECT_STREQ(arm->childArray[0]->nodeName, "hand");
  EXPECT_EQ(arm->childArray[0]->childArray, nullptr);
  EXPECT_STREQ(tree->childArray[1]->nodeName, "leg");
  // The transform is the node's box: (c0, K c5, c1) its minimum corner and
  // (c3, K c2, c4) its maximum, every w one, the centre half way.
  const PartBox& box = arm->box;
  // With c0 to c5 being 1 to 6, x runs from 1 to 4 and z from 2 to 5. For y the later value comes
  // first: point 0 takes c5 = 6 and point 6 takes c2 = 3, both scaled by K. The centre, point 8,
  // is (1 + 4) / 2 = 2.5 in x and (2 + 5) / 2 = 3.5 in z.
  EXPECT_EQ(box.points[0].x, 1.0f);
  EXPECT_EQ(box.points[0].y, kNodeTreeScaleK * 6.0f);
  EXPECT_EQ(box.points[0].z, 2.0f);
  EXPECT_EQ(box.points[6].x, 4.0f);
  EXPECT_EQ(box.points[6].y, kNodeTreeScaleK * 3.0f);
  EXPECT_EQ(box.points[6].z, 5.0f);
  for (const Vector4& p : box.points) EXPECT_EQ(p.w, 1.0f);
  EXPECT_EQ(box.points[8].x, 2.5f);
  EXPECT_EQ(box.points[8].z, 3.5f);
  EXPECT_EQ(HeapIndexOfBlock(tree), kStageHeapIndex);
}

TEST_F(NodeTreeTest, NamesOfSixteenCharactersLoseTheTerminator) {
  PartTreeNode* tree = Parse(
      fixtures::WriteNodeTreeText(Node("abcdefghijklmnopqrst", {Node("abcdefghijklmno")}), kNodeTreeKeyword));
  ASSERT_NE(tree, nullptr);
  // The name of twenty characters is cut to sixteen and fills the field, leaving no room for a
  // terminator. A string compare would run on past it, so the bytes are compared by length. The
  // child's fifteen characters still fit with their terminator.
  EXPECT_EQ(std::memcmp(tree->nodeName, "abcdefghijklmnop", 16), 0);
  EXPECT_STREQ(tree->childArray[0]->nodeName, "abcdefghijklmno");
  // Looked up with sixteen characters compared, never past the field.
  EXPECT_EQ(FindPartLeafByName(tree, "abcdefghijklmno"), tree->childArray[0]);
}

TEST_F(NodeTreeTest, TheFirstOfTwoTreesIsKeptAndNoKeywordIsNoTree) {
  std::string text = fixtures::WriteNodeTreeText(Node("first", {Node("x")}), kNodeTreeKeyword) + "\n" +
                     fixtures::WriteNodeTreeText(Node("second"), kNodeTreeKeyword);
  PartTreeNode* tree = Parse(text);
  ASSERT_NE(tree, nullptr);
  EXPECT_STREQ(tree->nodeName, "first");
  // This call already frees the first tree, so the pointer above must not be used from here on.
  EXPECT_EQ(Parse(fixtures::WriteNodeTreeText(Node("first"), "OTHER")), nullptr);
  EXPECT_EQ(Parse(""), nullptr);
}

// The tree's rows are lines with fields: blank lines and comments (from
// ';' on) are not rows, and fields are separated by any run of spaces and
// tabs.
TEST_F(NodeTreeTest, BlankLinesAndCommentsAreNotRows) {
  const std::string text = std::string("; a stage's tree\n") + kNodeTreeKeyword +
                           "\t-  -\troot ; the root\n\n   \n; nothing here\n-\n1 2 3\t4 5 6\n-\n1\n"
                           "- - - leaf\n-\n0 0 0 0 0 0\n-\n0";
  PartTreeNode* tree = Parse(text);
  ASSERT_NE(tree, nullptr);
  EXPECT_STREQ(tree->nodeName, "root");
  // The six numbers are split by both spaces and a tab: c0 = 1 lands in the x of point 0 and c4 =
  // 5 in the z of point 6.
  EXPECT_EQ(tree->box.points[0].x, 1.0f);
  EXPECT_EQ(tree->box.points[6].z, 5.0f);
  ASSERT_EQ(tree->childCount, 1u);
  EXPECT_STREQ(tree->childArray[0]->nodeName, "leaf");
}

TEST_F(NodeTreeTest, DamagedTextsAreBounded) {
  struct Case {
    const char* what;
    std::string text;
  };
  std::string deep;
  // Builds 200 nodes, each announcing one child. The last one's child never comes, so this text is
  // both too deep and cut short.
  for (int i = 0; i < 200; ++i)
    deep += std::string(i == 0 ? kNodeTreeKeyword : "-") + " - - n\n-\n0 0 0 0 0 0\n-\n1\n";
  const std::string key = kNodeTreeKeyword;
  // Each of these still has to give a tree, with whatever is missing left out. The zero byte is
  // added as a string of length one because a literal would end there.
  const Case cases[] = {
      {"huge count", key + " - - r\n-\n1 2 3 4 5 6\n-\n4000000000\n"},
      {"negative count", key + " - - r\n-\n1\n-\n-1\n- - - a\n-\n-\n-\n0\n"},
      {"cut short", key + " - - r\n-\n1 2"},
      {"no name", key + "\n-\n-\n-\n0\n"},
      {"deep", deep},
      {"zero byte", key + " - - r\n-\n1\n-\n2\n" + std::string(1, '\0') + "- - - a\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PartTreeNode* tree = Parse(c.text);
    ASSERT_NE(tree, nullptr);
    uint32_t depth = 0;
    // Following the first child down is enough to measure the depth, as the deep text has a single
    // child at each level.
    for (PartTreeNode* n = tree; n != nullptr; n = n->childCount != 0 ? n->childArray[0] : nullptr) ++depth;
    EXPECT_LE(depth, kNodeTreeDepthLimit);
  }
}

TEST_F(NodeTreeTest, LinksChainFromBelowTheRootToTheLeaf) {
  PartTreeNode* tree = Parse(fixtures::WriteNodeTreeText(
      Node("root", {Node("direct"), Node("inner", {Node("deep", {Node("leaf")})})}), kNodeTreeKeyword));
  NodeTreeHolder holder;
  InitNodeTreeHolderA(&holder);
  holder.rootNode = tree;
  struct Case {
    const char* name;
    uint32_t chain;  // 0: no link
  };
  // The chain counts the nodes below the root down to the leaf: "leaf" gives inner, deep and leaf,
  // so 3, and "direct" gives 1. "inner" has children and "root" has nothing above it, so neither
  // gets a link, just like a name that isn't in the tree.
  for (Case c : {Case{"direct", 1}, Case{"leaf", 3}, Case{"inner", 0}, Case{"root", 0}, Case{"none", 0}}) {
    SCOPED_TRACE(c.name);
    NamedNode node(c.name);
    PartTreeList* link = MakeNodeLink(&holder, &node);
    if (c.chain == 0) {
      EXPECT_EQ(link, nullptr);
      continue;
    }
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->partOwner, &node);
    EXPECT_EQ(link->partAttached, 0u);
    ASSERT_EQ(link->partCount, int32_t(c.chain));
    // The entries run from the top down: the last is the named leaf, and the first hangs directly
    // under the root.
    EXPECT_STREQ(link->partEntries[c.chain - 1]->nodeName, c.name);
    EXPECT_EQ(link->partEntries[0]->nextNode, tree);
    EXPECT_EQ(HeapIndexOfBlock(link), kStageHeapIndex);
    // The link is a block of its own on the stage heap, and the caller has to delete it.
    DeletePartTreeList(link, 1);
  }
  NamedNode unnamed(nullptr);
  EXPECT_EQ(MakeNodeLink(&holder, &unnamed), nullptr);
  EXPECT_EQ(MakeNodeLink(&holder, nullptr), nullptr);
  // A lone root is no leaf with ancestors.
  holder.rootNode = Parse(fixtures::WriteNodeTreeText(Node("root"), kNodeTreeKeyword));
  NamedNode rootNamed("root");
  EXPECT_EQ(MakeNodeLink(&holder, &rootNamed), nullptr);
  // The init call made the global point at this local holder. It is cleared by hand because the
  // tree belongs to the fixture, which deletes it later.
  gNodeTreeHolderA = nullptr;
}

TEST_F(NodeTreeTest, HoldersLoadRefreshAndDestroy) {
  fixtures::StagePackSpec recipe;
  recipe.treeTextA = fixtures::WriteNodeTreeText(Node("a", {Node("a1")}), kNodeTreeKeyword);
  recipe.treeTextB = fixtures::WriteNodeTreeText(Node("b", {Node("b1"), Node("b2")}), kNodeTreeKeyword);
  std::vector<uint8_t> blob = fixtures::WriteStagePack(recipe);
  PachHandle pack;
  PachOpen(&pack, blob.data(), uint32_t(blob.size()), 0);
  NodeTreeHolder a, b;
  InitNodeTreeHolderA(&a);
  InitNodeTreeHolderB(&b);
  EXPECT_EQ(gNodeTreeHolderA, &a);
  EXPECT_EQ(gNodeTreeHolderB, &b);
  EXPECT_EQ(b.refreshValue, kNodeTreeRefreshB);
  // Loading puts the nodes on the stage heap but must leave the thread's own heap choice as it
  // was.
  uint32_t heapBefore = GetThreadHeap();
  LoadNodeTreeHolder(&a, &pack);
  LoadNodeTreeHolder(&b, &pack);
  LoadNodeTreeHolder(&b, &pack);  // replaces the tree as a whole
  EXPECT_EQ(GetThreadHeap(), heapBefore);
  // The pack goes before the trees are looked at, so they have to stand without its data.
  PachRelease(&pack);
  ASSERT_NE(a.rootNode, nullptr);
  ASSERT_NE(b.rootNode, nullptr);
  EXPECT_EQ(b.rootNode->childCount, 2u);
  // Each holder's refresh clears its tree's view caches and rebuilds its
  // part reference's frustum from the view director's view: holder A's
  // reaches the view's far plane, holder B's its own distance.
  EXPECT_EQ(a.refreshBlock, &PartReferenceA);
  EXPECT_EQ(b.refreshBlock, &PartReferenceB);
  // The two references are globals. They start from zero so that a frustum left untouched can be
  // told from a rebuilt one, and they are zeroed again further down for later tests.
  PartReferenceA = {};
  PartReferenceB = {};
  // A nonzero mark in one cache, so that its clearing can be seen.
  a.rootNode->childArray[0]->viewCache[1].computed.store(7);
  RefreshNodeTreeHolderA(&a);  // no director: the frustum stays
  EXPECT_EQ(a.rootNode->childArray[0]->viewCache[1].computed.load(), 0);
  EXPECT_EQ(PartReferenceA.frustum.corners[7].z, 0.0f);
  ManagedObjectHost* host = NewHeapObject<ManagedObjectHost>();
  ASSERT_NE(host, nullptr);
  MatrixIdentity(&host->view.view);
  host->view.fieldOfView = 1.0f;
  host->view.nearPlane = 1.0f;
  // Set 500 beyond holder B's distance so that the two results differ: A's frustum must end at the
  // far plane and B's 500 short of it.
  host->view.farPlane = kNodeTreeRefreshB + 500.0f;
  RefreshNodeTreeHolderA(&a);
  RefreshNodeTreeHolderB(&b);
  EXPECT_EQ(PartReferenceA.frustum.corners[7].z, host->view.farPlane);
  EXPECT_EQ(PartReferenceB.frustum.corners[7].z, kNodeTreeRefreshB);
  DeleteManagedObjectHost(host, 1);
  PartReferenceA = {};
  PartReferenceB = {};
  // These trees belong to the holders and not to the fixture, so destroying the holders is what
  // gives their nodes back before the leak check.
  DestroyNodeTreeHolderA(&a);
  DestroyNodeTreeHolderB(&b);
  EXPECT_EQ(gNodeTreeHolderA, nullptr);
  EXPECT_EQ(gNodeTreeHolderB, nullptr);
  EXPECT_EQ(a.rootNode, nullptr);
  // A pack without the entry leaves the holder empty.
  std::vector<uint8_t> empty = fixtures::WriteStagePack({});
  PachOpen(&pack, empty.data(), uint32_t(empty.size()), 0);
  LoadNodeTreeHolder(&a, &pack);
  EXPECT_EQ(a.rootNode, nullptr);
  // Refreshing a holder without a tree has to be harmless.
  RefreshNodeTreeHolderA(&a);
  PachRelease(&pack);
}

}  // namespace
