/*
 * Keeps listeners in a list without duplicates and lets the hub hold one list as current:
 * attaching makes a list current and adds the object, detaching takes both back.
 */
#include "online/listener_list.h"

void ListenerListReset(ListenerList* list) {
  list->listeners.head = nullptr;
  list->listeners.tail = nullptr;
  list->listeners.count = 0;
}

uint32_t ListenerListAdd(ListenerList* list, void* object) {
  if (list == nullptr || object == nullptr) return 0;
  return ListAddUnique(&list->listeners, object);
}

uint32_t ListenerListRemove(ListenerList* list, void* object) {
  if (list == nullptr || object == nullptr) return 0;
  return ListRemoveFirstMatch(&list->listeners, object);
}

uint32_t NotificationHubSetCurrent(NotificationHub* manager, ListenerList* list) {
  // Refuses even the list that is already current, so a second attach needs a detach first.
  if (manager == nullptr || list == nullptr || manager->currentList != nullptr) return 0;
  manager->currentList = list;
  return 1;
}

void NotificationHubClearCurrent(NotificationHub* manager) {
  if (manager != nullptr) manager->currentList = nullptr;
}

uint32_t ListenerAttach(void* object, ListenerList* list) {
  NotificationHub* manager = GetNotificationHub();
  if (!NotificationHubSetCurrent(manager, list)) return 0;
  // A list left current after a failed add would block each later attach.
  if (!ListenerListAdd(list, object)) NotificationHubClearCurrent(manager);
  return 1;
}

void ListenerDetach(void* object) {
  NotificationHub* manager = GetNotificationHub();
  if (manager == nullptr || manager->currentList == nullptr) return;
  ListenerListRemove(manager->currentList, object);
  NotificationHubClearCurrent(manager);
}
