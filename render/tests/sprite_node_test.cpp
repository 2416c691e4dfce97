// Render node data blocks (built in memory and loaded from node data files
// written by the fixture writer) and the sprite nodes whose entries they
// list.
#include "render/scene/sprite_node.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/blob.h"
#include "engine/core/heap_object.h"
#include "engine/core/tests/test_heaps.h"
#include "engine/math/math_data.h"
#include "engine/math/matrix.h"
#include "render/models/skeleton_model.h"
#include "render/passes/pass_object.h"
#include "render/scene/render_node_b.h"
#include "render/scene/scene_data.h"
#include "render/tests/test_matrices.h"
#include "tools/fixtures/render_node_writer.h"

namespace {

using fixtures::RenderNodeSpec;
using fixtures::SpriteEntry;

// A test pattern that steps by 7 modulo 256. Neighbouring elements get different bytes, so an
// element read at a wrong offset fails the comparison.
std::vector<uint8_t> Bytes(size_t n, uint8_t seed) {
  std::vector<uint8_t> out(n);
  for (size_t i = 0; i < n; ++i) out[i] = uint8_t(seed + i * 7);
  return out;
}

// Packs the entries one after another. An entry's position in the list is the index by which
// others name it as parent, and -1 marks a root.
std::vector<uint8_t> Entries(const std::vector<std::pair<std::string, int32_t>>& list) {
  std::vector<uint8_t> out;
  for (const auto& [name, parent] : list) {
    auto e = SpriteEntry(name, parent);
    out.insert(out.end(), e.begin(), e.end());
  }
  return out;
}

using render_test::Scale;
using render_test::Translation;

// The order of the factors matters: in these tests a child's local matrix stands on the left and
// its parent's world matrix on the right.
Matrix4 Product(const Matrix4& a, const Matrix4& b) {
  Matrix4 out;
  SdkMatrixMultiply(&out, a, b);
  return out;
}

class NodeTest : public ::testing::Test {
 protected:
  // The heap is 4 MiB, and the test of oversized arrays depends on that: its counts that do not
  // wrap must still ask for more than this.
  NodeTest() : heaps_(size_t(4) << 20) {}

  // A node loaded from a file of the recipe; the test owns it.
  RenderNodeB* Loaded(const RenderNodeSpec& recipe) {
    // The bytes are kept in the fixture, so a test can load the same file again after a reset.
    file_ = fixtures::WriteRenderNodeFile(recipe);
    RenderNodeB* node = AllocRenderNodeB();
    EXPECT_NE(node, nullptr);
    // The result is stored and not asserted here, because the tests of refused files come through
    // this helper too.
    loadResult_ = node->LoadData(file_.data(), uint32_t(file_.size()));
    return node;
  }

  std::vector<uint8_t> file_;
  uint32_t loadResult_ = 0;

