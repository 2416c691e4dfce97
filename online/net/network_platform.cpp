/*
 * Brings the network stack up and down as a state machine held in the platform singleton's
 * status.platformState. StartNetworkThread sets the starting state, and NetworkThreadStep then
 * makes at most one transition per call, through NetworkStackStart to kPlatformRunning; a stop
 * request leads through NetworkStackStop to kPlatformStopped. Steps may come from the worker and
 * from the game thread, so stepBusy lets one in at a time. The platform must exist before a start,
 * and the thread object must outlive its worker.
 */
#include "online/net/network_platform.h"

#include "online/online_data.h"
#include "online/root/online_instance.h"
#include "online/root/online_log.h"
#include "online/root/online_object.h"
#include "online/root/online_root.h"
#include "runtime/xapi/xnet.h"

namespace {

OnlineSingletonSlot<NetworkPlatform> gNetworkPlatform;
OnlineSingletonSlot<NetworkThread> gNetworkThread;

// Takes the states in groups of four and calls the first two of each group busy: 1 and 2 are, 3
// and 4 are not, 5 and 6 are again. The signed test rules out 0 and values with the top bit set.
bool BusyValue(uint32_t state, uint32_t limit) {
  const int32_t s = int32_t(state);
  if (s < 1 || uint32_t(s) > limit) return false;
  const uint32_t phase = (uint32_t(s) - 1) % 4;
  return phase == 0 || phase == 1;
}

}  // namespace

NetworkStatus::NetworkStatus() { NetworkStatusBlockInit(this); }

NetworkStatus::~NetworkStatus() { NetworkStatusBlockDestroy(this); }

// For a new block only: it overwrites the array head without freeing any storage. A block in use
// goes through NetworkStatusReset, which keeps the storage and drops the count.
void NetworkStatusBlockInit(NetworkStatus* status) {
  status->platformState = 0;
  status->sessionState = 0;
  status->failureReason = 0;
  status->departedIds = WordArray{5, nullptr, 0, 0, 16};
  status->inputWaiting = 0;
  status->participantsLeft = 0;
}

void NetworkStatusReset(NetworkStatus* status) {
  status->platformState = 0;
  status->sessionState = 0;
  status->failureReason = 0;
  status->departedIds.count = 0;
  status->inputWaiting = 0;
  status->participantsLeft = 0;
}

void NetworkStatusBlockDestroy(NetworkStatus* status) { PtrVectorRelease(&status->departedIds); }

// Bit 0 of flags decides about the memory: 1 destroys and frees, 0 only runs the destructor.
void NetworkStatusBlockDelete(NetworkStatus* status, uint32_t flags) {
  if (status == nullptr) return;
  status->~NetworkStatus();
  if (flags & 1) OnlineFree(status);
}

NetworkPlatform::NetworkPlatform() { NetworkPlatformReset(this); }

NetworkPlatform::~NetworkPlatform() = default;

void NetworkPlatformReset(NetworkPlatform* platform) {
  NetworkStatusReset(&platform->status);
  NetworkStartConfigDefaults(&platform->startConfig);
  NetworkEntryListConfigReset(&platform->entryList);
  platform->startRequested = 0;
  platform->stopRequested = 0;
  platform->lastError = 0;
}

NetworkPlatform* CreateNetworkPlatform() {
  if (gNetworkPlatform.value == nullptr) gNetworkPlatform.value = OnlineNew<NetworkPlatform>(5);
  return gNetworkPlatform.value;
}

void DestroyNetworkPlatform() { OnlineDestroySingleton(gNetworkPlatform.value); }

NetworkPlatform* GetNetworkPlatform() { return gNetworkPlatform.value; }

// A pending request outranks the state numbers: with startRequested set, state 3 reports busy
// although BusyValue is false for 3, so a start reads as busy until kPlatformRunning.
uint32_t IsNetworkBusy(const NetworkPlatform* platform) {
  if (platform == nullptr) return 0;
  const NetworkStatus& s = platform->status;
  if (platform->startRequested) return s.platformState != kPlatformRunning ? 1 : 0;
  if (platform->stopRequested) return s.platformState != kPlatformStopped ? 1 : 0;
  return BusyValue(s.platformState, 22) || BusyValue(s.sessionState, 14) ? 1 : 0;
}

// The settings must hold at least 12 words, as index 11 is read; words 0 and 4 to 8 are ignored.
// The thread words take effect at the next StartNetworkThread, which works from its own copy.
void CopyNetworkStartSettings(NetworkPlatform* platform, const uint32_t* settings) {
  if (platform == nullptr || settings == nullptr) return;
  NetworkStartConfig& c = platform->startConfig;
  c.sizeWordA = settings[1];
  c.sizeWordB = settings[2];
  c.wordC = settings[3];
  c.threadSwitch = settings[9];
  c.threadInterval = settings[10];
  c.threadPriority = int32_t(settings[11]);
}

