// The online library's global list object: a singly linked list of entries
// that the library owns. Its exit-time function, registered before the
// title's main, deletes what is left in it when the process ends.
#pragma once

#include <cstdint>

// An entry of the list; deleting it is its first virtual operation.
class OnlineListEntry {
 public:
  virtual ~OnlineListEntry() = default;
  uint32_t word = 0;
  OnlineListEntry* next = nullptr;
};

struct OnlineListObject {
  uint32_t word0;
  OnlineListEntry* first;
  uint32_t word2;
  uint32_t word3;
};

OnlineListObject* GetOnlineListObject();

// Deletes every entry, first to last, then clears the object's second,
// third and fourth words; a null list is ignored.
void OnlineListClear(OnlineListObject* list);
// The exit-time function: clears the global list object.
void OnlineListExit();
