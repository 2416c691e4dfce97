// ServiceManagerD04, the network core's session manager: it runs one
// peer-to-peer game session on the lockstep transport (ServiceManagerD08):
// sizes and hands over its memory, configures and starts it, moves the
// session state through its phases each frame, watches every peer id, tells
// the network listeners of joins and departures, queues the game's outgoing
// game data and maps transport errors to the failure reason the game reads.
#pragma once

#include <cstdint>

#include "online/online_array.h"
#include "online/online_timer.h"

struct PeerSlot {
  uint32_t done = 0;
  uint32_t seen = 0;
  uint32_t participant = 0;
  uint32_t switchSeen = 0;
  uint32_t delayFlagFrames = 0;
};

struct GameDataRecord {
  uint8_t channel = 0;
  uint8_t attempts = 0;
  uint8_t length = 0;
  uint8_t data[255] = {};
};

inline constexpr uint32_t kD04PeerSlots = 30;

class ServiceManagerD04 {
 public:
  ServiceManagerD04() = default;
  ServiceManagerD04(const ServiceManagerD04&) = delete;
  ServiceManagerD04& operator=(const ServiceManagerD04&) = delete;
  virtual ~ServiceManagerD04();

  uint32_t stopBegun = 0;  // value G
  PeerSlot slots[kD04PeerSlots];
  uint32_t sharedToggle = 0;  // value F
  uint8_t* transportBlock = nullptr;
  uint32_t setupTimeLimitMs = 30000;  // value A
  uint32_t sessionTimeLimitMs = 15000;
  uint32_t adaptiveDelayOn = 0;        // setting 1
  uint32_t stallThreshold = 2;         // setting 3
  uint32_t adjustPeriodMs = 1000;      // setting 4
  uint32_t spareLinkParameter = 2000;  // setting 5
  uint16_t maxDelayAt60 = 34;          // setting 2
  uint16_t delayStep = 4;              // setting 6
  uint32_t suspendOnce = 0;            // value B
  uint32_t frameRate = 60;             // value C
  uint32_t warmup = 1;                 // value H
  uint16_t sendPeriod = 1;             // 16-bit value A
  uint32_t inlineNetworkStep = 0;      // value D
  OnlineArrayHead<GameDataRecord> gameDataQueue{5, nullptr, 0, 0, 16};
  uint32_t heartbeatCount = 0;  // value E
  OnlineTimer stopTimer;
  uint32_t lostNotified = 0;
  // The parameter a member synchronisation hands over for the next network
  // operation (kept; the session set-up takes its participants from the
  // platform's configuration).
  uint32_t operationParam = 0;
};

ServiceManagerD04* CreateServiceManagerD04();
void DestroyServiceManagerD04();
ServiceManagerD04* GetServiceManagerD04();

// Session requests: 0 accepted, 2 refused.
uint32_t ServiceD04PhaseA(ServiceManagerD04* d04);  // BeginSession
uint32_t ServiceD04PhaseB(ServiceManagerD04* d04);  // BeginJoin
uint32_t ServiceD04PhaseC(ServiceManagerD04* d04);  // BeginStart
uint32_t ServiceD04PhaseD(ServiceManagerD04* d04);  // EndSession
// The six link settings (the maximum delay kept within 20..34); answers
// whether they could be applied to the transport.
uint32_t ServiceD04Configure(ServiceManagerD04* d04, uint32_t adaptiveOn, uint32_t maxDelayAt60,
                             uint32_t stallThreshold, uint32_t adjustPeriodMs, uint32_t spare,
                             uint32_t delayStep);
// Queues a game-data record; the length queued, or 0.
uint32_t ServiceD04QueueMessage(ServiceManagerD04* d04, uint8_t kind, const void* data, uint8_t length);
uint32_t ServiceD04Flush(ServiceManagerD04* d04);
// ReadPeerGameData into the caller's buffer (pointer and its size in
// bytes): a channel above 255 or a null buffer reads nothing; a record
// longer than the buffer stays unread (0).
uint32_t ServiceD04PeerCall(ServiceManagerD04* d04, uint32_t channel, uint32_t key, uint8_t* buffer,
                            uint32_t size);
