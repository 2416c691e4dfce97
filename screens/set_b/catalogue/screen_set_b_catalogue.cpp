/*
 * Loads the catalogue's two tables, has its entries listed, and then serves them in a chosen
 * display order. CatalogueRun advances a state machine by one step per call, and CatalogueReset
 * starts it. Two kinds of index are in use: an entry number is a slot in `entries`, while a
 * display position is a slot in `displayOrder`, which holds entry numbers. The ordering functions
 * write `displayOrder`, and the access helpers read through it, so nothing can be reached by
 * position until an order has been built.
 */
#include "screens/set_b/catalogue/screen_set_b_catalogue.h"

#include <algorithm>
#include <cstring>

#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/core/thread_heap.h"
#include "engine/text/string_utils.h"
#include "screens/set_b/set_b_data.h"

namespace sbd = set_b_data;

// EnsureCatalogue sets it; both DeleteCatalogue and the destructor clear it.
ScreenSetBCatalogue* gScreenSetBCatalogue = nullptr;
// Not deleted here. When null, CatalogueRun treats the listing as finished.
CatalogueEntryLister* gCatalogueEntryLister = nullptr;

namespace {

constexpr HandlerGroup kCatalogueGroup = 3;

// Checks against the array size as well as the count, so a position that passes can also index
// `valueTexts`.
bool InOrder(const ScreenSetBCatalogue* cat, int32_t position) {
  return cat != nullptr && position >= 0 && position < cat->displayOrderCount && position < kCatalogueEntries;
}

// Takes an entry number, not a display position. If displayOrder[2] is 5, position 2 shows
// entries[5]. A slot that was not filled answers null.
CatalogueEntry* EntryNumbered(const ScreenSetBCatalogue* cat, int32_t number) {
  if (cat == nullptr || number < 0 || number >= kCatalogueEntries) return nullptr;
  return cat->entries[number];
}

}  // namespace

ScreenSetBCatalogue::ScreenSetBCatalogue() : FrameHandler(kCatalogueGroup, 1) {
  ScopedThreadHeap heap{LastHeapIndex()};
  table = NewHeapObject<ItemRecordTable>();
  pairTable = NewHeapObject<ItemGraphicsSet>();
}

// The lister is told first, while the entries and tables still exist. The global is cleared only
// if it points at this object, so deleting another catalogue leaves it alone.
ScreenSetBCatalogue::~ScreenSetBCatalogue() {
  if (gCatalogueEntryLister != nullptr) gCatalogueEntryLister->CatalogueDeleted(this);
  for (CatalogueEntry*& e : entries) {
    DeleteHeapObject(e, 1);
    e = nullptr;
  }
  DeleteHeapObject(pairTable, 1);
  pairTable = nullptr;
  DeleteHeapObject(table, 1);
  table = nullptr;
  if (gScreenSetBCatalogue == this) gScreenSetBCatalogue = nullptr;
}

void ScreenSetBCatalogue::Run() { CatalogueRun(this); }

// Does nothing when a catalogue exists. A new one is in run state 0, which CatalogueRun ignores,
// so no loading begins until CatalogueReset.
void EnsureCatalogue() {
  if (gScreenSetBCatalogue == nullptr) gScreenSetBCatalogue = NewHeapObject<ScreenSetBCatalogue>();
}

ScreenSetBCatalogue* ScreenSetBCatalogueDelete(ScreenSetBCatalogue* cat, uint32_t flags) {
  return DeleteHeapObject(cat, flags);
}

void DeleteCatalogue() {
  ScreenSetBCatalogueDelete(gScreenSetBCatalogue, 1);
  gScreenSetBCatalogue = nullptr;
}

// On false the entry was not stored, and the caller still has to deal with it.
bool AddCatalogueEntry(ScreenSetBCatalogue* cat, CatalogueEntry* entry) {
  if (cat == nullptr || entry == nullptr || cat->entryCount >= kCatalogueEntries) return false;
  cat->entries[cat->entryCount++] = entry;
  return true;
}

