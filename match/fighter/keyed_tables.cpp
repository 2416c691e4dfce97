/*
 * Prepares motion banks and finds single frames in them, working directly on the loaded bytes.
 * FillSkmySbmyRecord has to accept a bank first: it proves that the entry array fits and stores
 * the offsets, and the entry reads here rely on that without bounds checks of their own. A look-up
 * packs its three numbers into a key, binary-searches the banks for the entry, and
 * RecordRangeCheck then walks that entry's stream. Results point into the bank's bytes, so they
 * last no longer than those bytes do.
 */
#include "match/fighter/keyed_tables.h"

#include "engine/core/log.h"
#include "match/motion/motion_data.h"

MotionTable* DefaultMotionTable = nullptr;
MotionTable* reactionTable = nullptr;
MotionTable* gKeyStreamBanks[kKeyStreamBankCount] = {};

namespace {

// Reads one of an entry's four words without a check, so the index must be below motionCount. In a
// tagged bank (countOffset 272), word 1 of entry 2 lies at 272 + 4 + 32 + 4 = 312.
uint32_t EntryWord(MotionEntryRef entry, uint32_t word) {
  const size_t at = size_t(entry.bank->countOffset) + 4 + size_t(entry.index) * kMotionEntryBytes + 4 * word;
  return LoadLE32(entry.bank->bytes.data() + at);
}

uint32_t KeyAt(const MotionBank* bank, uint32_t index) {
  return LoadLE32(bank->bytes.data() + bank->countOffset + 4 + size_t(index) * kMotionEntryBytes);
}

}  // namespace

uint32_t MotionEntryKey(MotionEntryRef entry) { return entry ? EntryWord(entry, 0) : 0; }
// A missing entry answers kNoStream because 0 is a real offset, the first byte after the entry
// array.
uint32_t MotionEntryStreamOffset(MotionEntryRef entry) { return entry ? EntryWord(entry, 1) : kNoStream; }
int32_t MotionEntryFrameCount(MotionEntryRef entry) { return entry ? int32_t(EntryWord(entry, 2)) : 0; }

// The masks keep a negative part from spilling into its neighbours: id 0x12, a 3, b -1 gives
// 0x001203FF.
uint32_t MakeMotionKey(int32_t id, int32_t a, int32_t b) {
  return ((uint32_t(id) & 0xFFFF) << 16) | ((uint32_t(a) & 0xFF) << 8) | (uint32_t(b) & 0xFF);
}

bool FillSkmySbmyRecord(MotionBank* bank, ByteView bytes) {
  if (bank == nullptr) return false;
  *bank = MotionBank{};
  const std::optional<uint32_t> tag = bytes.LE32(0);
  const bool tagged = tag && (*tag == kTagSKMY || *tag == kTagSBMY);
  const uint32_t countOffset = (tagged ? kBankTagBytes : 0) + kBankLengthTableBytes;
  const std::optional<uint32_t> count = bytes.LE32(countOffset);
  if (!count) {
    EngineLog().warn("motion bank of {} bytes has no room for its header", bytes.size());
    return false;
  }
  // A count whose entries do not fit refuses the bank: the streams begin
  // after the whole entry array, so a shortened array would read entry bytes
  // as streams.
  const size_t room = (bytes.size() - countOffset - 4) / kMotionEntryBytes;
  // The count was read successfully, so the subtraction above cannot wrap. Three entries need 48
  // bytes; with 47 left, room is 2 and the bank is refused.
  if (*count > room) {
    EngineLog().warn("motion bank names {} entries, {} fit; refused", *count, room);
    return false;
  }
  const uint32_t usable = *count;
  // The fields are filled only after every check has passed, so a refused bank keeps a motionCount
  // of 0 and searches pass over it.
  bank->bytes = bytes;
  bank->tagged = tagged;
  bank->countOffset = countOffset;
  bank->motionCount = usable;
  bank->streamsOffset = countOffset + 4 + usable * kMotionEntryBytes;
  return true;
}

const MotionBank* FindMotionEntryIndex(const MotionTable* table, int32_t id, int32_t a, int32_t b,
                                       int32_t* outIndex) {
  if (table == nullptr) return nullptr;
  const uint32_t key = MakeMotionKey(id, a, b);
  for (const MotionBank* bank : table->banks) {
    // Empty banks must be skipped before the range test, where motionCount - 1 would wrap and send
    // KeyAt far outside the bytes.
    if (bank == nullptr || bank->motionCount == 0) continue;
    if (KeyAt(bank, 0) > key || KeyAt(bank, bank->motionCount - 1) < key) continue;
    int32_t lo = 0;
    int32_t hi = int32_t(bank->motionCount) - 1;
    // With keys 10, 20, 30 and a search for 30, mid is 1, lo becomes 2 and the next mid hits. A
    // key that falls in a gap ends with lo above hi, and the next bank is tried.
    while (lo <= hi) {
      const int32_t mid = (lo + hi) / 2;
      const uint32_t k = KeyAt(bank, uint32_t(mid));
      if (k == key) {
        if (outIndex != nullptr) *outIndex = mid;
        return bank;
      }
      if (k < key) {
        lo = mid + 1;
      } else {
        hi = mid - 1;
      }
    }
  }
  return nullptr;
}

MotionEntryRef FindMotionEntry(const MotionTable* table, int32_t id, int32_t a, int32_t b) {
  int32_t index = 0;
  const MotionBank* bank = FindMotionEntryIndex(table, id, a, b, &index);
  return bank != nullptr ? MotionEntryRef{bank, index} : MotionEntryRef{};
}