uint32_t ServiceD04TestPeerFlag(ServiceManagerD04* d04, uint32_t peer, uint32_t bit);
uint32_t ServiceD04TestPeerRecord(ServiceManagerD04* d04, uint32_t peer);
uint32_t ServiceD04TestTransport(ServiceManagerD04* d04);
uint32_t ServiceD04TransportCallA(ServiceManagerD04* d04, uint32_t first, uint32_t second);
uint32_t ServiceD04TransportCallC(ServiceManagerD04* d04, uint32_t first, uint32_t second);
uint32_t ServiceD04TransportCallD(ServiceManagerD04* d04);
uint32_t ServiceD04TransportCallE(ServiceManagerD04* d04);
void ServiceD04Update(ServiceManagerD04* d04);
// 0 is stored as 1, in both managers.
void ServiceD04SetShortA(ServiceManagerD04* d04, uint16_t value);
void ServiceD04SetValueA(ServiceManagerD04* d04, uint32_t value);
uint32_t ServiceD04GetValueA(const ServiceManagerD04* d04);
uint32_t ServiceD04GetValueF(const ServiceManagerD04* d04);
void ServiceD04SetValueB(ServiceManagerD04* d04, uint32_t value);
void ServiceD04SetD08ShortA(ServiceManagerD04* d04, uint16_t value);
uint16_t ServiceD04GetD08ShortA(const ServiceManagerD04* d04);
void ServiceD04SetD08ShortB(ServiceManagerD04* d04, uint16_t value);

// The documented operations (the letter-named forwards above call them).
using GameDataQueue = OnlineArrayHead<GameDataRecord>;
uint32_t MapTransportErrorToReason(ServiceManagerD04* d04);
// The reason a transport error maps to (0: none).
uint32_t TransportErrorReason(int32_t errorCode);
uint32_t SetLinkParameters(ServiceManagerD04* d04, uint32_t adaptiveOn, uint32_t maxDelayAt60,
                           uint32_t stallThreshold, uint32_t adjustPeriodMs, uint32_t spare,
                           uint32_t delayStep);
uint32_t ApplyLinkParameters(ServiceManagerD04* d04);
inline uint32_t BeginSession(ServiceManagerD04* d04) { return ServiceD04PhaseA(d04); }
inline uint32_t BeginJoin(ServiceManagerD04* d04) { return ServiceD04PhaseB(d04); }
inline uint32_t BeginStart(ServiceManagerD04* d04) { return ServiceD04PhaseC(d04); }
uint32_t EndSession(ServiceManagerD04* d04);
uint32_t IsLocalParticipant(ServiceManagerD04* d04);
uint32_t SetLocalSwitch(ServiceManagerD04* d04, uint32_t bit, uint32_t value);
uint32_t GetPeerSwitch(ServiceManagerD04* d04, uint32_t key, uint32_t bit);
uint32_t IsPeerWatched(ServiceManagerD04* d04, uint32_t key);
uint32_t RequestLateJoin(ServiceManagerD04* d04);
uint32_t RequestWithdraw(ServiceManagerD04* d04);
uint32_t QueueGameData(ServiceManagerD04* d04, uint8_t channel, const uint8_t* data, uint8_t length);
uint32_t ReadPeerGameData(ServiceManagerD04* d04, uint8_t channel, uint32_t key, uint8_t* buffer,
                          uint8_t size);
uint32_t GameDataQueuePush(GameDataQueue* queue, const GameDataRecord* record);
uint32_t GameDataQueueGrow(GameDataQueue* queue, uint32_t n);
void GameDataQueueRemoveAt(GameDataQueue* queue, uint32_t index);
// Key of peer id i / peer id of key k through the entry list (-1: none).
int32_t KeyOfPeerId(uint32_t id);
int32_t PeerIdOfKey(uint32_t key);
// The transport block's size for P participants and O observers.
uint32_t TransportBlockBytes(uint32_t participants, uint32_t observers);

void ServiceManagerD04Update(ServiceManagerD04* d04);
void SessionSetupStep(ServiceManagerD04* d04);
void SessionSetupWait(ServiceManagerD04* d04);
void SessionJoinStep(ServiceManagerD04* d04);
void SessionJoinWait(ServiceManagerD04* d04);
void SessionStartStep(ServiceManagerD04* d04);
void SessionStartWait(ServiceManagerD04* d04);
void SessionLeaveStep(ServiceManagerD04* d04);
void SessionLeaveWait(ServiceManagerD04* d04);
void ReconcilePeers(ServiceManagerD04* d04);
void PollPeerHeartbeats(ServiceManagerD04* d04);
uint32_t FlushGameData(ServiceManagerD04* d04);
uint32_t FlushGameDataIfInline(ServiceManagerD04* d04);
void ClearInputWaiting();
void SetInputWaiting();
