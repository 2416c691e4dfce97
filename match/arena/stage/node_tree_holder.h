// The stage's two node trees (pack entries 50020 and 50030): named scene
// nodes with a transform each, read from a table text, held by holders A
// and B. Stage render nodes are linked to the leaf that bears their model's
// name. Loaded on the thread that builds the stage; refreshed by the stage's
// frame on the game thread.
#pragma once

#include <cstdint>

#include "match/view/part_tree_node.h"

class ModelRenderNode;
class PartTreeList;
struct PachHandle;
struct PartReference;
struct TextTableReader;

struct NodeTreeHolder {
  PartTreeNode* rootNode = nullptr;
  // The part reference whose frustum the holder's refresh rebuilds each
  // frame: PartReferenceA for holder A, PartReferenceB for holder B; the
  // stage's links of that tree are tested against it.
  PartReference* refreshBlock = nullptr;
  uint32_t entryId = 0;
  float refreshValue = 0.0f;  // holder B's
};

extern NodeTreeHolder* gNodeTreeHolderA;
extern NodeTreeHolder* gNodeTreeHolderB;

void InitNodeTreeHolderA(NodeTreeHolder* holder);
void InitNodeTreeHolderB(NodeTreeHolder* holder);
// Replaces the holder's tree with its entry's (on heap 10).
void LoadNodeTreeHolder(NodeTreeHolder* holder, const PachHandle* pack);
// The first tree of the entry's text, or null.
PartTreeNode* LoadNodeTree(const PachHandle* pack, uint32_t entryId);
// The first tree of a text (the loader's work on the unpacked bytes).
PartTreeNode* ParseNodeTreeText(const uint8_t* text, uint32_t size);
// One node and its subtree from the reader's current row. A child count is
// bounded by the rows left for five rows each, and the depth by
// kNodeTreeDepthLimit.
PartTreeNode* ReadNodeTree(TextTableReader* reader, PartTreeNode* parent, uint32_t depth = 0);
void RefreshNodeTreeHolderA(NodeTreeHolder* holder);
void RefreshNodeTreeHolderB(NodeTreeHolder* holder);
void DestroyNodeTreeHolderA(NodeTreeHolder* holder);
void DestroyNodeTreeHolderB(NodeTreeHolder* holder);
// The link from the render node to the leaf named like its model: a part
// list (owner: the render node) of the chain from below the root down to
// the leaf, kept by the stage root; null without a tree, a name, a leaf, or
// for the root.
PartTreeList* MakeNodeLink(NodeTreeHolder* holder, ModelRenderNode* node);
