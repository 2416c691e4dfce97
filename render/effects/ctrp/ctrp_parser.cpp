/*
 * Turns a CTRP file held in memory into an EffectDataRoot in a single forward pass. ParseCtrpFile
 * checks the header, reserves the arena, then reads the groups with their elements and finally the
 * trailer. A CtrpReader carries the state they share: the input cursor, the arena cursor and a
 * count of what is left for each. Reads and takes must stay in file order, since neither cursor
 * ever steps back. Each group is attached to the file table before its contents are read, so a
 * rejection can reach it from the root.
 */
#include "render/effects/ctrp/ctrp_parser.h"

#include <cstring>
#include <new>

#include "base/blob.h"
#include "engine/core/engine_heap.h"
#include "engine/foundation/heap_new.h"
#include "engine/math/matrix.h"

namespace {

// Native record alignments: records with addresses in them, records of
// floats only, byte arrays.
constexpr uint32_t kPointerAlign = 8;
constexpr uint32_t kFloatAlign = 4;
constexpr uint32_t kBlockAlign = 16;
// The block holds the native records of a budget's worth of takes: no
// native record (with its alignment) is more than twice its budget size.
constexpr uint64_t kNativeBlockFactor = 2;
// One growth term is held to this magnitude, so the sum of eight cannot
// overflow (a budget that large can never be allocated anyway).
constexpr int64_t kGrowthTermLimit = int64_t(1) << 40;

uint64_t RoundUp16(uint64_t n) { return (n + 15u) & ~uint64_t(15); }

// The 8-byte marker field against a marker text: compared as a
// NUL-terminated string.
bool ReadMarker(CtrpReader* reader, const char* text) {
  uint8_t field[kCtrpMarkerBytes] = {};
  if (!CtrpReadBytes(reader, sizeof field, field)) return false;
  // The loop ends at the first difference or at the shared NUL, so text is never read past its own
  // NUL. File bytes behind the NUL are ignored: "END" is settled after four bytes.
  for (size_t i = 0; i < sizeof field; ++i) {
    if (field[i] != uint8_t(text[i])) return false;
    if (field[i] == 0) return true;
  }
  return true;
}

uint32_t InputOffset(const CtrpReader* reader) { return uint32_t(reader->inputCursor - reader->inputStart); }

// Charges readerBytes to the budget, then constructs count native records in the block. A count of
// 0 gives the arena cursor rather than null, so null means failure even for a group without items.
template <typename T>
T* PlaceRecords(CtrpReader* reader, uint64_t readerBytes, uint64_t count, uint32_t alignment) {
  void* p = CtrpArenaPlace(reader, readerBytes, count * sizeof(T), alignment);
  if (p == nullptr) return nullptr;
  T* records = static_cast<T*>(p);
  for (uint64_t i = 0; i < count; ++i) new (&records[i]) T();
  return records;
}

// Rejection: everything built so far goes.
EffectDataRoot* Reject(CtrpReader* reader, EffectDataRoot* root) {
  // The root is null when the file is turned away before a root object exists.
  ReleaseEffectData(root);
  reader->inputCursor = nullptr;
  reader->arenaCursor = nullptr;
  return nullptr;
}

}  // namespace

void CtrpReaderInit(CtrpReader* reader, const uint8_t* data, uint32_t size) {
  reader->inputCursor = data;
  reader->inputStart = data;
  // Null data counts as an empty file, so the first read of any length fails instead of touching
  // the pointer.
  reader->inputBytesLeft = data ? size : 0;
}

// A budget of 1000 bytes makes a block of 2016. The size is passed on as 32 bits, so budgets above
// 0x7FFFFFF0 are refused.
bool CtrpReserveArena(CtrpReader* reader, uint64_t budget) {
  const uint64_t native = budget * kNativeBlockFactor + kBlockAlign;
  if (native > 0xFFFFFFF0u) return false;
  void* block = HeapAllocAligned(uint32_t(native), kBlockAlign, kAllocPlain);
  if (block == nullptr) return false;
  // The channel arrays are placed without constructors, so this fill is what gives them their zero
  // start.
  std::memset(block, 0, size_t(native));
  reader->arenaCursor = static_cast<uint8_t*>(block);
  reader->arenaEnd = reader->arenaCursor + native;
  reader->arenaBytesLeft = budget;
  return true;
}