// Restarts at the table load. The table objects and the value texts are left in place.
// `tablesOnly` is cleared too, so a caller that wants it must set it after the reset and before
// state 2 has passed.
void CatalogueReset(ScreenSetBCatalogue* cat) {
  if (cat == nullptr) return;
  // The old entries are forgotten, not deleted (their owner keeps them).
  std::memset(cat->displayOrder, 0, sizeof(cat->displayOrder));
  std::memset(cat->entries, 0, sizeof(cat->entries));
  cat->displayOrderCount = 0;
  cat->listingWord = 0;
  cat->entryCount = 0;
  cat->tablesOnly = 0;
  cat->runState = 1;
}

// The usual path is 1, 2, 3, 4, 8, 10, with 11 for a failed listing. States 2 and 4 wait by
// returning unchanged until the resource is ready, so a load that is still under way is polled
// again on the next call.
void CatalogueRun(ScreenSetBCatalogue* cat) {
  if (cat == nullptr) return;
  switch (cat->runState) {
    case 1:
      LoadItemRecordTable(cat->table);
      cat->runState = 2;
      break;
    case 2:
      // A missing table has nothing to wait for.
      if (cat->table != nullptr && cat->table->ready.load() == 0) return;
      // With `tablesOnly` at 1 the run ends here: the graphics set is not requested and no entries
      // are listed.
      cat->runState = cat->tablesOnly == 1 ? 10 : 3;
      break;
    case 3:
      LoadItemGraphicsSet(cat->pairTable);
      cat->runState = 4;
      break;
    case 4:
      if (cat->pairTable != nullptr && cat->pairTable->ready.load() == 0) return;
      cat->runState = 8;
      break;
    case 5:
    case 6:
      cat->runState = 8;
      break;
    case 8:
    case 9: {
      // An answer of 0 matches neither test below, so the state stays and the lister is asked
      // again on the next call.
      const int32_t answer = gCatalogueEntryLister != nullptr ? gCatalogueEntryLister->ListEntries(cat) : 1;
      if (answer > 0) {
        cat->runState = 10;
        EngineLog().debug(LOGLINE_SET_B_CATALOGUE_LISTED({}), cat->entryCount);
      }
      if (answer < 0) {
        cat->runState = 11;
        EngineLog().debug(LOGLINE_SET_B_CATALOGUE_FAILED);
      }
      break;
    }
    default:
      break;
  }
}

// A null catalogue is not settled, yet CatalogueShowsNothing answers 1 for it; a caller that waits
// for this answer needs a catalogue. A failed listing, state 11, does count as settled.
int32_t CatalogueSettled(const ScreenSetBCatalogue* cat) {
  if (cat == nullptr) return 0;
  return cat->runState == 7 || cat->runState == 10 || cat->runState == 11 ? 1 : 0;
}

int32_t CatalogueShowsNothing(const ScreenSetBCatalogue* cat) {
  if (cat == nullptr) return 1;
  return cat->runState == 7 || cat->runState == 11 || cat->entryCount == 0 ? 1 : 0;
}

// Positions follow the entry numbers, not the order of `list`. For entries of categories 7, 8, 7
// and the list {7}, the order becomes {0, 2} with a count of 2. A null list leaves the order
// empty.
void CatalogueOrderByCategories(ScreenSetBCatalogue* cat, const int32_t* list, int32_t n) {
  if (cat == nullptr) return;
  std::memset(cat->displayOrder, 0, sizeof(cat->displayOrder));
  cat->displayOrderCount = 0;
  if (list == nullptr) return;
  for (int32_t e = 0; e < cat->entryCount; ++e) {
    CatalogueEntry* entry = EntryNumbered(cat, e);
    if (entry == nullptr) continue;
    for (int32_t k = 0; k < n; ++k) {
      // A list that names a category twice lists its entries twice, up to
      // the order's size.
      if (entry->Category(e) == list[k] && cat->displayOrderCount < kCatalogueEntries)
        cat->displayOrder[cat->displayOrderCount++] = e;
    }
  }
}

