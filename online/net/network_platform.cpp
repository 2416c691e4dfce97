#include "online/net/network_platform.h"

#include "online/root/online_instance.h"
#include "online/root/online_object.h"

namespace {

OnlineSingletonSlot<NetworkPlatform> gNetworkPlatform;
OnlineSingletonSlot<NetworkThread> gNetworkThread;

bool BusyValue(uint32_t state, uint32_t limit) {
  const int32_t s = int32_t(state);
  if (s < 1 || uint32_t(s) > limit) return false;
  const uint32_t phase = (uint32_t(s) - 1) % 4;
  return phase == 0 || phase == 1;
}

}  // namespace

NetworkPlatform::~NetworkPlatform() {
  PtrVectorFree(&status.departedIds);
  PtrVectorFree(&entryTable.entries);
}

NetworkPlatform* CreateNetworkPlatform() {
  if (gNetworkPlatform.value == nullptr) gNetworkPlatform.value = OnlineNew<NetworkPlatform>(5);
  return gNetworkPlatform.value;
}

void DestroyNetworkPlatform() { OnlineDestroySingleton(gNetworkPlatform.value); }

NetworkPlatform* GetNetworkPlatform() { return gNetworkPlatform.value; }

uint32_t IsNetworkBusy(const NetworkPlatform* platform) {
  if (platform == nullptr) return 0;
  const NetworkStatus& s = platform->status;
  if (platform->startRequested) return s.platformState != kPlatformRunning ? 1 : 0;
  if (platform->stopRequested) return s.platformState != kPlatformStopped ? 1 : 0;
  return BusyValue(s.platformState, 22) || BusyValue(s.sessionState, 14) ? 1 : 0;
}

void CopyNetworkStartSettings(NetworkPlatform* platform, const uint32_t* settings) {
  if (platform == nullptr || settings == nullptr) return;
  for (int i = 1; i <= 3; ++i) platform->startConfig.words[i] = settings[i];
  for (int i = 9; i <= 11; ++i) platform->startConfig.words[i] = settings[i];
}

void NetworkPlatformAssignTable(NetworkEntryTable* table, const NetworkEntryTable* source) {
  if (table == source) return;
  table->word = source->word;
  for (int i = 0; i < 7; ++i) table->words[i] = source->words[i];
  table->lastWord = source->lastWord;
  for (uint32_t i = 0; i < source->entries.count; ++i)
    PtrVectorPushBack(&table->entries, &source->entries.data[i]);
}

NetworkThread* CreateNetworkThread() {
  if (gNetworkThread.value == nullptr) gNetworkThread.value = OnlineNew<NetworkThread>(5);
  return gNetworkThread.value;
}

void DestroyNetworkThread() { OnlineDestroySingleton(gNetworkThread.value); }

NetworkThread* GetNetworkThread() { return gNetworkThread.value; }

uint32_t NetworkThreadStep(NetworkThread*) {
  NetworkPlatform* platform = GetNetworkPlatform();
  if (platform == nullptr) return 0;
  uint32_t& state = platform->status.platformState;
  switch (state) {
    case 1:
      state = 2;
      return 0;
    case 2:
      state = 3;
      return 1;
    case 3:
      state = 5;
      return 1;
    case 4:
      // A start that could not begin becomes a stop.
      if (platform->startRequested) {
        platform->stopRequested = 1;
        platform->startRequested = 0;
        state = kPlatformStopRequested;
      }
      return 1;
    case 5:
      state = 6;
      return 1;
    case 6:
      state = 7;
      return 1;
    case 7:
      state = 9;
      return 1;
    case 9:
      state = 10;
      return 1;
    case 10:
      state = kPlatformRunning;
      platform->startRequested = 0;
      return 1;
    case kPlatformStopRequested:
      state = 22;
      return 0;
    case 22:
      state = kPlatformStopped;
      platform->stopRequested = 0;
      return 1;
    default:
      return 1;
  }
}

uint32_t StartNetworkThread(NetworkThread*) {
  NetworkPlatform* platform = GetNetworkPlatform();
  if (platform == nullptr) return kNetworkBusy;
  uint32_t& state = platform->status.platformState;
  if (state != 0 && state != kPlatformStopped) return kNetworkBusy;
  state = kPlatformStarting;
  return 0;
}

uint32_t RequestNetworkStop(NetworkThread*) {
  if (NetworkPlatform* platform = GetNetworkPlatform())
    platform->status.platformState = kPlatformStopRequested;
  return 0;
}
