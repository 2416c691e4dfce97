/*
 * Manages a growable array of small items that sits beside the fields and entries of the base
 * property record. The constructor and Reset share PropertyListClear, which destroys the items but
 * keeps their storage for reuse; the destructor frees that storage too. Appending grows the
 * storage on demand and reports failure as 0.
 */
#include "online/values/property_list.h"

#include <new>

#include "online/online_data.h"
#include "online/root/online_alloc.h"

PropertyList::PropertyList() { PropertyListClear(this); }

PropertyList::~PropertyList() {
  firstWord = secondWord = thirdWord = 0;
  PropertyListDestroyItems(this);
  OnlineArrayFree(this);
  PtrVectorFree(&items);
}

const PropertyFieldDescriptor* PropertyList::Schema() const { return kPropertyListSchema; }

void PropertyList::Reset() { PropertyListClear(this); }

void PropertyListClear(PropertyList* list) {
  list->firstWord = list->secondWord = list->thirdWord = 0;
  PropertyListDestroyItems(list);
  OnlineArrayFree(list);
}

void DestroyPropertyListItems(PropertyListItems* items) {
  for (uint32_t i = 0; i < items->count; ++i) items->data[i].~PropertyListItem();
  // With the count at 0 a second call destroys nothing, and the next append reuses the first slot.
  items->count = 0;
}

void PropertyListDestroyItems(PropertyList* list) { DestroyPropertyListItems(&list->items); }

PropertyListItem* PropertyListItemAt(PropertyList* list, uint32_t index) {
  return index < list->items.count ? &list->items.data[index] : nullptr;
}

uint32_t PropertyListAppendItem(PropertyList* list, const PropertyListItem* item) {
  return PropertyListItemsAppend(&list->items, item);
}

uint32_t PropertyListItemsAppend(PropertyListItems* items, const PropertyListItem* item) {
  // Grows one slot early: with capacity 16, the append at count 15 grows first.
  if (items->count + 1 >= items->capacity) {
    if (!PropertyListItemsGrow(items, 0)) return 0;
  }
  if (items->data == nullptr) return 0;
  // The slot holds no live item, so the copy is constructed, not assigned.
  new (&items->data[items->count]) PropertyListItem(*item);
  ++items->count;
  return 1;
}

uint32_t PropertyListItemsGrow(PropertyListItems* items, uint32_t step) {
  return CopyVectorGrow(items, step);
}
