#include "online/online_list.h"

#include <cstdlib>

namespace {

// Any fixed tag serves the static list's nodes: the library's own.
OnlineListObject gOnlineListObject{1, nullptr, nullptr, 0};

// The start-up table: the list object's clear runs at process exit.
const bool kOnlineListExitRegistered = (std::atexit(OnlineListExit), true);

}  // namespace

OnlineListObject* GetOnlineListObject() { return &gOnlineListObject; }

void OnlineListClear(OnlineListObject* list) {
  if (list != nullptr) ListClear(list);
}

void OnlineListExit() { OnlineListClear(&gOnlineListObject); }
