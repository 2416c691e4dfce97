#include "online/net/service_manager_d04.h"

#include "online/lockstep/service_manager_d08.h"
#include "online/net/network_platform.h"
#include "online/root/online_instance.h"
#include "online/root/online_object.h"

namespace {

OnlineSingletonSlot<ServiceManagerD04> gServiceManagerD04;

uint32_t PlatformState() {
  const NetworkPlatform* p = GetNetworkPlatform();
  return p != nullptr ? p->status.platformState.load() : 0u;
}

NetworkStatus* Status() {
  NetworkPlatform* p = GetNetworkPlatform();
  return p != nullptr ? &p->status : nullptr;
}

}  // namespace

ServiceManagerD04::~ServiceManagerD04() {
  PtrVectorFree(&gameDataQueue);
  if (transportBlock != nullptr) HookFree2(transportBlock);
  transportBlock = nullptr;
}

ServiceManagerD04* CreateServiceManagerD04() {
  if (gServiceManagerD04.value == nullptr) gServiceManagerD04.value = OnlineNew<ServiceManagerD04>(5);
  return gServiceManagerD04.value;
}

void DestroyServiceManagerD04() { OnlineDestroySingleton(gServiceManagerD04.value); }

ServiceManagerD04* GetServiceManagerD04() { return gServiceManagerD04.value; }

uint32_t ServiceD04PhaseA(ServiceManagerD04* d04) {
  d04->warmup = 1;
  if (PlatformState() != kPlatformRunning) return kNetworkBusy;
  NetworkStatus* s = Status();
  s->departedIds.count = 0;
  for (PeerSlot& slot : d04->slots) slot = PeerSlot{};
  d04->lostNotified = 0;
  d04->sharedToggle = 0;
  if (s->sessionState != 0 && s->sessionState != 15) return kNetworkBusy;
  s->sessionState = 1;
  return 0;
}

uint32_t ServiceD04PhaseB(ServiceManagerD04* d04) {
  if (PlatformState() != kPlatformRunning) return kNetworkBusy;
  NetworkStatus* s = Status();
  s->inputWaiting = 0;
  if (s->sessionState != 3 && s->sessionState != 11) return kNetworkBusy;
  s->sessionState = 5;
  d04->warmup = 1;
  d04->stopBegun = 0;
  return 0;
}

uint32_t ServiceD04PhaseC(ServiceManagerD04*) {
  if (PlatformState() != kPlatformRunning) return kNetworkBusy;
  NetworkStatus* s = Status();
  if (s->sessionState == 7) {
    s->sessionState = 9;
    return 0;
  }
  return s->sessionState == 11 ? 0 : kNetworkBusy;
}

uint32_t ServiceD04PhaseD(ServiceManagerD04*) {
  NetworkStatus* s = Status();
  if (PlatformState() != kPlatformRunning || s->sessionState == 0) return kNetworkBusy;
  if (s->sessionState == 13 || s->sessionState == 14) return kNetworkBusy;
  s->failureReason = 0;
  if (s->sessionState == 15) return 0;
  s->sessionState = 13;
  return 0;
}

uint32_t ServiceD04Configure(ServiceManagerD04* d04, uint32_t adaptiveOn, uint32_t maxDelayAt60,
                             uint32_t stallThreshold, uint32_t adjustPeriodMs, uint32_t spare,
                             uint32_t delayStep) {
  d04->adaptiveDelayOn = adaptiveOn;
  d04->maxDelayAt60 = uint16_t(maxDelayAt60);
  d04->stallThreshold = stallThreshold;
  d04->adjustPeriodMs = adjustPeriodMs;
  d04->spareLinkParameter = spare;
  d04->delayStep = uint16_t(delayStep);
  if (d04->maxDelayAt60 > 34) d04->maxDelayAt60 = 34;
  if (d04->maxDelayAt60 < 20) d04->maxDelayAt60 = 20;
  const ServiceManagerD08* d08 = GetServiceManagerD08();
  return d08 != nullptr && d08->lockstepState != 0 && d08->lockstepState != 10 ? 1 : 0;
}

uint32_t ServiceD04QueueMessage(ServiceManagerD04* d04, uint8_t kind, const void* data, uint8_t length) {
  const ServiceManagerD08* d08 = GetServiceManagerD08();
  if (PlatformState() != kPlatformRunning || d08 == nullptr || d08->lockstepState != 7 || d08->subState != 0)
    return 0;
  if (kind > 100 && length >= 128) return 0;
  GameDataRecord record;
  record.channel = kind;
  record.length = length;
  if (data != nullptr) OnlineMemCopy(record.data, data, length);
  return PtrVectorPushBack(&d04->gameDataQueue, &record) ? length : 0;
}

uint32_t ServiceD04Flush(ServiceManagerD04* d04) {
  if (d04->inlineNetworkStep == 0) return 0;
  // No transport to hand the records to yet: they are dropped.
  d04->gameDataQueue.count = 0;
  return 0;
}

uint32_t ServiceD04PeerCall(ServiceManagerD04*, uint32_t, uint32_t, uint32_t, uint32_t) { return 0; }
uint32_t ServiceD04TestPeerFlag(ServiceManagerD04*, uint32_t, uint32_t) { return 0; }
uint32_t ServiceD04TestPeerRecord(ServiceManagerD04*, uint32_t) { return 0; }
uint32_t ServiceD04TestTransport(ServiceManagerD04*) { return 0; }

// The transport calls answer 0 until the lockstep transport is built.
uint32_t ServiceD04TransportCallA(ServiceManagerD04*, uint32_t, uint32_t) { return 0; }

uint32_t ServiceD04TransportCallC(ServiceManagerD04*, uint32_t, uint32_t) { return 0; }
uint32_t ServiceD04TransportCallD(ServiceManagerD04*) { return 0; }
uint32_t ServiceD04TransportCallE(ServiceManagerD04*) { return 0; }

void ServiceD04Update(ServiceManagerD04*) {}

void ServiceD04SetShortA(ServiceManagerD04* d04, uint16_t value) {
  d04->sendPeriod = value == 0 ? 1 : value;
  if (ServiceManagerD08* d08 = GetServiceManagerD08()) d08->sendPeriod = d04->sendPeriod;
}

void ServiceD04SetValueA(ServiceManagerD04* d04, uint32_t value) { d04->setupTimeLimitMs = value; }
uint32_t ServiceD04GetValueA(const ServiceManagerD04* d04) { return d04->setupTimeLimitMs; }
uint32_t ServiceD04GetValueF(const ServiceManagerD04* d04) { return d04->sharedToggle; }

void ServiceD04SetValueB(ServiceManagerD04* d04, uint32_t value) {
  d04->suspendOnce = value;
  if (ServiceManagerD08* d08 = GetServiceManagerD08()) d08->suspended = value;
}

void ServiceD04SetD08ShortA(ServiceManagerD04*, uint16_t value) {
  if (ServiceManagerD08* d08 = GetServiceManagerD08()) d08->inputDelay = value;
}

uint16_t ServiceD04GetD08ShortA(const ServiceManagerD04*) {
  const ServiceManagerD08* d08 = GetServiceManagerD08();
  return d08 != nullptr ? d08->inputDelay : 0;
}

void ServiceD04SetD08ShortB(ServiceManagerD04*, uint16_t value) {
  if (ServiceManagerD08* d08 = GetServiceManagerD08()) d08->sendTag = value;
}
