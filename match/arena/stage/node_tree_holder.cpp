/*
 * Turns table text from a pack entry into a tree of named nodes and ties render nodes to its
 * leaves. LoadNodeTreeHolder unpacks the entry through LoadNodeTree, ParseNodeTreeText finds the
 * tree keyword, and ReadNodeTree then recurses over the rows with one shared reader, so the order
 * of reads is the file format. A node's nextNode points to its parent, and MakeNodeLink climbs
 * that chain from a leaf. The links hold plain pointers into the tree, so a link is good only
 * while the holder keeps that tree. A holder needs its Init call before it is loaded, as that sets
 * the entry id.
 */
#include "match/arena/stage/node_tree_holder.h"

#include <cstring>

#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/thread_heap.h"
#include "engine/files/pach.h"
#include "match/arena/arena_data.h"
#include "match/arena/stage/stage_node_ports.h"
#include "match/tasks/text_table_reader.h"
#include "match/view/part_tree_list.h"
#include "render/passes/node/model_render_node.h"

NodeTreeHolder* gNodeTreeHolderA = nullptr;
NodeTreeHolder* gNodeTreeHolderB = nullptr;

namespace {

// Shorter names keep their terminator; 16 characters or more fill the field.
void CopyNodeName(char (&field)[16], const char* text) {
  // Clearing first gives a null text an empty name and leaves zeros behind a short one.
  std::memset(field, 0, sizeof field);
  if (text == nullptr) return;
  size_t length = std::strlen(text);
  std::memcpy(field, text, length < sizeof field ? length + 1 : sizeof field);
}

void DeleteTree(PartTreeNode*& root) { DeleteHeapObjectAndClear(root); }

}  // namespace

// The refresh value is left alone here, as RefreshNodeTreeHolderA passes its own constant.
void InitNodeTreeHolderA(NodeTreeHolder* holder) {
  holder->rootNode = nullptr;
  holder->refreshBlock = &PartReferenceA;
  holder->entryId = kNodeTreeEntryA;
  gNodeTreeHolderA = holder;
}

void InitNodeTreeHolderB(NodeTreeHolder* holder) {
  holder->entryId = kNodeTreeEntryB;
  holder->rootNode = nullptr;
  holder->refreshBlock = &PartReferenceB;
  holder->refreshValue = kNodeTreeRefreshB;
  gNodeTreeHolderB = holder;
}

// Expects the reader on the row that holds the names and leaves it on the row after the subtree's
// last one. A node takes five rows: names, a skipped row, six floats, a skipped row and the child
// count.
PartTreeNode* ReadNodeTree(TextTableReader* reader, PartTreeNode* parent, uint32_t depth) {
  ScopedThreadHeap heap(kStageHeapIndex);
  PartTreeNode* node = NewHeapObject<PartTreeNode>();
  if (node == nullptr) return nullptr;
  CopyNodeName(node->nodeName, TextTableGetString(reader, 3));
  // Without a seventh column the second name keeps what the new node was made with.
  if (const char* second = TextTableGetString(reader, 6)) CopyNodeName(node->secondName, second);
  TextTableNextRow(reader);
  TextTableNextRow(reader);
  float c1 = TextTableGetFloat(reader, 1), c5 = TextTableGetFloat(reader, 5),
        c0 = TextTableGetFloat(reader, 0);
  float c4 = TextTableGetFloat(reader, 4), c2 = TextTableGetFloat(reader, 2),
        c3 = TextTableGetFloat(reader, 3);
  // The columns are not in vector order: the first vector takes columns 0, 5 and 1, the second 3,
  // 2 and 4, and the middle component of both is scaled.
  SetNodeTransform(node, Vector4{c0, kNodeTreeScaleK * c5, c1, kNodeTreeW},
                   Vector4{c3, kNodeTreeScaleK * c2, c4, kNodeTreeW});
  TextTableNextRow(reader);
  TextTableNextRow(reader);
  // Despite its name the field leads upwards; it is null for the root, which ends the climb in
  // MakeNodeLink.
  node->nextNode = parent;
  uint32_t count = uint32_t(TextTableGetInt(reader, 0));
  TextTableNextRow(reader);
  // The count comes from the text: a child needs five rows of at least two
  // bytes (the first child's first row is the current one, the text's last
  // row may lack its line break), and the tree may not nest deeper than the
  // limit.
  const uint32_t nodeBytes = kNodeTreeRowsPerNode * kNodeTreeMinRowBytes;
  // With 27 bytes left, (27 + 2 + 1) / 10 allows at most 3 children, whatever count the text
  // gives. This bounds the array allocation below.
  uint32_t room = reader->hasRow ? (TextTableBytesLeft(reader) + kNodeTreeMinRowBytes + 1) / nodeBytes : 0;
  if (count > room) count = room;
  if (depth + 1 >= kNodeTreeDepthLimit) count = 0;
  if (count == 0) return node;
  node->childArray =
      static_cast<PartTreeNode**>(AllocHeapBlock(count * uint32_t(sizeof(PartTreeNode*)), kAllocArray));
  if (node->childArray == nullptr) return node;
  node->childCount = count;
  // Cleared before the recursion, so no slot is ever uninitialised; a child that cannot be
  // allocated leaves its slot null.
  for (uint32_t i = 0; i < count; ++i) node->childArray[i] = nullptr;
  // Siblings follow one another in the text: each call starts on the row where the one before
  // stopped, so they must be read in index order.
  for (uint32_t i = 0; i < count; ++i) node->childArray[i] = ReadNodeTree(reader, node, depth + 1);
  return node;
}

