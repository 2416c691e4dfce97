#include "online/managers/network_core.h"

#include "online/lockstep/service_manager_d08.h"
#include "online/net/network_platform.h"
#include "online/net/service_manager_cfc.h"
#include "online/net/service_manager_d04.h"
#include "online/root/online_instance.h"
#include "online/root/online_object.h"

namespace {

OnlineSingletonSlot<NetworkCoreManager> gNetworkCoreManager;

bool Busy() { return IsNetworkBusy(GetNetworkPlatform()) != 0; }

ServiceManagerD04* D04() { return GetServiceManagerD04(); }
ServiceManagerD08* D08() { return GetServiceManagerD08(); }
NetworkPlatform* Platform() { return GetNetworkPlatform(); }

// A start the thread refuses (the platform is up already) withdraws the
// start request, or the platform would read as starting for ever.
uint32_t StartOrWithdraw(NetworkPlatform* platform) {
  const uint32_t result = StartNetworkThread(GetNetworkThread());
  if (result != 0) platform->startRequested = 0;
  return result;
}

// Appends a record of a key, a port word and 16 bytes, with the given last
// word and transport.
uint32_t PushNetworkCoreRecord(NetworkCoreManager* core, uint32_t valueA, uint16_t value16,
                               const uint8_t* bytes16, uint32_t valueB, void* transport) {
  NetworkCoreRecord record;
  record.valueA = valueA;
  record.value16 = value16;
  OnlineMemCopy(record.bytes, bytes16, 16);
  record.valueB = valueB;
  record.transport = transport;
  return PtrVectorPushBack(&core->records, &record);
}
}  // namespace

NetworkCoreManager::~NetworkCoreManager() {
  records.count = 0;
  PtrVectorFree(&records);
}

NetworkCoreManager* GetNetworkCoreManager() { return gNetworkCoreManager.value; }

NetworkCoreManager* CreateNetworkCore() {
  if (gNetworkCoreManager.value != nullptr) return gNetworkCoreManager.value;
  if (GetNetworkPlatform() != nullptr || GetServiceManagerCFC() != nullptr || GetNetworkThread() != nullptr ||
      GetServiceManagerD04() != nullptr)
    return nullptr;
  gNetworkCoreManager.value = OnlineNew<NetworkCoreManager>(5);
  if (gNetworkCoreManager.value == nullptr) return nullptr;
  CreateNetworkPlatform();
  if (GetNetworkPlatform() != nullptr) {
    CreateServiceManagerCFC();
    if (GetServiceManagerCFC() != nullptr) {
      CreateNetworkThread();
      if (GetNetworkThread() != nullptr) {
        CreateServiceManagerD04();
        if (GetServiceManagerD04() != nullptr) {
          CreateServiceManagerD08();
          if (GetServiceManagerD08() != nullptr) return gNetworkCoreManager.value;
        }
      }
    }
  }
  DestroyNetworkCore();
  return nullptr;
}

void DestroyNetworkCore() {
  if (GetServiceManagerD08() != nullptr) DestroyServiceManagerD08();
  if (GetServiceManagerD04() != nullptr) DestroyServiceManagerD04();
  if (GetNetworkThread() != nullptr) DestroyNetworkThread();
  if (GetServiceManagerCFC() != nullptr) DestroyServiceManagerCFC();
  if (GetNetworkPlatform() != nullptr) DestroyNetworkPlatform();
  OnlineDestroySingleton(gNetworkCoreManager.value);
}

void NetworkCoreUpdate(NetworkCoreManager*) {
  NetworkThreadStep(GetNetworkThread());
  ServiceD04Update(D04());
}

uint32_t AddNetworkCoreRecord(NetworkCoreManager* core, uint32_t valueA, uint16_t value16,
                              const uint8_t* bytes16, uint32_t valueB) {
  return PushNetworkCoreRecord(core, valueA, value16, bytes16, valueB, nullptr);
}

void ClearNetworkCoreRecords(NetworkCoreManager* core) { core->records.count = 0; }

uint32_t NetworkCoreAddAddress(NetworkCoreManager* core, uint32_t key, uint16_t port, const uint8_t* text16,
                               void* transport) {
  return PushNetworkCoreRecord(core, key, port, text16, 0, transport);
}

