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

inline constexpr uint32_t kVoiceStartTaskKind = 1;
inline constexpr uint32_t kVoiceResetTaskKind = 2;
// The most users a kind-1 sign-on record may ask for.
inline constexpr uint32_t kKind1MaxUsers = 30;
// The network error word that ends a kind-1 start with the network-lost
// status.
inline constexpr uint32_t kKind1NetworkLostWord = 13;
inline constexpr uint32_t kKind1NetworkLostStatus = 0x40000009;
inline constexpr uint32_t kKind1Or2NoNetwork = 0x10000007;

class RequestKind1Or2 : public TaskRequest {
 public:
  // kind: 1 or 2.
  RequestKind1Or2(void* argument, uint32_t kind);        // RequestKind1Or2Ctor
  uint32_t RequestStart() override;                      // Kind1Or2Start
  uint32_t RequestUpdate() override;                     // Kind1Or2Update
  uint32_t FilterFinalStatus(uint32_t status) override;  // FilterStatusKind1Or2

  int32_t kindWord;  // 0 for kind 1, 1 for kind 2
  int32_t step = 0;  // the class's own state
};

void Kind1Or2StartNetwork(RequestKind1Or2* request);       // 1
void Kind1Or2AwaitNetworkStart(RequestKind1Or2* request);  // 2
void Kind1Or2RequestStop(RequestKind1Or2* request);        // 4
void Kind1Or2AwaitStop(RequestKind1Or2* request);          // 5
void Kind1Or2StartVoiceTask(RequestKind1Or2* request);     // 7
void Kind1Or2AwaitVoiceTask(RequestKind1Or2* request);     // 8
void Kind1Or2TakeUser(RequestKind1Or2* request);           // 9
void Kind1Or2StartReset(RequestKind1Or2* request);         // 10
void Kind1Or2AwaitReset(RequestKind1Or2* request);         // 11
uint32_t FilterStatusKind1Or2(const RequestKind1Or2* request, uint32_t status);