int32_t CatalogueHasCategories(ScreenSetBCatalogue* cat, const int32_t* list, int32_t n) {
  if (cat == nullptr || list == nullptr || cat->entryCount == 0) return 0;
  int32_t found = 0;
  for (int32_t e = 0; e < cat->entryCount; ++e) {
    CatalogueEntry* entry = EntryNumbered(cat, e);
    if (entry == nullptr) continue;
    for (int32_t k = 0; k < n; ++k) found += entry->Category(e) == list[k] ? 1 : 0;
  }
  return found != 0 ? 1 : 0;
}

int32_t CatalogueHasCategory(ScreenSetBCatalogue* cat, int32_t value) {
  return CatalogueHasCategories(cat, &value, 1);
}

// Each key pulls the first entry whose column 0 value equals it. With the order {4, 9, 2}, values
// 30, 10, 20 and keys {10, 20, 30}, the result is {9, 2, 4}. The display count is not changed.
void CatalogueOrderByKeys(ScreenSetBCatalogue* cat, const int16_t* keys, int32_t n) {
  if (cat == nullptr || keys == nullptr || n <= 0) return;
  n = std::min(n, kCatalogueEntries);
  ScopedThreadHeap heap{LastHeapIndex()};
  auto* before = static_cast<int32_t*>(AllocHeapBlock(uint32_t(n) * 4u, kAllocArray));
  auto* after = static_cast<int32_t*>(AllocHeapBlock(uint32_t(n) * 4u, kAllocArray));
  // Without room for the arrays the order stays as it is.
  if (before != nullptr && after != nullptr) {
    // A key that matches no entry keeps this 0, which is entry number 0.
    std::memset(after, 0, size_t(n) * 4u);
    std::memcpy(before, cat->displayOrder, size_t(n) * 4u);
    for (int32_t k = 0; k < n; ++k) {
      for (int32_t j = 0; j < n; ++j) {
        CatalogueEntry* entry = EntryNumbered(cat, before[j]);
        if (entry == nullptr) continue;
        // The 16-bit value is read as signed to compare with the keys. An entry without a record
        // reads 9999, so a key of 9999 would pick it.
        const int16_t key = int16_t(ItemRecordValue(cat->table, entry->Id(j), 0));
        if (key == keys[k]) {
          after[k] = before[j];
          // The first match wins. The entry is not marked as used, so a key given twice places the
          // same entry twice.
          break;
        }
      }
    }
    std::memcpy(cat->displayOrder, after, size_t(n) * 4u);
  }
  if (before != nullptr) HeapFree(before, kAllocArray);
  if (after != nullptr) HeapFree(after, kAllocArray);
}

// Case is ignored, and a missing entry sorts as an empty name. std::sort does not keep equal
// elements in their earlier order, so names that compare equal may change places.
void CatalogueSortByName(ScreenSetBCatalogue* cat) {
  if (cat == nullptr) return;
  const int32_t n = std::clamp(cat->displayOrderCount, 0, kCatalogueEntries);
  std::sort(cat->displayOrder, cat->displayOrder + n, [cat](int32_t a, int32_t b) {
    CatalogueEntry* ea = EntryNumbered(cat, a);
    CatalogueEntry* eb = EntryNumbered(cat, b);
    return CompareStringsNoCase(ea != nullptr ? ea->Name(a) : "", eb != nullptr ? eb->Name(b) : "") < 0;
  });
}

// Largest value first, with a missing entry counted as 0. The comparison must stay strict, because
// std::sort requires that equal values compare false both ways.
void CatalogueSortByValue(ScreenSetBCatalogue* cat) {
  if (cat == nullptr) return;
  const int32_t n = std::clamp(cat->displayOrderCount, 0, kCatalogueEntries);
  std::sort(cat->displayOrder, cat->displayOrder + n, [cat](int32_t a, int32_t b) {
    CatalogueEntry* ea = EntryNumbered(cat, a);
    CatalogueEntry* eb = EntryNumbered(cat, b);
    return (ea != nullptr ? ea->Value(a) : 0) > (eb != nullptr ? eb->Value(b) : 0);
  });
}