void NetworkPlatformAssignTable(NetworkEntryListConfig* table, const NetworkEntryListConfig* source) {
  NetworkEntryListConfigAssign(table, source);
}

uint32_t NetworkLinkCheck(void*) {
  const DWORD link = XNetGetEthernetLinkStatus();
  NetworkPlatform* platform = GetNetworkPlatform();
  if (link == 0 && platform != nullptr) {
    uint32_t none = 0;
    // Swaps only while the reason is still 0, so a cause recorded earlier is kept. A failed
    // exchange writes the value it found into none, hence the local.
    platform->status.failureReason.compare_exchange_strong(none, kFailureLinkLost);
  }
  return link;
}

// Builds the start-up parameters from the byte record, then brings up three layers, each only
// after the one before returned 0.
uint32_t NetworkStackStart(NetworkPlatform* platform) {
  uint8_t* record = platform->startConfig.platformStartup;
  record[0] = kNetStartupRecordSize;
  record[1] = 0;  // flags: security on
  record[8] = kNetStartupQosDataLimitWords;
  XNetStartupParams params;
  params.cfgSizeOfStruct = record[0];
  params.cfgFlags = record[1];
  params.cfgSockMaxDgramSockets = record[2];
  params.cfgSockMaxStreamSockets = record[3];
  params.cfgSockDefaultRecvBufsizeInK = record[4];
  params.cfgSockDefaultSendBufsizeInK = record[5];
  params.cfgKeyRegMax = record[6];
  params.cfgSecRegMax = record[7];
  params.cfgQosDataLimitDiv4 = record[8];
  params.cfgQosProbeTimeoutInSeconds = record[9];
  params.cfgQosProbeRetries = record[10];
  params.cfgQosSrvMaxSimultaneousResponses = record[11];
  params.cfgQosPairWaitTimeInSeconds = record[12];
  // The stack is shared with the library's own start-up: a clean-up is only
  // ever paired with a start-up that succeeded here, or it would take the
  // stack down under the library.
  uint32_t result = uint32_t(XNetStartup(&params));
  if (result == 0) {
    WSADATA data;
    result = uint32_t(WSAStartup(kSocketLayerVersion, &data));
    if (result != 0) {
      WSACleanup();
      XNetCleanup();
    } else {
      result = XOnlineStartup();
      if (result != 0) {
        XNetCleanup();
        WSACleanup();
      }
    }
  }
  // A stack that did not come up must not read as a completed start: it rests
  // in the failed state until it is stopped.
  platform->status.platformState = result == 0 ? 2u : kPlatformStartFailed;
  // NetworkStackStop goes by this flag, so a stop after a failed start skips the clean-up calls
  // and only moves the state.
  platform->stackStarted = result == 0 ? 1 : 0;
  if (result != 0) {
    platform->lastError = result;
    OnlineLog().debug("network: the stack did not start ({:#x})", result);
  }
  return result;
}

void NetworkStartSecondPhase(NetworkPlatform* platform) { platform->status.platformState = 6; }

void NetworkStartThirdPhase(NetworkPlatform* platform) { platform->status.platformState = 10; }

void NetworkStartComplete(NetworkPlatform* platform) {
  platform->status.platformState = kPlatformRunning;
  platform->stopRequested = 0;
  platform->startRequested = 0;
}

uint32_t NetworkStackStop(NetworkPlatform* platform) {
  uint32_t result = 0;
  if (platform->stackStarted) {
    XOnlineCleanup();
    result = uint32_t(XNetCleanup());
    platform->stackStarted = 0;
  }
  platform->status.platformState = kPlatformStackStopped;
  return result;
}

// Turns a failed start into an ordinary stop: later steps run NetworkStackStop and then
// FinishNetworkStop, which rests at kPlatformStopped, from where a new start is accepted. Without
// a pending start it changes nothing.
void AbortPendingStart() {
  NetworkPlatform* platform = GetNetworkPlatform();
  if (platform == nullptr || !platform->startRequested) return;
  platform->stopRequested = 1;
  platform->startRequested = 0;
  platform->status.platformState = kPlatformStopRequested;
}

void FinishNetworkStop(NetworkThread* thread) {
  NetworkPlatform* platform = GetNetworkPlatform();
  if (platform != nullptr) {
    platform->status.platformState = kPlatformStopped;
    platform->stopRequested = 0;
  }
  if (thread == nullptr) return;
  // The worker cannot wait for itself; its owner joins it at the next start
  // or at shutdown.
  if (OnlineThreadIsCurrent(&thread->worker)) return;
  if (OnlineThreadIsCreated(&thread->worker)) OnlineThreadStop(&thread->worker);
}