uint32_t CtrpReadBytes(CtrpReader* reader, uint64_t n, void* destination) {
  const ByteView input(reader->inputCursor, reader->inputBytesLeft);
  // The second comparison is made in 64 bits and catches a count that the narrowing to size_t
  // would shorten. A failed read moves nothing, and a read of 0 bytes succeeds without touching
  // the destination.
  if (!input.Has(0, size_t(n)) || n > reader->inputBytesLeft) return 0;
  if (n != 0) std::memcpy(destination, reader->inputCursor, size_t(n));
  reader->inputCursor += n;
  reader->inputBytesLeft -= uint32_t(n);
  return 1;
}

uint32_t CtrpArenaTake(CtrpReader* reader, uint64_t n) {
  // A refused take leaves the budget as it was: with 8 bytes left, asking for 12 answers 0 and 8
  // remain.
  if (n % 4 != 0 || n > reader->arenaBytesLeft) return 0;
  reader->arenaBytesLeft -= n;
  return 1;
}

void* CtrpArenaPlace(CtrpReader* reader, uint64_t readerBytes, uint64_t nativeBytes, uint32_t alignment) {
  if (!CtrpArenaTake(reader, readerBytes)) return nullptr;
  // No native bytes means no alignment and no advance, but the budget has still been charged.
  if (nativeBytes == 0) return reader->arenaCursor;
  // Rounds the cursor up to the alignment, which must be a power of two: 0x1009 with alignment 8
  // becomes 0x1010. The padding uses up block space but no budget.
  const uintptr_t at =
      (reinterpret_cast<uintptr_t>(reader->arenaCursor) + alignment - 1) & ~uintptr_t(alignment - 1);
  // Cannot happen while every record keeps within twice its budget size;
  // checked all the same, since the block's size rests on that.
  if (at > reinterpret_cast<uintptr_t>(reader->arenaEnd) ||
      nativeBytes > uint64_t(reinterpret_cast<uintptr_t>(reader->arenaEnd) - at))
    return nullptr;
  reader->arenaCursor = reinterpret_cast<uint8_t*>(at) + nativeBytes;
  return reinterpret_cast<void*>(at);
}

uint32_t SwapWord(const uint8_t* bytes) { return LoadLE32(bytes); }

CtrpFileHeader SwapFileHeader(const uint8_t* b, uint32_t withReservedWords) {
  CtrpFileHeader h{};
  h.tag = LoadLE32(b);
  h.version = LoadLE32(b + 4);
  h.arenaSize = LoadLE32(b + 8);
  h.groupCount = LoadLE16(b + 12);
  h.reservedHalf = LoadLE16(b + 14);
  // Without the reserved words only the first 16 bytes are read, and the two words stay zero.
  if (withReservedWords) {
    h.reservedWords[0] = LoadLE32(b + 16);
    h.reservedWords[1] = LoadLE32(b + 20);
  }
  return h;
}

CtrpSizeTable SwapSizeTable(const uint8_t* b) {
  CtrpSizeTable t{};
  // The file holds two arrays of eight words, not eight pairs: kind 2 has its size at byte 8 and
  // its count at byte 40.
  for (uint32_t k = 0; k < kCtrpRecordKinds; ++k) {
    t.writerSizes[k] = LoadLE32(b + 4 * k);
    t.counts[k] = LoadLE32(b + 32 + 4 * k);
  }
  t.reservedWord = LoadLE32(b + 64);
  return t;
}

EffectGroupHeader SwapGroupHeader(const uint8_t* b) {
  EffectGroupHeader h{};
  h.drawMode = LoadLE32(b);
  h.blendMode = LoadLE32(b + 4);
  // Copied as raw bytes; no terminator is added here.
  std::memcpy(h.name, b + 8, sizeof h.name);
  h.itemCapacity = LoadLE16(b + 24);
  h.elementCount = LoadLE16(b + 26);
  h.trailSpacing = LoadLEFloat(b + 28);
  h.trailCopyCount = LoadLE16(b + 32);
  h.anchorCode = LoadLE16(b + 34);
  h.headerWordA = LoadLE32(b + 36);
  h.headerWordB = LoadLE32(b + 40);
  h.translationOnly = LoadLE32(b + 44);
  return h;
}

CtrpTrailerHeader SwapTrailerHeader(const uint8_t* b, uint32_t withWord) {
  CtrpTrailerHeader h{};
  h.entryCount = LoadLE32(b);
  std::memcpy(h.bytes, b + 4, sizeof h.bytes);
  if (withWord) h.word = LoadLE32(b + 20);
  return h;
}