uint32_t ServiceCFCForwardB(NetworkCoreManager*, NetworkListener* listener) {
  return ServiceCFCAddEntry(GetServiceManagerCFC(), listener);
}

uint32_t ServiceCFCForwardA(NetworkCoreManager*, NetworkListener* listener) {
  return ServiceCFCRemoveEntry(GetServiceManagerCFC(), listener);
}

uint32_t NetworkCoreForwardD04D(NetworkCoreManager*) {
  return Busy() ? kNetworkBusy : ServiceD04PhaseA(D04());
}
uint32_t NetworkCoreForwardD04E(NetworkCoreManager*) {
  return Busy() ? kNetworkBusy : ServiceD04PhaseB(D04());
}
uint32_t NetworkCoreForwardD04F(NetworkCoreManager*) {
  return Busy() ? kNetworkBusy : ServiceD04PhaseC(D04());
}
uint32_t IsNetworkAndD04Ready(NetworkCoreManager*) { return Busy() ? kNetworkBusy : ServiceD04PhaseD(D04()); }

uint32_t NetworkCoreForwardD04A(NetworkCoreManager*, uint8_t kind, const void* data, uint8_t length) {
  if (data == nullptr || length == 0) return 0;
  return ServiceD04QueueMessage(D04(), kind, data, length);
}

uint32_t NetworkCoreForwardD04G(NetworkCoreManager*, uint32_t channel, uint32_t key, uint8_t* buffer,
                                uint32_t size) {
  if (buffer == nullptr || size == 0) return 0;
  return ServiceD04PeerCall(D04(), channel, key, buffer, size);
}

uint32_t NetworkCoreForwardD04G(NetworkCoreManager*, uint32_t, uint32_t, uint32_t, uint32_t) { return 0; }

uint32_t NetworkCoreForwardD04H(NetworkCoreManager*) { return ServiceD04TransportCallD(D04()); }
uint32_t NetworkCoreForwardD04I(NetworkCoreManager*) { return ServiceD04TransportCallE(D04()); }
uint32_t NetworkCoreForwardD04J(NetworkCoreManager*) { return ServiceD04TestTransport(D04()); }
uint32_t NetworkCoreForwardD04K(NetworkCoreManager*, uint32_t first, uint32_t second) {
  return ServiceD04TransportCallA(D04(), first, second);
}
uint32_t NetworkCoreForwardD04L(NetworkCoreManager*, uint32_t peer, uint32_t bit) {
  return ServiceD04TestPeerFlag(D04(), peer, bit);
}
uint32_t NetworkCoreGetD04ValueF(NetworkCoreManager*) { return ServiceD04GetValueF(D04()); }
uint32_t IsNetworkBusy(NetworkCoreManager*) {
  return IsNetworkBusy(static_cast<const NetworkPlatform*>(Platform()));
}

uint32_t NetworkCoreSetD04ValueA(NetworkCoreManager*, uint32_t value) {
  ServiceD04SetValueA(D04(), value);
  return value;
}

uint32_t NetworkCoreGetD04ValueA(NetworkCoreManager*) { return ServiceD04GetValueA(D04()); }
void NetworkCoreSetD08ShortA(NetworkCoreManager*, uint16_t value) { ServiceD04SetD08ShortA(D04(), value); }
uint16_t NetworkCoreForwardD04C(NetworkCoreManager*) { return ServiceD04GetD08ShortA(D04()); }

uint32_t NetworkCoreConfigureD04(NetworkCoreManager*, uint32_t s1, uint32_t s2, uint32_t s3, uint32_t s4,
                                 uint32_t s5, uint32_t s6) {
  return ServiceD04Configure(D04(), s1, s2, s3, s4, s5, s6);
}

uint32_t NetworkCoreForwardD04Q(NetworkCoreManager*, uint32_t peer) {
  return ServiceD04TestPeerRecord(D04(), peer);
}
void NetworkCoreSetD04ValueB(NetworkCoreManager*, uint32_t value) { ServiceD04SetValueB(D04(), value); }

uint32_t NetworkCoreForwardD04S(NetworkCoreManager*) {
  ServiceManagerD04* d04 = D04();
  return d04->inlineNetworkStep == 0 ? 0 : ServiceD04Flush(d04);
}

uint32_t NetworkCoreForwardD04T(NetworkCoreManager*, uint32_t first, uint32_t second) {
  return D08() != nullptr ? ServiceD04TransportCallC(D04(), first, second) : 0;
}

