/*
 * Builds, fills, empties and destroys the parts of one figure record: its own node and graphics
 * resource, two counted entry arrays and the contact spot table. InitSlotAssetRecord comes first,
 * since the other operations free whatever the pointers hold. Each loader drops the old part
 * before it makes the new one, so a failed load leaves that part empty, not stale. Pack loaders
 * look an entry up by key, unpack it to the heap and then either keep that block or convert it and
 * free it. ClearFigureResource leaves a record that can be loaded again, while
 * DestroyFigureResource also removes the node and the resource.
 */
#include "match/actors/figure_resource.h"

#include <cstring>
#include <new>

#include "base/blob.h"
#include "engine/core/heap_object.h"
#include "engine/files/pach.h"
#include "engine/foundation/heap_new.h"
#include "match/match_scene_data.h"
#include "render/resources/graphics_resource.h"
#include "render/scene/render_node_b.h"

namespace {

// The block of a counted array (the count in front of its first element).
template <typename T>
void* CountedBlock(T* elements) {
  // The heap knows an array by the address of its count, which lies kArrayCountBytes before the
  // element pointer the records keep; an array has to be freed through this address.
  return reinterpret_cast<uint8_t*>(elements) - kArrayCountBytes;
}

// The deleting form of a counted entry array: bit 1 of `flags` says the
// whole array (its elements destroyed from the last to the first), else the
// one element; bit 0 frees the memory. Returns the address the memory had.
template <typename T>
void* DeleteEntries(T* entries, uint32_t flags, void (*destroy)(T*)) {
  // Shared by both entry arrays, so that they differ just in the `destroy` step. With flags 3 the
  // elements are destroyed and the memory is freed; with 2 the elements are destroyed and the
  // array's memory stays.
  if (entries == nullptr) return nullptr;
  if ((flags & 2) == 0) {
    destroy(entries);
    if (flags & 1) HeapFree(entries, kAllocObject);
    return entries;
  }
  // The count is read from the memory in front of the elements, so this has to run before the
  // block is freed. Counting from `i` down to 1 and using `i - 1` keeps the unsigned index from
  // wrapping: three elements go as 2, 1, 0, and an empty array runs no step.
  for (uint32_t i = HeapArrayCount(entries); i > 0; --i) destroy(&entries[i - 1]);
  void* block = CountedBlock(entries);
  if (flags & 1) HeapFree(block, kAllocArray);
  return block;
}

// Leaves the entry empty and reusable. As the block pointer is nulled after the free, clearing an
// entry twice frees its block once.
void ClearBufferEntry(ResourceBufferEntry* entry) {
  entry->bufferKey = 0;
  if (entry->bufferBlock != nullptr) {
    HeapFree(entry->bufferBlock, kAllocPlain);
    entry->bufferBlock = nullptr;
  }
  entry->bufferFieldA = 0;
  entry->bufferFieldB = 0;
}

void FreeSpotHolder(ContactSpotHolder* holder) {
  if (holder == nullptr) return;
  // The holder keeps its table by a raw pointer, which its destructor does not free, so the table
  // must go first. The caller still has the old holder address and has to overwrite it.
  HeapDeleteArray(holder->spots);
  holder->spots = nullptr;
  holder->count = 0;
  holder->~ContactSpotHolder();
  HeapFree(holder, kAllocObject);
}

}  // namespace

// Overwrites the pointers without freeing what they held, so it is meant for new memory or a
// destroyed record; on a loaded record it would leak the parts.
FigureResource* InitSlotAssetRecord(FigureResource* record) {
  if (record == nullptr) return nullptr;
  for (HandleRef& h : record->handlesA) h = HandleRef{0, nullptr};
  for (HandleRef& h : record->handlesB) h = HandleRef{0, nullptr};
  record->figureNode = AllocRenderNodeB();
  record->resource = NewHeapObject<GraphicsResource>();
  record->nodeEntries = nullptr;
  record->nodeCount = 0;
  record->bufferEntries = nullptr;
  record->bufferCount = 0;
  record->sourceId = -1;
  record->scaleValue = scene_data::kFigureScale;
  record->kindCode = scene_data::kFigureKindCode;
  record->spareWord = 0;
  record->handle = 0;
  record->spotHolder = nullptr;
  record->auxWord = 0;
  record->attachment = nullptr;
  return record;
}

