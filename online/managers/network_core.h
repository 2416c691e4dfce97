// NetworkCoreManager: the library's single entry object for the network
// layer. It creates the five managers of that layer in a fixed order
// (NetworkPlatform, NetworkListeners, NetworkThread, NetSessionManager,
// LockstepManager), destroys them in the reverse order, runs the layer's
// per-frame step and offers the operations the rest of the library and the
// entry layer call instead of reaching the managers themselves. It also
// keeps a small list of fixed-size records for the connection code.
//
// Each operation takes the facade (not read) and fetches its target through
// the target's getter; the targets exist whenever the facade exists. The
// busy guard answers 2 without calling the target while the network layer
// is starting, stopping or between states.
#pragma once

#include <cstdint>

#include "online/online_array.h"

class NetworkListener;

// A record of the per-member address list: {member key, port, the address
// as 16 bytes of text, a word}, and the member's link transport (a host
// pointer beside the word).
struct NetworkCoreRecord {
  uint32_t valueA = 0;
  uint16_t value16 = 0;
  uint8_t bytes[16] = {};
  uint32_t valueB = 0;
  void* transport = nullptr;
};

class NetworkCoreManager {
 public:
  NetworkCoreManager() = default;
  NetworkCoreManager(const NetworkCoreManager&) = delete;
  NetworkCoreManager& operator=(const NetworkCoreManager&) = delete;
  virtual ~NetworkCoreManager();  // records count 0, storage released

  OnlineArrayHead<NetworkCoreRecord> records{5, nullptr, 0, 0, 16};
  uint32_t finalWord = 0;
  const void* addressTableRef = nullptr;  // the membership manager's address table in use
  uint32_t ownKeyWord = 0xFFFFFFFFu;      // the local member's key in the session network
};

NetworkCoreManager* GetNetworkCoreManager();
NetworkCoreManager* CreateNetworkCore();
void DestroyNetworkCore();
void NetworkCoreUpdate(NetworkCoreManager* core);

uint32_t AddNetworkCoreRecord(NetworkCoreManager* core, uint32_t valueA, uint16_t value16,
                              const uint8_t* bytes16, uint32_t valueB);
void ClearNetworkCoreRecords(NetworkCoreManager* core);
// Appends {key, port, text, transport} to the per-member address list; 0
// when it cannot grow.
uint32_t NetworkCoreAddAddress(NetworkCoreManager* core, uint32_t key, uint16_t port,
                               const uint8_t* addressText, void* transport);
inline void NetworkCoreClearTableRef(NetworkCoreManager* core) {
  if (core != nullptr) core->addressTableRef = nullptr;
}

// Listener forwards to NetworkListeners.
uint32_t NetworkListenersForwardB(NetworkCoreManager* core, NetworkListener* listener);
uint32_t NetworkListenersForwardA(NetworkCoreManager* core, NetworkListener* listener);
// Session requests of NetSessionManager (busy: 2).
uint32_t NetworkCoreForwardNetSessionD(NetworkCoreManager* core);
uint32_t NetworkCoreForwardNetSessionE(NetworkCoreManager* core);
uint32_t NetworkCoreForwardNetSessionF(NetworkCoreManager* core);
uint32_t IsNetworkAndNetSessionReady(NetworkCoreManager* core);
// Queues a raw message: 0 for null data or a length of 0.
uint32_t NetworkCoreForwardNetSessionA(NetworkCoreManager* core, uint8_t kind, const void* data,
                                       uint8_t length);
// A peer's session value: the game data of a channel from the peer with the
// key, into the caller's buffer of size bytes; the bytes read, 0 for a null
// buffer, a size of 0 or nothing to read.
uint32_t NetworkCoreForwardNetSessionG(NetworkCoreManager* core, uint32_t channel, uint32_t key,
                                       uint8_t* buffer, uint32_t size);
// The same read with its buffer named by a 32-bit word: a word cannot carry
// a host buffer, so nothing is read (0).
uint32_t NetworkCoreForwardNetSessionG(NetworkCoreManager* core, uint32_t channel, uint32_t key,
                                       uint32_t bufferWord, uint32_t size);
