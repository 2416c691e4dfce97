// Set B's catalogue (`ScreenSetBCatalogue`, the panels'
// `ScreenSetBCatalogue`): up to 500 entries (`CatalogueEntry` objects),
// a display order over them with a value text per display position, and
// its two tables, the item record table (`table`) and the item graphics set
// (`pairTable`). A frame handler of group 3 whose run brings the tables in
// and then has the entries listed; the panel factory creates it before the
// panels that show it and the host panel's destructor deletes it. Held in
// its global, null while absent.
#pragma once

#include <cstdint>

#include "engine/core/handlers.h"
#include "render/resources/handle_table.h"
#include "screens/set_b/catalogue/item_resources.h"

inline constexpr int32_t kCatalogueEntries = 500;
inline constexpr int32_t kCatalogueValueTextBytes = 16;

// One catalogue entry, asked with its display position (or an argument).
class CatalogueEntry {
 public:
  virtual ~CatalogueEntry() = default;
  virtual uint32_t Id(int32_t position) = 0;           // a key of the item record table
  virtual const char* Name(int32_t position) = 0;      // a zero-terminated text
  virtual int32_t QueryA(int32_t position) = 0;        // the entry's flag (`RegistryEntryFlag`)
  virtual int32_t Category(int32_t position) = 0;      // 7, 8 and the listed values
  virtual int32_t Value(int32_t position) = 0;         // signed
  virtual int32_t QueryWithArg(int32_t argument) = 0;  // the mark (`RegistryEntrySetMark`)
  virtual int32_t QueryB(int32_t position) = 0;
};

class ScreenSetBCatalogue;

// The entry listing of run states 8 and 9 (the game's reads the title's
// catalogue file, title_catalogue_lister.h; the boot installs it): fills
// the entries (AddCatalogueEntry) and answers 1 once done, 0 while it
// works, -1 when it failed. Without one the listing ends at once with no
// entries.
class CatalogueEntryLister {
 public:
  virtual ~CatalogueEntryLister() = default;
  virtual int32_t ListEntries(ScreenSetBCatalogue* catalogue) = 0;
  // The catalogue is being deleted (with the entries it holds).
  virtual void CatalogueDeleted(ScreenSetBCatalogue*) {}
};
extern CatalogueEntryLister* gCatalogueEntryLister;

class ScreenSetBCatalogue : public FrameHandler {
 public:
  // ScreenSetBCatalogueInit: both tables made on the last heap; run state 0.
  ScreenSetBCatalogue();
  // ScreenSetBCatalogueDestroy: the entries, then both tables, deleted.
  ~ScreenSetBCatalogue() override;
  void Run() override;  // CatalogueRun

  ItemRecordTable* table = nullptr;
  ItemGraphicsSet* pairTable = nullptr;
  int32_t tablesOnly = 0;
  int32_t runState = 0;
  CatalogueEntry* entries[kCatalogueEntries] = {};
  char valueTexts[kCatalogueEntries][kCatalogueValueTextBytes] = {};
  int32_t displayOrder[kCatalogueEntries] = {};
  int32_t displayOrderCount = 0;
  int32_t listingWord = 0;
  int32_t entryCount = 0;
  int32_t wordA = 0;  // the registry's `dirty` word
};

// Null while absent.
extern ScreenSetBCatalogue* gScreenSetBCatalogue;

// Creates the catalogue when there is none (null when there is no room).
void EnsureCatalogue();
ScreenSetBCatalogue* ScreenSetBCatalogueDelete(ScreenSetBCatalogue* cat, uint32_t flags);
// The deleting destructor on the global, which is cleared.
void DeleteCatalogue();
// Adds an entry (the catalogue owns it from then on); false when full.
bool AddCatalogueEntry(ScreenSetBCatalogue* cat, CatalogueEntry* entry);

void CatalogueReset(ScreenSetBCatalogue* cat);
void CatalogueRun(ScreenSetBCatalogue* cat);
int32_t CatalogueSettled(const ScreenSetBCatalogue* cat);
int32_t CatalogueShowsNothing(const ScreenSetBCatalogue* cat);
void CatalogueOrderByCategories(ScreenSetBCatalogue* cat, const int32_t* list, int32_t n);
int32_t CatalogueHasCategories(ScreenSetBCatalogue* cat, const int32_t* list, int32_t n);
int32_t CatalogueHasCategory(ScreenSetBCatalogue* cat, int32_t value);
// The first n display positions rearranged to follow the keys; without
// room for its two arrays the order is kept.
void CatalogueOrderByKeys(ScreenSetBCatalogue* cat, const int16_t* keys, int32_t n);
void CatalogueSortByName(ScreenSetBCatalogue* cat);
void CatalogueSortByValue(ScreenSetBCatalogue* cat);
void CatalogueFormatValueText(ScreenSetBCatalogue* cat, int32_t position);

// The access helpers by display position; an unchecked position or a
// missing entry answers null / 0 (a position outside the display order or
// a null catalogue included).
CatalogueEntry* CatalogueEntryAt(const ScreenSetBCatalogue* cat, int32_t position);
uint32_t CatalogueEntryId(const ScreenSetBCatalogue* cat, int32_t position);
const char* CatalogueEntryName(const ScreenSetBCatalogue* cat, int32_t position);
int32_t CatalogueEntryQueryA(const ScreenSetBCatalogue* cat, int32_t position);
int32_t CatalogueEntryQueryWithArg(const ScreenSetBCatalogue* cat, int32_t position, int32_t x);
int32_t CatalogueEntryQueryB(const ScreenSetBCatalogue* cat, int32_t position);
int32_t CatalogueEntryIsUnmarked(const ScreenSetBCatalogue* cat, int32_t position);
// The table helpers (the item record table's look-ups; 9999 / 0 without a
// table).
uint16_t CatalogueTableValue(const ScreenSetBCatalogue* cat, uint32_t key, int32_t column);
uint16_t CatalogueTableLastValue(const ScreenSetBCatalogue* cat, uint32_t key);
int32_t CatalogueTableLastValueSet(const ScreenSetBCatalogue* cat, uint32_t key);
int32_t CatalogueTableHasKey(const ScreenSetBCatalogue* cat, uint32_t key);
HandleRef* CataloguePairLookup(HandleRef* out, const ScreenSetBCatalogue* cat, uint32_t key);
HandleRef* CatalogueDefaultPair(HandleRef* out, const ScreenSetBCatalogue* cat);
