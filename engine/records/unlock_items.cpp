/*
 * Answers whether an item or a TableA entry is unlocked, selectable or has its requirements met,
 * and sets its unlock flag bits. Requirement queries copy an entry's bytes into a Requirements
 * value, which shared helpers judge against the progress and condition words in the record store.
 * Flag queries resolve a row and position first, then touch one byte in the store's statics. For
 * items, the answers about downloaded content come before both the record and the flags. A lookup
 * that fails yields 0, and a setter then changes nothing.
 */
#include "engine/records/unlock_items.h"

#include <optional>

#include "engine/foundation/table_a.h"
#include "engine/records/player_record_store.h"
#include "engine/records/record_layouts.h"
#include "engine/records/unlock_store.h"
#include "engine/slots/slot_catalogue.h"
#include "engine/slots/slot_data_tables.h"
#include "engine/slots/slot_table.h"

namespace {

constexpr int32_t kRequirementKinds = 6;
constexpr int32_t kConditionWords = 16;
constexpr size_t kTableARequirements = 102;
constexpr size_t kTableAAlwaysAvailable = 113;

// The six requirement bytes and the always-available byte of an item or a
// TableA entry.
struct Requirements {
  uint8_t bytes[kRequirementKinds];
  uint8_t alwaysAvailable;
};

// Empty when there are no tables or no record for the item. The helpers below turn that into 0, so
// an unknown item neither meets its requirements nor counts as having none.
std::optional<Requirements> ItemRequirements(int32_t slot, int32_t itemId) {
  if (!gSlotDataTables) return std::nullopt;
  const SlotItemRecord* r = FindSlotItemRecord(&gSlotDataTables->itemTable, 0, slot, itemId);
  if (!r) return std::nullopt;
  Requirements q{};
  for (int32_t k = 0; k < kRequirementKinds; ++k) q.bytes[k] = r->extraBytes[k];
  q.alwaysAvailable = r->alwaysAvailable;
  return q;
}

std::optional<Requirements> TableARequirements(int32_t id) {
  TableAEntry e{};
  if (!CopyTableAEntryIdAB(uint16_t(id), 0, 0, &e)) return std::nullopt;
  Requirements q{};
  for (int32_t k = 0; k < kRequirementKinds; ++k) q.bytes[k] = e.bytes[kTableARequirements + size_t(k)];
  q.alwaysAvailable = e.bytes[kTableAAlwaysAvailable];
  return q;
}

// A condition is met when its word is zero, so the fallback of 1 makes a missing store or an index
// outside 0..15 count as not met.
int32_t ConditionWord(int32_t n) {
  const uint8_t* base = GetRecordStoreBase();
  if (!base || n < 0 || n >= kConditionWords) return 1;
  return int32_t(LoadBE32(base + RecordStoreBaseLayout::kConditionWords + 4 * size_t(n)));
}

// The stored word is read as signed: 0xFFFFFFFF is -1 and fails even a requirement byte of 0.
// Without a store the progress is 0.
int32_t ProgressValue(int32_t kind) {
  const uint8_t* base = GetRecordStoreBase();
  if (!base) return 0;
  size_t entry = RecordStoreBaseLayout::kProgressFirstEntry + size_t(kind);
  return int32_t(
      LoadBE32(base + RecordStoreBaseLayout::kIdEntries + entry * RecordStoreBaseLayout::kIdEntrySize));
}

// Not the same question as Met. For kinds 1 to 5 a byte of 1 counts as absent, yet with progress 0
// it is not met.
bool Absent(const Requirements& q, int32_t kind) { return kind == 0 ? q.bytes[0] == 0 : q.bytes[kind] <= 1; }

// Kind 0 is a condition, not a threshold: 0 is met, 1..16 pick condition word b - 1 (byte 4 reads
// word 3), and 17 or more can't be met. The other kinds compare progress with the byte.
bool Met(const Requirements& q, int32_t kind) {
  uint8_t b = q.bytes[kind];
  if (kind == 0) {
    if (b == 0) return true;
    if (b <= 16) return ConditionWord(b - 1) == 0;
    return false;
  }
  return ProgressValue(kind) >= int32_t(b);
}

int32_t RequirementAbsent(const std::optional<Requirements>& q, int32_t kind) {
  // The unsigned cast turns a negative kind into a huge number, so one comparison rejects both
  // ends of the range.
  if (!q || uint32_t(kind) >= uint32_t(kRequirementKinds)) return 0;
  return Absent(*q, kind) ? 1 : 0;
}

int32_t NoRequirements(const std::optional<Requirements>& q) {
  if (!q) return 0;
  for (int32_t k = 0; k < kRequirementKinds; ++k) {
    if (!Absent(*q, k)) return 0;
  }
  return 1;
}

int32_t AllMet(const std::optional<Requirements>& q) {
  if (!q) return 0;
  for (int32_t k = 0; k < kRequirementKinds; ++k) {
    if (!Met(*q, k)) return 0;
  }
  return 1;
}

int32_t BaseMet(const std::optional<Requirements>& q) { return q && Met(*q, 0) ? 1 : 0; }

// Does no range check of its own; row and index must come from one of the Resolve functions. With
// 200 bytes per slot, slot 3 (row 2) and index 1 give first + 401.
uint8_t* FlagByte(size_t first, size_t perRow, int32_t row, int32_t index) {
  uint8_t* statics = GetRecordStoreStatics();
  if (!statics) return nullptr;
  return statics + first + size_t(row) * perRow + size_t(index);
}

uint8_t* ItemFlagByte(int32_t slot, int32_t itemId) {
  int32_t row = 0, index = 0;
  if (!ResolveItemFlagIndex(&row, &index, slot, itemId)) return nullptr;
  return FlagByte(RecordStaticsLayout::kItemFlags, RecordStaticsLayout::kItemFlagsPerSlot, row, index);
}

uint8_t* TableAFlagByte(int32_t group, int32_t id) {
  int32_t row = 0, index = 0;
  if (!ResolveTableAFlagIndex(&row, &index, group, id)) return nullptr;
  return FlagByte(RecordStaticsLayout::kTableAFlags, RecordStaticsLayout::kTableAFlagsPerGroup, row, index);
}

// Fits IsTableAEntrySelectable to the hook's unsigned return type. Its address also serves to
// recognise this filter when it is removed.
uint32_t SelectableFilter(int32_t group, int32_t id) { return uint32_t(IsTableAEntrySelectable(group, id)); }

// The slots whose items the content record kinds stand for; the hub offers
// questions about kinds 1, 3 and 5 only.
constexpr int32_t kContentReadySlot = 1;
constexpr int32_t kContentListedSlotA = 3;
constexpr int32_t kContentListedSlotB = 5;

// Empty until questions are installed; OfferFrom reads a null question as unlisted, so items then
// depend on their own records and flags.
ContentRecordQuestions gContentQuestions;

// Ready has to be asked before known: a record that is available may answer yes to both, and the
// other order would report it as withheld. Where no known question is passed, as for slot 1, a
// record that isn't ready is unlisted.
int32_t OfferFrom(ContentRecordQuestion ready, ContentRecordQuestion known, uint32_t id) {
  if (ready == nullptr) return kContentItemUnlisted;
  if (ready(id) != 0) return kContentItemOffered;
  if (known != nullptr && known(id) != 0) return kContentItemWithheld;
  return kContentItemUnlisted;
}

}  // namespace

