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
  if (const NetworkPlatform* p = GetNetworkPlatform()) s->participantsLeft = p->entryList.settings[0];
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
  const ServiceManagerD08* d08 = GetServiceManagerD08();
  const NetworkPlatform* p = GetNetworkPlatform();
  const uint32_t participants = p != nullptr ? p->entryList.settings[0] : 0;
  for (uint32_t i = 0; i < participants && i < kD04PeerSlots; ++i) {
    const SessionPeer* peer = d08 != nullptr ? ServiceD08FindPeer(d08, uint8_t(i)) : nullptr;
    if (peer == nullptr || SessionPeerIsDeparted(peer)) d04->slots[i].done = 1;
  }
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

uint32_t ServiceD04PhaseD(ServiceManagerD04* d04) { return EndSession(d04); }

uint32_t ServiceD04Configure(ServiceManagerD04* d04, uint32_t adaptiveOn, uint32_t maxDelayAt60,
                             uint32_t stallThreshold, uint32_t adjustPeriodMs, uint32_t spare,
                             uint32_t delayStep) {
  return SetLinkParameters(d04, adaptiveOn, maxDelayAt60, stallThreshold, adjustPeriodMs, spare, delayStep);
}

uint32_t ServiceD04QueueMessage(ServiceManagerD04* d04, uint8_t kind, const void* data, uint8_t length) {
  return QueueGameData(d04, kind, static_cast<const uint8_t*>(data), length);
}

uint32_t ServiceD04Flush(ServiceManagerD04* d04) { return FlushGameDataIfInline(d04); }

// The forwards of the network core, by their arguments.
uint32_t ServiceD04PeerCall(ServiceManagerD04* d04, uint32_t channel, uint32_t key, uint8_t* buffer,
                            uint32_t size) {
  if (d04 == nullptr || buffer == nullptr || size == 0 || channel > 0xFF) return 0;
  // A game-data record holds at most 255 bytes: a larger buffer offers
  // that much room, never more than it has.
  const uint8_t room = size > 0xFF ? uint8_t(0xFF) : uint8_t(size);
  return ReadPeerGameData(d04, uint8_t(channel), key, buffer, room);
}
uint32_t ServiceD04TestPeerFlag(ServiceManagerD04* d04, uint32_t peer, uint32_t bit) {
  return GetPeerSwitch(d04, peer, bit);
}
uint32_t ServiceD04TestPeerRecord(ServiceManagerD04* d04, uint32_t peer) { return IsPeerWatched(d04, peer); }
uint32_t ServiceD04TestTransport(ServiceManagerD04* d04) { return IsLocalParticipant(d04); }
uint32_t ServiceD04TransportCallA(ServiceManagerD04* d04, uint32_t first, uint32_t second) {
  return SetLocalSwitch(d04, first, second);
}
uint32_t ServiceD04TransportCallC(ServiceManagerD04*, uint32_t first, uint32_t second) {
  ServiceManagerD08* d08 = GetServiceManagerD08();
  return d08 != nullptr ? ServiceD08SetFrameWindow(d08, first, uint16_t(second)) : 0;
}
uint32_t ServiceD04TransportCallD(ServiceManagerD04* d04) { return RequestLateJoin(d04); }
uint32_t ServiceD04TransportCallE(ServiceManagerD04* d04) { return RequestWithdraw(d04); }

void ServiceD04Update(ServiceManagerD04* d04) { ServiceManagerD04Update(d04); }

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