void ComputeRecordSizes(uint32_t sizes[kCtrpRecordKinds]) {
  for (uint32_t k = 0; k < kCtrpRecordKinds; ++k) sizes[k] = kCtrpReaderSizes[k];
}

// Ten element records written at 40 bytes each add (48 - 40) x 10 = 80. Five items written at 160
// bytes take off (160 - 144) x 5 = 80, so together they give 0. The result can be negative;
// ParseCtrpFile raises it to 0.
int64_t ComputeArenaGrowth(const CtrpSizeTable& writer, const uint32_t readerSizes[kCtrpRecordKinds]) {
  int64_t growth = 0;
  for (uint32_t k = 0; k < kCtrpRecordKinds; ++k) {
    // Skipping a zero count also keeps the division below from dividing by zero.
    if (readerSizes[k] == writer.writerSizes[k] || writer.counts[k] == 0) continue;
    const int64_t difference = int64_t(readerSizes[k]) - int64_t(writer.writerSizes[k]);
    const int64_t count = int64_t(writer.counts[k]);
    const int64_t magnitude = difference < 0 ? -difference : difference;
    // The limit is divided by the count before anything is multiplied, so the product never passes
    // 2^40. With a count of 0xFFFFFFFF the quotient is 256, and any larger difference takes the
    // limit itself.
    int64_t term = magnitude > kGrowthTermLimit / count ? kGrowthTermLimit : magnitude * count;
    growth += difference < 0 ? -term : term;
  }
  return growth;
}

bool ReadEffectElement(EffectElement* r, EffectGroup* x, CtrpReader* reader) {
  r->owner = x;
  uint8_t fields[kCtrpElementFieldBytes] = {};
  if (!CtrpReadBytes(reader, sizeof fields, fields)) return false;
  r->kindId = SwapWord(fields);
  r->wordA = SwapWord(fields + 4);
  r->wordB = SwapWord(fields + 8);
  // The per-kind tables have 36 entries: another kind id is no element of
  // this program.
  if (r->kindId >= kCtrpKindCount) return false;
  const uint32_t count = ParamCountForKind(r->kindId);
  r->paramCount = uint8_t(count);

  uint8_t word[4] = {};
  if (!CtrpReadBytes(reader, sizeof word, word)) return false;
  const uint32_t n = SwapWord(word);
  // More values than the format holds would leave the rest of the file read
  // out of step.
  if (n > kCtrpMaxValues) return false;
  // Values go into the arena only when the stored count is the one the kind uses. Otherwise a heap
  // array of the kind's own count is made and valuesOnHeap records that it is a separate block.
  if (n == count) {
    r->values = PlaceRecords<float>(reader, uint64_t(n) * 4, n, kFloatAlign);
    if (r->values == nullptr) return false;
    r->valuesOnHeap = 0;
  } else {
    r->values = nullptr;
    if (count != 0) {
      r->values = static_cast<float*>(NewArrayBlock(count * 4));
      if (r->values == nullptr) return false;
      std::memset(r->values, 0, count * 4);
      r->valuesOnHeap = 1;
    }
    CtrpArenaTake(reader, uint64_t(n) * 4);  // taken and left empty; may fail
  }
  // All n stored values are consumed to keep the input in step, but only the kind's count is kept.
  // With 8 stored and 4 used, the last 4 are dropped; with 4 stored and 8 used, the zeroed buffer
  // supplies 0.0 for the rest.
  uint8_t stored[kCtrpMaxValues * 4] = {};
  if (!CtrpReadBytes(reader, uint64_t(n) * 4, stored)) return false;
  for (uint32_t k = 0; k < count; ++k) r->values[k] = LoadLEFloat(stored + 4 * k);

  // Only the state's size is stored in the file, so no state bytes follow this word. The state
  // itself starts out zeroed in either home.
  if (!CtrpReadBytes(reader, sizeof word, word)) return false;
  const uint32_t s = SwapWord(word);
  const uint32_t size = StateSizeForKind(r->kindId);
  if (s == size) {
    r->stateBlock = size != 0 ? PlaceRecords<uint8_t>(reader, size, size, kPointerAlign) : nullptr;
    if (size != 0 && r->stateBlock == nullptr) return false;
    r->stateOnHeap = 0;
  } else {
    CtrpArenaTake(reader, s);  // taken and left empty; may fail
    r->stateBlock = nullptr;
    if (size != 0) {
      r->stateBlock = static_cast<uint8_t*>(NewArrayBlock(size));
      if (r->stateBlock == nullptr) return false;
      std::memset(r->stateBlock, 0, size);
      r->stateOnHeap = 1;
    }
  }
  r->enabled = 1;
  return true;
}