void InstallContentRecordQuestions(const ContentRecordQuestions& questions) { gContentQuestions = questions; }
void RemoveContentRecordQuestions() { gContentQuestions = ContentRecordQuestions{}; }

int32_t ContentItemOfferOf(int32_t slot, int32_t itemId) {
  // Item ids are 16-bit; anything else names no content item.
  if (itemId < 0 || itemId > 0xFFFF) return kContentItemUnlisted;
  const uint32_t id = uint32_t(itemId);
  switch (slot) {
    case kContentReadySlot:
      return OfferFrom(gContentQuestions.kind1Ready, nullptr, id);
    case kContentListedSlotA:
      return OfferFrom(gContentQuestions.kind3Ready, gContentQuestions.kind3Known, id);
    case kContentListedSlotB:
      return OfferFrom(gContentQuestions.kind5Ready, gContentQuestions.kind5Known, id);
    default:
      return kContentItemUnlisted;
  }
}

// A content answer overrides the item's own always-available byte in both directions: a withheld
// item gives 0 even if the byte is set. An offered one must also be in the catalogue cell and have
// an item record.
int32_t IsItemAlwaysAvailable(int32_t slot, int32_t itemId) {
  const int32_t offer = ContentItemOfferOf(slot, itemId);
  // Only an item the slot's list really holds: an unknown id would
  // otherwise stand for the list's first item.
  if (offer != kContentItemUnlisted)
    return offer == kContentItemOffered && CatalogueCellHasId(gSlotCatalogue, 0, slot, itemId) != 0 &&
                   ItemRequirements(slot, itemId)
               ? 1
               : 0;
  auto q = ItemRequirements(slot, itemId);
  return q && q->alwaysAvailable != 0 ? 1 : 0;
}

// On success slot 3 with its second item gives row 2, index 1. The outputs count only when 1 is
// returned: row is already written when the position lookup fails, while index is left as it was.
int32_t ResolveItemFlagIndex(int32_t* row, int32_t* index, int32_t slot, int32_t itemId) {
  if (slot < 1 || slot > 10) return 0;
  *row = slot - 1;
  int32_t position = FindRecord12Index(gSlotCatalogue, 0, slot, itemId);
  if (position < 0 || position >= int32_t(RecordStaticsLayout::kItemFlagsPerSlot)) return 0;
  *index = position;
  return 1;
}

// Any one bit of the mask is enough: flags 1 with mask 3 gives 1. Only the low 8 bits of the mask
// are used, and an always-available item answers 1 for every mask.
int32_t TestItemFlag(int32_t slot, int32_t itemId, int32_t mask) {
  if (IsItemAlwaysAvailable(slot, itemId)) return 1;
  if (ContentItemOfferOf(slot, itemId) == kContentItemWithheld) return 0;
  const uint8_t* flags = ItemFlagByte(slot, itemId);
  return flags && (*flags & uint8_t(mask)) != 0 ? 1 : 0;
}

