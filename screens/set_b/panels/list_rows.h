// What the set-B list panels (the shops and the owned-item lists) share in
// drawing their eight visible rows and header numbers: the row tables'
// records hidden, a row's two looks, the header's position and count texts,
// the texts a refresh writes (kept per table, as the game keeps them in its
// own writable data, so the scene never points into a panel that is gone),
// the selected-entry rule and the money clamp.
#pragma once

#include <cstdint>

#include "screens/set_b/panels/entry_collectors.h"
#include "screens/set_b/set_b_data.h"
#include "screens/set_common/list_state.h"

class Object2D;
class ScreenSetBPanel;
class SpriteView;

// The texts one row table's refresh writes.
struct ListRowTexts {
  char position[set_b_data::kHeaderTextBytes];
  char count[set_b_data::kHeaderTextBytes];
  char values[set_b_data::kListRows][32];
};
// The texts of the table whose rows start at the record (one set per table).
ListRowTexts* ListRowTextsFor(int32_t firstRowRecord);

// Every non-negative record of the eight rows hidden.
void HideListRows(Object2D* d, int32_t firstRowRecord);
// The header number written with the number format into its buffer and
// shown as the record's text.
void ShowListHeaderNumber(Object2D* d, int32_t record, char* buffer, int32_t value);
// Row k's two looks: the normal look hidden while the row is highlighted,
// the highlight look shown then, in grey (pulse, pulse, pulse) times scale.
void ShowListRowLooks(Object2D* d, const set_b_data::ShopRowRecords& row, int32_t highlighted, float pulse);
// The index of the entry under the cursor; outside 0..999 entry 0.
int32_t SelectedListEntryIndex(const ListState& list);
// A debit or credit kept inside 0..999,999,900.
int32_t ClampMoney(int64_t money);

// The sort mode after `mode` of `modes` orders, wrapping to the first.
int32_t NextSortMode(int32_t mode, int32_t modes);
// The list words of the item lists: wrapping rows, the rows and margins of
// the row table.
ListState ItemListWords(int32_t count, int32_t row, int32_t first);
// The colours of one item row's picture, name, value and badge.
struct ItemRowTints {
  const float* picture;
  const float* name;
  const float* value;
  const float* badge;
};
// One item row: its looks, then the item's picture, name, value (written
// into `valueText`) and grade badge, each shown in its colour.
void ShowItemListRow(Object2D* d, const set_b_data::ShopRowRecords& row, int32_t highlighted, float pulse,
                     SpriteView* picture, int32_t nameTextId, int32_t value, char (&valueText)[32],
                     SpriteView* badge, const ItemRowTints& tints);
// An item list's header: its layers shown, the list kind's picture and the
// kind's name in both title records.
void ShowItemListHeader(Object2D* d, const int32_t (&layers)[2], int32_t picture, const int32_t (&titles)[2],
                        int32_t listKind);
// The header picture and every row's picture and badge in the slot table.
void AddItemListPictures(ScreenSetBPanel* panel, int32_t headerPicture, int32_t firstRowRecord);
// A list's place as a panel kind's words keep it: the item and mark words,
// and the cursor row and offset (both 0 when no entry was kept or the list
// no longer has the kept count).
struct KeptListPlace {
  int32_t item, mark, row, first;
};
KeptListPlace LoadKeptListPlace(int32_t panelKind, int32_t entryCount);
// The cursor stepped down from the top (the list set to `topWords`) onto
// entry `index`; nothing when it is there already.
void StepListCursorTo(ScreenSetBPanel* panel, const ListState& topWords, int32_t index);
// An item list's place kept in the panel's words for its return: the
// selected entry's item and mark, the entry count, the cursor row and the
// scroll offset.
void SaveItemListPlace(ScreenSetBPanel* panel, const ItemPair& selected, int32_t entryCount);
// The kept place brought back on a list of `entryCount` entries: its row
// and offset when an entry was kept and the count is the same, then the
// cursor moved down onto the kept entry (the same item and mark).
void RestoreItemListPlace(ScreenSetBPanel* panel, const ItemPair (&entries)[set_b_data::kListEntries],
                          int32_t entryCount);
