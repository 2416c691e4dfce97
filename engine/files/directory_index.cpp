/*
 * Keeps a list of nodes over groups of big-endian directory records and resolves a DIR/FILE path
 * by scanning those groups in list order. Init sets the buffer pointers and makes the node
 * allocator and the list anchor, so it has to come before adding, removing or finding. Add and
 * append share one linking routine that runs under the index's lock. The nodes point into record
 * memory they do not own, so that memory must outlive them.
 */
#include "engine/files/directory_index.h"

#include <cstring>

#include "base/blob.h"
#include "engine/core/heap_object.h"
#include "engine/files/directory_index_loading.h"
#include "engine/files/index_node_allocator.h"
#include "engine/text/string_utils.h"

namespace {

constexpr uint32_t kScratchSize = 12;
constexpr uint32_t kDirSlot = 0;
constexpr uint32_t kFileSlot = 4;

// The whole field is cleared first, so a cut name still ends in a zero byte and a null name gives
// an empty one. The list's count also goes up here, so a linked node must pass through exactly
// once.
void NameNode(DirectoryIndex* index, DirectoryNode* node, const char* name) {
  std::memset(node->name, 0, sizeof node->name);
  if (name) {
    // Names longer than the field are cut to 63 characters.
    size_t len = strnlen(name, sizeof node->name - 1);
    std::memcpy(node->name, name, len);
  }
  for (char& c : node->name)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  index->nodes->count += 1;
}

// The head's prev points at the last node while the last node's next is null, so the end is found
// without a walk.
DirectoryNode* LastNode(DirectoryNodeList* list) { return list->head ? list->head->prev : nullptr; }

uint32_t HexDigit(uint8_t c) {
  if (c >= 'a') return c - 0x57u;
  if (c < ':') return c - 0x30u;
  return c - 0x37u;
}

}  // namespace

// Word 0x00630000 gives itemWords 6, depth 1, numeric 1 and kind 0.
DirectoryRecordHeader DecodeRecordHeader(uint32_t w) {
  return {w >> 20, (w >> 17) & 7, (w >> 16) & 1, (w >> 12) & 0xF, w & 0xFFF};
}

uint32_t EncodeRecordHeader(const DirectoryRecordHeader& h) {
  return ((h.itemWords & 0xFFF) << 20) | ((h.depth & 7) << 17) | ((h.numeric & 1) << 16) |
         ((h.kind & 0xF) << 12) | (h.spare & 0xFFF);
}

DirectoryIndex::~DirectoryIndex() = default;

void DirectoryIndexInit(DirectoryIndex* index, const DirectoryIndexParams& params) {
  index->bufferStart = params.bufferStart;
  index->bufferSize = params.bufferStart ? params.bufferSize : 0;
  index->sectorBias = params.sectorBias;
  index->nodeHeap = params.nodeHeap;
  index->imageStart = index->writePosition = index->bufferStart;
  index->bufferEnd = index->bufferStart + index->bufferSize;
  index->imageSize = 0;
  CreateIndexNodeAllocator(params.nodeHeap);
  // The anchor goes to the calling thread's heap; null when it has no room.
  index->nodes = NewHeapObject<DirectoryNodeList>();
  index->nameList = nullptr;
}

void DirectoryIndexDestroy(DirectoryIndex* index) {
  if (!index) return;
  std::lock_guard guard(index->lock);
  if (index->nodes) {
    for (DirectoryNode* n = index->nodes->head; n;) {
      DirectoryNode* next = n->next;
      IndexNodeFree(gIndexNodeAllocator, n);
      n = next;
    }
    DeleteHeapObject(index->nodes, 1);
    index->nodes = nullptr;
  }
  DestroyIndexNodeAllocator();
}

// Aims the next load at the image's closing separator, which that load overwrites with its own: an
// image of 100 bytes puts the write position at byte 96.
void DirectoryIndexSetWriteEnd(DirectoryIndex* index) {
  if (!index || index->imageSize < kDirectorySeparatorSize) return;
  index->writePosition = index->imageStart + index->imageSize - kDirectorySeparatorSize;
}

