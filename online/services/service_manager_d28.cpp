/*
 * Keeps a list of unique listeners and passes an event to them in list order, then to the separate
 * facade listener if one is set. The single instance is made on the first create call.
 */
#include "online/services/service_manager_d28.h"

#include "online/root/online_instance.h"
#include "online/root/online_object.h"
#include "online/services/service_manager_d20.h"

namespace {
OnlineSingletonSlot<ServiceManagerD28> gServiceManagerD28;
}  // namespace

uint32_t ServiceManagerD28::Add(HubListener* listener) {
  if (listener == nullptr) return 0;
  return ListAddUnique(&listeners, listener);
}

uint32_t ServiceManagerD28::Remove(HubListener* listener) {
  if (listener == nullptr) return 0;
  return ListRemoveFirstMatch(&listeners, listener);
}

uint32_t ServiceManagerD28::Deliver(const HubEvent* event) {
  if (event == nullptr) return 0;
  uint32_t told = 0;
  for (auto* node = listeners.head; node != nullptr;) {
    // Taken first, so a listener may remove itself while being told.
    auto* next = node->next;
    node->value->OnHubEvent(event);
    ++told;
    node = next;
  }
  // Told last and left out of the count: two listeners and a facade listener answer 2.
  if (facadeListener != nullptr) facadeListener->OnHubEvent(event);
  return told;
}

ServiceManagerD28* CreateServiceManagerD28() {
  if (gServiceManagerD28.value == nullptr) gServiceManagerD28.value = OnlineNew<ServiceManagerD28>(2);
  return gServiceManagerD28.value;
}

void DestroyServiceManagerD28() { OnlineDestroySingleton(gServiceManagerD28.value); }

ServiceManagerD28* GetServiceManagerD28() { return gServiceManagerD28.value; }
