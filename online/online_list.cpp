#include "online/online_list.h"

#include <cstdlib>

namespace {

OnlineListObject gOnlineListObject{};

// The start-up table: the list object's clear runs at process exit.
const bool kOnlineListExitRegistered = (std::atexit(OnlineListExit), true);

}  // namespace

OnlineListObject* GetOnlineListObject() { return &gOnlineListObject; }

void OnlineListClear(OnlineListObject* list) {
  if (!list) return;
  OnlineListEntry* entry = list->first;
  while (entry) {
    OnlineListEntry* next = entry->next;
    delete entry;
    entry = next;
  }
  list->first = nullptr;
  list->word2 = 0;
  list->word3 = 0;
}

void OnlineListExit() { OnlineListClear(&gOnlineListObject); }