bool ReadEffectGroup(EffectGroup* x, CtrpReader* reader, EffectDataRoot* root) {
  EffectGroupRecord* d = PlaceRecords<EffectGroupRecord>(reader, kCtrpGroupRecordBytes, 1, kBlockAlign);
  if (d == nullptr) return false;
  // The record is attached before the header is read, so a group rejected halfway still leads to
  // it.
  x->record = d;
  x->itemStore = &d->itemStore;
  SetUpEffectGroup(x);
  // A group is running from the time it is read.
  d->recordSetStateWord.store(kGroupRunning);
  d->root = root;
  uint8_t header[kCtrpGroupHeaderBytes] = {};
  if (!CtrpReadBytes(reader, sizeof header, header)) return false;
  d->header = SwapGroupHeader(header);

  const uint32_t capacity = d->header.itemCapacity;
  // Capacity is a 16-bit figure, so these products cannot overflow. The budget is charged 144
  // bytes an item: 100 items cost 14400, whatever the native record takes.
  d->itemStore.items =
      PlaceRecords<EffectItem>(reader, uint64_t(capacity) * kCtrpItemRecordBytes, capacity, kFloatAlign);
  if (d->itemStore.items == nullptr) return false;
  d->itemStore.owner = x;

  const uint32_t elementCount = d->header.elementCount;
  d->elements = nullptr;
  if (elementCount != 0) {
    d->elements = PlaceRecords<EffectElement>(reader, uint64_t(elementCount) * kCtrpElementRecordBytes,
                                              elementCount, kPointerAlign);
    if (d->elements == nullptr) return false;
    for (uint32_t j = 0; j < elementCount; ++j) {
      EffectElement* e = &d->elements[j];
      // Taken before the marker is read, so it points at the element's marker and depends on the
      // file's layout alone, not on where the file was loaded.
      e->dataOffset = InputOffset(reader);
      if (!ReadMarker(reader, kCtrpElementMarker)) return false;
      if (!ReadEffectElement(e, x, reader)) return false;
      // The flag is added to the running state stored earlier. A plain store here would wipe that
      // state, and storing the running state after this loop would wipe the flag.
      if (e->kindId == 16) d->recordSetStateWord.fetch_or(kGroupHasLeaderElement);
    }
  }

  uint32_t flags[8] = {};
  // Channels depend on the kinds of the elements, so they can be worked out only after the whole
  // element list is read.
  MarkElementChannels(x, flags);
  for (uint32_t c = 0; c < 8; ++c) {
    // One array per channel, with an entry for each item: 4 bytes for 10 items is 40, rounded up
    // to 48. The rounding also satisfies the budget's multiple-of-4 rule.
    const uint64_t bytes = RoundUp16(uint64_t(ChannelItemSize(flags, c)) * capacity);
    if (bytes == 0) continue;
    void* array = CtrpArenaPlace(reader, bytes, bytes, kBlockAlign);
    if (array == nullptr) return false;
    d->itemStore.channels[c] = array;
  }
  // A separate pass, run once every element has its offset, values and state and the group's
  // channels are placed.
  for (uint32_t j = 0; j < elementCount; ++j) ResetEffectElement(&d->elements[j]);
  MatrixIdentity(&d->emissionFrame);
  MatrixIdentity(&d->recordSetTransform);
  SwapGroupBuffers(x);
  return true;
}

EffectTrailer* ReadEffectTrailer(CtrpReader* reader) {
  EffectTrailer* t = PlaceRecords<EffectTrailer>(reader, kCtrpTrailerRecordBytes, 1, kPointerAlign);
  if (t == nullptr) return nullptr;
  uint8_t header[kCtrpTrailerHeaderBytes] = {};
  if (!CtrpReadBytes(reader, sizeof header, header)) return nullptr;
  const CtrpTrailerHeader h = SwapTrailerHeader(header, 1);
  t->entryCount = h.entryCount;
  std::memcpy(t->trailerBytes, h.bytes, sizeof t->trailerBytes);
  t->trailerWord = h.word;
  t->resourceNames = nullptr;
  if (h.entryCount != 0) {
    // The names' size is counted in 64 bits, and every name must be there.
    const uint64_t bytes = uint64_t(h.entryCount) * kCtrpNameBytes;
    // The budget take comes before the read, so an absurd entry count fails here: 0xFFFFFFFF names
    // would need nearly 64 GB, above any budget. Names are plain bytes and need no alignment.
    void* names = CtrpArenaPlace(reader, bytes, bytes, 1);
    if (names == nullptr || !CtrpReadBytes(reader, bytes, names)) return nullptr;
    t->resourceNames = static_cast<char(*)[kCtrpNameBytes]>(names);
  }
  std::memset(t->bindingArea, 0, sizeof t->bindingArea);
  // The names lie in the arena, not in a block of their own.
  t->namesOnHeap = 0;
  return t;
}