 private:
  // Members of a derived fixture are destroyed before those of its base, so the sprite node of
  // SpriteNodeTest is gone before these heaps are.
  engine_test::ArenaHeaps heaps_;
};

// --- Render node data block.

TEST_F(NodeTest, EveryGetterAnswersZeroWithoutData) {
  RenderNodeB node;
  EXPECT_EQ(node.data, nullptr);
  EXPECT_EQ(node.external, 0u);
  // Pointers to members let one loop put the same question to the six counts, and the next loop to
  // the eight element getters.
  for (int32_t (RenderNodeB::*count)() : {&RenderNodeB::CountA, &RenderNodeB::CountB, &RenderNodeB::CountC,
                                          &RenderNodeB::CountD, &RenderNodeB::CountE, &RenderNodeB::CountF})
    EXPECT_EQ((node.*count)(), 0);
  for (uint8_t* (RenderNodeB::*element)(int32_t) :
       {&RenderNodeB::ElementA, &RenderNodeB::ElementB, &RenderNodeB::ElementC, &RenderNodeB::ElementD,
        &RenderNodeB::ElementE, &RenderNodeB::ElementF, &RenderNodeB::RawElementA, &RenderNodeB::RawElementB})
    EXPECT_EQ((node.*element)(0), nullptr);
  uint8_t array[32];
  node.SetArrayB(array, 1);  // nothing without data
  EXPECT_EQ(node.AllocArrayC(4), nullptr);
}

TEST_F(NodeTest, CountEReadsTheLowSixteenBits) {
  RenderNodeB node;
  node.CreateData();
  ASSERT_NE(node.data, nullptr);
  // 65537 is 0x00010001, whose low half is 1.
  node.data->countE = 65537;
  EXPECT_EQ(node.CountE(), 1);
}

TEST_F(NodeTest, ABlockBuiltInMemory) {
  RenderNodeB node;
  node.CreateData();
  ASSERT_NE(node.data, nullptr);
  for (uint32_t w : node.data->reserved) EXPECT_EQ(w, 0u);
  // Elements of array C are 16 bytes long, so three of them take the 48 bytes checked below, and
  // element 2 starts at byte 32.
  uint8_t* c = node.AllocArrayC(3);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(node.CountC(), 3);
  for (int i = 0; i < 48; ++i) EXPECT_EQ(c[i], 0);
  EXPECT_EQ(node.ElementC(2), c + 32);
  EXPECT_EQ(node.ElementC(3), nullptr);  // past the count
  // Elements of array E are 180 bytes long.
  uint8_t* e = node.AllocArrayE(2);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(node.ElementE(1), e + 180);
  // Room for two 80-byte elements of array A. The array lies on the stack: the node points at it
  // and must not hand it to the heap.
  uint8_t a[160];
  node.SetArrayA(a, 2);
  EXPECT_EQ(node.ElementA(1), a + 80);
  // Unguarded: the address past the array, compared as a number.
  EXPECT_EQ(reinterpret_cast<uintptr_t>(node.RawElementA(5)), reinterpret_cast<uintptr_t>(a) + 400);
  // The count has to go to zero together with the pointer, since the guarded getters go by the
  // count.
  node.FreeArrayC();
  EXPECT_EQ(node.data->arrayC, nullptr);
  EXPECT_EQ(node.CountC(), 0);
  // CreateData releases what the node allocated and starts a new block.
  node.CreateData();
  // Array E was allocated by the node and array A was lent by the caller, yet the new block starts
  // with neither.
  EXPECT_EQ(node.CountE(), 0);
  EXPECT_EQ(node.CountA(), 0);
}

// Mended: an array the heap cannot hold is left empty instead of being filled.
TEST_F(NodeTest, ArraysTooLargeForTheHeapAreLeftEmpty) {
  RenderNodeB node;
  node.CreateData();
  ASSERT_NE(node.data, nullptr);
  // At 16 bytes an element, 0x10000000 elements come to 2^32 bytes, which wraps to 0 in 32 bits,
  // and 0xFFFFFFFF wraps as well. 0x01000000 does not wrap, but its 256 MiB are more than the heap
  // has.
  for (uint32_t n : {0x10000000u, 0xFFFFFFFFu, 0x01000000u}) {
    EXPECT_EQ(node.AllocArrayC(n), nullptr) << n;
    // A count left standing over a null array would let the getters compute addresses from null.
    EXPECT_EQ(node.CountC(), 0);
  }
  // 23860930 * 180 is 4294967400, which is 104 in 32 bits: a block that small could be allocated
  // and then overrun. 1000000 elements need 180 MB without wrapping.
  for (uint32_t n : {23860930u, 0xFFFFFFFFu, 1000000u}) {
    EXPECT_EQ(node.AllocArrayE(n), nullptr) << n;
    EXPECT_EQ(node.CountE(), 0);
  }
}

TEST_F(NodeTest, ANodeDataFileIsLoadedWithItsArrays) {
  RenderNodeSpec recipe;
  recipe.reserved[0] = 0x01020304u;
  // Apart from array E, no count is given here: the counts checked below follow from the byte
  // sizes. Elements of A to F take 80, 32, 16, 8, 180 and 104 bytes, so the 64 bytes of B make
  // two.
  recipe.arrayA.bytes = Entries({{"root", -1}, {"arm", 0}});
  recipe.arrayB.bytes = Bytes(64, 1);
  recipe.arrayC.bytes = Bytes(48, 2);
  recipe.arrayD.bytes = Bytes(8, 3);
  recipe.arrayE.bytes = Bytes(360, 4);
  recipe.arrayE.countWord = 0x00010002u;  // read through its low 16 bits
  recipe.arrayF.bytes = Bytes(104, 5);
  RenderNodeB* node = Loaded(recipe);
  ASSERT_EQ(loadResult_, 1u);
  // This mark says that the arrays belong to the loaded block. FreeArrayC goes by the same
  // ownership further down.
  EXPECT_EQ(node->external, 1u);
  EXPECT_EQ(node->data->reserved[0], 0x01020304u);
  EXPECT_EQ(node->CountA(), 2);
  EXPECT_EQ(node->CountB(), 2);
  EXPECT_EQ(node->CountC(), 3);
  EXPECT_EQ(node->CountD(), 1);
  EXPECT_EQ(node->CountE(), 2);
  EXPECT_EQ(node->CountF(), 1);
  // The last element of an array is compared, which checks the element size along with the start
  // of the array.
  EXPECT_EQ(std::memcmp(node->ElementB(1), recipe.arrayB.bytes.data() + 32, 32), 0);
  EXPECT_EQ(std::memcmp(node->ElementC(2), recipe.arrayC.bytes.data() + 32, 16), 0);
  EXPECT_EQ(std::memcmp(node->ElementD(0), recipe.arrayD.bytes.data(), 8), 0);
  EXPECT_EQ(std::memcmp(node->ElementE(1), recipe.arrayE.bytes.data() + 180, 180), 0);
  EXPECT_EQ(std::memcmp(node->ElementF(0), recipe.arrayF.bytes.data(), 104), 0);
  // Four bytes take in the terminating zero, so a longer name that begins with the same letters
  // would fail.
  EXPECT_EQ(std::memcmp(node->ElementA(1), "arm", 4), 0);
  // The eighth word of every 80-byte element holds the entry weight.
  for (int32_t i = 0; i < 2; ++i)
    EXPECT_EQ(LoadBEFloat(node->ElementA(i) + kNodeElementAWeightOffset), kRenderNodeEntryWeight);
  // A loaded block's arrays are the file's: the node does not free them.
  node->FreeArrayC();
  // The call changed nothing: the count is still 3, unlike after the same call on a block built in
  // memory.
  EXPECT_EQ(node->CountC(), 3);
  RenderNodeBDelete(node, 1);
}

TEST_F(NodeTest, ResetAndReloadReturnTheLoadedBlock) {
  RenderNodeSpec recipe;
  recipe.arrayA.bytes = Entries({{"a", -1}});
  RenderNodeB* node = Loaded(recipe);
  ASSERT_EQ(loadResult_, 1u);
  // A value other than zero, so that the reset can be seen to clear this word too.
  node->baseWord = 9;
  node->ResetNode();
  EXPECT_EQ(node->data, nullptr);
  EXPECT_EQ(node->external, 0u);
  EXPECT_EQ(node->baseWord, 0u);
  EXPECT_EQ(node->loadedBlock, nullptr);
  // The second load follows with no reset in between, so LoadData itself has to release the block
  // it replaces.
  ASSERT_EQ(node->LoadData(file_.data(), uint32_t(file_.size())), 1u);
  ASSERT_EQ(node->LoadData(file_.data(), uint32_t(file_.size())), 1u);  // the first block goes back
  // Going from a loaded block to an owned one must also clear the external mark, or arrays
  // allocated later would be taken for the file's.
  node->CreateData();  // releases the loaded block, then owns a new one
  EXPECT_EQ(node->external, 0u);
  ASSERT_NE(node->data, nullptr);
  RenderNodeBDelete(node, 1);
}

// Mended: a node data file whose counts or arrays do not fit its block is
// refused and leaves the node without data.
TEST_F(NodeTest, FilesThatDoNotFitTheirBlockAreRefused) {
  struct Case {
    const char* name;
    RenderNodeSpec recipe;
  };
  std::vector<Case> cases;
  // Starts from a recipe with two entries in A and two elements in C, then changes what the case
  // is about, so a refusal has one cause.
  auto add = [&](const char* name, auto edit) {
    RenderNodeSpec recipe;
    recipe.arrayA.bytes = Entries({{"root", -1}, {"leaf", 0}});
    recipe.arrayC.bytes = Bytes(32, 9);
    edit(recipe);
    cases.push_back({name, recipe});
  };
  add("count A one past its elements", [](RenderNodeSpec& s) { s.arrayA.countWord = 3; });
  // 0x40000000 elements of 16 bytes are 2^34 bytes, which is 0 in 32 bits. A size check done in 32
  // bits would let this count through.
  add("count C in the billions", [](RenderNodeSpec& s) { s.arrayC.countWord = 0x40000000u; });
  // Read as signed, this count is negative and would pass a plain upper limit. Times 16 it wraps
  // to 16 bytes in 32 bits.
  add("count with the sign bit", [](RenderNodeSpec& s) { s.arrayC.countWord = 0x80000001u; });
  add("array word not a link", [](RenderNodeSpec& s) { s.arrayA.linked = false; });
  add("a count without elements", [](RenderNodeSpec& s) { s.arrayF.countWord = 1; });
  // The low half asks for 5 elements, or 900 bytes, where the array has 180. The high half plays
  // no part in the count.
  add("count E's low half past the block", [](RenderNodeSpec& s) {
    s.arrayE.bytes = Bytes(180, 1);
    s.arrayE.countWord = 0x00010005u;
  });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RenderNodeB* node = Loaded(c.recipe);
    // A refused load has to leave the node as if nothing had been loaded: no block, no external
    // mark and counts of zero.
    EXPECT_EQ(loadResult_, 0u);
    EXPECT_EQ(node->data, nullptr);
    EXPECT_EQ(node->external, 0u);
    EXPECT_EQ(node->CountA(), 0);
    RenderNodeBDelete(node, 1);
  }
  // Bytes that are no relocatable block at all, and a block too short for the header.
  RenderNodeB node;
  const uint8_t junk[] = {1, 2, 3, 4, 5};
  EXPECT_EQ(node.LoadData(junk, sizeof junk), 0u);
  EXPECT_EQ(node.LoadData(nullptr, 0), 0u);
  std::vector<uint8_t> emptyNode = fixtures::WriteRenderNodeFile(RenderNodeSpec{});
  // A data chunk of 8 bytes: no room for the header.
  std::vector<uint8_t> tiny = {'D', 'A', 'T', 'A', 0,   0,   0,   8,   0, 0, 0, 0,
                               0,   0,   0,   0,   'R', 'E', 'L', 'O', 0, 0, 0, 0};
  EXPECT_EQ(node.LoadData(tiny.data(), uint32_t(tiny.size())), 0u);
  // The same node has just refused three inputs, so this also shows that a refusal does not stop a
  // later load.
  EXPECT_EQ(node.LoadData(emptyNode.data(), uint32_t(emptyNode.size())),
            1u);  // a node without arrays is fine
  EXPECT_EQ(node.CountA(), 0);
}

