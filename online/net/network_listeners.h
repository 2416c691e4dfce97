// NetworkListeners: the network listener broadcaster. It passes the network
// session manager's events (a peer joined or left, the session started, a
// shared toggle changed) to the listeners that asked for them, in the order
// they were added, until one reports the call handled.
#pragma once

#include <cstdint>

#include "online/online_array.h"

// The interface of the registered objects (the notification manager's and
// the session peer manager's peer-state sinks); each notification answers
// non-zero when handled.
class NetworkListener {
 public:
  virtual ~NetworkListener() = default;
  virtual uint32_t NotifyPeerEvent(int32_t /*key*/, uint32_t /*code*/) { return 0; }
  virtual uint32_t NotifySessionStarted() { return 0; }
  virtual uint32_t NotifyWordValue(uint32_t /*value*/) { return 0; }
  virtual uint32_t NotifyPeerBecameParticipant(int32_t /*key*/) { return 0; }
  virtual uint32_t NotifyParticipantLeft(int32_t /*key*/, uint32_t /*closed*/) { return 0; }
  virtual uint32_t NotifyObserverLeft(int32_t /*key*/) { return 0; }
  virtual uint32_t NotifyParticipantLost(int32_t /*key*/, uint32_t /*value*/) { return 0; }
  virtual uint32_t NotifySharedToggle(uint32_t /*value*/) { return 0; }
};

class NetworkListeners {
 public:
  NetworkListeners() = default;
  NetworkListeners(const NetworkListeners&) = delete;
  NetworkListeners& operator=(const NetworkListeners&) = delete;
  virtual ~NetworkListeners();  // the listeners are forgotten, not told

  OnlineArrayHead<NetworkListener*> listeners{5, nullptr, 0, 0, 16};
  OnlineArrayHead<NetworkListener*> secondList{5, nullptr, 0, 0, 16};
};

NetworkListeners* CreateNetworkListeners();
void DestroyNetworkListeners();
NetworkListeners* GetNetworkListeners();
// 0 for null or a listener already present; else the append's result.
uint32_t BroadcasterAddListener(OnlineArrayHead<NetworkListener*>* list, NetworkListener* listener);
// 1 when removed, 0 for null or absent.
uint32_t BroadcasterRemoveListener(OnlineArrayHead<NetworkListener*>* list, NetworkListener* listener);
uint32_t NetworkListenersAddEntry(NetworkListeners* networkListeners, NetworkListener* listener);
uint32_t NetworkListenersRemoveEntry(NetworkListeners* networkListeners, NetworkListener* listener);

// The notifications (each answers 1). The list is read afresh for each
// listener, so one that removes itself, or others, while it is told is
// never called again and none is skipped.
uint32_t NotifyPeerEvent(NetworkListeners* networkListeners, int32_t key, uint32_t code);
uint32_t NotifySessionStarted(NetworkListeners* networkListeners);
uint32_t NotifyPeerBecameParticipant(NetworkListeners* networkListeners, int32_t key);
uint32_t NotifyParticipantLeft(NetworkListeners* networkListeners, int32_t key, uint32_t closed);
uint32_t NotifyObserverLeft(NetworkListeners* networkListeners, int32_t key);
uint32_t NotifyParticipantLost(NetworkListeners* networkListeners, int32_t key, uint32_t value);
uint32_t NotifySharedToggle(NetworkListeners* networkListeners, uint32_t value);
