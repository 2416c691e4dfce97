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

uint32_t ServiceD20SetCurrent(ServiceManagerD20* manager, ListenerList* list) {
  if (manager == nullptr || list == nullptr || manager->currentList != nullptr) return 0;
  manager->currentList = list;
  return 1;
}

void ServiceD20ClearCurrent(ServiceManagerD20* manager) {
  if (manager != nullptr) manager->currentList = nullptr;
}

uint32_t ListenerAttach(void* object, ListenerList* list) {
  ServiceManagerD20* manager = GetServiceManagerD20();
  if (!ServiceD20SetCurrent(manager, list)) return 0;
  if (!ListenerListAdd(list, object)) ServiceD20ClearCurrent(manager);
  return 1;
}

void ListenerDetach(void* object) {
  ServiceManagerD20* manager = GetServiceManagerD20();
  if (manager == nullptr || manager->currentList == nullptr) return;
  ListenerListRemove(manager->currentList, object);
  ServiceD20ClearCurrent(manager);
}