// --- Sprite nodes.

class SpriteNodeTest : public NodeTest {
 protected:
  // A sprite node over a loaded entry list, with a matrix per entry.
  SpriteNode* NodeWithEntries(const std::vector<std::pair<std::string, int32_t>>& list) {
    RenderNodeSpec recipe;
    recipe.arrayA.bytes = Entries(list);
    data_ = Loaded(recipe);
    EXPECT_EQ(loadResult_, 1u);
    // The node borrows the entry block. The fixture keeps data_ and deletes it in TearDown.
    node_.entryData = data_;
    // The matrix arrays get their length from the caller and not from the entry list, so the two
    // can differ, as a later test makes them do.
    EXPECT_EQ(SpriteNodeAllocMatrixArrays(&node_, uint32_t(list.size())), 1u);
    return &node_;
  }
  // The node lets go of the entry block before the block is deleted, because node_ itself lives on
  // until the fixture is destroyed. Tests that make no entries arrive here with data_ still null.
  void TearDown() override {
    SpriteNodeFreeArrays(&node_);
    node_.entryData = nullptr;
    RenderNodeBDelete(data_, 1);
  }

  SpriteNode node_;
  RenderNodeB* data_ = nullptr;
};

TEST_F(SpriteNodeTest, ConstructionValues) {
  SpriteNode node;
  EXPECT_EQ(node.localMatrices, nullptr);
  EXPECT_EQ(node.entryData, nullptr);
  EXPECT_EQ(node.elementArray, nullptr);
  EXPECT_EQ(node.matrixCount, 0u);
  for (float s : node.scale) EXPECT_EQ(s, kMatrixOne);
  RenderNodePlayRecord record;
  // Filled with a pattern first, so a field that the init leaves out cannot pass by happening to
  // be zero.
  std::memset(&record, 0xAB, sizeof record);
  InitRenderNodeRecord(&record);
  EXPECT_EQ(record.scale, kRenderNodeRecordScale);
  EXPECT_EQ(record.wordA, 0u);
  EXPECT_EQ(record.wordB, 1u);
  EXPECT_EQ(record.modeWord, 0);
  EXPECT_EQ(record.viewSwitch, 0u);
}

