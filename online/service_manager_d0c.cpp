#include "online/service_manager_d0c.h"

#include "online/listener_list.h"
#include "online/root/online_instance.h"
#include "online/root/online_object.h"
#include "online/services/session_events.h"
#include "online/values/id_values.h"

namespace {
OnlineSingletonSlot<ServiceManagerD0C> gServiceManagerD0C;
}

uint32_t ServiceManagerD0C::D0CListenerAdd(SessionEventSink* sink) {
  if (sink == nullptr || eventSink == sink) return 0;
  eventSink = sink;
  return 1;
}

uint32_t ServiceManagerD0C::D0CListenerRemove(SessionEventSink* sink) {
  if (sink == nullptr || eventSink != sink) return 0;
  eventSink = nullptr;
  return 1;
}

void ServiceManagerD0C::D0CRegisterDataHost(DataListenerHost* host) { dataHost = host; }

void ServiceManagerD0C::D0CUnregisterDataHost() { dataHost = nullptr; }

uint32_t ServiceManagerD0C::D0CSetTimingValue(float value) {
  timingValue = value;
  ++timingCalls;
  return 1;
}

uint32_t ServiceManagerD0C::ServiceD0CStateQuery() { return stateValue; }

void ServiceManagerD0C::D0CSetD1CId(const Id64* id) {
  userId = id != nullptr ? id->value : 0;
  ++userIdCalls;
}

void ServiceManagerD0C::ServiceD0CSetLinkState(uint32_t state, uint32_t) {
  linkState = state;
  ++linkStateCalls;
}

uint32_t ServiceManagerD0C::D0CSetMemberValue(uint64_t, uint32_t) {
  ++memberCalls;
  return 1;
}

uint32_t ServiceManagerD0C::D0CMemberQueryOn(uint64_t) {
  ++memberCalls;
  return 0;
}

uint32_t ServiceManagerD0C::D0CGetMemberWord(uint64_t) {
  ++memberCalls;
  return 0;
}

uint32_t ServiceManagerD0C::DeliverClientPayload(uint32_t type, ClientPayload*, OnlineResult*, uint32_t*,
                                                 uint32_t*, float) {
  ++payloadDeliveries;
  lastPayloadType = type;
  return 1;
}

void ServiceManagerD0C::D0CUpdate() { ++updates; }

ServiceManagerD0C* CreateServiceManagerD0C() {
  if (gServiceManagerD0C.value != nullptr) return gServiceManagerD0C.value;
  gServiceManagerD0C.value = OnlineNew<ServiceManagerD0C>(2);
  if (gServiceManagerD0C.value == nullptr) return nullptr;
  // The service managers behind the facade; none is left half made.
  if (CreateServiceManagerD20() == nullptr) {
    DestroyServiceManagerD0C();
    return nullptr;
  }
  return gServiceManagerD0C.value;
}

void DestroyServiceManagerD0C() {
  DestroyServiceManagerD20();
  OnlineDestroySingleton(gServiceManagerD0C.value);
}

ServiceManagerD0C* GetServiceManagerD0C() { return gServiceManagerD0C.value; }

uint32_t D0CDeliverSessionEvent(ServiceManagerD0C* d0c, SessionEventRecord* record) {
  if (d0c == nullptr || record == nullptr) return 0;
  record->deliveryWord = 1;
  return d0c->eventSink != nullptr ? d0c->eventSink->DispatchSessionEvent(record) : 0;
}