// Bits are only added, never cleared. A withheld item keeps its stored byte, which decides again
// once the content answer is gone. The change mark is set only when a byte was reached, even if
// the bits were already there.
void SetItemFlagBits(int32_t slot, int32_t itemId, int32_t bits) {
  if (IsItemAlwaysAvailable(slot, itemId)) return;
  if (ContentItemOfferOf(slot, itemId) == kContentItemWithheld) return;
  uint8_t* flags = ItemFlagByte(slot, itemId);
  if (!flags) return;
  *flags |= uint8_t(bits);
  MarkUnlocksChanged();
}

int32_t ItemRequirementAbsent(int32_t kind, int32_t slot, int32_t itemId) {
  return RequirementAbsent(ItemRequirements(slot, itemId), kind);
}
int32_t ItemHasNoRequirements(int32_t slot, int32_t itemId) {
  return NoRequirements(ItemRequirements(slot, itemId));
}
int32_t ItemRequirementsMet(int32_t slot, int32_t itemId) { return AllMet(ItemRequirements(slot, itemId)); }
int32_t ItemBaseRequirementMet(int32_t slot, int32_t itemId) {
  return BaseMet(ItemRequirements(slot, itemId));
}
int32_t RequirementProgress(int32_t kind) { return ProgressValue(kind); }

// Looks at kind 0 only. An item that needs progress 5 and has 0 is still selectable, although
// ItemRequirementsMet gives 0 for it.
int32_t IsItemSelectable(int32_t slot, int32_t itemId) {
  if (IsItemAlwaysAvailable(slot, itemId)) return 1;
  if (ContentItemOfferOf(slot, itemId) == kContentItemWithheld) return 0;
  return ItemBaseRequirementMet(slot, itemId);
}

// Reads the entry's own byte by id alone; only the low 16 bits of the id take part.
int32_t IsTableAEntryAlwaysAvailable(int32_t, int32_t id) {
  TableAEntry e{};
  if (!CopyTableAEntryIdA(uint16_t(id), 0, &e)) return 0;
  return e.bytes[kTableAAlwaysAvailable] != 0 ? 1 : 0;
}

int32_t TableAGroupRow(int32_t group) {
  if (group == 1) return 0;
  if (group == 2) return 1;
  return -1;
}

// An unknown group leaves -1 in row and returns 0, so row must not be used as an offset without
// checking the result.
int32_t ResolveTableAFlagIndex(int32_t* row, int32_t* index, int32_t group, int32_t id) {
  *row = TableAGroupRow(group);
  if (*row == -1) return 0;
  int32_t position = TableAIndexInCategory(uint16_t(group), uint16_t(id));
  // A group holds at most 100 flag bytes; later entries have none.
  if (position < 0 || position >= int32_t(RecordStaticsLayout::kTableAFlagsPerGroup)) return 0;
  *index = position;
  return 1;
}

// Content answers play no part here, unlike in TestItemFlag: only the always-available byte goes
// before the stored flags.
int32_t TestTableAFlag(int32_t group, int32_t id, int32_t mask) {
  if (IsTableAEntryAlwaysAvailable(group, id)) return 1;
  const uint8_t* flags = TableAFlagByte(group, id);
  return flags && (*flags & uint8_t(mask)) != 0 ? 1 : 0;
}

void SetTableAFlagBits(int32_t group, int32_t id, int32_t bits) {
  if (IsTableAEntryAlwaysAvailable(group, id)) return;
  uint8_t* flags = TableAFlagByte(group, id);
  if (!flags) return;
  *flags |= uint8_t(bits);
  MarkUnlocksChanged();
}

int32_t TableARequirementAbsent(int32_t kind, int32_t id) {
  return RequirementAbsent(TableARequirements(id), kind);
}
int32_t TableAHasNoRequirements(int32_t, int32_t id) { return NoRequirements(TableARequirements(id)); }
int32_t TableARequirementsMet(int32_t, int32_t id) { return AllMet(TableARequirements(id)); }
int32_t TableABaseRequirementMet(int32_t, int32_t id) { return BaseMet(TableARequirements(id)); }
// The same rule as for items: always available, or kind 0 met, with progress not considered.
int32_t IsTableAEntrySelectable(int32_t group, int32_t id) {
  return IsTableAEntryAlwaysAvailable(group, id) ? 1 : TableABaseRequirementMet(group, id);
}

void InstallTableASelectability() { gIsCategoryItemAvailable = SelectableFilter; }

// Clears the hook only while it still holds this filter, so one installed by other code stays in
// place.
void RemoveTableASelectability() {
  if (gIsCategoryItemAvailable == SelectableFilter) gIsCategoryItemAvailable = nullptr;
}

bool TableASelectabilityInstalled() { return gIsCategoryItemAvailable == SelectableFilter; }