TEST_F(SpriteNodeTest, WithoutEntryDataNothingIsFound) {
  SpriteNode node;
  // No entry data answers -1 here, which differs from the 0 that a data block without entries
  // gives as its count.
  EXPECT_EQ(node.SpriteNodeEntryCount(), -1);
  EXPECT_EQ(node.SpriteNodeEntries(), nullptr);
  EXPECT_EQ(node.SpriteNodeFindEntryByName("root"), -1);
  // The key form takes 16 bytes, with the name padded by zeros.
  const uint8_t key[16] = {'r', 'o', 'o', 't'};
  EXPECT_EQ(SpriteNodeFindEntryByKey(&node, key), -1);
  Matrix4 before = node.worldMatrix;
  // The sprite's own transform is changed first. An update that did run would move the world
  // matrix away from the saved copy.
  node.localMatrix = Translation(1, 2, 3);
  SpriteNodeUpdateHierarchy(&node);  // does nothing, not even the sprite's own matrices
  EXPECT_TRUE(render_test::SameMatrix(node.worldMatrix, before));
}

TEST_F(SpriteNodeTest, NamesAreComparedOverSixteenBytes) {
  // The second name fills its 16 bytes and leaves no room for a terminator, so a comparison that
  // looks for one would run on into the next field.
  SpriteNode* node = NodeWithEntries({{"pelvis", -1}, {"abcdefghijklmnop", 0}, {"spine", 0}});
  EXPECT_EQ(node->SpriteNodeEntryCount(), 3);
  EXPECT_EQ(node->SpriteNodeFindEntryByName("spine"), 2);
  EXPECT_EQ(node->SpriteNodeFindEntryByName("pelvis"), 0);
  EXPECT_EQ(node->SpriteNodeFindEntryByName("abcdefghijklmnopqrst"), 1);  // only the first 16 count
  // A prefix does not match: after the four letters the search has a zero where the entry has an
  // e.
  EXPECT_EQ(node->SpriteNodeFindEntryByName("spin"), -1);
  EXPECT_EQ(node->SpriteNodeFindEntryByName(""), -1);
}