void BuildResourceEntries(FigureResource* record, uint32_t count) {
  if (record == nullptr) return;
  // The old entries go before the new array is asked for, so a failed allocation below leaves null
  // and 0 rather than the previous figure's parts.
  ClearRenderNodeEntries(record);
  RenderNodeEntry* entries = HeapNewArray<RenderNodeEntry>(count);
  // Without the array the record keeps no entries: a count beside a null
  // array would send its users to entries that do not exist.
  if (entries == nullptr) return;
  for (uint32_t i = 0; i < count; ++i) {
    entries[i].nodeTag = 0;
    entries[i].renderNode = AllocRenderNodeB();
  }
  // Array and count are stored together, after each element has its tag and node, so the record
  // does not show a half-built array.
  record->nodeEntries = entries;
  record->nodeCount = int32_t(count);
}

int32_t TakeFigureParts(FigureResource* record, const uint8_t* pack, uint32_t size) {
  if (record == nullptr) return 0;
  // The old parts go before the pack is looked at: a null, empty or refused pack therefore leaves
  // the record without parts, and the answer is 0.
  ClearRenderNodeEntries(record);
  if (pack == nullptr || size == 0) return 0;
  PachHandle parts;
  PachOpen(&parts, pack, size, 0);
  // Only a pack whose directory and every entry lie inside the bytes is
  // taken: a part read past the end would be another file's bytes.
  bool whole = parts.hasMagic != 0 && parts.count > 0;
  // Every entry is tested before anything is built, and the loop stops at the first one without
  // data. A pack of five whose third entry fails is refused as a whole, not taken as two parts.
  for (uint32_t i = 0; whole && i < parts.count; ++i) whole = PachEntryData(&parts, int32_t(i)) != nullptr;
  if (!whole) {
    PachRelease(&parts);
    return 0;
  }
  BuildResourceEntries(record, parts.count);
  // The array may be missing after BuildResourceEntries, so it is tested here and again for the
  // answer; the pack handle is released either way.
  for (int32_t i = 0; record->nodeEntries != nullptr && i < record->nodeCount; ++i) {
    RenderNodeEntry& entry = record->nodeEntries[i];
    entry.nodeTag = PachEntryKey(&parts, i);
    uint8_t* node = PachExtractEntry(&parts, i);
    const uint32_t bytes = node != nullptr ? PachEntryUnpackedSize(&parts, i) : 0;
    if (entry.renderNode != nullptr && node != nullptr) entry.renderNode->LoadData(node, bytes);
    // The unpacked bytes belong to this loop and are freed even when the entry has no render node
    // to load them into.
    if (node != nullptr) HeapFree(node, kAllocPlain);
  }
  PachRelease(&parts);
  return record->nodeEntries != nullptr ? record->nodeCount : 0;
}

void ClearRenderNodeEntries(FigureResource* record) {
  if (record == nullptr) return;
  if (record->nodeEntries != nullptr) DeleteRenderNodeEntries(record->nodeEntries, 3);
  record->nodeEntries = nullptr;
  record->nodeCount = 0;
}

void DestroyRenderNodeEntry(RenderNodeEntry* entry) {
  if (entry == nullptr) return;
  // The node is reset while it still exists and deleted afterwards; the pointer is nulled last, so
  // a second call finds nothing to delete.
  if (entry->renderNode != nullptr) entry->renderNode->ResetNode();
  entry->nodeTag = 0;
  if (entry->renderNode != nullptr) RenderNodeBDelete(entry->renderNode, 1);
  entry->renderNode = nullptr;
}

void* DeleteRenderNodeEntries(RenderNodeEntry* entries, uint32_t flags) {
  return DeleteEntries(entries, flags, &DestroyRenderNodeEntry);
}

