/*
 * Exercises the display node tree: ordered insertion, removal, and the update and draw walks with
 * their layer masks. CountingNode writes its calls to gVisits, which the tests share, so it is
 * cleared before a walk is checked. The nodes live on a test's stack, and each test ends with none
 * of them linked.
 */
#include "screens/ingame_screens/elements/display_layers.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<int> gVisits;

class CountingNode : public DisplayNode {
 public:
  explicit CountingNode(int id, int32_t key = 0, uint32_t layerIndex = 2) : id(id) {
    orderKey = key;
    layer = layerIndex;
  }
  // The id is logged before the unlink, so a node that removes itself still shows up; Draw logs
  // the negated id.
  void Update() override {
    gVisits.push_back(id);
    if (unlinkOnUpdate) RemoveDisplayNode(this);
  }
  void Draw() override { gVisits.push_back(-id); }
  int id;
  bool unlinkOnUpdate = false;
};

std::vector<int> ChildIds(const DisplayNode& root) {
  std::vector<int> ids;
  for (DisplayNode* at = root.firstChild; at != nullptr; at = at->nextSibling) {
    ids.push_back(static_cast<CountingNode*>(at)->id);
  }
  return ids;
}

TEST(DisplayLayers, InsertKeepsAscendingKeysAndEqualKeysInInsertionOrder) {
  DisplayNode root;
  CountingNode a(1, 100), b(2, 102), c(3, 102), d(4, 100);
  for (CountingNode* node : {&a, &b, &c, &d}) InsertDisplayNode(&root, node);
  // d has key 100 like a, so it goes behind a but ahead of both 102s.
  EXPECT_EQ(ChildIds(root), (std::vector<int>{1, 4, 2, 3}));
  EXPECT_EQ(d.owner, &root);
  RemoveDisplayNode(&a);
  RemoveDisplayNode(&c);
  EXPECT_EQ(ChildIds(root), (std::vector<int>{4, 2}));
  EXPECT_EQ(a.owner, nullptr);
  EXPECT_EQ(a.nextSibling, nullptr);
  RemoveDisplayNode(&a);  // no owner: nothing happens
  RemoveDisplayNode(&b);
  RemoveDisplayNode(&d);
  EXPECT_EQ(root.firstChild, nullptr);
}

TEST(DisplayLayers, MasksSelectLayersAndFlags) {
  struct Case {
    uint32_t layer;
    LayerMask mask;
    bool visited;
  };
  // Bit n of a mask picks layer n: 22 is binary 10110 and takes in layer 2, while 18 is 10010 and
  // leaves it out.
  const Case cases[] = {{2, 22, true},  {2, 30, true},  {2, 16, false}, {2, 18, false}, {0, 16, false},
                        {0, 18, false}, {0, 22, false}, {0, 30, false}, {4, 16, true},  {1, 18, true}};
  for (const Case& c : cases) {
    DisplayNode root;
    CountingNode node(7, 0, c.layer);
    InsertDisplayNode(&root, &node);
    gVisits.clear();
    UpdateDisplayNodes(&root, c.mask);
    DrawDisplayNodes(&root, c.mask);
    EXPECT_EQ(gVisits.size(), c.visited ? 2u : 0u) << "layer " << c.layer << " mask " << c.mask;
    // With both flags at 0 neither walk may call the node, even on a layer the mask picks.
    node.updateFlag = 0;
    node.drawFlag = 0;
    gVisits.clear();
    UpdateDisplayNodes(&root, c.mask);
    DrawDisplayNodes(&root, c.mask);
    EXPECT_TRUE(gVisits.empty());
    RemoveDisplayNode(&node);
  }
}

TEST(DisplayLayers, WalkVisitsGrandchildrenAndSurvivesAnUnlinkDuringTheWalk) {
  DisplayNode root;
  CountingNode a(1, 1), b(2, 2), c(3, 3), child(4, 0, 0), grandchild(5, 0, 2);
  InsertDisplayNode(&root, &a);
  InsertDisplayNode(&root, &b);
  InsertDisplayNode(&root, &c);
  // A child off the mask still has its own children walked.
  InsertDisplayNode(&c, &child);
  InsertDisplayNode(&child, &grandchild);
  b.unlinkOnUpdate = true;
  gVisits.clear();
  UpdateDisplayNodes(&root, 30);
  // Mask 30 has bits 1 to 4, so node 4 on layer 0 is skipped while its child 5 on layer 2 is
  // reached.
  EXPECT_EQ(gVisits, (std::vector<int>{1, 2, 3, 5}));
  EXPECT_EQ(ChildIds(root), (std::vector<int>{1, 3}));
  RemoveDisplayNode(&grandchild);
  RemoveDisplayNode(&child);
  RemoveDisplayNode(&a);
  RemoveDisplayNode(&c);
}

}  // namespace