int32_t TestRecordThroughA(const MotionTable* table, int32_t id, int32_t a, int32_t b) {
  return FindMotionEntryIndex(table, id, a, b, nullptr) != nullptr ? 1 : 0;
}

uint32_t CountKeyedEntries(const MotionTable* table) {
  if (table == nullptr) return 0;
  uint32_t total = 0;
  for (const MotionBank* bank : table->banks)
    if (bank != nullptr) total += bank->motionCount;
  return total;
}

MotionEntryRef GetKeyedEntryByNumber(const MotionTable* table, uint32_t n) {
  if (table == nullptr) return {};
  for (const MotionBank* bank : table->banks) {
    if (bank == nullptr) continue;
    // With banks of 3 and 5 entries, n = 4 is not below 3, becomes 1, and names entry 1 of the
    // second bank.
    if (n < bank->motionCount) return {bank, int32_t(n)};
    n -= bank->motionCount;
  }
  return {};
}

MotionBlock RecordRangeCheck(MotionEntryRef entry, int32_t n) {
  MotionBlock result;
  if (!entry) return result;
  if (n >= MotionEntryFrameCount(entry)) {
    result.status = MotionBlockStatus::kEnd;
    return result;
  }
  const uint32_t streamOffset = MotionEntryStreamOffset(entry);
  if (streamOffset == kNoStream) return result;
  const MotionBank* bank = entry.bank;
  const ByteView bytes = bank->bytes;
  size_t p = size_t(bank->streamsOffset) + streamOffset;
  int64_t item = 0;
  // Every read stays inside the bank: a stream that runs out before item n
  // has no block for it.
  while (p < bytes.size()) {
    // Bytes 02 63 aa bb cc 61 dd hold payloads for items 2 and 3: the skip moves item to 2, 0x63
    // carries three bytes, 0x61 one. Asking for item 1 stops as soon as item has passed it.
    const uint8_t token = bytes.data()[p];
    if (token < 0x60) {
      item += token;
      p += 1;
      if (item > n) return result;
      continue;
    }
    uint32_t length;
    // The one-byte form reaches at most 0xFF - 0x60 = 159 bytes, so longer payloads need the
    // 16-bit length.
    if (token == 0x60) {
      const std::optional<uint16_t> l = bytes.LE16(p + 1);
      if (!l) return result;
      length = *l;
      p += 3;
    } else {
      length = token - 0x60u;
      p += 1;
    }
    if (!bytes.Has(p, length)) return result;
    if (item == n) {
      result.status = MotionBlockStatus::kFound;
      result.data = bytes.data() + p;
      result.length = length;
      result.base = bank->LengthTable();
      return result;
    }
    if (item > n) return result;
    item += 1;
    p += length;
  }
  return result;
}

MotionBlock FindMotionBlock(const MotionTable* table, int32_t id, int32_t a, int32_t b, int32_t frame) {
  // An absent key gives an empty handle and so kNone, the same answer as a frame without a
  // payload; kEnd needs an existing entry.
  return RecordRangeCheck(FindMotionEntry(table, id, a, b), frame);
}

ScriptHeader ReadScriptHeader(const uint8_t* block, uint32_t length, bool compact) {
  ScriptHeader header;
  if (block == nullptr || length == 0) return header;
  const uint8_t h = block[0];
  if (compact ? h > 31 : (h & 0x80) == 0) return header;
  // A compact h of 5 means 6 payload bytes and 7 skipped; otherwise 0x83 means 3 and 4. A byte of
  // 0x80 is a present header with an empty payload.
  uint32_t payload = compact ? uint32_t(h) + 1 : uint32_t(h & 0x7F);
  // Clipping keeps skipped within the block: a compact h of 5 in a 4-byte block gives 3 payload
  // bytes and 4 skipped.
  if (payload > length - 1) payload = length - 1;
  header.present = true;
  header.payload = block + 1;
  header.length = payload;
  header.skipped = 1 + payload;
  return header;
}

int32_t BlockHeaderHasRestartFrameEvent(uint32_t length, const uint8_t* payload, const uint8_t* lengthTable) {
  if (payload == nullptr || lengthTable == nullptr) return 0;
  uint32_t pos = 0;
  while (pos < length) {
    const uint8_t selector = payload[pos];
    const uint8_t eventLength = lengthTable[selector];
    // A zero length would leave pos standing still forever. As this test comes first, a restart
    // event whose table length is 0 does not count.
    if (eventLength == 0) return 0;
    if (selector == kScriptEventRestartFrame) return 1;
    pos += eventLength;
  }
  return 0;
}

int32_t ItemGroupHasRestartFrameItem(int32_t budget, const uint8_t* items, uint32_t available,
                                     const uint8_t* lengths) {
  if (items == nullptr || lengths == nullptr) return 0;
  uint32_t pos = 0;
  while (pos < available) {
    const uint8_t code = items[pos];
    const uint8_t n = lengths[code];
    if (n == 0) return 0;
    if (code == kScriptEventRestartFrame) return 1;
    budget -= n;
    pos += n;
    // The budget is tested after an item is taken off, so an item that starts inside it is
    // examined even if it ends beyond: budget 3 with lengths 2 and 2 reaches the second item.
    if (budget <= 0) return 0;
  }
  return 0;
}