TEST_F(SpriteNodeTest, LocalMatrixMinusOneIsTheSpritesOwnTransform) {
  SpriteNode* node = NodeWithEntries({{"a", -1}});
  node->localMatrix = Translation(5, 6, 7);
  node->localMatrices[0] = Translation(1, 1, 1);
  Matrix4 out;
  node->SpriteNodeGetLocalMatrix(&out, -1);
  EXPECT_TRUE(render_test::SameMatrix(out, Translation(5, 6, 7)));
  node->SpriteNodeGetLocalMatrix(&out, 0);
  EXPECT_TRUE(render_test::SameMatrix(out, Translation(1, 1, 1)));
  // out still holds the matrix of entry 0, so the sprite's own transform visibly changes from (5,
  // 6, 7) to (1, 1, 1).
  node->SpriteNodeSetLocalMatrix(&out, -1);
  EXPECT_TRUE(render_test::SameMatrix(node->localMatrix, Translation(1, 1, 1)));
  // A matrix unlike the others in this test, so that a write to it would show.
  Matrix4 untouched = Scale(3);
  node->SpriteNodeGetLocalMatrix(&untouched, 4);  // no such entry: left alone
  EXPECT_TRUE(render_test::SameMatrix(untouched, Scale(3)));
}

TEST_F(SpriteNodeTest, SettingAWorldMatrixRecomputesOnlyItsComposite) {
  SpriteNode* node = NodeWithEntries({{"a", -1}, {"b", 0}, {"c", 1}, {"d", 2}, {"e", 3}});
  // The entries get the scales 2 to 6. Entry 3 has 5, so using a neighbour's inverse bind matrix
  // would give a wrong composite.
  for (uint32_t i = 0; i < 5; ++i) node->inverseBindMatrices[i] = Scale(float(i + 2));
  const Matrix4 m = Translation(4, 5, 6);
  node->SpriteNodeSetWorldMatrix(&m, 3);
  Matrix4 world;
  node->SpriteNodeGetWorldMatrix(&world, 3);
  EXPECT_TRUE(render_test::SameMatrix(world, m));
  // A composite is the inverse bind matrix times the world matrix, in that order.
  EXPECT_TRUE(render_test::SameMatrix(node->skinMatrices[3], Product(Scale(5), m)));
  Matrix4 identity;
  MatrixIdentity(&identity);
  // The others still hold the identity they were allocated with, although their inverse bind
  // matrices were changed above. Entry 4 is a child of entry 3 and is not updated through it.
  for (uint32_t i : {0u, 1u, 2u, 4u})
    EXPECT_TRUE(render_test::SameMatrix(node->skinMatrices[i], identity)) << i;
  // The composite update (position 11) brings every entry's composite up.
  UpdateSpriteNodeComposite(node);
  EXPECT_TRUE(render_test::SameMatrix(node->skinMatrices[1], Product(Scale(3), identity)));
}

