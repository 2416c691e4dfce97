// ListenerRegistry: the registry of the listeners the game registers
// through the facade: unique, non-null, in registration order. It hears the
// quality-of-service results and nothing else (every other event goes
// through the notification hub's own listeners).
#pragma once

#include <cstdint>

#include "online/online_list.h"

class HubEvent;
class HubListener;

class ListenerRegistry {
 public:
  ListenerRegistry() { listeners.allocTag = 2; }
  virtual ~ListenerRegistry() { ListClear(&listeners); }  // the nodes, never the listeners
  ListenerRegistry(const ListenerRegistry&) = delete;
  ListenerRegistry& operator=(const ListenerRegistry&) = delete;

  // 0 for null or a registered listener, else the push's result.
  uint32_t Add(HubListener* listener);
  // 1 when it was registered.
  uint32_t Remove(HubListener* listener);
  void Clear() { ListClear(&listeners); }
  // Tells every listener in order (one may leave while told), then the
  // facade's own listener; the number of registered listeners told.
  uint32_t Deliver(const HubEvent* event);

  OnlineList<HubListener*> listeners;
  // The facade's own listener (its relay of the results to the session
  // event sink): told after the registered ones, never counted, and out of
  // reach of Add, Remove and Clear.
  HubListener* facadeListener = nullptr;
};

ListenerRegistry* CreateListenerRegistry();
void DestroyListenerRegistry();
ListenerRegistry* GetListenerRegistry();
