/*
 * Keeps a heap table of nine fixed-size record copies, each with a rating worked out from the
 * copied bytes. The table is reached through a holder word and has to be created before a build
 * can store anything; while it is absent, lookups answer null or 0. A build gathers its source
 * into a local image, stores the rating, scales the leading bytes and copies the result into the
 * table. The id behind an entry lives in a separate static array, which freeing the table leaves
 * untouched.
 */
#include "engine/records/actor_records.h"

#include <cmath>
#include <cstring>

#include "engine/core/engine_heap.h"
#include "engine/math/saturating_truncate.h"
#include "engine/records/id_records.h"
#include "engine/records/player_record_store.h"
#include "engine/records/record_layouts.h"
#include "engine/records/records_data.h"
#include "engine/slots/category_ids.h"
#include "engine/slots/fighter_own_items.h"

uint8_t** gActorRecordTableHolder = nullptr;

namespace {

constexpr size_t kEntrySize = ActorRecordEntryLayout::kSize;
constexpr size_t kTableSize = kEntrySize * size_t(kActorRecordEntries);
constexpr size_t kLevelBytes = 8;

// The id each entry was last built from (-1: none).
int32_t gEntryIds[kActorRecordEntries] = {-1, -1, -1, -1, -1, -1, -1, -1, -1};

}  // namespace

int32_t GetEntryBuiltId(int32_t i) { return i >= 0 && i < kActorRecordEntries ? gEntryIds[i] : -1; }

void CreateEntryTable(uint8_t** holder) {
  if (!holder) return;
  *holder = nullptr;
  auto* table = static_cast<uint8_t*>(HeapAlloc(uint32_t(kTableSize), kAllocArray));
  if (!table) return;
  std::memset(table, 0, kTableSize);
  *holder = table;
}

void FreeAndClearPointer(void** holder) {
  if (!holder || !*holder) return;
  HeapFree(*holder, kAllocArray);
  *holder = nullptr;
}

// The table's builders and accessors test for an absent table, which the
// callers were once trusted never to pass.
uint8_t* GetEntryC(uint8_t* const* holder, int32_t i) {
  if (!holder || !*holder || i < 0 || i >= kActorRecordEntries) return nullptr;
  return *holder + kEntrySize * size_t(i);
}

uint8_t* GetEntryAField(uint8_t* const* holder, int32_t i) {
  uint8_t* entry = GetEntryC(holder, i);
  return entry ? entry + PlayerRecordLayout::kExtension : nullptr;
}

int16_t GetEntryOwnId(uint8_t* const* holder, int32_t i) {
  const uint8_t* entry = GetEntryC(holder, i);
  return entry ? int16_t(LoadBE16(entry + IdRecordLayout::kOwnId)) : 0;
}

// Adds up the stat bytes, scales and offsets the sum, truncates it and adds one. A scaled value of
// 72.4 gives 73, while 100.0 gives 101 and is cut to 100.
int32_t RecordRating(const uint8_t* record) {
  uint32_t sum = 0;
  for (size_t k = 0; k < IdRecordLayout::kStatCount; ++k) sum += record[IdRecordLayout::kStats + k];
  float scaled = std::fma(float(sum), records_data::kRatingScale, records_data::kRatingOffset);
  int32_t rating = TruncateSaturating(scaled);
  // Saturated at the top, adding one must not wrap.
  if (rating < INT32_MAX) rating += 1;
  return rating > 100 ? 100 : rating;
}

// An image wins over the id, which then goes unread. A source that finds no record leaves zeros,
// the rating is still computed from them, and the result is 1 either way.
int32_t BuildEntry(uint8_t* entry, const EntrySource& source) {
  std::memset(entry, 0, kEntrySize);
  if (source.image) {
    std::memcpy(entry, source.image, PlayerRecordLayout::kSize);
  } else if (IsValidCategory(source.id)) {
    if (const uint8_t* player = GetPlayerRecord(source.id))
      std::memcpy(entry, player, PlayerRecordLayout::kSize);
  } else {
    if (const uint8_t* record = GetRecordById(source.id)) std::memcpy(entry, record, IdRecordLayout::kSize);
    if (const uint8_t* ext = GetRecordByIdChecked(source.id))
      std::memcpy(entry + PlayerRecordLayout::kExtension, ext, IdRecordExtensionLayout::kSize);
  }
  StoreBE32(entry + ActorRecordEntryLayout::kRating, uint32_t(RecordRating(entry)));
  return 1;
}

int32_t BuildEntryA(uint8_t* const* holder, int32_t i, int32_t id, const uint8_t* image) {
  uint8_t local[kEntrySize];
  BuildEntry(local, EntrySource{id, image});
  // BuildEntry has already stored the rating from the undivided bytes, so the scaling here does
  // not lower it.
  for (size_t k = 0; k < kLevelBytes; ++k) {
    uint8_t level = local[k] / records_data::kLevelDivisor;
    local[k] = level > records_data::kLevelCap ? records_data::kLevelCap : level;
  }
  // With no table or an index outside it, the image is dropped and the remembered id stays as it
  // was.
  if (uint8_t* entry = GetEntryC(holder, i)) {
    std::memcpy(entry, local, kEntrySize);
    gEntryIds[i] = id;
  }
  // A computer fighter's own items come from its data file, asked for as
  // the match takes it on.
  if (!IsValidCategory(id)) RequestFighterOwnItems(id);
  return 1;
}
