// Item slot tables (`ItemSlotGroups`): the drawing module keeps its
// textures and render items in two groups of fixed-size tables of item
// pointers, each slot with an ownership word. A group is built from
// creation records (table, kind, format, size, render mode, heap) and torn
// down group by group or both at once. Items are owned TGA images (kind 0)
// or render items (kind 1, texture objects). An image handed to a graphics
// resource (the renderer target) belongs to that resource from then on, and
// the table no longer releases it; a render item's texture is shared with
// the resource instead (see BindItemSlotToRenderer).
//
// The character skin's texture set is a pair of these groups
// (render/appearance/character_skin.h).
#pragma once

#include <cstdint>

class GraphicsObject;
class GraphicsResource;

inline constexpr uint32_t kItemTableFresh = 2;  // no item made yet
inline constexpr uint32_t kItemKindImage = 0;   // owned TGA images
inline constexpr uint32_t kItemKindRender = 1;  // render items

struct ItemSlotTable {
  uint32_t kind = kItemTableFresh;
  int32_t format = -1;
  int32_t slotCount = 0;
  GraphicsObject** items = nullptr;  // array kind; 0 = empty slot
  uint32_t* owned = nullptr;         // 1 = the table deletes the item on release
};

struct ItemSlotGroups {
  int32_t groupOneBase = 0;  // group 1's first table number for the lookups
  int32_t tableCount[2] = {};
  int32_t slotsPerTable[2] = {};
  ItemSlotTable* tables[2] = {};  // array kind, or null
};

// One creation record as the drawing module passes it.
struct ItemCreationRecord {
  int32_t table;
  uint32_t kind;
  int32_t format;
  uint32_t width;
  uint32_t height;
  uint32_t renderMode;
  uint32_t heap;
};

void InitItemSlotGroups(ItemSlotGroups* groups);
// Group g (0 or 1): n tables of s slots, then one item per record in the
// first empty slot of the record's table. A table array the heap cannot
// give leaves the group without tables and the records unused; a record
// naming a table outside 0..n-1 is skipped.
void BuildItemSlotGroup(ItemSlotGroups* groups, int32_t g, int32_t n, int32_t s, int32_t m,
                        const ItemCreationRecord* records);
// n empty slots, each owned.
void InitItemSlotTable(ItemSlotTable* table, int32_t n);
// The first record decides the table's kind and format; one item of that
// kind in the first empty slot, made on the given heap with the given
// render mode (both restored). Nothing for a full table or another kind.
void FillItemSlot(ItemSlotTable* table, uint32_t kind, int32_t format, uint32_t width, uint32_t height,
                  uint32_t renderMode, uint32_t heap);
// Group 1's tables are numbered from groupOneBase. Null / -1 outside the
// group, its tables or the table's slots.
GraphicsObject* GetItemSlotItem(const ItemSlotGroups* groups, int32_t g, int32_t t, int32_t j);
int32_t GetItemSlotTableFormat(const ItemSlotGroups* groups, int32_t g, int32_t t);
// Names the item with the 16 bytes and binds it as entry `entryWord` of
// the target. An image is handed over: the target keeps it and the slot is
// no longer owned (a slot handed over binds nothing more; a target that
// cannot keep the image deletes it, and the slot is then emptied). A render
// item stays the table's: the target gets a render item of its own over the
// same texture, with a reference of its own and the same name (nothing
// without a texture). Nothing for an empty or unknown slot.
void BindItemSlotToRenderer(ItemSlotGroups* groups, int32_t g, int32_t t, int32_t j, const uint8_t source[16],
                            int32_t entryWord, GraphicsResource* target);
// Owned items released and deleted, the arrays freed, the table fresh.
void ReleaseItemSlotTable(ItemSlotTable* table);
void ReleaseItemSlotGroup(ItemSlotGroups* groups, int32_t g);
void ReleaseItemSlotGroups(ItemSlotGroups* groups);