EffectDataRoot* ParseCtrpFile(const uint8_t* data, uint32_t size) {
  CtrpReader reader{};
  CtrpReaderInit(&reader, data, size);
  uint8_t headerBytes[kCtrpFileHeaderBytes] = {};
  // The result needs no check: a file shorter than 24 bytes leaves the buffer zeroed, and the
  // version and tag test below rejects it.
  CtrpReadBytes(&reader, sizeof headerBytes, headerBytes);
  const CtrpFileHeader header = SwapFileHeader(headerBytes, 1);
  if (header.version < kCtrpVersionMin || header.version > kCtrpVersionMax || header.tag != kCtrpTag)
    return Reject(&reader, nullptr);
  uint8_t tableBytes[kCtrpSizeTableBytes] = {};
  if (!CtrpReadBytes(&reader, sizeof tableBytes, tableBytes)) return Reject(&reader, nullptr);
  const CtrpSizeTable table = SwapSizeTable(tableBytes);
  uint32_t readerSizes[kCtrpRecordKinds];
  ComputeRecordSizes(readerSizes);
  int64_t growth = ComputeArenaGrowth(table, readerSizes);
  // A writer with larger records than this program's does not shrink the arena; the header's
  // figure then stands.
  if (growth < 0) growth = 0;
  // The raised size in 64 bits: a sum past 32 bits is no arena.
  const uint64_t budget = uint64_t(header.arenaSize) + uint64_t(growth);
  if (budget > 0xFFFFFFFFu || !CtrpReserveArena(&reader, budget)) return Reject(&reader, nullptr);
  // Kept because placing records moves the cursor, while freeing the block needs its start.
  uint8_t* arena = reader.arenaCursor;

  void* rootMemory = NewObjectBlock(sizeof(EffectDataRoot));
  if (rootMemory == nullptr) {
    HeapFree(arena, kAllocPlain);
    return Reject(&reader, nullptr);
  }
  EffectDataRoot* root = new (rootMemory) EffectDataRoot();
  ConstructEffectDataRoot(root);
  // This is the first placement and has the block's own alignment, so the table sits at the very
  // start of the block. Until it is attached the root has no link to the arena, which is why the
  // two failure paths around here free the block themselves.
  EffectFileTable* fileTable = PlaceRecords<EffectFileTable>(&reader, kCtrpFileTableBytes, 1, kBlockAlign);
  if (fileTable == nullptr) {
    HeapFree(arena, kAllocPlain);
    return Reject(&reader, root);
  }
  root->fileTable = fileTable;
  InitEffectDataRoot(root);
  // Groups beyond 64 are not read. A file that really carries more is rejected at the end marker,
  // where its next group marker stands instead.
  const uint32_t groupsToRead = header.groupCount < kCtrpMaxGroups ? header.groupCount : kCtrpMaxGroups;
  fileTable->groupCount = groupsToRead;
  fileTable->arenaSize = uint32_t(budget);

  for (uint32_t i = 0; i < groupsToRead; ++i) {
    if (!ReadMarker(&reader, kCtrpGroupMarker)) return Reject(&reader, root);
    void* memory = NewObjectBlock(sizeof(EffectGroup));
    if (memory == nullptr) return Reject(&reader, root);
    EffectGroup* group = new (memory) EffectGroup();
    ConstructEffectGroup(group);
    // Attached before its contents are read, so that a failure inside ReadEffectGroup leaves the
    // group reachable from the root.
    fileTable->groups[i] = group;
    if (!ReadEffectGroup(group, &reader, root)) return Reject(&reader, root);
  }
  fileTable->trailerOnHeap = 0;
  if (!ReadMarker(&reader, kCtrpEndMarker)) return Reject(&reader, root);
  // Parsing ends with the trailer; input bytes left after it are not looked at.
  fileTable->trailer = ReadEffectTrailer(&reader);
  if (fileTable->trailer == nullptr) return Reject(&reader, root);
  reader.inputCursor = nullptr;
  reader.arenaCursor = nullptr;
  return root;
}
