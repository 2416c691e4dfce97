// The 'CTRP' parser: one pass over a file held in memory, front to back,
// into an EffectDataRoot whose records lie in one arena block. The file's
// header and size table fix the arena budget in this program's record
// sizes (the header's figure plus the growth for record kinds the writer
// sized otherwise); every take is counted against that budget, while the
// block holds the native records, which may be larger (the block is made
// twice the budget, which covers every native record). An element stored
// with another value count or state size keeps its values or state on the
// heap instead.
//
// Every field is read through bounds-checked views, little-endian as the
// file stores it. A file that does not fit its own figures is rejected and
// everything built for it released: a wrong tag or version, a marker that
// does not match, a section cut short, a kind id outside the 36 kinds, more
// than 32 values, resource names the file does not hold, an arena too small
// for its records, or memory the heap cannot give.
#pragma once

#include <cstdint>

#include "render/effects/ctrp/ctrp_data.h"
#include "render/effects/ctrp/ctrp_records.h"

struct CtrpReader {
  const uint8_t* inputCursor;  // next unread byte
  uint8_t* arenaCursor;        // next free byte of the block
  uint32_t inputBytesLeft;
  uint64_t arenaBytesLeft;  // of the budget (this program's record sizes)
  const uint8_t* inputStart;
  uint8_t* arenaEnd;  // end of the block
};

// The file header and the size table, converted.
struct CtrpFileHeader {
  uint32_t tag;
  uint32_t version;
  uint32_t arenaSize;
  uint16_t groupCount;
  uint16_t reservedHalf;
  uint32_t reservedWords[2];
};
struct CtrpSizeTable {
  uint32_t writerSizes[kCtrpRecordKinds];
  uint32_t counts[kCtrpRecordKinds];
  uint32_t reservedWord;
};
// The trailer header: the entry count, 16 raw bytes and a word.
struct CtrpTrailerHeader {
  uint32_t entryCount;
  uint8_t bytes[16];
  uint32_t word;
};

// The new root, or null when the file is rejected. The caller keeps the
// file's bytes; the root copies what it keeps.
EffectDataRoot* ParseCtrpFile(const uint8_t* data, uint32_t size);

// Reader operations.
void CtrpReaderInit(CtrpReader* reader, const uint8_t* data, uint32_t size);
// The block for a budget of `budget` bytes, zero-filled; false when the
// heap cannot give it.
bool CtrpReserveArena(CtrpReader* reader, uint64_t budget);
// Copies n bytes and answers 1; 0 (nothing copied) when fewer are left.
uint32_t CtrpReadBytes(CtrpReader* reader, uint64_t n, void* destination);
// The budget part of a take: 0 when n is not a multiple of 4 or above what
// is left of the budget, else 1 (n = 0 takes nothing).
uint32_t CtrpArenaTake(CtrpReader* reader, uint64_t n);
// A take that also places nativeBytes of records in the block (aligned);
// null when the budget take fails.
void* CtrpArenaPlace(CtrpReader* reader, uint64_t readerBytes, uint64_t nativeBytes, uint32_t alignment);

// The record readers of the parse; false rejects the file.
bool ReadEffectGroup(EffectGroup* group, CtrpReader* reader, EffectDataRoot* root);
bool ReadEffectElement(EffectElement* element, EffectGroup* owner, CtrpReader* reader);
EffectTrailer* ReadEffectTrailer(CtrpReader* reader);

// Converters from the file's little-endian form.
uint32_t SwapWord(const uint8_t* bytes);
CtrpFileHeader SwapFileHeader(const uint8_t* bytes, uint32_t withReservedWords);
CtrpSizeTable SwapSizeTable(const uint8_t* bytes);
EffectGroupHeader SwapGroupHeader(const uint8_t* bytes);
CtrpTrailerHeader SwapTrailerHeader(const uint8_t* bytes, uint32_t withWord);

// This program's eight record sizes; the growth of a file written with the
// writer's: the sum of (reader - writer) x count over the kinds whose sizes
// differ, 0 when negative (wide enough that no file's figures overflow it).
void ComputeRecordSizes(uint32_t sizes[kCtrpRecordKinds]);
int64_t ComputeArenaGrowth(const CtrpSizeTable& writer, const uint32_t readerSizes[kCtrpRecordKinds]);
