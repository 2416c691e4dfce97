/*
 * Keeps the registered listeners in one singleton list and passes them each event in turn, with
 * the facade's listener at the end. Null listeners are refused before they reach the list.
 */
#include "online/services/listener_registry.h"

#include "online/root/online_instance.h"
#include "online/root/online_object.h"
#include "online/services/notification_hub.h"

namespace {
OnlineSingletonSlot<ListenerRegistry> gListenerRegistry;
}  // namespace

uint32_t ListenerRegistry::Add(HubListener* listener) {
  if (listener == nullptr) return 0;
  return ListAddUnique(&listeners, listener);
}

uint32_t ListenerRegistry::Remove(HubListener* listener) {
  if (listener == nullptr) return 0;
  return ListRemoveFirstMatch(&listeners, listener);
}

uint32_t ListenerRegistry::Deliver(const HubEvent* event) {
  if (event == nullptr) return 0;
  uint32_t told = 0;
  for (auto* node = listeners.head; node != nullptr;) {
    // Read before the call, because the listener may remove itself and its node with it. It must
    // not remove the listener after it, whose node is already held here.
    auto* next = node->next;
    node->value->OnHubEvent(event);
    ++told;
    node = next;
  }
  // With two registered listeners and this one, three are told and 2 is returned.
  if (facadeListener != nullptr) facadeListener->OnHubEvent(event);
  return told;
}

ListenerRegistry* CreateListenerRegistry() {
  if (gListenerRegistry.value == nullptr) gListenerRegistry.value = OnlineNew<ListenerRegistry>(2);
  return gListenerRegistry.value;
}

void DestroyListenerRegistry() { OnlineDestroySingleton(gListenerRegistry.value); }

ListenerRegistry* GetListenerRegistry() { return gListenerRegistry.value; }
