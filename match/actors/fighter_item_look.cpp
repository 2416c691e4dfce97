/*
 * Works out a tint for each item place of a fighter and applies it to the actor's own model and to
 * the models its SUBM task holds. FighterItemTints chooses the source place by place: own items,
 * once loaded, are the sole source for a builtId outside the valid categories, while a valid
 * category tries the player's stored set first and then the catalogue. ApplyFighterItemLook
 * gathers the tints once and hands the same set to every model, so they all agree.
 */
#include "match/actors/fighter_item_look.h"

#include <cstring>

#include "base/blob.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/records/actor_records.h"
#include "engine/records/record_store_blocks.h"
#include "engine/records/slot_records.h"
#include "engine/records/state_records.h"
#include "engine/slots/category_ids.h"
#include "engine/slots/fighter_own_items.h"
#include "engine/slots/slot_catalogue.h"
#include "engine/slots/slot_entry_lookup.h"
#include "match/actors/actor.h"
#include "match/contacts/task_subm.h"
#include "render/models/skeleton_model.h"

namespace {

// Byte 0 does not count: {255, 0, 0, 0} with mode 0 is no colour, while a non-zero mode makes a
// tint of any bytes.
bool HasColour(const uint8_t c[4], int32_t mode) { return mode != 0 || c[1] != 0 || c[2] != 0 || c[3] != 0; }
int32_t ModeOf(uint8_t methods) { return (methods & CatalogueExtraLayout::kRecolourShiftBit) != 0 ? 1 : 0; }

// The player's stored item set of its category: the record of the place
// wearing the item, when the set passes its check.
bool StoredTint(int32_t category, int32_t place, int32_t id, ItemTint* out) {
  const uint8_t* sets = GetPlayerStateRecords();
  if (sets == nullptr || category < 0 || category >= PlayerStateRecordLayout::kCount) return false;
  const uint8_t* stored = sets + size_t(category) * PlayerStateRecordLayout::kSize;
  if (CheckPlayerStateRecord(stored) == 0) return false;
  uint8_t items[kItemRecords11Size];
  CopyPlayerStateRecordItems(items, stored, 0);
  for (size_t k = 0; k < kItemRecordCount; ++k) {
    const uint8_t* r = ItemRecordAt(items, k);
    if (r[ItemRecordLayout::kCategory] != place) continue;
    // A negative id accepts whatever item the place wears; otherwise the id is compared in its low
    // 16 bits, the width the record stores.
    if (id >= 0 && LoadBE16(r + ItemRecordLayout::kItemId) != uint16_t(id)) continue;
    std::memcpy(out->colour, r + ItemRecordLayout::kColours, 4);
    out->mode = ModeOf(r[ItemRecordLayout::kRecolourMethods]);
    // The first matching record decides: if it has no colour, later records are not tried and the
    // caller turns to the catalogue.
    return HasColour(out->colour, out->mode);
  }
  return false;
}

// The catalogue's colour of the item (the place's first for -1), stored
// x, y, z, w and taken w, x, y, z as an item record takes it.
bool CatalogueTint(int32_t place, int32_t id, ItemTint* out) {
  const uint8_t* e = FindCatalogueExtraAt(gSlotCatalogue, 0, place, id);
  if (e == nullptr) return false;
  // Byte 16 goes to the front so that w lands in the byte HasColour ignores.
  const uint8_t colour[4] = {e[16], e[13], e[14], e[15]};
  std::memcpy(out->colour, colour, 4);
  out->mode = ModeOf(e[CatalogueExtraLayout::kRecolourMethods]);
  return HasColour(out->colour, out->mode);
}

}  // namespace

// Places count from 1, so itemIds needs one element more than there are places, and element 0 is
// left unwritten.
ItemTintSet FighterItemTints(int32_t tableIndex, int32_t itemIds[kItemTintPlaces + 1]) {
  ItemTintSet set;
  SlotEntryTableEntry entry{};
  const bool known = ReadActorTableEntry(tableIndex, &entry);
  const int32_t builtId = GetEntryBuiltId(tableIndex);
  const FighterOwnItems* own = IsValidCategory(builtId) ? nullptr : LoadedFighterOwnItems(builtId);
  for (int32_t place = 1; place <= kItemTintPlaces; ++place) {
    const int32_t id = known ? GetEntrySlotItemId(&entry, place) : -1;
    itemIds[place] = id;
    ItemTint tint{};
    if (own != nullptr) {
      if (const FighterOwnItem* item = own->OfPlace(place)) {
        std::memcpy(tint.colour, item->colour, 4);
        tint.mode = item->mode;
        set.has[place] = HasColour(tint.colour, tint.mode);
      }
    } else if (IsValidCategory(builtId)) {
      set.has[place] = StoredTint(builtId, place, id, &tint);
    }
    // With own items loaded, a place they leave uncoloured stays untinted; while they are not
    // loaded, own is null and the catalogue fills in.
    if (!set.has[place] && own == nullptr) set.has[place] = CatalogueTint(place, id, &tint);
    // A lookup that answers false may already have written into tint, so it is copied only when
    // the place has a colour.
    if (set.has[place]) set.tint[place] = tint;
  }
  return set;
}

int32_t ApplyFighterItemLook(Actor* actor) {
  if (actor == nullptr) return 0;
  const int32_t builtId = GetEntryBuiltId(actor->tableIndex);
  if (!IsValidCategory(builtId) && builtId >= 0) {
    const FighterItemsState state = FighterOwnItemsState(builtId);
    // The state only selects a log line; tinting goes ahead in either case.
    if (state == FighterItemsState::kFailed)
      EngineLog().error(LOGLINE_FIGHTER_DEFAULT_ITEMS({}) "{}", actor->tableIndex,
                        FighterOwnItemsFault(builtId));
    else if (state == FighterItemsState::kLoading)
      EngineLog().warn(LOGLINE_FIGHTER_DEFAULT_ITEMS({}) "its data file has not arrived yet",
                       actor->tableIndex);
  }
  int32_t ids[kItemTintPlaces + 1];
  const ItemTintSet set = FighterItemTints(actor->tableIndex, ids);
  int32_t tinted = TintModelItemColours(actor->skeletonModel, set);
  if (TaskSUBM* subm = GetTaskSUBM(&actor->taskRoot))
    for (uint32_t i = 0; i < subm->EntryCount(); ++i)
      tinted += TintModelItemColours(subm->begin[i].skeleton, set);
  for (int32_t place = 1; place <= kItemTintPlaces; ++place) {
    if (!set.has[place]) continue;
    const uint8_t* c = set.tint[place].colour;
    EngineLog().debug(LOGLINE_FIGHTER_WEARS({}, {}, {}) "{:02X}{:02X}{:02X}{:02X}" LOGLINE_FIGHTER_ITEM_MODE
                                                        "{}",
                      actor->tableIndex, ids[place], place, c[0], c[1], c[2], c[3], set.tint[place].mode);
  }
  return tinted;
}