PartTreeNode* ParseNodeTreeText(const uint8_t* text, uint32_t size) {
  TextTableReader reader;
  TextTableOpen(&reader, text, size, kNodeTreeColumnLimit);
  PartTreeNode* kept = nullptr;
  TextTableNextRow(&reader);
  while (reader.hasRow) {
    const char* first = TextTableGetString(&reader, 0);
    if (first != nullptr && std::strcmp(first, kNodeTreeKeyword) == 0) {
      PartTreeNode* tree = ReadNodeTree(&reader, nullptr);
      // A later tree is read past but not kept.
      if (kept == nullptr) {
        kept = tree;
      } else if (tree != nullptr) {
        DeleteHeapObject(tree, 1);
      }
    }
    TextTableNextRow(&reader);
  }
  TextTableClose(&reader);
  return kept;
}

PartTreeNode* LoadNodeTree(const PachHandle* pack, uint32_t entryId) {
  if (pack == nullptr) return nullptr;
  ScopedThreadHeap heap(kStageHeapIndex);
  int32_t index = PachFindEntry(pack, entryId);
  if (index < 0) return nullptr;
  uint8_t* buffer = PachExtractEntry(pack, index);
  if (buffer == nullptr) return nullptr;
  PartTreeNode* root = ParseNodeTreeText(buffer, PachEntryUnpackedSize(pack, index));
  // The tree can outlive the text because the names were copied into the nodes' own fields.
  HeapFree(buffer, kAllocPlain);
  return root;
}

void LoadNodeTreeHolder(NodeTreeHolder* holder, const PachHandle* pack) {
  if (holder == nullptr) return;
  ScopedThreadHeap heap(kStageHeapIndex);
  // The old tree goes before the new one is read, so a missing entry leaves the holder with no
  // tree, and the refresh and link calls then do nothing.
  DeleteTree(holder->rootNode);
  holder->rootNode = LoadNodeTree(pack, holder->entryId);
}

void RefreshNodeTreeHolderA(NodeTreeHolder* holder) {
  if (holder == nullptr || holder->rootNode == nullptr) return;
  ClearViewCaches(holder->rootNode);
  RefreshNodeTreeBlock(holder->refreshBlock, kNodeTreeRefreshA);
}

void RefreshNodeTreeHolderB(NodeTreeHolder* holder) {
  if (holder == nullptr || holder->rootNode == nullptr) return;
  ClearViewCaches(holder->rootNode);
  RefreshNodeTreeBlock(holder->refreshBlock, holder->refreshValue);
}

void DestroyNodeTreeHolderA(NodeTreeHolder* holder) {
  // The global is cleared even for a null holder. The holder itself is not freed, just its tree.
  gNodeTreeHolderA = nullptr;
  if (holder != nullptr) DeleteTree(holder->rootNode);
}

void DestroyNodeTreeHolderB(NodeTreeHolder* holder) {
  gNodeTreeHolderB = nullptr;
  if (holder != nullptr) DeleteTree(holder->rootNode);
}

PartTreeList* MakeNodeLink(NodeTreeHolder* holder, ModelRenderNode* node) {
  if (holder == nullptr || node == nullptr || holder->rootNode == nullptr) return nullptr;
  ScopedThreadHeap heap(kStageHeapIndex);
  const char* name = gStageNodePorts.modelName != nullptr ? gStageNodePorts.modelName(node) : nullptr;
  PartTreeNode* leaf = FindPartLeafByName(holder->rootNode, name);
  if (leaf == nullptr) return nullptr;
  uint32_t depth = CountFollowingSiblings(leaf);
  // Zero steps upwards means the name matched the root, which gets no link.
  if (depth == 0) return nullptr;
  PartTreeList* link = ConstructPartTreeList(AllocHeapBlock(uint32_t(sizeof(PartTreeList)), kAllocObject));
  if (link == nullptr) return nullptr;
  link->partOwner = node;
  link->partEntries =
      static_cast<PartTreeNode**>(AllocHeapBlock(depth * uint32_t(sizeof(PartTreeNode*)), kAllocArray));
  // The caller can get a link that has its owner but no entries.
  if (link->partEntries == nullptr) return link;
  link->partCount = int32_t(depth);
  PartTreeNode* n = leaf;
  // Filled from the back while climbing: for a leaf three levels below the root, slot 2 gets the
  // leaf, slot 1 its parent and slot 0 the node right under the root. The root is not stored.
  for (uint32_t i = depth; i > 0; --i, n = n->nextNode) link->partEntries[i - 1] = n;
  EngineLog().debug("stage: '{}' is seen through {} tree nodes", link->partEntries[0]->nodeName, depth);
  return link;
}