NetworkThread* CreateNetworkThread() {
  if (gNetworkThread.value == nullptr) gNetworkThread.value = OnlineNew<NetworkThread>(5);
  return gNetworkThread.value;
}

void DestroyNetworkThread() {
  // The worker gets this object as its context pointer, so it has to end before the object is
  // destroyed.
  if (NetworkThread* thread = gNetworkThread.value) {
    // A worker still running would step a destroyed platform.
    if (OnlineThreadIsCreated(&thread->worker)) OnlineThreadStop(&thread->worker);
  }
  OnlineDestroySingleton(gNetworkThread.value);
}

NetworkThread* GetNetworkThread() { return gNetworkThread.value; }

uint32_t NetworkThreadStep(void* context, uint32_t stop, uint32_t*) {
  if (stop) return 0;
  NetworkPlatform* platform = GetNetworkPlatform();
  if (platform == nullptr) return 0;
  uint32_t free = 0;
  if (!platform->stepBusy.compare_exchange_strong(free, 1)) return 1;  // the other thread is stepping
  auto* thread = static_cast<NetworkThread*>(context);
  // Read once after the flag is won, so the idle test and the switch judge the same value.
  const uint32_t state = platform->status.platformState;
  uint32_t result = NetworkLinkCheck(context);
  // The worker drives the start and the stop of the stack, nothing more: in
  // the idle states it ends (instead of spinning on the link status), and it
  // leaves the end of a stop, which joins it, to the game thread.
  if (thread != nullptr && OnlineThreadIsCurrent(&thread->worker) &&
      (state == 0 || state == kPlatformRunning || state == kPlatformStackStopped ||
       state == kPlatformStopped)) {
    platform->stepBusy = 0;
    return 0;
  }
  std::atomic<uint32_t>& s = platform->status.platformState;
  switch (state) {
    case kPlatformStarting:
      result = NetworkStackStart(platform);
      break;
    // From here a start passes 2, 3, 5, 6, 7, 9 and 10, one state per call, so it takes seven more
    // steps to reach kPlatformRunning once the stack is up.
    case 2:
      s = 3;
      break;
    case 3:
      s = 5;
      break;
    case kPlatformStartFailed:
      AbortPendingStart();
      break;
    case 5:
      NetworkStartSecondPhase(platform);
      break;
    case 6:
      s = 7;
      break;
    case 7:
      s = 9;
      break;
    case 9:
      NetworkStartThirdPhase(platform);
      break;
    case 10:
      NetworkStartComplete(platform);
      break;
    case kPlatformStopRequested:
      result = NetworkStackStop(platform);
      break;
    case kPlatformStackStopped:
      // Released before the join, so that a worker entering meanwhile can take the flag, find a
      // resting state and end.
      platform->stepBusy = 0;
      FinishNetworkStop(thread);
      return result;
    default:
      break;
  }
  platform->stepBusy = 0;
  return result;
}

// Accepts a start only from rest. A return of 0 means accepted; a worker that could not be started
// shows as kPlatformStartFailed in the state, not in the result.
uint32_t StartNetworkThread(NetworkThread* thread) {
  NetworkPlatform* platform = GetNetworkPlatform();
  if (platform == nullptr) return kNetworkBusy;
  const uint32_t state = platform->status.platformState;
  if (state != 0 && state != kPlatformStopped) return kNetworkBusy;
  // A worker whose loop ended at the last stop is joined before the next.
  if (thread != nullptr && OnlineThreadIsCreated(&thread->worker) && !OnlineThreadIsRunning(&thread->worker))
    OnlineThreadStop(&thread->worker);
  // Set before the worker exists: a worker that found 0 or kPlatformStopped on its first step
  // would take it for an idle state and end at once.
  platform->status.platformState = kPlatformStarting;
  const NetworkStartConfig copy(platform->startConfig);
  // With the switch at 0 no worker is made, and the start moves on only as another thread calls
  // NetworkThreadStep.
  if (GetThreadSwitch(&copy) != 0 && thread != nullptr) {
    if (!OnlineThreadStart(&thread->worker, NetworkThreadStep, thread, copy.threadPriority,
                           kNetworkThreadStack, kNetworkThreadName, copy.threadInterval))
      platform->status.platformState = kPlatformStartFailed;
  }
  return 0;
}

// Only marks the state; the stack comes down in a later NetworkThreadStep, so it may still be up
// when this returns.
uint32_t RequestNetworkStop(NetworkThread*) {
  if (NetworkPlatform* platform = GetNetworkPlatform())
    platform->status.platformState = kPlatformStopRequested;
  return 0;
}

// Answers 1 until stop is non-zero, then 0 with an exit code of 0; exitCode may be null.
uint32_t NetworkThreadIdle(NetworkThread*, uint32_t stop, uint32_t* exitCode) {
  if (stop == 0) return 1;
  if (exitCode != nullptr) *exitCode = 0;
  return 0;
}
