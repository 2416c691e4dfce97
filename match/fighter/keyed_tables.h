// Motion banks (keyed frame-stream tables 'sKMY' / 'sBMY'), the motion
// table that lists the banks an actor may use, and the game-wide keyed table
// sets looked up by key.
//
// A bank is read-only motion data, stored little-endian:
//   tagged ('sKMY' or 'sBMY' in the first four bytes, as a little-endian
//   word): 16 bytes that begin with the tag, then the 256-byte script-event
//   length table; untagged: the length table alone (the bank's bytes then
//   begin where a tagged bank's table begins);
//   `motionCount` (u32) right after the header;
//   `motionCount` entries of 16 bytes, sorted by key: key (id << 16 | a << 8
//   | b), stream offset (from the end of the entry array; 0xFFFFF = no
//   stream), frame or item count (s32), and a word that the original wrote
//   a bank reference into (never read or written here);
//   the item streams: a byte below 0x60 skips that many items, 0x60 is
//   followed by a 16-bit little-endian length and a payload of that length,
//   0x61..0xFF by a payload of (byte - 0x60) bytes; after a payload the item
//   number advances by one.
//
// The bytes stay as loaded: FillSkmySbmyRecord validates the header once and
// converts nothing, so preparing a bank twice is harmless, and every later
// read goes through the bank's bounds. A found entry is a handle {bank,
// index}; nothing is written into the bank.
#pragma once

#include <cstdint>

#include "base/blob.h"

inline constexpr uint32_t kTagSKMY = 0x734B4D59;  // bytes 'Y', 'M', 'K', 's'
inline constexpr uint32_t kTagSBMY = 0x73424D59;  // bytes 'Y', 'M', 'B', 's'
inline constexpr uint32_t kBankTagBytes = 16;
inline constexpr uint32_t kBankLengthTableBytes = 256;
inline constexpr uint32_t kMotionEntryBytes = 16;
inline constexpr uint32_t kNoStream = 0xFFFFF;
inline constexpr uint32_t kMotionTableSlots = 68;

// One prepared bank: a view on its bytes and the positions its header gives.
struct MotionBank {
  ByteView bytes;              // from the tag (tagged) or the length table (untagged)
  bool tagged = false;         //
  uint32_t countOffset = 0;    // of `motionCount`: 272 tagged, 256 untagged
  uint32_t motionCount = 0;    // its entries, all inside the bank
  uint32_t streamsOffset = 0;  // first byte after the entry array
  // The bank's data base: its script-event length table (256 bytes).
  const uint8_t* LengthTable() const { return bytes.data() + (tagged ? kBankTagBytes : 0); }
};

// `KeyedTableSet`: the banks an actor may use, searched in slot order; an
// empty slot is null.
struct MotionTable {
  const MotionBank* banks[kMotionTableSlots] = {};
};

// The default table (created with the match's shared objects); a 'MoDt' task
// without a table of its own uses it. Null while absent.
extern MotionTable* DefaultMotionTable;
// The game-wide keyed table set of the judged reactions (filled by other
// subsystems); null while no table set is loaded.
extern MotionTable* reactionTable;
// The three key-stream banks (`KeyStreamBank`) the match set-up creates;
// the 'CMOP' tracks play streams of the second. Null while absent.
inline constexpr uint32_t kKeyStreamBankCount = 3;
inline constexpr uint32_t kCmopKeyStreamBank = 1;
extern MotionTable* gKeyStreamBanks[kKeyStreamBankCount];

// A found motion entry: its bank and its index there; none when bank is null.
struct MotionEntryRef {
  const MotionBank* bank = nullptr;
  int32_t index = 0;
  explicit operator bool() const { return bank != nullptr; }
};

uint32_t MotionEntryKey(MotionEntryRef entry);
uint32_t MotionEntryStreamOffset(MotionEntryRef entry);
int32_t MotionEntryFrameCount(MotionEntryRef entry);
// (id & 0xFFFF) << 16 | (a & 0xFF) << 8 | (b & 0xFF).
uint32_t MakeMotionKey(int32_t id, int32_t a, int32_t b);

// The one-time preparation of a loaded bank: takes it as tagged when its
// first little-endian word is one of the two tags, else as untagged; false
// (the bank left empty, logged) when the bytes cannot hold the header, the
// count and the whole entry array the count names.
bool FillSkmySbmyRecord(MotionBank* bank, ByteView bytes);

// `FindKeyedEntry`: the first bank in slot order that holds the key (banks
// whose first key is above it or whose last key is below it are skipped, the
// rest binary-searched), with the entry's index at outIndex (when given);
// null when none.
const MotionBank* FindMotionEntryIndex(const MotionTable* table, int32_t id, int32_t a, int32_t b,
                                       int32_t* outIndex);
// `TestRecordThroughAB`: the entry of the key as a handle, none when absent.
MotionEntryRef FindMotionEntry(const MotionTable* table, int32_t id, int32_t a, int32_t b);
// 1 when some bank holds the key, else 0.
int32_t TestRecordThroughA(const MotionTable* table, int32_t id, int32_t a, int32_t b);
// The sum of the present banks' entry counts (each read from its own layout).
uint32_t CountKeyedEntries(const MotionTable* table);
// The entry with running number n (banks in slot order, entries in order);
// none when n is not below the total.
MotionEntryRef GetKeyedEntryByNumber(const MotionTable* table, uint32_t n);

// The result of a block (item) look-up.
enum class MotionBlockStatus : int32_t { kEnd = -1, kNone = 0, kFound = 1 };
struct MotionBlock {
  MotionBlockStatus status = MotionBlockStatus::kNone;
  const uint8_t* data = nullptr;  // the payload (status kFound)
  uint32_t length = 0;            // its length
  const uint8_t* base = nullptr;  // the bank's data base (its length table)
};

// `DecodeTableItem`: item n of the entry's stream. kEnd when n is not below
// the entry's count (signed), kNone without an entry, without a stream, when
// item n has no payload or when the stream runs out of the bank's bytes;
// else the payload (which lies wholly inside the bank).
MotionBlock RecordRangeCheck(MotionEntryRef entry, int32_t n);
// FindMotionEntry and then RecordRangeCheck for the frame.
MotionBlock FindMotionBlock(const MotionTable* table, int32_t id, int32_t a, int32_t b, int32_t frame);

// Whether a block starts with a script header, and where its payload lies:
// compact blocks (streamMode 1) have a header when the first byte h is at
// most 31 (payload h + 1 bytes), the others when bit 7 of h is set (payload
// h & 0x7F bytes). The header's payload follows h and is clipped to the
// block.
struct ScriptHeader {
  bool present = false;
  const uint8_t* payload = nullptr;
  uint32_t length = 0;   // payload bytes
  uint32_t skipped = 0;  // bytes the header occupies (1 + the payload)
};
ScriptHeader ReadScriptHeader(const uint8_t* block, uint32_t length, bool compact);

// 1 when one of the script events in the payload has selector 82. Each
// event is as long as the length table says for its selector; a length of 0
// ends the scan, and so does an event that would run past the payload.
int32_t BlockHeaderHasRestartFrameEvent(uint32_t length, const uint8_t* payload, const uint8_t* lengthTable);
// Walks a group of items (budget bytes, lengths from the 256-entry table):
// 1 when an item of code 0x52 comes before a zero-length item or the end of
// the budget, else 0. The first item is examined even with a budget of 0;
// items are read only inside the group's bytes (`available`).
int32_t ItemGroupHasRestartFrameItem(int32_t budget, const uint8_t* items, uint32_t available,
                                     const uint8_t* lengths);
