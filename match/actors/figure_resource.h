// Figure resources: the record that holds one loaded figure of the scene (the
// figure's render node and graphics resource, its render-node entries and
// buffer entries, the figure's contact spots) and the operations that build,
// load, empty and destroy its parts. The twelve records of the scene live in
// the figure resource table (figure_resource_table.h); the builders hand an
// actor's record to its 'CNSP' task, and a slot build takes its record as the
// build descriptor.
//
// Entry arrays carry their element count in front of the first element
// (HeapNewArray, engine/foundation/heap_new.h); the record keeps the address
// of the first element and the count.
#pragma once

#include <cstdint>

#include "engine/math/math_types.h"
#include "render/resources/handle_table.h"

class GraphicsResource;
class RenderNodeB;
class ActorDrawSet;
struct PachHandle;

// A contact spot of a figure (one 16-byte little-endian pack record, read by
// LoadResourceEntries): a bone slot of the figure's bone map (-1 = slot 33),
// a usable marker (-1 = the spot cannot be reached) and the spot's offset in
// the bone's frame.
struct ContactSpot {
  int16_t boneSlot = 0;
  int16_t spotUsable = 0;
  uint32_t spareWords[3] = {};  // not written by the loader
  Vector4 spotOffset{};
};

// Pack form of a contact spot: 16 bytes, little-endian.
inline constexpr uint32_t kSpotRecordBytes = 16;

// The holder of a figure's contact spot table. It keeps the number of spots
// beside the table, so that a reader bounds a spot index by the spots that
// were loaded.
struct ContactSpotHolder {
  ContactSpot* spots = nullptr;  // counted array (kind 2), or null
  uint32_t count = 0;
};

// A render-node entry: a node and its tag.
struct RenderNodeEntry {
  RenderNodeB* renderNode = nullptr;
  uint16_t nodeTag = 0;
  uint16_t spareHalf = 0;  // not written here
};

// A buffer entry: a heap block of data with its size and two tags.
struct ResourceBufferEntry {
  uint32_t bufferKey = 0;          // the block's size in bytes
  uint8_t* bufferBlock = nullptr;  // plain heap block (kind 0), or null
  uint16_t bufferFieldA = 0;       // first tag
  uint16_t bufferFieldB = 0;       // second tag (the pack key it was loaded from)
};

struct FigureResource {
  RenderNodeB* figureNode = nullptr;             // the figure's own render node
  GraphicsResource* resource = nullptr;          // null when its allocation failed
  RenderNodeEntry* nodeEntries = nullptr;        // counted array, or null
  int32_t nodeCount = 0;                         // elements of nodeEntries
  ResourceBufferEntry* bufferEntries = nullptr;  // counted array, or null
  int32_t bufferCount = 0;                       // elements of bufferEntries
  int32_t sourceId = -1;                         // the id last loaded (the stamp); -1 when empty
  float scaleValue = 1.0f;                       // kFigureScale; read by the figure's users
  uint32_t kindCode = 14;                        // kFigureKindCode; read by the figure's users
  uint32_t spareWord = 0;                        // read by the figure's users
  uint32_t handle = 0;                           // non-zero while the record holds loaded resources
  ContactSpotHolder* spotHolder = nullptr;       // the contact spot table's holder, or null
  uint32_t auxWord = 0;                          // cleared when the record is emptied
  HandleRef handlesA[3] = {};                    // bindings of the figure's users, cleared
  HandleRef handlesB[2] = {};                    // bindings of the figure's users, cleared
  uint32_t unsetWord = 0;                        // left as it is by InitSlotAssetRecord
  // The build descriptor's game-state object (`SlotDrawSet`): the draw set
  // of the slot's actor (match/state/actor_draw_set.h), owned by the record:
  // the per-frame release step deletes it (null: none).
  ActorDrawSet* attachment = nullptr;
};

// The build descriptor of a slot build is the slot's figure record.

// Constructs a record in place: handles cleared, a fresh render node, a
// fresh graphics resource (null when its allocation fails), no entries, no
// spot holder, stamp -1, the float kFigureScale, the kind word
// kFigureKindCode; the last word left as it is. Returns the record.
FigureResource* InitSlotAssetRecord(FigureResource* record);