// The text is a snapshot stored by display position. After the order changes, it has to be
// formatted again or it will belong to the entry that stood there before.
void CatalogueFormatValueText(ScreenSetBCatalogue* cat, int32_t position) {
  CatalogueEntry* entry = CatalogueEntryAt(cat, position);
  if (entry == nullptr) return;
  FormatString(cat->valueTexts[position], kCatalogueValueTextBytes, sbd::kValueTextFormat,
               entry->Value(position), sbd::kValueTextUnit);
}

// The common lookup behind the helpers below: position to entry number, then to the entry. Each
// helper relies on its null answer for bad positions.
CatalogueEntry* CatalogueEntryAt(const ScreenSetBCatalogue* cat, int32_t position) {
  return InOrder(cat, position) ? EntryNumbered(cat, cat->displayOrder[position]) : nullptr;
}

uint32_t CatalogueEntryId(const ScreenSetBCatalogue* cat, int32_t i) {
  CatalogueEntry* e = CatalogueEntryAt(cat, i);
  return e != nullptr ? e->Id(i) : 0;
}
// Answers null for a missing entry, not an empty text, so check it before using it as a string.
const char* CatalogueEntryName(const ScreenSetBCatalogue* cat, int32_t i) {
  CatalogueEntry* e = CatalogueEntryAt(cat, i);
  return e != nullptr ? e->Name(i) : nullptr;
}
int32_t CatalogueEntryQueryA(const ScreenSetBCatalogue* cat, int32_t i) {
  CatalogueEntry* e = CatalogueEntryAt(cat, i);
  return e != nullptr ? e->QueryA(i) : 0;
}
// `i` only selects the entry; the entry itself receives `x`, not its position.
int32_t CatalogueEntryQueryWithArg(const ScreenSetBCatalogue* cat, int32_t i, int32_t x) {
  CatalogueEntry* e = CatalogueEntryAt(cat, i);
  return e != nullptr ? e->QueryWithArg(x) : 0;
}
int32_t CatalogueEntryQueryB(const ScreenSetBCatalogue* cat, int32_t i) {
  CatalogueEntry* e = CatalogueEntryAt(cat, i);
  return e != nullptr ? e->QueryB(i) : 0;
}
int32_t CatalogueEntryIsUnmarked(const ScreenSetBCatalogue* cat, int32_t i) {
  CatalogueEntry* e = CatalogueEntryAt(cat, i);
  if (e == nullptr) return 0;
  if (e->Category(i) == 7) return 1;
  return e->Category(i) == 8 ? 1 : 0;
}

// Takes an item key, such as CatalogueEntryId returns, not a display position. A null catalogue
// passes a null table on, and the lookup then gives its no-record answer; the next three helpers
// work the same way.
uint16_t CatalogueTableValue(const ScreenSetBCatalogue* cat, uint32_t key, int32_t column) {
  return ItemRecordValue(cat != nullptr ? cat->table : nullptr, key, column);
}
uint16_t CatalogueTableLastValue(const ScreenSetBCatalogue* cat, uint32_t key) {
  return ItemRecordLastValue(cat != nullptr ? cat->table : nullptr, key);
}
int32_t CatalogueTableLastValueSet(const ScreenSetBCatalogue* cat, uint32_t key) {
  return ItemRecordHasLastValue(cat != nullptr ? cat->table : nullptr, key);
}
int32_t CatalogueTableHasKey(const ScreenSetBCatalogue* cat, uint32_t key) {
  return ItemRecordTableContains(cat != nullptr ? cat->table : nullptr, key);
}
// Returns `out` itself so the call can be used inside an expression. An unknown key yields element
// 0's reference, and a null catalogue an empty one.
HandleRef* CataloguePairLookup(HandleRef* out, const ScreenSetBCatalogue* cat, uint32_t key) {
  ItemGraphicsEntry(out, cat != nullptr ? cat->pairTable : nullptr, key);
  return out;
}
HandleRef* CatalogueDefaultPair(HandleRef* out, const ScreenSetBCatalogue* cat) {
  ItemGraphicsDefaultEntry(out, cat != nullptr ? cat->pairTable : nullptr);
  return out;
}
