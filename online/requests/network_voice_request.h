// The network and voice request (kinds 1 and 2). Kind 1 brings the network
// platform up with the sign-on record's settings, waits until it has
// settled, hands on the network time limit and runs the voice start task
// (type 1), whose reply names the signed-on user; a failed voice start takes
// the network down again. Kind 2 runs the voice reset task (type 2) and then
// takes the network platform down. The class's own states are
// the OnlineStartStep values.
#pragma once

#include <cstdint>

#include "online/requests/request_base.h"
#include "online/requests/task_kinds.h"

// The most users a kind-1 sign-on record may ask for.
inline constexpr uint32_t kKind1MaxUsers = 30;
// The network error word that ends a kind-1 start with the network-lost
// status.
inline constexpr uint32_t kKind1NetworkLostWord = 13;
inline constexpr uint32_t kKind1NetworkLostStatus = 0x40000009;
inline constexpr uint32_t kOnlineStartNoNetwork = 0x10000007;

// The request's own steps; the values stay as they are.
enum OnlineStartStep : int32_t {
  kOnlineStartNotStarted = 0,   // before the start
  kOnlineStartNetwork = 1,      // kind 1: the network platform is asked to start
  kOnlineStartNetworkWait = 2,  // the wait for it to settle
  kOnlineStartNetworkUp = 3,    // the network is up
  kOnlineStartStop = 4,         // the network platform is asked to stop
  kOnlineStartStopWait = 5,     // the wait for it to stop
  kOnlineStartStopped = 6,      // the network is down
  kOnlineStartVoice = 7,        // the voice start task starts
  kOnlineStartVoiceWait = 8,    // the wait for it
  kOnlineStartTakeUser = 9,     // its reply names the user
  kOnlineStartReset = 10,       // kind 2: the voice reset task starts
  kOnlineStartResetWait = 11,   // the wait for it
  kOnlineStartResetDone = 12,   // the reset is over
  kOnlineStartFinished = 13,    // the end
};

class OnlineStartRequest : public TaskRequest {
 public:
  // kind: 1 or 2.
  OnlineStartRequest(void* argument, uint32_t kind);     // OnlineStartCtor
  uint32_t RequestStart() override;                      // OnlineStartStart
  uint32_t RequestUpdate() override;                     // OnlineStartUpdate
  uint32_t FilterFinalStatus(uint32_t status) override;  // FilterOnlineStartStatus

  int32_t kindWord;                       // 0 for kind 1, 1 for kind 2
  int32_t step = kOnlineStartNotStarted;  // the class's own state
};

void OnlineStartStartNetwork(OnlineStartRequest* request);       // kOnlineStartNetwork
void OnlineStartAwaitNetworkStart(OnlineStartRequest* request);  // kOnlineStartNetworkWait
void OnlineStartRequestStop(OnlineStartRequest* request);        // kOnlineStartStop
void OnlineStartAwaitStop(OnlineStartRequest* request);          // kOnlineStartStopWait
void OnlineStartStartVoiceTask(OnlineStartRequest* request);     // kOnlineStartVoice
void OnlineStartAwaitVoiceTask(OnlineStartRequest* request);     // kOnlineStartVoiceWait
void OnlineStartTakeUser(OnlineStartRequest* request);           // kOnlineStartTakeUser
void OnlineStartStartReset(OnlineStartRequest* request);         // kOnlineStartReset
void OnlineStartAwaitReset(OnlineStartRequest* request);         // kOnlineStartResetWait
uint32_t FilterOnlineStartStatus(const OnlineStartRequest* request, uint32_t status);