namespace {

// A new node of the records, linked at the list's head (or at its end)
// under the index's lock, and named; null without an index or room.
DirectoryNode* LinkNewNode(DirectoryIndex* index, const uint8_t* recordsStart, uint32_t recordsLength,
                           const char* name, bool atHead) {
  if (!index || !index->nodes) return nullptr;
  // The lock is recursive: DirectoryIndexLoadFile already holds it when it appends.
  std::lock_guard guard(index->lock);
  DirectoryNode* node = IndexNodeAlloc(gIndexNodeAllocator);
  if (!node) return nullptr;
  node->recordsStart = recordsStart;
  node->recordsLength = recordsLength;
  DirectoryNodeList* list = index->nodes;
  if (!list->head) {
    node->prev = node;
    node->next = nullptr;
    list->head = node;
  } else if (atHead) {
    node->prev = list->head->prev;
    node->next = list->head;
    list->head->prev = node;
    list->head = node;
  } else {
    DirectoryNode* last = LastNode(list);
    node->prev = last;
    node->next = nullptr;
    last->next = node;
    list->head->prev = node;
  }
  list->lastAdded = node;
  NameNode(index, node, name);
  return node;
}

}  // namespace

DirectoryNode* DirectoryIndexAddNode(DirectoryIndex* index, const uint8_t* recordsStart,
                                     uint32_t recordsLength, const char* name) {
  return LinkNewNode(index, recordsStart, recordsLength, name, true);
}

DirectoryNode* DirectoryIndexAppendNode(DirectoryIndex* index, const uint8_t* recordsStart,
                                        uint32_t recordsLength, const char* name) {
  return LinkNewNode(index, recordsStart, recordsLength, name, false);
}

// Removes first through last, so last must be first itself or a node reached from it by next.
void DirectoryIndexRemoveNode(DirectoryIndex* index, DirectoryNode* first, DirectoryNode* last) {
  if (!index || !index->nodes || !first || !last) return;
  std::lock_guard guard(index->lock);
  DirectoryNodeList* list = index->nodes;
  // The head's prev is the list's last node, not a predecessor, so it must not be taken as one
  // here.
  DirectoryNode* before = (first == list->head) ? nullptr : first->prev;
  DirectoryNode* after = last->next;
  if (before)
    before->next = after;
  else
    list->head = after;
  if (after) {
    // A new head keeps pointing back at the last node.
    after->prev = before ? before : first->prev;
  } else if (list->head) {
    list->head->prev = before;
  }
  for (DirectoryNode* n = first;;) {
    DirectoryNode* next = n->next;
    bool end = (n == last);
    if (list->lastAdded == n) list->lastAdded = nullptr;
    IndexNodeFree(gIndexNodeAllocator, n);
    if (list->count) list->count -= 1;
    if (end || !next) break;
    n = next;
  }
}

