/*
 * Turns met requirements into stored unlock flags, and turns those flags into notices for the
 * player. The refresh functions set the unlocked bit and never clear it; the three notice
 * functions look for entries that are unlocked but not yet announced, set the announced bit and
 * fill the caller's request. The flags are thus the only link between the two halves, and a
 * refresh has to run before a newly met requirement can be announced. Item and TableA notices
 * share one text buffer, so starting either one erases the other's texts.
 */
#include "engine/records/unlock_notices.h"

#include <cstring>

#include "engine/core/engine_heap.h"
#include "engine/core/thread_heap.h"
#include "engine/foundation/table_a.h"
#include "engine/game_root.h"
#include "engine/records/record_store_ports.h"
#include "engine/records/records_data.h"
#include "engine/records/unlock_items.h"
#include "engine/records/unlock_store.h"
#include "engine/slots/slot_catalogue.h"
#include "engine/slots/slot_data_tables.h"
#include "engine/slots/slot_item_name.h"
#include "engine/slots/slot_table.h"

char UnlockNoticeText[kUnlockNoticeEntries][kUnlockNoticeTextSize];
const char* const UnlockNoticeList[kUnlockNoticeEntries] = {
    UnlockNoticeText[0], UnlockNoticeText[1], UnlockNoticeText[2], UnlockNoticeText[3],
    UnlockNoticeText[4], UnlockNoticeText[5], UnlockNoticeText[6],
};

namespace {

constexpr int32_t kFirstItemSlot = 1;
constexpr int32_t kLastItemSlot = 10;
constexpr int32_t kTableAGroups[] = {1, 2};
constexpr int32_t kUnlocked = 1;
constexpr int32_t kAnnounced = 2;
constexpr int32_t kFromTheStart = 4;
constexpr uint32_t kAllocArray = 2;
constexpr uint32_t kHeapUnit = 16;

constexpr int32_t kWaitForAnswer = 1;

int32_t ActiveUserIndex() {
  const GameRoot* root = GetGameRoot();
  // Without a game root the notice is addressed to any user instead of a particular one.
  return root ? int32_t(root->head.words[0]) : kUnlockNoticeAnyUser;
}

void FillNotice(UnlockNoticeWriter writer, ServiceRequest* request, int32_t textId) {
  writer(request, {kUnlockNoticeKind, textId, kWaitForAnswer, ActiveUserIndex(), nullptr});
}

// The writer receives the address of the shared list, not finished texts: the buffer is cleared
// here and the collector writes the names afterwards. Entries the collector does not reach stay
// empty strings.
void FillListNotice(UnlockNoticeWriter writer, ServiceRequest* request, int32_t textId) {
  writer(request, {kUnlockNoticeKind, textId, kWaitForAnswer, ActiveUserIndex(), UnlockNoticeList});
  std::memset(UnlockNoticeText, 0, sizeof UnlockNoticeText);
}

SlotTable* ItemTable() { return gSlotDataTables ? &gSlotDataTables->itemTable : nullptr; }

// Items a slot holds: the slot table and the catalogue list run in
// parallel; positions past either one have no item.
int32_t SlotItemCount(int32_t slot) {
  SlotTable* table = ItemTable();
  if (!table || !gSlotCatalogue) return 0;
  // The smaller count wins because the refresh walks both by one position: with 12 cells and 10
  // listed ids it visits 10. A result of 0 also covers a missing table or catalogue, so callers
  // may use the catalogue freely inside their loop.
  int32_t cells = SlotCellAddress(table, 0, slot)->count;
  int32_t listed = int32_t(GetCatalogueCellCount(gSlotCatalogue, 0, slot));
  return cells < listed ? cells : listed;
}

// The unlock of one item or entry whose flags do not yet say unlocked.
template <typename Met, typename None, typename Set>
void RefreshOne(Met met, None none, Set set) {
  // The two questions are independent. An entry without requirements is marked announced too, and
  // since the collectors skip that bit, it is never shown to the player as news.
  if (met()) set(kUnlocked);
  if (none()) {
    set(kAnnounced);
    set(kFromTheStart);
  }
}

// A TableA group's base entries, listed into a block taken from the top of
// the last heap for the duration of one walk.
class TableAGroupList {
 public:
  // selection_ is the first member, so the heap is already switched when the block is allocated,
  // and it is switched back only after the destructor body has freed the block. Moving the member
  // down would break that order.
  explicit TableAGroupList(int32_t group) : selection_(LastHeapIndex()) {
    SetHeapAllocMode(1);
    const uint32_t bytes = kUnlockTableAListCapacity * uint32_t(sizeof(TableAListItem));
    // The unit allocator counts in 16-byte units, so the size is rounded up: 40 bytes would become
    // 3 units.
    void* block = HeapAllocMode() ? HeapAlloc(bytes, kAllocArray)
                                  : HeapAllocUnits((bytes + kHeapUnit - 1) / kHeapUnit, kAllocArray);
    items_ = static_cast<TableAListItem*>(block);
    // Without a block the group has nothing to walk.
    if (!items_) return;
    list_ = {items_, 0, kUnlockTableAListCapacity};
    ForEachTableAEntry(&list_, kUnlockTableAListCapacity, uint16_t(group), 0);
  }
  ~TableAGroupList() {
    if (items_) HeapFree(items_, kAllocArray);
  }
  // A copy would hold the same block and free it a second time.
  TableAGroupList(const TableAGroupList&) = delete;
  TableAGroupList& operator=(const TableAGroupList&) = delete;