TEST_F(SpriteNodeTest, TheHierarchySweepsParentsBeforeChildren) {
  SpriteNode* node = NodeWithEntries({{"root", -1}, {"child", 0}, {"grandchild", 1}, {"second root", -1}});
  node->localMatrix = Translation(10, 0, 0);  // the sprite's own transform gives its world matrix
  for (uint32_t i = 0; i < 4; ++i) {
    // Different heights, 1 to 4, make the sum along a chain tell which parents went into it.
    node->localMatrices[i] = Translation(0, float(i + 1), 0);
    node->inverseBindMatrices[i] = Scale(2);
  }
  SpriteNodeUpdateHierarchy(node);
  const Matrix4 nodeWorld = node->worldMatrix;
  const Matrix4 w0 = Product(node->localMatrices[0], nodeWorld);
  const Matrix4 w1 = Product(node->localMatrices[1], w0);
  const Matrix4 w2 = Product(node->localMatrices[2], w1);
  // The second root hangs from the sprite's world matrix and not from the entry before it in the
  // list.
  const Matrix4 w3 = Product(node->localMatrices[3], nodeWorld);
  EXPECT_TRUE(render_test::SameMatrix(node->worldMatrices[0], w0));
  EXPECT_TRUE(render_test::SameMatrix(node->worldMatrices[1], w1));
  EXPECT_TRUE(render_test::SameMatrix(node->worldMatrices[2], w2));
  EXPECT_TRUE(render_test::SameMatrix(node->worldMatrices[3], w3));
  for (uint32_t i = 0; i < 4; ++i)
    EXPECT_TRUE(render_test::SameMatrix(node->skinMatrices[i], Product(Scale(2), node->worldMatrices[i])))
        << i;
  // The heights add up along the chain: 1 + 2 + 3 = 6. The sprite's own move is along x and adds
  // nothing here.
  EXPECT_EQ(node->worldMatrices[2].at(3, 1), 6.0f);
}

