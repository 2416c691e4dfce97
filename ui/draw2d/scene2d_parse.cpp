// The 2D scene reader: the file's header, nodes, element groups and word
// table into the object's tables, every number little-endian in the file.
// Every count and section is checked against the buffer's size before
// anything is allocated; group element counts must add up to the header's
// element count in exactly the header's number of groups.
#include <bit>
#include <cstring>

#include "base/blob.h"
#include "engine/core/thread_heap.h"
#include "ui/draw2d/draw2d_data.h"
#include "ui/draw2d/object2d.h"

namespace {

constexpr uint32_t kHeaderBytes = 32;
constexpr uint32_t kVersionField = 11;
constexpr uint32_t kVersionFieldBytes = 5;
constexpr uint32_t kNodeBytes = 12;
constexpr uint32_t kNodeNameBytes = 64;
constexpr uint32_t kElementBytes = 92;
constexpr uint32_t kElementExtensionBytes = 52;
constexpr uint32_t kElementWords = 19;
constexpr uint32_t kShortNameField = 76;
constexpr uint32_t kLongNameBytes = 32;

// The version: optional white space and sign, then digits, all within the
// five-byte field (a standard decimal conversion stops at the first
// non-digit, and the field ends with one).
int32_t ReadVersion(const uint8_t* field) {
  uint32_t i = 0;
  while (i < kVersionFieldBytes && (field[i] == ' ' || (field[i] >= '\t' && field[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < kVersionFieldBytes && (field[i] == '+' || field[i] == '-')) negative = field[i++] == '-';
  int32_t value = 0;
  while (i < kVersionFieldBytes && field[i] >= '0' && field[i] <= '9')
    value = value * 10 + (field[i++] - '0');
  return negative ? -value : value;
}

void ReadElement(const uint8_t* p, bool longRecords, Scene2DElement* e) {
  uint32_t w[kElementWords];
  for (uint32_t i = 0; i < kElementWords; ++i) w[i] = LoadLE32(p + 4 * i);
  auto f = [&](uint32_t i) { return std::bit_cast<float>(w[i]); };
  e->id = w[0];
  e->positionX = f(1);
  e->positionY = f(2);
  e->scaleX = f(3);
  e->scaleY = f(4);
  e->width = f(5);
  e->height = f(6);
  e->anchorMode = int32_t(w[7]);
  e->rotation = f(8);
  e->depth = f(9);
  for (uint32_t c = 0; c < 4; ++c) e->colour[c] = f(10 + c);
  e->spareValue = w[14];
  e->flagValue = f(15);
  e->nodeIndex = int32_t(w[16]);
  e->contentFlag = w[17];
  e->contentWord = w[18];
  // The short name: 15 characters at most, always terminated.
  std::memset(e->shortName, 0, sizeof e->shortName);
  for (uint32_t i = 0; i < sizeof e->shortName - 1 && p[kShortNameField + i]; ++i)
    e->shortName[i] = char(p[kShortNameField + i]);
  std::memset(e->longName, 0, sizeof e->longName);
  if (!longRecords) {
    std::memcpy(e->longName, e->shortName, sizeof e->shortName);
    std::memset(e->clipRect, 0, sizeof e->clipRect);
    e->flipByte = e->layerNumber = e->spareByte = 0;
    e->textStyle = draw2d_data::kShortRecordTextStyle;
    return;
  }
  const uint8_t* x = p + kElementBytes;
  for (uint32_t i = 0; i < kLongNameBytes && x[i]; ++i) e->longName[i] = char(x[i]);
  for (uint32_t i = 0; i < 4; ++i) e->clipRect[i] = LoadLE32(x + kLongNameBytes + 4 * i);
  e->flipByte = x[48];
  e->layerNumber = x[49];
  e->spareByte = x[50];
  e->textStyle = x[51];
}

// Frees whatever the load holds (working arrays, counters, chunk lists).
void ReleaseLoadState(Object2D* o) {
  HeapDeleteArray(o->workingNodes);
  HeapDeleteArray(o->workingElements);
  HeapDeleteArray(o->workingGroups);
  HeapDeleteArray(o->firstUseCounters);
  o->workingNodes = nullptr;
  o->workingElements = nullptr;
  o->workingGroups = nullptr;
  o->firstUseCounters = nullptr;
  if (o->nodeChunks) DeleteRecordChunk(o->nodeChunks, 1);
  if (o->groupChunks) DeleteRecordChunk(o->groupChunks, 1);
  if (o->elementChunks) DeleteRecordChunk(o->elementChunks, 1);
  o->nodeChunks = nullptr;
  o->groupChunks = nullptr;
  o->elementChunks = nullptr;
  o->nodeChunkTail = nullptr;
  o->groupChunkTail = nullptr;
  o->elementChunkTail = nullptr;
  o->newestElements = nullptr;
}

Scene2DElement* ElementAt(Object2D* o, int32_t index) {
  return RecordChunkFind(o->elementChunks, o->newestElements, index);
}

// The node an element names: a node of the chunk list, or through a
// negative index an entry of the link's final node table.
Scene2DNode* PlacedNode(Object2D* o, int32_t x) {
  if (x >= 0) return RecordChunkAt(o->nodeChunks, x);
  Object2D* owner = ResolveLinkedObject2D(o);
  const int64_t entry = -int64_t(x);
  if (!owner->nodeTable || entry >= owner->nodeCount) return nullptr;
  return &owner->nodeTable[entry];
}

bool Instantiate(Object2D* o, int32_t first, int32_t count, int32_t depth) {
  if (count <= 0) return true;
  // A group that places itself, directly or further down, is cut off here.
  if (depth >= draw2d_data::kMaxGroupNesting) return true;
  // A group's elements come from one append, so they lie in one chunk and
  // stay where they are while the lists grow.
  Scene2DElement* const elements = ElementAt(o, first);
  if (!elements || ElementAt(o, first + count - 1) != elements + (count - 1)) return true;
  for (int32_t j = first; j < first + count; ++j) {
    Scene2DElement* e = elements + (j - first);
    const int32_t x = e->nodeIndex;
    const Scene2DNode* n = PlacedNode(o, x);
    if (!n || (n->kind != kScene2DNodePlaceGroup && n->kind != kScene2DNodePlaceGroupCopy)) continue;
    // A group index beyond the groups places nothing.
    if (n->groupIndex >= uint32_t(o->groupCount)) continue;
    const Scene2DGroup g = *RecordChunkAt(o->groupChunks, int32_t(n->groupIndex));
    const int32_t c = g.elementCount, f = g.firstIndex;

    // First placement of a stored kind-9 node: its group is used in place.
    // A node reached through a negative index is always a copy placement.
    if (n->kind == kScene2DNodePlaceGroup && x >= 0 && uint32_t(x) < o->headerNodeCount) {
      if (++o->firstUseCounters[x] == 1) {
        if (!Instantiate(o, f, c, depth + 1)) return false;
        continue;
      }
    }

    const Scene2DElement* source = c > 0 ? ElementAt(o, f) : nullptr;
    if (c > 0 && !source) continue;
    Scene2DNode node;
    node.id = uint32_t(o->nodeCount);
    node.kind = kScene2DNodePlaceGroup;
    node.groupIndex = uint32_t(o->groupCount);
    for (uint32_t i = 0; i < sizeof node.name && n->name[i]; ++i) node.name[i] = n->name[i];
    if (!AppendRecordChunkAtTail(&o->nodeChunkTail, &node, 1)) return false;
    ElementChunkList* copied = o->elementChunkTail;
    if (!AppendRecordChunkAtTail(&o->elementChunkTail, source, c)) return false;
    o->newestElements = copied;
    Scene2DGroup group;
    group.elementCount = c;
    group.firstElement = copied->chunk;
    group.firstIndex = o->elementCount;
    if (!AppendRecordChunkAtTail(&o->groupChunkTail, &group, 1)) return false;
    ++o->groupCount;
    e->nodeIndex = o->nodeCount;
    const int32_t copies = o->elementCount;
    o->elementCount += c;
    ++o->nodeCount;
    if (!Instantiate(o, copies, c, depth + 1)) return false;
  }
  return true;
}

template <typename Record>
Record* TableFromChunks(RecordChunkList<Record>* head, int32_t count) {
  Record* table = HeapNewArray<Record>(uint32_t(count));
  if (table) CopyRecordChunks(head, table);
  return table;
}

template <typename Record>
Record* CopyOf(const Record* source, int32_t count) {
  Record* table = HeapNewArray<Record>(uint32_t(count));
  if (table)
    for (int32_t i = 0; i < count; ++i) table[i] = source[i];
  return table;
}

}  // namespace

bool Instantiate2DSceneGroup(Object2D* object, int32_t first, int32_t count) {
  return Instantiate(object, first, count, 0);
}

namespace {

// A scene file's header and where its sections lie, checked against the
// buffer.
struct SceneLayout {
  int32_t version = 0;
  bool longRecords = false;
  uint32_t nodes = 0, elements = 0, groups = 0, words = 0;
  uint64_t nodeBytes = 0, elementBytes = 0;
  uint64_t elementSection = 0, wordSection = 0;
};

// The header read and every section found inside the buffer: counts that
// cannot be tables, and sections beyond the buffer, are refused before
// anything is allocated.
bool ReadSceneLayout(const uint8_t* data, uint32_t size, SceneLayout* out) {
  if (!data) return false;
  if (size < kHeaderBytes) return false;
  if (std::memcmp(data, draw2d_data::kScene2DSignature, draw2d_data::kScene2DSignatureLength) != 0)
    return false;
  SceneLayout l;
  l.version = ReadVersion(data + kVersionField);
  l.longRecords = l.version >= 2;
  l.nodes = LoadLE32(data + 16);
  l.elements = LoadLE32(data + 20);
  l.groups = LoadLE32(data + 24);
  l.words = LoadLE32(data + 28);
  l.nodeBytes = kNodeBytes + (l.longRecords ? kNodeNameBytes : 0);
  l.elementBytes = kElementBytes + (l.longRecords ? kElementExtensionBytes : 0);

  constexpr uint64_t kLimit = 0x7FFFFFFF;
  if (l.nodes > kLimit || l.elements > kLimit || l.groups > kLimit || l.words > kLimit) return false;
  if (uint64_t(l.nodes) * sizeof(Scene2DNode) > 0xFFFFFFFFu ||
      uint64_t(l.elements) * sizeof(Scene2DElement) > 0xFFFFFFFFu ||
      uint64_t(l.groups) * sizeof(Scene2DGroup) > 0xFFFFFFFFu || uint64_t(l.words) * 4 > 0xFFFFFFFFu)
    return false;
  uint64_t at = kHeaderBytes + uint64_t(l.nodes) * l.nodeBytes;
  if (at > size) return false;
  l.elementSection = at;
  uint64_t k = 0, g = 0;
  while (k < l.elements) {
    if (at + 4 > size || g >= l.groups) return false;
    const uint32_t n = LoadLE32(data + at);
    at += 4 + uint64_t(n) * l.elementBytes;
    k += n;
    ++g;
    if (at > size || k > l.elements) return false;
  }
  if (g != l.groups) return false;
  if (at + uint64_t(l.words) * 4 > size) return false;
  l.wordSection = at;
  *out = l;
  return true;
}

// The nodes, the element groups and the words read into the object's
// working tables and the word table.
void ReadSceneRecords(Object2D& o, const uint8_t* data, const SceneLayout& l, Scene2DWordTable* wordTable) {
  for (uint32_t i = 0; i < l.nodes; ++i) {
    const uint8_t* p = data + kHeaderBytes + i * l.nodeBytes;
    Scene2DNode& node = o.workingNodes[i];
    node.id = LoadLE32(p);
    node.kind = LoadLE32(p + 4);
    node.groupIndex = LoadLE32(p + 8);
    if (l.longRecords) std::memcpy(node.name, p + kNodeBytes, kNodeNameBytes);
  }
  uint64_t at = l.elementSection;
  for (uint32_t k = 0, g = 0; k < l.elements; ++g) {
    const uint32_t n = LoadLE32(data + at);
    at += 4;
    for (uint32_t j = k; j < k + n; ++j, at += l.elementBytes)
      ReadElement(data + at, l.longRecords, &o.workingElements[j]);
    o.workingGroups[g] = {int32_t(n), &o.workingElements[k], int32_t(k)};
    k += n;
  }
  for (uint32_t i = 0; i < l.words; ++i) wordTable[i] = LoadLE32(data + l.wordSection + 4 * i);
}

// The final tables of mode 1: the working records in chunk lists, every
// layer node's group instantiated into them, then made tables. The counts
// come back raised by the expansion; the tables stay null when a chunk or
// an instance found no room.
void ExpandSceneLayers(Object2D& o, uint32_t groups, int32_t* nodeCount, int32_t* elementCount,
                       int32_t* groupCount, Scene2DNode** nodeTable, Scene2DElement** elementTable,
                       Scene2DGroup** groupTable) {
  o.nodeChunks = NewRecordChunkList<Scene2DNode>();
  o.groupChunks = NewRecordChunkList<Scene2DGroup>();
  o.elementChunks = NewRecordChunkList<Scene2DElement>();
  bool sound = o.nodeChunks && o.groupChunks && o.elementChunks &&
               AppendRecordChunk(o.nodeChunks, o.workingNodes, *nodeCount) &&
               AppendRecordChunk(o.groupChunks, o.workingGroups, *groupCount) &&
               AppendRecordChunk(o.elementChunks, o.workingElements, *elementCount);
  o.nodeChunkTail = o.nodeChunks ? o.nodeChunks->next : nullptr;
  o.groupChunkTail = o.groupChunks ? o.groupChunks->next : nullptr;
  o.elementChunkTail = o.elementChunks ? o.elementChunks->next : nullptr;
  sound = sound && o.nodeChunkTail && o.groupChunkTail && o.elementChunkTail;
  // The expansion raises the counts on the object as it goes.
  const int32_t oldNodes = o.nodeCount, oldElements = o.elementCount, oldGroups = o.groupCount;
  o.nodeCount = *nodeCount;
  o.elementCount = *elementCount;
  o.groupCount = *groupCount;
  for (int32_t i = 0; sound && i < *nodeCount; ++i) {
    const Scene2DNode& node = o.workingNodes[i];
    if (node.kind != kScene2DNodeLayer || node.groupIndex >= groups) continue;
    const Scene2DGroup& g = o.workingGroups[node.groupIndex];
    sound = Instantiate(&o, g.firstIndex, g.elementCount, 0);
  }
  *nodeCount = o.nodeCount;
  *elementCount = o.elementCount;
  *groupCount = o.groupCount;
  o.nodeCount = oldNodes;
  o.elementCount = oldElements;
  o.groupCount = oldGroups;
  if (!sound) return;
  *nodeTable = TableFromChunks(o.nodeChunks, *nodeCount);
  *groupTable = TableFromChunks(o.groupChunks, *groupCount);
  *elementTable = TableFromChunks(o.elementChunks, *elementCount);
}

}  // namespace

int32_t Parse2DSceneData(Object2D* object, const uint8_t* data, uint32_t size, uint32_t mode) {
  SceneLayout l;
  if (!ReadSceneLayout(data, size, &l)) return 0;

  ScopedThreadHeap heap(uint32_t(object->loadHeapIndex));
  Object2D& o = *object;
  o.workingNodes = HeapNewArray<Scene2DNode>(l.nodes);
  o.workingElements = HeapNewArray<Scene2DElement>(l.elements);
  o.workingGroups = HeapNewArray<Scene2DGroup>(l.groups);
  o.firstUseCounters = HeapNewArray<uint32_t>(l.nodes);
  Scene2DWordTable* wordTable = HeapNewArray<Scene2DWordTable>(l.words);
  if (!o.workingNodes || !o.workingElements || !o.workingGroups || !o.firstUseCounters || !wordTable) {
    HeapDeleteArray(wordTable);
    ReleaseLoadState(&o);
    return 0;
  }
  o.headerNodeCount = l.nodes;
  ReadSceneRecords(o, data, l, wordTable);

  int32_t nodeCount = int32_t(l.nodes), elementCount = int32_t(l.elements), groupCount = int32_t(l.groups);
  Scene2DNode* nodeTable = nullptr;
  Scene2DElement* elementTable = nullptr;
  Scene2DGroup* groupTable = nullptr;
  if (mode == 1) {
    ExpandSceneLayers(o, l.groups, &nodeCount, &elementCount, &groupCount, &nodeTable, &elementTable,
                      &groupTable);
  } else {
    nodeTable = CopyOf(o.workingNodes, nodeCount);
    elementTable = CopyOf(o.workingElements, elementCount);
    groupTable = CopyOf(o.workingGroups, groupCount);
  }
  ReleaseLoadState(&o);
  if (!nodeTable || !elementTable || !groupTable) {
    HeapDeleteArray(nodeTable);
    HeapDeleteArray(elementTable);
    HeapDeleteArray(groupTable);
    HeapDeleteArray(wordTable);
    return 0;
  }
  // Every group's first element in the final element table.
  for (int32_t i = 0; i < groupCount; ++i)
    groupTable[i].firstElement = &elementTable[groupTable[i].firstIndex];

  o.ReleaseTables();
  o.nodeTable = nodeTable;
  o.elementTable = elementTable;
  o.groupTable = groupTable;
  o.wordTable = wordTable;
  o.nodeCount = nodeCount;
  o.elementCount = elementCount;
  o.groupCount = groupCount;
  o.wordCount = int32_t(l.words);
  o.sceneVersion = l.version;
  o.loadedFlag = 1;
  return 1;
}