void SetRenderNodeEntry(RenderNodeEntry* entry, uint32_t argA, uint32_t argB, uint32_t tag) {
  // An entry whose node could not be made has nothing to set up.
  if (entry == nullptr || entry->renderNode == nullptr) return;
  // The tag stays 0 while the node is reset and set up, and is written once the node is ready. It
  // is cut to 16 bits: a tag of 0x10005 is stored as 5.
  entry->renderNode->ResetNode();
  entry->nodeTag = 0;
  entry->renderNode->SetupNode(argA, argB);
  entry->nodeTag = uint16_t(tag);
}

void RebuildResourceEntries(FigureResource* record, uint32_t count) {
  if (record == nullptr) return;
  // Clearing first frees the blocks the old entries own and leaves null and 0 in place if the new
  // array cannot be had.
  ClearHeldBlocks(record);
  ResourceBufferEntry* entries = HeapNewArray<ResourceBufferEntry>(count);
  if (entries == nullptr) return;
  record->bufferEntries = entries;
  record->bufferCount = int32_t(count);
}

void* DeleteResourceBufferEntries(ResourceBufferEntry* entries, uint32_t flags) {
  return DeleteEntries(entries, flags, &ClearBufferEntry);
}

void ClearHeldBlocks(FigureResource* record) {
  if (record == nullptr) return;
  if (record->bufferEntries != nullptr) DeleteResourceBufferEntries(record->bufferEntries, 3);
  record->bufferEntries = nullptr;
  record->bufferCount = 0;
}

void LoadHeldBlockFromPack(ResourceBufferEntry* block, const PachHandle* pack, uint16_t firstTag,
                           uint32_t key) {
  if (block == nullptr) return;
  ClearBufferEntry(block);
  // A null pack gives the same -1 as a missing key, so the lines below do not touch the pack in
  // either case.
  const int32_t index = pack != nullptr ? PachFindEntry(pack, key) : -1;
  block->bufferBlock = index != -1 ? PachExtractEntry(pack, index) : nullptr;
  // The size goes with the data: an entry that could not be extracted
  // leaves no size that would promise bytes.
  block->bufferKey = block->bufferBlock != nullptr ? PachEntryUnpackedSize(pack, index) : 0;
  // The search uses the full 32-bit key, but the entry remembers its low 16 bits: key 0x12345 is
  // kept as 0x2345. Both tags are set even when no data was found.
  block->bufferFieldB = uint16_t(key);
  block->bufferFieldA = firstTag;
}

void CopyHeldBlock(ResourceBufferEntry* block, const uint8_t* source, uint32_t size, uint16_t firstTag,
                   uint16_t secondTag) {
  if (block == nullptr) return;
  // The old block is freed before the copy is made, so `source` must not point into this entry's
  // own block.
  ClearBufferEntry(block);
  if (size != 0 && source != nullptr) {
    if (auto* data = static_cast<uint8_t*>(AllocHeapBlock(size, kAllocPlain))) {
      std::memcpy(data, source, size);
      block->bufferBlock = data;
      block->bufferKey = size;
    }
  }
  block->bufferFieldB = secondTag;
  block->bufferFieldA = firstTag;
}

void ResetEntryListHolder(FigureResource* record) {
  if (record == nullptr) return;
  FreeSpotHolder(record->spotHolder);
  // FreeSpotHolder has freed the old holder, so the pointer must be replaced at once; a failed
  // allocation stores null, which LoadResourceEntries accepts.
  record->spotHolder = NewHeapObject<ContactSpotHolder>();
}

void SwapSpotRecord(uint8_t* record) {
  // Both words are read before either is written back. The copies go through memcpy, so the record
  // needs no alignment.
  const uint16_t first = LoadLE16(record);
  const uint16_t second = LoadLE16(record + 2);
  std::memcpy(record, &first, 2);
  std::memcpy(record + 2, &second, 2);
  for (uint32_t offset : {4u, 8u, 12u}) ReadLittleEndianFloat(record + offset, record + offset);
}

void ReadLittleEndianFloat(void* dst, const void* src) {
  const float value = LoadLEFloat(static_cast<const uint8_t*>(src));
  std::memcpy(dst, &value, sizeof value);
}

