// PropertyList: a property record that also carries two 32-bit words, a list
// of small items and a further word; the front end creates, clears and
// destroys them, the request layer reads them.
#pragma once

#include <cstdint>

#include "online/online_array.h"
#include "online/values/property_record.h"

class PropertyListItem {
 public:
  PropertyListItem() = default;
  PropertyListItem(const PropertyListItem& other) = default;
  PropertyListItem& operator=(const PropertyListItem& other) = default;
  virtual ~PropertyListItem() = default;  // destroys nothing

  uint32_t firstWord = 0xFFFFFFFFu;
  uint8_t byte = 0;
  uint32_t secondWord = 4;
  uint32_t thirdWord = 0;
};

using PropertyListItems = OnlineArrayHead<PropertyListItem>;

class PropertyList : public PropertyRecord {
 public:
  PropertyList();            // PropertyListCtor
  ~PropertyList() override;  // PropertyListDtor
  const PropertyFieldDescriptor* Schema() const override;
  // PropertyListClear: the words 0, the items destroyed (storage kept), the
  // record's added fields and entries released.
  void Reset() override;

  uint32_t firstWord = 0;
  uint32_t secondWord = 0;
  PropertyListItems items;
  uint32_t thirdWord = 0;
};

void PropertyListClear(PropertyList* list);
// Every item's destructor (flags 0), first to last; count 0.
void DestroyPropertyListItems(PropertyListItems* items);
void PropertyListDestroyItems(PropertyList* list);
PropertyListItem* PropertyListItemAt(PropertyList* list, uint32_t index);
uint32_t PropertyListAppendItem(PropertyList* list, const PropertyListItem* item);
uint32_t PropertyListItemsAppend(PropertyListItems* items, const PropertyListItem* item);
uint32_t PropertyListItemsGrow(PropertyListItems* items, uint32_t step);
inline uint8_t OnlineGetByteField(const PropertyListItem* item) { return item->byte; }
inline uint32_t PropertyListSecondWord(const PropertyList* list) { return list->secondWord; }
inline uint32_t SetPropertyListSecondWord(PropertyList* list, uint32_t v) { return list->secondWord = v; }
inline uint32_t PropertyListItemCount(const PropertyList* list) { return list->items.count; }
