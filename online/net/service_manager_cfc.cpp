#include "online/net/service_manager_cfc.h"

#include <functional>

#include "online/root/online_instance.h"
#include "online/root/online_object.h"

namespace {

OnlineSingletonSlot<ServiceManagerCFC> gServiceManagerCFC;

// Tells the listeners in order, until one handles the call. A listener that
// changes the list while it is told does not make the walk skip or repeat
// one: the walk goes on after the listener it called last.
uint32_t Broadcast(ServiceManagerCFC* cfc, const std::function<uint32_t(NetworkListener*)>& notify) {
  if (cfc == nullptr) return 1;
  NetworkListener* last = nullptr;
  uint32_t index = 0;
  while (index < cfc->listeners.count) {
    NetworkListener* listener = cfc->listeners.data[index];
    last = listener;
    if (notify(listener)) break;
    // Find where the walk stands now: after the listener just told, if it is
    // still listed, else at the same position.
    const int32_t at = PtrVectorFind(&cfc->listeners, last);
    index = at >= 0 ? uint32_t(at) + 1 : index;
  }
  return 1;
}

}  // namespace

ServiceManagerCFC::~ServiceManagerCFC() {
  PtrVectorFree(&secondList);
  PtrVectorFree(&listeners);
}

ServiceManagerCFC* CreateServiceManagerCFC() {
  if (gServiceManagerCFC.value == nullptr) gServiceManagerCFC.value = OnlineNew<ServiceManagerCFC>(5);
  return gServiceManagerCFC.value;
}

void DestroyServiceManagerCFC() { OnlineDestroySingleton(gServiceManagerCFC.value); }

ServiceManagerCFC* GetServiceManagerCFC() { return gServiceManagerCFC.value; }

uint32_t BroadcasterAddListener(OnlineArrayHead<NetworkListener*>* list, NetworkListener* listener) {
  if (listener == nullptr) return 0;
  if (PtrVectorFind(list, listener) >= 0) return 0;
  return PtrVectorPushBack(list, &listener);
}

uint32_t BroadcasterRemoveListener(OnlineArrayHead<NetworkListener*>* list, NetworkListener* listener) {
  if (listener == nullptr) return 0;
  const int32_t at = PtrVectorFind(list, listener);
  if (at < 0) return 0;
  PtrVectorRemoveAt(list, uint32_t(at));
  return 1;
}

uint32_t ServiceCFCAddEntry(ServiceManagerCFC* cfc, NetworkListener* listener) {
  return cfc != nullptr ? BroadcasterAddListener(&cfc->listeners, listener) : 0;
}

uint32_t ServiceCFCRemoveEntry(ServiceManagerCFC* cfc, NetworkListener* listener) {
  return cfc != nullptr ? BroadcasterRemoveListener(&cfc->listeners, listener) : 0;
}

uint32_t NotifyPeerEvent(ServiceManagerCFC* cfc, int32_t key, uint32_t code) {
  return Broadcast(cfc, [&](NetworkListener* l) { return l->NotifyPeerEvent(key, code); });
}

uint32_t NotifySessionStarted(ServiceManagerCFC* cfc) {
  return Broadcast(cfc, [&](NetworkListener* l) { return l->NotifySessionStarted(); });
}

uint32_t NotifyPeerBecameParticipant(ServiceManagerCFC* cfc, int32_t key) {
  return Broadcast(cfc, [&](NetworkListener* l) { return l->NotifyPeerBecameParticipant(key); });
}

uint32_t NotifyParticipantLeft(ServiceManagerCFC* cfc, int32_t key, uint32_t closed) {
  return Broadcast(cfc, [&](NetworkListener* l) { return l->NotifyParticipantLeft(key, closed); });
}

uint32_t NotifyObserverLeft(ServiceManagerCFC* cfc, int32_t key) {
  return Broadcast(cfc, [&](NetworkListener* l) { return l->NotifyObserverLeft(key); });
}

uint32_t NotifyParticipantLost(ServiceManagerCFC* cfc, int32_t key, uint32_t value) {
  return Broadcast(cfc, [&](NetworkListener* l) { return l->NotifyParticipantLost(key, value); });
}

uint32_t NotifySharedToggle(ServiceManagerCFC* cfc, uint32_t value) {
  return Broadcast(cfc, [&](NetworkListener* l) { return l->NotifySharedToggle(value); });
}
