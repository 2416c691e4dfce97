// The listener lists objects attach themselves to while a session service
// task runs: the notification hub NotificationHub keeps the current list,
// ListenerAttach and ListenerDetach add an object to it and take it away
// again.
#pragma once

#include <cstdint>

#include "online/online_list.h"
#include "online/services/notification_hub.h"

// The one-word interface several requests embed to be attachable.
class ListenerLink {
 public:
  ListenerLink() = default;
  ListenerLink(const ListenerLink&) = default;
  ListenerLink& operator=(const ListenerLink&) = default;
  virtual ~ListenerLink() = default;
};

class ListenerList {
 public:
  ListenerList() = default;
  ListenerList(const ListenerList&) = delete;
  ListenerList& operator=(const ListenerList&) = delete;
  // The nodes go with the list, so none is left behind unreachable.
  virtual ~ListenerList() { ListClear(&listeners); }

  OnlineList<void*> listeners;
};

// Head, tail and count 0; the nodes are not freed (for a list whose nodes
// are gone already).
void ListenerListReset(ListenerList* list);
// 0 for a null or present object, else the push's result.
uint32_t ListenerListAdd(ListenerList* list, void* object);
// 1 when found and removed; 0 for a null or absent object.
uint32_t ListenerListRemove(ListenerList* list, void* object);

// 1 when the list is non-null and none is current (it becomes current).
uint32_t NotificationHubSetCurrent(NotificationHub* manager, ListenerList* list);
void NotificationHubClearCurrent(NotificationHub* manager);

// 1 when the list became current (the object added to it); 0 without the
// manager, with a null list or while another list is current. A failed add
// clears the current list again.
uint32_t ListenerAttach(void* object, ListenerList* list);
// Removes the object from the current list and clears it.
void ListenerDetach(void* object);
