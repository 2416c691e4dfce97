/*
 * Keeps the unlock ids: two tables loaded from game data say which ids exist and what they link
 * to, while the flags themselves live in the record statics block. A test therefore needs both the
 * loaded id table and the statics; if either is missing, ordinary ids read as locked. Setting a
 * flag follows the link table, so one unlock can bring others with it, and then marks the block as
 * changed.
 */
#include "engine/records/unlock_store.h"

#include "engine/records/player_record_store.h"
#include "engine/records/record_layouts.h"
#include "engine/records/records_data.h"

UnlockStore* gUnlockStore = nullptr;

namespace {

using records_data::kFixedUnlockFirst;
using records_data::kFixedUnlockLast;
using records_data::kUnlockFlagIdCount;

constexpr size_t kHeaderSize = 8;
constexpr size_t kIdEntrySize = 4;
// One id and eight linked ids of two bytes each.
constexpr size_t kLinkEntrySize = 18;
constexpr uint16_t kLinkEnd = 0xFFFF;
constexpr uint8_t kAlwaysSet = 0x08;
// A link chain can be no deeper than the number of ids that carry flags.
constexpr int kMaxLinkDepth = kUnlockFlagIdCount + 1;

UnlockStore& EnsureStore() {
  if (!gUnlockStore) gUnlockStore = new UnlockStore();
  return *gUnlockStore;
}

// The count, when the image really holds that many entries of `entrySize`.
bool ReadCount(ByteView image, size_t entrySize, int32_t& count) {
  auto raw = image.LE32(4);
  if (!raw) return false;
  count = int32_t(*raw);
  if (count <= 0) return true;
  // Checked before the store is created or a table touched, so a short image leaves earlier data
  // in place. Three link entries, for example, need 8 + 3 x 18 = 62 bytes.
  return image.Has(kHeaderSize, size_t(count) * entrySize);
}

// One of the store's tables from its image: the count, then that many
// entries of `entrySize`, each read by `read`. A reload with more entries
// than before grows the table instead of writing past it.
template <typename Entry, typename Read>
bool LoadTable(ByteView image, size_t entrySize, int32_t UnlockStore::*countField,
               std::vector<Entry> UnlockStore::*tableField, Read read) {
  int32_t count = 0;
  if (!ReadCount(image, entrySize, count)) return false;
  UnlockStore& store = EnsureStore();
  // A zero or negative count is accepted and leaves the table empty.
  store.*countField = count > 0 ? count : 0;
  std::vector<Entry>& table = store.*tableField;
  table.assign(size_t(store.*countField), Entry{});
  ByteReader r(image, kHeaderSize);
  for (Entry& e : table) read(r, e);
  return r.ok();
}

// The one bounds check for the id table; null covers a missing store, a negative id and an id past
// the loaded count.
const UnlockIdEntry* IdEntry(int32_t id) {
  if (!gUnlockStore || id < 0 || id >= gUnlockStore->idCount) return nullptr;
  return &gUnlockStore->idTable[size_t(id)];
}

bool IsDefined(int32_t id) {
  const UnlockIdEntry* e = IdEntry(id);
  return e && e->defined != 0;
}

uint8_t* IdFlagByte(int32_t id) {
  uint8_t* statics = GetRecordStoreStatics();
  if (!statics || id < 0 || id >= kUnlockFlagIdCount) return nullptr;
  return statics + RecordStaticsLayout::kIdFlags + size_t(id);
}

// Unlocks what the first link entry of this id names, then what those ids link to in turn. Ids
// already set are skipped and their own links are not followed.
void Propagate(int32_t id, int depth) {
  if (!gUnlockStore || depth > kMaxLinkDepth) return;
  const UnlockLinkEntry* found = nullptr;
  for (int32_t i = 0; i < gUnlockStore->linkCount; ++i) {
    if (gUnlockStore->linkTable[size_t(i)].id == uint16_t(id)) {
      found = &gUnlockStore->linkTable[size_t(i)];
      break;
    }
  }
  if (!found) return;
  for (uint16_t raw : found->linked) {
    if (raw == kLinkEnd) break;
    int32_t linked = int16_t(raw);
    if (linked < 0 || linked >= kUnlockFlagIdCount || !IsDefined(linked) || TestIdFlag(linked, 1)) continue;
    uint8_t* flags = IdFlagByte(linked);
    if (!flags) continue;
    *flags |= 1;
    // The flag is set before the recursion, which ends cycles: if 3 and 5 link to each other,
    // unlocking 3 sets 5, and 5 then finds 3 already set.
    Propagate(linked, depth + 1);
    MarkUnlocksChanged();
  }
}

}  // namespace