void NetworkCoreSetD08ShortB(NetworkCoreManager*, uint16_t value) { ServiceD04SetD08ShortB(D04(), value); }
void NetworkCoreSetD04ShortA(NetworkCoreManager*, uint16_t value) { ServiceD04SetShortA(D04(), value); }

uint32_t NetworkCoreStartNetwork(NetworkCoreManager*, const uint32_t* settings) {
  if (Busy()) return kNetworkBusy;
  NetworkPlatform* platform = Platform();
  platform->startRequested = 1;
  CopyNetworkStartSettings(platform, settings);
  return StartOrWithdraw(platform);
}

uint32_t NetworkCoreStartWithConfig(NetworkCoreManager*, const NetworkStartConfig* config) {
  if (Busy()) return kNetworkBusy;
  NetworkPlatform* platform = Platform();
  platform->startRequested = 1;
  NetworkStartConfigAssign(&platform->startConfig, config);
  return StartOrWithdraw(platform);
}

uint32_t IsNetworkChangePending(NetworkCoreManager*) { return Busy() ? 1 : 0; }
uint32_t NetworkCoreLastError(NetworkCoreManager*) { return Platform()->lastError; }
uint32_t NetworkCoreIsRunning(NetworkCoreManager*) {
  return Platform()->status.platformState == kPlatformRunning ? 1 : 0;
}
uint32_t NetworkCoreIsStopped(NetworkCoreManager*) {
  const uint32_t state = Platform()->status.platformState;
  return state == 0 || state == kPlatformStopped ? 1 : 0;
}

uint32_t NetworkCoreStopNetwork(NetworkCoreManager*) {
  if (Busy()) return kNetworkBusy;
  Platform()->stopRequested = 1;
  return RequestNetworkStop(GetNetworkThread());
}

uint32_t NetworkCoreStepD08(NetworkCoreManager*) {
  D04()->stopBegun = 1;
  return ServiceD08Step(D08());
}

const NetworkStatus* GetNetworkStatus(NetworkCoreManager*) { return &Platform()->status; }

uint32_t NetworkPlatformSubState(NetworkCoreManager*) { return Platform()->status.sessionState; }

uint32_t NetworkCoreForwardPlatformA(NetworkCoreManager*) { return Platform()->status.inputWaiting; }

void NetworkCoreForwardPlatformB(NetworkCoreManager*, const NetworkEntryListConfig* table) {
  NetworkPlatformAssignTable(&Platform()->entryList, table);
}

uint32_t NetworkPlatformAccessor(NetworkCoreManager*) { return Platform()->status.failureReason; }
uint32_t HasNetworkFailureReason(NetworkCoreManager*) {
  return Platform()->status.failureReason != 0 ? 1 : 0;
}
void ClearNetworkFailureReason(NetworkCoreManager*) { Platform()->status.failureReason = 0; }
uint16_t NetworkCoreForwardD08A(NetworkCoreManager*) { return D08()->simFrame[0]; }
uint32_t NetworkCoreForwardD08B(NetworkCoreManager*) { return ServiceD08CombinedShorts(D08()); }

uint32_t NetworkCoreForwardD04W(NetworkCoreManager*) {
  (void)D04();
  return 0;
}

uint32_t NetworkCoreForwardD08C(NetworkCoreManager*) { return D08()->lockstepState == -1 ? 1 : 0; }
uint32_t NetworkCoreForwardD04B(NetworkCoreManager*) { return D04()->suspendOnce; }
void NetworkCoreSetD04OperationParam(NetworkCoreManager*, uint32_t value) {
  if (ServiceManagerD04* d04 = D04()) d04->operationParam = value;
}
void NetworkCoreSetD04ValueC(NetworkCoreManager*, uint32_t value) { D04()->frameRate = value; }
void NetworkCoreSetD04ValueD(NetworkCoreManager*, uint32_t value) { D04()->inlineNetworkStep = value; }
uint32_t NetworkCoreGetD04ValueD(NetworkCoreManager*) { return D04()->inlineNetworkStep; }
uint32_t NetworkCoreGetD04ValueE(NetworkCoreManager*) { return D04()->heartbeatCount; }
void NetworkCoreClearD04ValueE(NetworkCoreManager*) { D04()->heartbeatCount = 0; }
