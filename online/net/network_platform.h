// The network layer's state object and the network thread (least forms):
// the platform and session state words that the whole network layer steers
// by, the start and stop requests, the busy test and the platform state
// machine's step. Starting the console network stack itself, the worker
// thread and the Ethernet link check come with the network layer; here the
// step walks the state table alone, on the game thread.
#pragma once

#include <cstdint>

#include "online/online_array.h"

// Platform states (phases of four: requested, in progress, done, failed).
inline constexpr uint32_t kPlatformStarting = 1;
inline constexpr uint32_t kPlatformRunning = 11;
inline constexpr uint32_t kPlatformStopRequested = 21;
inline constexpr uint32_t kPlatformStopped = 23;
// The network core's answer while the layer is busy or not in the state an
// operation needs.
inline constexpr uint32_t kNetworkBusy = 2;

// The state words (embedded in the platform; the network core hands out its
// address).
struct NetworkStatus {
  uint32_t platformState = 0;
  uint32_t sessionState = 0;   // the sub-state: 7 while a session runs
  uint32_t failureReason = 0;  // value B of the network core: read, tested and cleared there
  WordArray departedIds{5, nullptr, 0, 0, 16};
  uint32_t inputWaiting = 0;  // the link word: 1 while the running session waits for remote input
  uint32_t participantsLeft = 0;
};

// The start configuration's words the network core copies in, and the
// session entry table.
struct NetworkStartConfig {
  uint32_t words[12] = {};
};
struct NetworkEntryTable {
  uint32_t word = 0;
  uint32_t words[7] = {};
  uint32_t lastWord = 0;
  OnlineArrayHead<uint64_t> entries{5, nullptr, 0, 0, 16};
};

class NetworkPlatform {
 public:
  NetworkPlatform() = default;  // NetworkPlatformCtor: everything 0
  NetworkPlatform(const NetworkPlatform&) = delete;
  NetworkPlatform& operator=(const NetworkPlatform&) = delete;
  virtual ~NetworkPlatform();

  NetworkStatus status;
  NetworkStartConfig startConfig;
  NetworkEntryTable entryTable;
  uint32_t startRequested = 0;
  uint32_t stopRequested = 0;
};

NetworkPlatform* CreateNetworkPlatform();
void DestroyNetworkPlatform();
NetworkPlatform* GetNetworkPlatform();
// 1 while a requested change of the platform or session state is under way.
uint32_t IsNetworkBusy(const NetworkPlatform* platform);
inline uint32_t IsNetworkStateUsable(const NetworkPlatform* platform) { return IsNetworkBusy(platform); }
// The platform's copy of the caller's start-up settings words (2..4, 10..12).
void CopyNetworkStartSettings(NetworkPlatform* platform, const uint32_t* settings);
void NetworkPlatformAssignTable(NetworkEntryTable* table, const NetworkEntryTable* source);

class NetworkThread {
 public:
  NetworkThread() = default;
  NetworkThread(const NetworkThread&) = delete;
  NetworkThread& operator=(const NetworkThread&) = delete;
  virtual ~NetworkThread() = default;

  uint32_t workerStarted = 0;
};

NetworkThread* CreateNetworkThread();
void DestroyNetworkThread();
NetworkThread* GetNetworkThread();
// One step of the platform state machine; answers non-zero while a worker
// would go on.
uint32_t NetworkThreadStep(NetworkThread* thread);
// From platform state 0 or 23: state 1 and 0; otherwise 2.
uint32_t StartNetworkThread(NetworkThread* thread);
// Platform state 21; 0.
uint32_t RequestNetworkStop(NetworkThread* thread);