void DestroyUnlockStore() {
  delete gUnlockStore;
  gUnlockStore = nullptr;
}

bool LoadUnlockIdTable(ByteView image) {
  return LoadTable(image, kIdEntrySize, &UnlockStore::idCount, &UnlockStore::idTable,
                   [](ByteReader& r, UnlockIdEntry& e) {
                     e.defined = r.U8();
                     e.defaultFlags = r.U8();
                     e.messageId = r.LE16();
                   });
}

bool LoadUnlockLinkTable(ByteView image) {
  return LoadTable(image, kLinkEntrySize, &UnlockStore::linkCount, &UnlockStore::linkTable,
                   [](ByteReader& r, UnlockLinkEntry& e) {
                     e.id = r.LE16();
                     for (auto& l : e.linked) l = r.LE16();
                   });
}

// Undefined ids answer 0 before anything else. Fixed ids and ids with the always-set default
// answer 1 whatever the mask, without reading the stored byte.
int32_t TestIdFlag(int32_t id, int32_t mask) {
  const UnlockIdEntry* e = IdEntry(id);
  if (!e || e->defined == 0) return 0;
  if (id >= kFixedUnlockFirst && id <= kFixedUnlockLast) return 1;
  if (e->defaultFlags & kAlwaysSet) return 1;
  const uint8_t* flags = IdFlagByte(id);
  if (!flags) return 0;
  return (*flags & uint8_t(mask)) != 0 ? 1 : 0;
}

void SetIdFlagBits(int32_t id, int32_t bits) {
  if (id < 0 || id >= kUnlockFlagIdCount || !IsDefined(id)) return;
  // The test is true when any of the given bits is set, so pass one bit at a time: with bit 1
  // already stored, a call with 3 would return without adding bit 2.
  if (TestIdFlag(id, bits)) return;
  uint8_t* flags = IdFlagByte(id);
  if (!flags) return;
  *flags |= uint8_t(bits);
  // Links are followed whichever bit was set, the announced bit included.
  PropagateIdLinks(id);
  MarkUnlocksChanged();
}

void PropagateIdLinks(int32_t id) { Propagate(id, 0); }

void ResetIdFlagsToDefaults() {
  if (!gUnlockStore) return;
  for (int32_t id = 0; id < kUnlockFlagIdCount; ++id) {
    if (!IsDefined(id)) continue;
    // Replaces the whole byte, so announced bits are lost along with unlocks unless the defaults
    // contain them.
    if (uint8_t* flags = IdFlagByte(id)) *flags = gUnlockStore->idTable[size_t(id)].defaultFlags;
  }
  MarkUnlocksChanged();
}

// Only records 101 and 103 depend on an unlock, ids 1 and 0 respectively; other record ids are
// available.
int32_t IsRecordAvailable(int32_t recordId) {
  if (recordId == 101) return TestIdFlag(1, 1);
  if (recordId == 103) return TestIdFlag(0, 1);
  return 1;
}

int32_t IsColumnIdEnabled(int32_t, int32_t id) { return IsRecordAvailable(id); }

int32_t UnlockMessageId(int32_t id) {
  const UnlockIdEntry* e = IdEntry(id);
  // Read as signed: a stored 0xFFFF gives -1.
  return e ? int16_t(e->messageId) : 0;
}

void MarkUnlocksChanged() {
  // The word is stored big-endian, whatever the host's byte order.
  if (uint8_t* statics = GetRecordStoreStatics()) StoreBE32(statics + RecordStaticsLayout::kChangedWord, 1);
}