uint32_t NetworkCoreForwardNetSessionH(NetworkCoreManager* core);
uint32_t NetworkCoreForwardNetSessionI(NetworkCoreManager* core);
uint32_t NetworkCoreForwardNetSessionJ(NetworkCoreManager* core);
uint32_t NetworkCoreForwardNetSessionK(NetworkCoreManager* core, uint32_t first, uint32_t second);
uint32_t NetworkCoreForwardNetSessionL(NetworkCoreManager* core, uint32_t peer, uint32_t bit);
uint32_t NetworkCoreGetNetSessionValueF(NetworkCoreManager* core);
uint32_t IsNetworkBusy(NetworkCoreManager* core);
uint32_t NetworkCoreSetNetSessionValueA(NetworkCoreManager* core, uint32_t value);
// The network time limit handed to the session manager.
uint32_t NetworkCoreGetNetSessionValueA(NetworkCoreManager* core);
void NetworkCoreSetLockstepShortA(NetworkCoreManager* core, uint16_t value);
uint16_t NetworkCoreForwardNetSessionC(NetworkCoreManager* core);
uint32_t NetworkCoreConfigureNetSession(NetworkCoreManager* core, uint32_t s1, uint32_t s2, uint32_t s3,
                                        uint32_t s4, uint32_t s5, uint32_t s6);
uint32_t NetworkCoreForwardNetSessionQ(NetworkCoreManager* core, uint32_t peer);
void NetworkCoreSetNetSessionValueB(NetworkCoreManager* core, uint32_t value);
uint32_t NetworkCoreForwardNetSessionS(NetworkCoreManager* core);
uint32_t NetworkCoreForwardNetSessionT(NetworkCoreManager* core, uint32_t first, uint32_t second);
void NetworkCoreSetLockstepShortB(NetworkCoreManager* core, uint16_t value);
void NetworkCoreSetNetSessionShortA(NetworkCoreManager* core, uint16_t value);
uint32_t NetworkCoreStartNetwork(NetworkCoreManager* core, const uint32_t* settings);
uint32_t NetworkCoreStopNetwork(NetworkCoreManager* core);
// The start with a start-up configuration: busy -> 2; else the start flag
// set, the configuration's settings copied into the platform and the
// network thread started (its result).
class NetworkStartConfig;
uint32_t NetworkCoreStartWithConfig(NetworkCoreManager* core, const NetworkStartConfig* config);
// The stop request: busy -> 2; else the stop flag set and state 21 (0).
// Non-zero while a start or stop of the platform is still under way.
uint32_t IsNetworkChangePending(NetworkCoreManager* core);
// The platform's last start-up error (0: none).
uint32_t NetworkCoreLastError(NetworkCoreManager* core);
// 1 when the platform is in its running state.
uint32_t NetworkCoreIsRunning(NetworkCoreManager* core);
// 1 when the platform was never started or has stopped.
uint32_t NetworkCoreIsStopped(NetworkCoreManager* core);
uint32_t NetworkCoreStepLockstep(NetworkCoreManager* core);
// The platform's state block: platform state, then sub-state (the session
// state).
// The state words (platform state first).
const struct NetworkStatus* GetNetworkStatus(NetworkCoreManager* core);
uint32_t NetworkPlatformSubState(NetworkCoreManager* core);
uint32_t NetworkCoreForwardPlatformA(NetworkCoreManager* core);
void NetworkCoreForwardPlatformB(NetworkCoreManager* core, const class NetworkEntryListConfig* table);
uint32_t NetworkPlatformAccessor(NetworkCoreManager* core);
uint32_t HasNetworkFailureReason(NetworkCoreManager* core);
void ClearNetworkFailureReason(NetworkCoreManager* core);
uint16_t NetworkCoreForwardLockstepA(NetworkCoreManager* core);
uint32_t NetworkCoreForwardLockstepB(NetworkCoreManager* core);
uint32_t NetworkCoreForwardNetSessionW(NetworkCoreManager* core);
uint32_t NetworkCoreForwardLockstepC(NetworkCoreManager* core);
uint32_t NetworkCoreForwardNetSessionB(NetworkCoreManager* core);
// The parameter word for the session manager's next network operation.
void NetworkCoreSetNetSessionOperationParam(NetworkCoreManager* core, uint32_t value);
void NetworkCoreSetNetSessionValueC(NetworkCoreManager* core, uint32_t value);
void NetworkCoreSetNetSessionValueD(NetworkCoreManager* core, uint32_t value);
uint32_t NetworkCoreGetNetSessionValueD(NetworkCoreManager* core);
uint32_t NetworkCoreGetNetSessionValueE(NetworkCoreManager* core);
void NetworkCoreClearNetSessionValueE(NetworkCoreManager* core);