// Render-node entries.
// Replaces the record's render-node array by `count` entries, each with a
// fresh render node and tag 0. When the array cannot be had, the record
// keeps none and its count is 0.
void BuildResourceEntries(FigureResource* record, uint32_t count);
// Deletes the render-node array and clears the array and the count.
void ClearRenderNodeEntries(FigureResource* record);
// The record's render-node entries from a parts pack (a 'PACH' pack of
// node data files): one entry per pack entry in the pack's key order, its
// node loaded from the entry's unpacked node data and tagged with the
// entry's key. A pack that is not whole, or one without entries, leaves
// the record without entries; an entry that is no node data file leaves
// its node without data (a part that draws nothing). Answers the entries
// made.
int32_t TakeFigureParts(FigureResource* record, const uint8_t* pack, uint32_t size);
// Releases the entry's node, clears the tag, deletes the node.
void DestroyRenderNodeEntry(RenderNodeEntry* entry);
// Array form (flags bit 1): destroys the elements of the counted array last
// to first and, with bit 0, frees the block; returns the block. Single
// form: the one entry, freed (kind 1) with bit 0; returns the entry.
void* DeleteRenderNodeEntries(RenderNodeEntry* entries, uint32_t flags);
// Releases the entry's node, sets it up for (argA, argB) and tags it with
// the low 16 bits of `tag`; an entry without a node is left alone.
void SetRenderNodeEntry(RenderNodeEntry* entry, uint32_t argA, uint32_t argB, uint32_t tag);

// Buffer entries.
// Replaces the record's buffer array by `count` cleared entries; when the
// array cannot be had, the record keeps none.
void RebuildResourceEntries(FigureResource* record, uint32_t count);
// Array form (flags bit 1): clears the elements last to first (freeing each
// block, kind 0) and, with bit 0, frees the array; returns the block. Single
// form: the one entry, freed (kind 1) with bit 0; returns the entry.
void* DeleteResourceBufferEntries(ResourceBufferEntry* entries, uint32_t flags);
// The record's buffer array goes (DeleteResourceBufferEntries with 3);
// array null, count 0.
void ClearHeldBlocks(FigureResource* record);
// The entry takes the unpacked pack entry `key` (null data and size 0 when
// the pack has no such entry or it cannot be extracted), first tag
// `firstTag`, second tag `key`. Its previous block is freed first.
void LoadHeldBlockFromPack(ResourceBufferEntry* block, const PachHandle* pack, uint16_t firstTag,
                           uint32_t key);
// The entry takes a copy of `size` bytes from `source` (nothing for size 0
// or a null source, and nothing when the copy cannot be allocated) and the
// two tags. Its previous block is freed first.
void CopyHeldBlock(ResourceBufferEntry* block, const uint8_t* source, uint32_t size, uint16_t firstTag,
                   uint16_t secondTag);

// Contact spots.
// Frees the record's spot holder with its table, then gives the record a
// fresh empty holder (null when its allocation fails).
void ResetEntryListHolder(FigureResource* record);
// Loads the holder's spot table from pack entry `key`: one spot per whole
// 16-byte record of the entry (a remainder is ignored), y and z scaled by
// kSpotScale, w one. The previous table is freed first; an entry that is
// missing, or a table or an unpacked copy that cannot be allocated, leaves
// the holder empty (count 0). A null holder is left alone.
void LoadResourceEntries(ContactSpotHolder* holder, const PachHandle* pack, uint32_t key);
// Converts one 16-byte pack spot record in place from little-endian to the
// host's order: the 16-bit values at bytes 0 and 2, the floats at 4, 8, 12.
void SwapSpotRecord(uint8_t* record);
// Stores at dst the float whose little-endian bytes are at src (dst may be src).
void ReadLittleEndianFloat(void* dst, const void* src);

// The whole record.
// Empties the record: releases its node and resource, deletes both entry
// arrays and the spot holder; sourceId -1, handle, spotHolder and auxWord 0.
// The node and the resource themselves stay.
void ClearFigureResource(FigureResource* record);
// ClearFigureResource, then deletes the node and the resource.
void DestroyFigureResource(FigureResource* record);
// 1 when the record must be refreshed from the descriptor entry whose first
// word is `entryStamp` (a record without loaded resources, or another
// stamp); 0 for no entry or an entry stamped kEmptyStamp.
int32_t IsSlotRecordStale(const FigureResource* record, const uint32_t* entryStamp);