int32_t DirectoryIndexFind(DirectoryIndex* index, const char* path, FileLocation* location) {
  if (!location) return 0;
  // Cleared first: requesters submit whatever location a lookup leaves.
  std::memset(location, 0, sizeof *location);
  if (!index || index->imageSize == 0 || !path) return 0;
  CopyStringSafe(location->path, 16, path);

  // Per-call scratch: a 4-byte directory slot and an 8-byte file slot.
  uint8_t scratch[kScratchSize];
  // Spaces pad short names: in DATA/FILE1 the file is compared as FILE1 and three spaces.
  std::memset(scratch, ' ', sizeof scratch);
  uint32_t p = 0;
  uint32_t n = 0;
  for (;;) {
    if (path[p] == '/') ++p;
    if (path[p] == 0) break;
    uint32_t dst = (n == 0) ? kDirSlot : kFileSlot;
    for (uint32_t k = 0; k < 8 && path[p] && path[p] != '/'; ++k) scratch[dst + k] = uint8_t(path[p++]);
    // No name of the index holds more than eight characters: the rest of a
    // longer component is dropped (its first eight are compared, as any
    // shorter name's are), not read as a component of its own over the file
    // slot, which would look up some other name.
    while (path[p] && path[p] != '/') ++p;
    ++n;
    if (path[p] == 0) break;
    ++p;
    if (p >= 64) break;
  }
  if (n < 2) return 0;
  const uint32_t dirName = LoadBE32(scratch + kDirSlot);

  if (!index->nodes || !index->nodes->head) return 0;
  DirectoryNode* node = index->nodes->head;
  location->node = node;
  const uint8_t* ptr = node->recordsStart;
  // The separator after the records counts as part of the range, so the scan can read the number
  // stored in it.
  const uint8_t* end = ptr + node->recordsLength + kDirectorySeparatorSize;
  uint32_t d = 0;

  auto nextNode = [&](bool haveSeparator) {
    // The separator that closes a group carries the number of the file loaded after it. With two
    // files loaded, the word between them is FF 00 00 01, so a hit in the second reports 1, while
    // a hit in the first keeps the 0 from the clearing above.
    if (haveSeparator) location->fileNumber = LoadBE16(ptr + 2);
    node = node->next;
    location->node = node;
    if (!node) return false;
    ptr = node->recordsStart;
    end = ptr + node->recordsLength + kDirectorySeparatorSize;
    return true;
  };

  for (;;) {
    if (!ptr || end - ptr < ptrdiff_t(kDirectorySeparatorSize)) {
      if (!nextNode(false)) return 0;
      continue;
    }
    if (ptr[0] == 0xFF) {
      if (!nextNode(true)) return 0;
      continue;
    }
    if (end - ptr < ptrdiff_t(kDirectoryRecordHeaderSize)) {
      if (!nextNode(false)) return 0;
      continue;
    }
    DirectoryRecordHeader h = DecodeRecordHeader(LoadBE32(ptr + 4));
    size_t itemBytes = size_t(h.itemWords) * 4;
    // A record that runs past its group is the end of that group.
    if (size_t(end - ptr) < kDirectoryRecordHeaderSize + itemBytes) {
      if (!nextNode(false)) return 0;
      continue;
    }
    const uint8_t* after = ptr + kDirectoryRecordHeaderSize + itemBytes;
    if (h.depth != d || LoadBE32(ptr) != dirName) {
      ptr = after;
      continue;
    }
    // With three components, n is 3 and d + 2 < n holds at depth 0: the scan moves past the header
    // alone and looks for a depth 1 record among the items.
    if (n >= 2 && d + 2 < n) {
      d += 1;
      ptr += kDirectoryRecordHeaderSize;
      continue;
    }
    const uint8_t* items = ptr + kDirectoryRecordHeaderSize;
    if (h.numeric) {
      // A numeric record stores ids, not text, so the name is read as up to four hex digits: 1A2
      // becomes 0x1A2, which is 418.
      uint32_t id = 0;
      for (uint32_t k = 0; k < 4 && scratch[kFileSlot + k] != ' '; ++k)
        id = (id * 16 + HexDigit(scratch[kFileSlot + k])) & 0xFFFF;
      // Numeric items hold no sector of their own. The record gives the first one, and an item
      // passed over adds its size in whole sectors of eight units: from 100, an item of 9 units
      // adds (9 + 7) >> 3 = 2, so the next starts at 102.
      uint32_t offset = LoadBE32(ptr + 8);
      for (size_t i = 0; i + 8 <= itemBytes; i += 8) {
        uint32_t itemId = LoadBE32(items + i);
        uint32_t units = LoadBE32(items + i + 4);
        if (itemId == id) {
          location->sector = index->sectorBias + offset;
          location->sizeUnits = units;
          return 1;
        }
        offset += ((units + 7) >> 3) & 0x1FFFFF;
      }
      ptr = after;
    } else if (h.kind == 0 || h.kind == 1) {
      // Kind 0 items are a 4-byte name, a sector and a size; kind 1 items differ in their 8-byte
      // name.
      size_t itemSize = h.kind == 0 ? 12 : 16;
      size_t nameSize = h.kind == 0 ? 4 : 8;
      for (size_t i = 0; i + itemSize <= itemBytes; i += itemSize) {
        if (std::memcmp(items + i, scratch + kFileSlot, nameSize) == 0) {
          location->sector = index->sectorBias + LoadBE32(items + i + nameSize);
          location->sizeUnits = LoadBE32(items + i + nameSize + 4);
          return 1;
        }
      }
      // The same directory may have another record later or in another group, so a miss goes on
      // scanning.
      ptr = after;
    } else {
      ptr += kDirectoryRecordHeaderSize;
    }
    d = 0;
  }
}
