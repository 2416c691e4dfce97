/*
 * Builds an item's display name from two texts, one for its kind, chosen by slot and by rank or
 * class, and one for its own name from the catalogue. If the catalogue entry, the item record, the
 * text table or the kind is missing, the buffer is left untouched, so the caller should give it a
 * valid content beforehand.
 */
#include "engine/slots/slot_item_name.h"

#include "engine/slots/slot_catalogue.h"
#include "engine/slots/slot_table.h"
#include "engine/slots/slot_tuning_data.h"
#include "engine/text/string_utils.h"
#include "engine/text/text_table.h"

namespace {

// Kind text ids of slots 1..7 by rank index 0..4.
constexpr uint32_t kKindTextIds[7][5] = {
    {25039, 25040, 25041, 25042, 25043}, {25064, 25065, 25066, 25067, 25068},
    {25034, 25035, 25036, 25037, 25038}, {25049, 25050, 25051, 25052, 25053},
    {25044, 25045, 25046, 25047, 25048}, {25059, 25060, 25061, 25062, 25063},
    {25054, 25055, 25056, 25057, 25058},
};

}  // namespace

uint32_t SlotItemKindTextId(int32_t slot, uint32_t rankIndex, uint32_t classByte) {
  // Slot 3 with rank index 2 reads kKindTextIds[2][2], which is 25036; a rank index above 4 gives
  // 0, meaning no text.
  if (slot >= 1 && slot <= 7) return rankIndex <= 4 ? kKindTextIds[slot - 1][rankIndex] : 0;
  if (slot == 8) return 25069;
  if (slot == 9) return 25070;
  if (slot == 10) return classByte == 0 ? 25071 : 25072;
  return 0;
}

void FormatSlotItemName(SlotTable* table, char* buffer, uint32_t bufferSize, int32_t slot, int32_t id) {
  if (!buffer || !gSlotCatalogue || slot < 0 || slot > 10) return;
  const uint8_t* entry = FindRecord12At(gSlotCatalogue, 0, slot, id);
  if (!entry) return;
  SlotItemRecord* item = FindSlotItemRecord(table, 0, slot, id);
  if (!item || !gTextTable) return;
  uint32_t kindId = SlotItemKindTextId(slot, item->rankIndex, item->classByte);
  // Slot 0 passes the range check above but has no kind text, so it ends here at the latest.
  if (kindId == 0) return;
  const char* nameText = gTextTable->GetText(CatalogueItemNameTextId(entry));
  const char* kindText = gTextTable->GetText(kindId);
  FormatString(buffer, bufferSize, kSlotItemNameFormat, kindText, nameText);
}
