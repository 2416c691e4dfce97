// The network and voice request (kinds 1 and 2). Kind 1 brings the network
// platform up with the sign-on record's settings, waits until it has
// settled, hands on the network time limit and runs the voice start task
// (type 1), whose reply names the signed-on user; a failed voice start takes
// the network down again. Kind 2 runs the voice reset task (type 2) and then
// takes the network platform down. The class's own states are 1..13; 13 is
// the end.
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

class OnlineStartRequest : public TaskRequest {
 public:
  // kind: 1 or 2.
  OnlineStartRequest(void* argument, uint32_t kind);     // OnlineStartCtor
  uint32_t RequestStart() override;                      // OnlineStartStart
  uint32_t RequestUpdate() override;                     // OnlineStartUpdate
  uint32_t FilterFinalStatus(uint32_t status) override;  // FilterOnlineStartStatus

  int32_t kindWord;  // 0 for kind 1, 1 for kind 2
  int32_t step = 0;  // the class's own state
};

void OnlineStartStartNetwork(OnlineStartRequest* request);       // 1
void OnlineStartAwaitNetworkStart(OnlineStartRequest* request);  // 2
void OnlineStartRequestStop(OnlineStartRequest* request);        // 4
void OnlineStartAwaitStop(OnlineStartRequest* request);          // 5
void OnlineStartStartVoiceTask(OnlineStartRequest* request);     // 7
void OnlineStartAwaitVoiceTask(OnlineStartRequest* request);     // 8
void OnlineStartTakeUser(OnlineStartRequest* request);           // 9
void OnlineStartStartReset(OnlineStartRequest* request);         // 10
void OnlineStartAwaitReset(OnlineStartRequest* request);         // 11
uint32_t FilterOnlineStartStatus(const OnlineStartRequest* request, uint32_t status);
