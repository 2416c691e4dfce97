// The item builder over the selection holder's lists: consecutive item
// records from the members of one selection. The selection holder is the
// game data's table object (gSlotDataTables) and its selection area the
// presets (CountSelections). This is the part the game state uses; the
// selection lists' own editing belongs to the front end.
#pragma once

#include <cstdint>

struct SlotCatalogue;
struct SlotDataTables;

// Fills the records of the members of selection `selection` in order, 100
// bytes apart: members 0..9 go to records 0..9, the eleventh to record 10 +
// offset when that lies inside the eleven-record array (later members are
// not written). Each record is initialised, takes the member's category
// and item id and the catalogue item's leading 40 bytes (row 0, the
// category's cell). Answers 0 without a catalogue, 1 otherwise.
int32_t BuildRecordsFromSelectionList(const SlotDataTables* area, uint8_t* records,
                                      const SlotCatalogue* catalogue, int32_t selection, int32_t group,
                                      int32_t subgroup, int32_t offset);