  // Answers 0 when the allocation failed, which keeps loops away from the null item array.
  uint32_t Count() const { return items_ ? list_.count : 0; }
  const TableAListItem& operator[](uint32_t i) const { return items_[i]; }

 private:
  // The last heap, from the top, while the list lives; restored after the
  // destructor has freed the block.
  ScopedThreadHeap selection_;
  TableAListItem* items_ = nullptr;
  TableAList list_{};
};

}  // namespace

void RefreshRecordStore() {
  RefreshItemUnlocks();
  RefreshTableAUnlocks();
}

void RefreshItemUnlocks() {
  for (int32_t slot = kFirstItemSlot; slot <= kLastItemSlot; ++slot) {
    const int32_t count = SlotItemCount(slot);
    for (int32_t k = 0; k < count; ++k) {
      const int32_t id = int32_t(GetCatalogueItemId(gSlotCatalogue, 0, slot, k));
      // Entries already unlocked are left alone, so their announced bit survives and repeated
      // refreshes do not announce them again.
      if (IsItemAlwaysAvailable(slot, id) || TestItemFlag(slot, id, kUnlocked)) continue;
      RefreshOne([&] { return ItemRequirementsMet(slot, id); },
                 [&] { return ItemHasNoRequirements(slot, id); },
                 [&](int32_t bits) { SetItemFlagBits(slot, id, bits); });
    }
  }
}

void RefreshTableAUnlocks() {
  for (int32_t group : kTableAGroups) {
    // One list per group: the block of group 1 is freed before group 2 allocates its own.
    TableAGroupList list(group);
    for (uint32_t i = 0; i < list.Count(); ++i) {
      if (!list[i].entry) continue;
      const int32_t id = TableAEntryId(*list[i].entry);
      if (IsTableAEntryAlwaysAvailable(group, id) || TestTableAFlag(group, id, kUnlocked)) continue;
      RefreshOne([&] { return TableARequirementsMet(group, id); },
                 [&] { return TableAHasNoRequirements(group, id); },
                 [&](int32_t bits) { SetTableAFlagBits(group, id, bits); });
    }
  }
}

// Announces one id per call, lowest first, so a caller repeats it until it answers 0. Returning
// early without a writer leaves the announced bits untouched, and the notices stay pending.
int32_t NextIdUnlockNotice(ServiceRequest* request) {
  const UnlockNoticeWriter writer = GetUnlockNoticeWriter();
  if (!writer) return 0;
  for (int32_t id = 0; id < records_data::kUnlockFlagIdCount; ++id) {
    // Ids that count as always set answer 1 for the announced bit as well, so they never produce a
    // notice.
    if (!TestIdFlag(id, kUnlocked) || TestIdFlag(id, kAnnounced)) continue;
    SetIdFlagBits(id, kAnnounced);
    FillNotice(writer, request, UnlockMessageId(id));
    return 1;
  }
  return 0;
}

// One call names at most seven items. With nine pending, the first call lists seven, the second
// two, and the third answers 0. The request is filled before the search begins, so only the return
// value tells whether there is something to show.
int32_t CollectItemUnlockNotice(ServiceRequest* request) {
  const UnlockNoticeWriter writer = GetUnlockNoticeWriter();
  if (!writer) return 0;
  FillListNotice(writer, request, kItemUnlockNoticeTextId);
  int32_t n = 0;
  for (int32_t slot = kFirstItemSlot; slot <= kLastItemSlot; ++slot) {
    // The listing is rebuilt for each slot before its count and entries are read; otherwise the
    // loop would walk the previous slot's listing.
    BuildCatalogueListing(gSlotCatalogue, 0, slot, 0, 0);
    const uint32_t count = GetCatalogueListCount(gSlotCatalogue);
    for (uint32_t j = 0; j < count; ++j) {
      const int32_t id = int32_t(GetEntryAtA(gSlotCatalogue, j));
      if (IsItemAlwaysAvailable(slot, id) || !TestItemFlag(slot, id, kUnlocked) ||
          TestItemFlag(slot, id, kAnnounced))
        continue;
      SetItemFlagBits(slot, id, kAnnounced);
      FormatSlotItemName(ItemTable(), UnlockNoticeText[n], kUnlockNoticeTextSize, slot, id);
      // Stopping here keeps n inside the text buffer. Items not reached keep their announced bit
      // clear and are found by the next call.
      if (++n == kUnlockNoticeEntries) return 1;
    }
  }
  return n != 0 ? 1 : 0;
}

int32_t CollectTableAUnlockNotice(ServiceRequest* request) {
  const UnlockNoticeWriter writer = GetUnlockNoticeWriter();
  if (!writer) return 0;
  FillListNotice(writer, request, kTableAUnlockNoticeTextId);
  int32_t n = 0;
  for (int32_t group : kTableAGroups) {
    TableAGroupList list(group);
    for (uint32_t i = 0; i < list.Count(); ++i) {
      if (!list[i].entry) continue;
      const int32_t id = TableAEntryId(*list[i].entry);
      if (IsTableAEntryAlwaysAvailable(group, id) || !TestTableAFlag(group, id, kUnlocked) ||
          TestTableAFlag(group, id, kAnnounced))
        continue;
      SetTableAFlagBits(group, id, kAnnounced);
      RecordDisplayUpdate(&list[i], UnlockNoticeText[n], kUnlockNoticeTextSize);
      // Returning from inside the loop still frees the group's block, through the list's
      // destructor.
      if (++n == kUnlockNoticeEntries) return 1;
    }
  }
  return n != 0 ? 1 : 0;
}
