// The network layer's state object and the network thread: the platform and
// session state words the whole network layer steers by, the start and stop
// requests, the busy test and the platform state machine's step, which the
// network worker thread runs beside the game thread's per-frame call.
#pragma once

#include <atomic>
#include <cstdint>

#include "online/net/network_config.h"
#include "online/online_array.h"
#include "online/online_thread.h"

// Platform states (phases of four: requested, in progress, done, failed).
inline constexpr uint32_t kPlatformStarting = 1;
inline constexpr uint32_t kPlatformStartFailed = 4;
inline constexpr uint32_t kPlatformRunning = 11;
inline constexpr uint32_t kPlatformStopRequested = 21;
inline constexpr uint32_t kPlatformStackStopped = 22;
inline constexpr uint32_t kPlatformStopped = 23;
// The network core's answer while the layer is busy or not in the state an
// operation needs.
inline constexpr uint32_t kNetworkBusy = 2;

// The state words (embedded in the platform; the network core hands out its
// address). The worker thread and the game thread both step the machine, one
// at a time, so the words are atomic.
struct NetworkStatus {
  NetworkStatus();  // NetworkStatusBlockInit
  NetworkStatus(const NetworkStatus&) = delete;
  NetworkStatus& operator=(const NetworkStatus&) = delete;
  virtual ~NetworkStatus();  // NetworkStatusBlockDestroy

  std::atomic<uint32_t> platformState{0};
  uint32_t sessionState = 0;
  std::atomic<uint32_t> failureReason{0};
  WordArray departedIds{5, nullptr, 0, 0, 16};
  uint32_t inputWaiting = 0;
  uint32_t keptWord = 0;  // neither construction nor reset touches it
  uint32_t participantsLeft = 0;
};
// Every word 0, the array empty with tag 5 and growth step 16.
void NetworkStatusBlockInit(NetworkStatus* status);
// The words 0 and the array's count 0; its storage and capacity stay.
void NetworkStatusReset(NetworkStatus* status);
// Releases the array's storage.
void NetworkStatusBlockDestroy(NetworkStatus* status);
// Destroys the block; with bit 0 of the flags, frees it through the free hook.
void NetworkStatusBlockDelete(NetworkStatus* status, uint32_t flags);

class NetworkPlatform {
 public:
  NetworkPlatform();  // NetworkPlatformCtor: NetworkPlatformReset
  NetworkPlatform(const NetworkPlatform&) = delete;
  NetworkPlatform& operator=(const NetworkPlatform&) = delete;
  virtual ~NetworkPlatform();

  NetworkStatus status;
  NetworkStartConfig startConfig;
  NetworkEntryListConfig entryList;
  std::atomic<uint32_t> startRequested{0};
  std::atomic<uint32_t> stopRequested{0};
  // The result of the start-up call that kept the stack from starting (0:
  // none since the last reset).
  std::atomic<uint32_t> lastError{0};
  // 1 while the stack that the start brought up has not been stopped: a stop
  // cleans up only a stack that is up (a failed start cleaned up already).
  std::atomic<uint32_t> stackStarted{0};
  // Held while a step runs: the second thread to arrive skips its step.
  std::atomic<uint32_t> stepBusy{0};
};

NetworkPlatform* CreateNetworkPlatform();
void DestroyNetworkPlatform();
NetworkPlatform* GetNetworkPlatform();
void NetworkPlatformReset(NetworkPlatform* platform);
// 1 while a requested change of the platform or session state is under way.
uint32_t IsNetworkBusy(const NetworkPlatform* platform);
// The platform's copy of the caller's start-up settings words (1..3: the
// size words and word C; 9..11: thread switch, interval, priority).
void CopyNetworkStartSettings(NetworkPlatform* platform, const uint32_t* settings);
void NetworkPlatformAssignTable(NetworkEntryListConfig* table, const NetworkEntryListConfig* source);

// Platform steps.
// Stores the link-lost reason when the Ethernet link is down and no reason is
// pending (the first reason wins); answers the link status.
uint32_t NetworkLinkCheck(void* context);
// State 1: XNet, then sockets, then the online layer. State 2 when all three
// came up; otherwise state 4, with exactly the layers that did start cleaned
// up again.
uint32_t NetworkStackStart(NetworkPlatform* platform);
void NetworkStartSecondPhase(NetworkPlatform* platform);  // state 5 -> 6
void NetworkStartThirdPhase(NetworkPlatform* platform);   // state 9 -> 10
// State 10 -> 11, the running state: the start is over and a pending stop
// request is withdrawn.
void NetworkStartComplete(NetworkPlatform* platform);
// State 21: the online layer, then XNet cleaned up (only when the start
// brought them up); state 22.
uint32_t NetworkStackStop(NetworkPlatform* platform);
void AbortPendingStart();

class NetworkThread {
 public:
  NetworkThread() = default;
  NetworkThread(const NetworkThread&) = delete;
  NetworkThread& operator=(const NetworkThread&) = delete;
  virtual ~NetworkThread() = default;  // does not stop the worker

  OnlineThread worker;
};

NetworkThread* CreateNetworkThread();
void DestroyNetworkThread();
NetworkThread* GetNetworkThread();
// One step of the platform machine, in the worker's callback form; a stop
// request ends the worker (0). Skipped (answering 1) while the other thread
// is inside a step.
uint32_t NetworkThreadStep(void* context, uint32_t stop, uint32_t* exitCode);
// The game thread's per-frame step.
inline uint32_t NetworkThreadStep(NetworkThread* thread) { return NetworkThreadStep(thread, 0, nullptr); }
// From platform state 0 or 23: state 1, the worker started when the start
// configuration asks for it (state 4 when it cannot be); 0. Otherwise 2.
uint32_t StartNetworkThread(NetworkThread* thread);
// Platform state 21; 0.
uint32_t RequestNetworkStop(NetworkThread* thread);
// State 23, and the worker stopped and joined unless this is the worker.
void FinishNetworkStop(NetworkThread* thread);
uint32_t NetworkThreadIdle(NetworkThread* thread, uint32_t stop, uint32_t* exitCode);