void LoadResourceEntries(ContactSpotHolder* holder, const PachHandle* pack, uint32_t key) {
  if (holder == nullptr) return;
  HeapDeleteArray(holder->spots);
  holder->spots = nullptr;
  holder->count = 0;
  const int32_t index = pack != nullptr ? PachFindEntry(pack, key) : -1;
  if (index == -1) return;
  // The unpacked copy comes from the top of the heap and goes before the
  // call returns; only the table stays.
  HeapStateSave mode;
  // The scope covers the extraction alone. The spot table is allocated after it is left, so the
  // lasting table does not land among the short-lived blocks at the top.
  EnterTopAllocScope(&mode);
  uint8_t* source = PachExtractEntry(pack, index);
  LeaveAllocScope(&mode);
  if (source == nullptr) return;
  // The records are read through a view of the bytes the entry unpacked to:
  // a length that is no multiple of 16 leaves its remainder unread.
  const ByteView bytes(source, PachEntryUnpackedSize(pack, index));
  // An entry of 40 bytes gives 40 / 16 = 2 spots, and its last 8 bytes are not read.
  const uint32_t count = uint32_t(bytes.size() / kSpotRecordBytes);
  ContactSpot* spots = HeapNewArray<ContactSpot>(count);
  if (spots != nullptr) {
    for (uint32_t k = 0; k < count; ++k) {
      uint8_t record[kSpotRecordBytes];
      // Each record is converted in a local copy, which leaves the unpacked bytes as they were.
      std::memcpy(record, bytes.data() + size_t(k) * kSpotRecordBytes, kSpotRecordBytes);
      SwapSpotRecord(record);
      ContactSpot& spot = spots[k];
      std::memcpy(&spot.boneSlot, record, 2);
      std::memcpy(&spot.spotUsable, record + 2, 2);
      float x, y, z;
      std::memcpy(&x, record + 4, 4);
      std::memcpy(&y, record + 8, 4);
      std::memcpy(&z, record + 12, 4);
      spot.spotOffset = Vector4{x, y * scene_data::kSpotScale, z * scene_data::kSpotScale, 1.0f};
    }
    holder->spots = spots;
    holder->count = count;
  }
  // Reached with or without a table, so the unpacked copy is freed when the spot allocation fails
  // too.
  HeapFree(source, kAllocPlain);
}

void ClearFigureResource(FigureResource* record) {
  if (record == nullptr) return;
  // Node and resource are emptied but kept for the next load. The attachment is not touched here;
  // ReleaseMatchRecordAttachments takes it off before it calls this.
  if (record->figureNode != nullptr) record->figureNode->ResetNode();
  if (record->resource != nullptr) GraphicsResourceRelease(record->resource);
  ClearRenderNodeEntries(record);
  ClearHeldBlocks(record);
  FreeSpotHolder(record->spotHolder);
  record->spotHolder = nullptr;
  record->handle = 0;
  record->sourceId = -1;
  record->auxWord = 0;
}

void DestroyFigureResource(FigureResource* record) {
  if (record == nullptr) return;
  // Emptying comes first because it works through the node and the resource, which are deleted
  // below. Both pointers are nulled, so a repeated call deletes nothing twice.
  ClearFigureResource(record);
  if (record->figureNode != nullptr) RenderNodeBDelete(record->figureNode, 1);
  record->figureNode = nullptr;
  if (record->resource != nullptr) GraphicsResourceDelete(record->resource, 1);
  record->resource = nullptr;
  record->auxWord = 0;
}

int32_t IsSlotRecordStale(const FigureResource* record, const uint32_t* entryStamp) {
  if (record == nullptr || entryStamp == nullptr || *entryStamp == scene_data::kEmptyStamp) return 0;
  // An empty record is stale whatever its sourceId says. A loaded one is compared by id: sourceId
  // 7 against stamp 7 answers 0, against stamp 9 it answers 1.
  if (record->handle == 0) return 1;
  return uint32_t(record->sourceId) != *entryStamp ? 1 : 0;
}
