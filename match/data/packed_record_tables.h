// The packed record tables: keyed 32-byte records in up to 14 block tables
// and 14 bare tables, attached from pack entries by the match builder and
// looked up by a three-part key (16-bit id, first selector byte, second
// selector byte). The motion code knows the same object as its motion
// library (`PackedRecordTables`): the block tables hold the motions' key streams
// (`bankSetA`), the bare tables their event tracks (`bankSetB`), the shared
// header the 256 joint names of 16 characters (`jointNames`) and the bare
// header the 256-byte event length table (`eventLength`).
//
// The attached bytes stay as loaded (big-endian) and are read through their
// bounds: a table whose entries do not fit its bytes holds only the whole
// entries present, and a view's pointers never point past `tableEnd`.
#pragma once

#include <atomic>
#include <cstdint>

#include "base/blob.h"

inline constexpr uint32_t kPackedTableSlots = 14;
inline constexpr uint32_t kPackedSharedHeaderBytes = 4096;
inline constexpr uint32_t kPackedBareHeaderBytes = 256;
inline constexpr uint32_t kPackedEntryBytes = 32;
// The joint names of the shared header: 256 names of 16 characters.
inline constexpr uint32_t kLibraryJointNames = 256;
inline constexpr uint32_t kLibraryJointNameBytes = 16;

// What a walk hands its caller. The motion channels keep one as their bound
// motion (`motionRef`): `headerFirstHalf` is the track count, `entryData`
// the track table, `entry` the motion header, `entriesEnd` the
// motion-present word and `payload` the key data.
struct PackedRecordView {
  uint16_t entryCount = 0;
  uint16_t entryIndex = 0;
  uint16_t headerWordCount = 0;
  uint16_t headerFirstHalf = 0;
  const uint8_t* headerWords = nullptr;
  const uint8_t* entryData = nullptr;  // null when the header word is missing or past the bytes
  const uint8_t* entries = nullptr;
  const uint8_t* entry = nullptr;
  const uint8_t* entriesEnd = nullptr;
  const uint8_t* payload = nullptr;   // null when the offset runs past the bytes
  const uint8_t* tableEnd = nullptr;  // the end of the attached table's bytes
};

struct PackedRecordTables {
  ByteView blockTables[kPackedTableSlots];  // each from its block start to the end of the entry
  ByteView bareTables[kPackedTableSlots];   // each from its entry count to the end of the entry
  uint8_t sharedHeader[kPackedSharedHeaderBytes] = {};
  uint8_t bareHeader[kPackedBareHeaderBytes] = {};
  uint32_t sharedHeaderCopied = 0;
  uint32_t bareHeaderCopied = 0;
};
// The motion code's name of the same object.

// The match's tables; null while the match data is not loaded. The match
// data holder makes the object and fills it on the thread that delivers
// files; it is published here (release) once the whole pack is attached and
// withdrawn before the tables are released, so the game thread never reads
// a table while it is being written.
extern std::atomic<PackedRecordTables*> gPackedRecordTables;

void ConstructPackedRecordTables(PackedRecordTables* tables);
// The header half is copied from the first attachment of each kind; data
// shorter than its header attaches nothing. A slot outside 0..13 is ignored.
void AttachBlockTable(PackedRecordTables* tables, ByteView data, uint32_t slot);
void AttachBareTable(PackedRecordTables* tables, ByteView data, uint32_t slot);
void ClearBlockTable(PackedRecordTables* tables, uint32_t slot);
// `SetBlockTable`: the slot's block table becomes the view (the release of
// the match data passes an empty one).
void SetBlockTable(PackedRecordTables* tables, ByteView block, uint32_t slot);
// `CopySharedHeaderOnce`: the header half of AttachBlockTable alone.
void CopySharedHeaderOnce(PackedRecordTables* tables, ByteView data);
void ClearBareTable(PackedRecordTables* tables, uint32_t slot);

// The key of (id, first, second): id cut to 16 bits, each selector to 8.
inline constexpr uint32_t PackedKey(uint32_t id, uint32_t first, uint32_t second) {
  return ((id & 0xFFFF) << 16) | ((first & 0xFF) << 8) | (second & 0xFF);
}

// The first slot (0..13) whose table holds the key: non-zero when found,
// the view filled when one is given (nothing written otherwise).
uintptr_t PackedRecordWalk(const PackedRecordTables* tables, uint32_t id, uint32_t first, uint32_t second,
                           PackedRecordView* view);
// The same over the bare tables (`BareRecordWalk`).
uintptr_t BareRecordWalk(const PackedRecordTables* tables, uint32_t id, uint32_t first, uint32_t second,
                         PackedRecordView* view);
int32_t TestPackedRecord(const PackedRecordTables* tables, uint32_t id, uint32_t first, uint32_t second);
// 1 when the key is found and value (signed) is below the entry's unsigned
// 16-bit limit (bytes 8..9); 0 otherwise (`PackedRecordTimeBefore`).
int32_t IsBelowRecordLimit(const PackedRecordTables* tables, uint32_t id, uint32_t first, uint32_t second,
                           int32_t value);

// Joint name k of the shared header (16 characters, not always terminated);
// the library counts as loaded once the header was copied (`namesLoaded`).
inline const uint8_t* LibraryJointName(const PackedRecordTables* library, uint32_t k) {
  return library->sharedHeader + (k & 0xFF) * kLibraryJointNameBytes;
}
inline uint32_t LibraryNamesLoaded(const PackedRecordTables* library) { return library->sharedHeaderCopied; }
inline const uint8_t* LibraryEventLength(const PackedRecordTables* library) { return library->bareHeader; }
