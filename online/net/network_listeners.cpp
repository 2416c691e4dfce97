/*
 * Keeps one global list of listeners and passes each notification along it. Listeners are added
 * and removed by pointer, the Notify functions wrap their arguments in a lambda, and Broadcast
 * walks the list until one answers non-zero. The list holds bare pointers and never deletes a
 * listener, so a listener has to be removed before it is destroyed.
 */
#include "online/net/network_listeners.h"

#include <functional>

#include "online/root/online_instance.h"
#include "online/root/online_object.h"

namespace {

OnlineSingletonSlot<NetworkListeners> gNetworkListeners;

// Tells the listeners in order, until one handles the call. A listener that
// changes the list while it is told does not make the walk skip or repeat
// one: the walk goes on after the listener it called last.
uint32_t Broadcast(NetworkListeners* networkListeners,
                   const std::function<uint32_t(NetworkListener*)>& notify) {
  if (networkListeners == nullptr) return 1;
  NetworkListener* last = nullptr;
  uint32_t index = 0;
  // The count is read again on each pass, so a listener appended during a call can still be told
  // in this same walk.
  while (index < networkListeners->listeners.count) {
    NetworkListener* listener = networkListeners->listeners.data[index];
    last = listener;
    if (notify(listener)) break;
    // Find where the walk stands now: after the listener just told, if it is
    // still listed, else at the same position.
    const int32_t at = PtrVectorFind(&networkListeners->listeners, last);
    // With A, B, C listed, if B at 1 removes A, B is found at 0 and C at 1 comes next; a plain
    // increment to 2 would miss C.
    index = at >= 0 ? uint32_t(at) + 1 : index;
  }
  return 1;
}

}  // namespace

NetworkListeners::~NetworkListeners() {
  PtrVectorFree(&secondList);
  PtrVectorFree(&listeners);
}

NetworkListeners* CreateNetworkListeners() {
  if (gNetworkListeners.value == nullptr) gNetworkListeners.value = OnlineNew<NetworkListeners>(5);
  return gNetworkListeners.value;
}

void DestroyNetworkListeners() { OnlineDestroySingleton(gNetworkListeners.value); }

NetworkListeners* GetNetworkListeners() { return gNetworkListeners.value; }

// Duplicates are refused because Broadcast finds its place by pointer: with A at both 0 and 2, a
// search that found 0 would send the walk back to 1 without end.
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

uint32_t NetworkListenersAddEntry(NetworkListeners* networkListeners, NetworkListener* listener) {
  return networkListeners != nullptr ? BroadcasterAddListener(&networkListeners->listeners, listener) : 0;
}

uint32_t NetworkListenersRemoveEntry(NetworkListeners* networkListeners, NetworkListener* listener) {
  return networkListeners != nullptr ? BroadcasterRemoveListener(&networkListeners->listeners, listener) : 0;
}

// A listener that does not override this answers 0, so the walk goes on past it.
uint32_t NotifyPeerEvent(NetworkListeners* networkListeners, int32_t key, uint32_t code) {
  return Broadcast(networkListeners, [&](NetworkListener* l) { return l->NotifyPeerEvent(key, code); });
}

uint32_t NotifySessionStarted(NetworkListeners* networkListeners) {
  return Broadcast(networkListeners, [&](NetworkListener* l) { return l->NotifySessionStarted(); });
}

uint32_t NotifyPeerBecameParticipant(NetworkListeners* networkListeners, int32_t key) {
  return Broadcast(networkListeners, [&](NetworkListener* l) { return l->NotifyPeerBecameParticipant(key); });
}

uint32_t NotifyParticipantLeft(NetworkListeners* networkListeners, int32_t key, uint32_t closed) {
  return Broadcast(networkListeners,
                   [&](NetworkListener* l) { return l->NotifyParticipantLeft(key, closed); });
}

uint32_t NotifyObserverLeft(NetworkListeners* networkListeners, int32_t key) {
  return Broadcast(networkListeners, [&](NetworkListener* l) { return l->NotifyObserverLeft(key); });
}

uint32_t NotifyParticipantLost(NetworkListeners* networkListeners, int32_t key, uint32_t value) {
  return Broadcast(networkListeners,
                   [&](NetworkListener* l) { return l->NotifyParticipantLost(key, value); });
}

// The result is 1 for a null broadcaster, an empty list and a handled call alike, so it does not
// tell whether a listener took the toggle.
uint32_t NotifySharedToggle(NetworkListeners* networkListeners, uint32_t value) {
  return Broadcast(networkListeners, [&](NetworkListener* l) { return l->NotifySharedToggle(value); });
}
