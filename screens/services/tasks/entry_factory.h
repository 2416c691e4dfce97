// The hub's entry factory: turns content items into content entries (their
// catalogs read from the mounted packages) and keeps the entries' item
// availability in step with the listed entries. It keeps no state.
#pragma once

#include <cstdint>

struct ContentEntry;
struct ContentEntryList;

class ContentEntryFactory {
 public:
  ContentEntryFactory() = default;
  virtual ~ContentEntryFactory();
  ContentEntryFactory(const ContentEntryFactory&) = delete;
  ContentEntryFactory& operator=(const ContentEntryFactory&) = delete;

  // Slot 1: an entry for content item `item`, its catalog read from the
  // mounted package (on the calling thread's heap); null without a manager,
  // memory, the file or a catalog that parses with a non-zero order key.
  virtual ContentEntry* CreateContentEntry(int32_t item);
  // Slot 2: every item record's availability: 0 when the content it depends
  // on is listed and the record is selectable, else 1.
  virtual void ApplyContentEntry(ContentEntry* entry, ContentEntryList* list);
  // Slot 3: for every selectable item record of a grant class whose
  // content is listed, the (group, number) id pair its value 0 packs is
  // added to the record store's obtained-item registry while it has room;
  // 1 when a pair was added.
  virtual uint32_t GrantCatalogItems(ContentEntry* entry, ContentEntryList* list);
  // Slot 4: the value preparing an entry needs: the renderer's 4:3-frame
  // flag (1 or 0).
  virtual uint32_t EntryFactoryQuery();
};

// On the calling thread's heap; null when the allocation fails.
ContentEntryFactory* CreateEntryFactory();
ContentEntryFactory* DeleteEntryFactory(ContentEntryFactory* factory, uint32_t flags);
// 1 for the grant classes 11..20.
uint32_t IsGrantClass(int32_t value);