// Mended: a parent that does not come before its entry counts as a root.
TEST_F(SpriteNodeTest, AParentNotBeforeItsEntryCountsAsARoot) {
  // In order: a parent that comes later, an entry that is its own parent, an index past the list,
  // a negative index other than -1, and one valid parent. In a single forward sweep the first two
  // would read a world matrix not yet computed.
  SpriteNode* node = NodeWithEntries({{"a", 1}, {"b", 1}, {"c", 7}, {"d", -5}, {"e", 0}});
  for (uint32_t i = 0; i < 5; ++i) node->localMatrices[i] = Translation(float(i + 1), 0, 0);
  SpriteNodeUpdateHierarchy(node);
  const Matrix4 nodeWorld = node->worldMatrix;
  for (uint32_t i = 0; i < 4; ++i)
    EXPECT_TRUE(render_test::SameMatrix(node->worldMatrices[i], Product(node->localMatrices[i], nodeWorld)))
        << i;
  // The last entry shows that a valid parent still counts: x is 5 from its own matrix and 1 from
  // entry 0.
  EXPECT_TRUE(render_test::SameMatrix(node->worldMatrices[4],
                                      Product(node->localMatrices[4], node->worldMatrices[0])));
}

TEST_F(SpriteNodeTest, EntriesPastTheNodesMatricesAreNotTouched) {
  SpriteNode* node = NodeWithEntries({{"a", -1}, {"b", 0}, {"c", 1}});
  // Allocates again over the three matrices made by the helper. The sweep has to stop at the
  // node's matrix count, or entry 2 would be written past the end of the arrays.
  ASSERT_EQ(SpriteNodeAllocMatrixArrays(node, 2), 1u);  // fewer matrices than entries
  node->localMatrices[1] = Translation(0, 3, 0);
  SpriteNodeUpdateHierarchy(node);
  // The sprite and entry 0 still have identity transforms, so the 3 comes from entry 1 alone.
  EXPECT_EQ(node->worldMatrices[1].at(3, 1), 3.0f);
  const Matrix4 m = Translation(1, 1, 1);
  node->SpriteNodeSetWorldMatrix(&m, 2);  // ignored
  Matrix4 out = Scale(4);
  node->SpriteNodeGetWorldMatrix(&out, 2);
  EXPECT_TRUE(render_test::SameMatrix(out, Scale(4)));
}

TEST_F(SpriteNodeTest, FreeingTheArraysClearsEveryField) {
  SpriteNode node;
  ASSERT_EQ(SpriteNodeAllocMatrixArrays(&node, 4), 1u);
  // The two extra arrays come straight from the heap, and SpriteNodeFreeArrays gives them back
  // along with the node's own.
  node.extraArray = AllocHeapBlock(64, kAllocArray);
  node.secondExtraArray = AllocHeapBlock(64, kAllocArray);
  node.elementArray = NewSpriteNodeElements(3);
  ASSERT_NE(node.elementArray, nullptr);
  SpriteNodeFreeArrays(&node);
  EXPECT_EQ(node.matrixCount, 0u);
  EXPECT_EQ(node.localMatrices, nullptr);
  EXPECT_EQ(node.worldMatrices, nullptr);
  EXPECT_EQ(node.skinMatrices, nullptr);
  EXPECT_EQ(node.inverseBindMatrices, nullptr);
  EXPECT_EQ(node.extraArray, nullptr);
  EXPECT_EQ(node.secondExtraArray, nullptr);
  EXPECT_EQ(node.elementArray, nullptr);
}

TEST_F(SpriteNodeTest, TheAllocatorsMakeTheirNodes) {
  SpriteNode* a = AllocRenderNodeA();
  ASSERT_NE(a, nullptr);
  // The allocator returns a base pointer to a larger object. The cast confirms the real type
  // before the play record inside it is read.
  auto* pass = dynamic_cast<ModelRenderNode*>(a);
  ASSERT_NE(pass, nullptr);
  EXPECT_EQ(pass->nodeRecord.wordB, 1u);
  EXPECT_EQ(pass->nodeRecord.scale, kRenderNodeRecordScale);
  // The object is deleted through the base pointer, although it is a ModelRenderNode.
  SpriteNodeDelete(a, 1);
  RenderNodeB* b = AllocRenderNodeB();
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->data, nullptr);
  RenderNodeBDelete(b, 1);
}

}  // namespace
