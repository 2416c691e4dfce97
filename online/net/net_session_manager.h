// NetSessionManager, the network core's session manager: it runs one
// peer-to-peer game session on the lockstep transport (LockstepManager):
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

inline constexpr uint32_t kNetSessionPeerSlots = 30;

class NetSessionManager {
 public:
  NetSessionManager() = default;
  NetSessionManager(const NetSessionManager&) = delete;
  NetSessionManager& operator=(const NetSessionManager&) = delete;
  virtual ~NetSessionManager();

  uint32_t stopBegun = 0;  // value G
  PeerSlot slots[kNetSessionPeerSlots];
  uint32_t sharedToggle = 0;  // value F
  uint8_t* transportBlock = nullptr;
  uint32_t setupTimeLimitMs = 30000;  // value A
  uint32_t sessionTimeLimitMs = 15000;
  uint32_t adaptiveDelayOn = 0;        // setting 1
  uint32_t stallThreshold = 2;         // setting 3
  uint32_t adjustPeriodMs = 1000;      // setting 4
  uint32_t spareLinkParameter = 2000;  // setting 5
  uint16_t maxDelayAt60Hz = 34;        // setting 2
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

NetSessionManager* CreateNetSessionManager();
void DestroyNetSessionManager();
NetSessionManager* GetNetSessionManager();

// Session requests: 0 accepted, 2 refused.
uint32_t NetSessionPhaseA(NetSessionManager* netSession);  // NetSessionPhaseA
uint32_t NetSessionPhaseB(NetSessionManager* netSession);  // NetSessionPhaseB
uint32_t NetSessionPhaseC(NetSessionManager* netSession);  // NetSessionPhaseC
uint32_t NetSessionPhaseD(NetSessionManager* netSession);  // EndSession
// The six link settings (the maximum delay kept within 20..34); answers
// whether they could be applied to the transport.
uint32_t NetSessionConfigure(NetSessionManager* netSession, uint32_t adaptiveOn, uint32_t maxDelayAt60Hz,
                             uint32_t stallThreshold, uint32_t adjustPeriodMs, uint32_t spare,
                             uint32_t delayStep);
// Queues a game-data record; the length queued, or 0.
uint32_t NetSessionQueueMessage(NetSessionManager* netSession, uint8_t kind, const void* data,
                                uint8_t length);
uint32_t NetSessionFlush(NetSessionManager* netSession);
// ReadPeerGameData into the caller's buffer (pointer and its size in
// bytes): a channel above 255 or a null buffer reads nothing; a record
// longer than the buffer stays unread (0).
uint32_t NetSessionPeerCall(NetSessionManager* netSession, uint32_t channel, uint32_t key, uint8_t* buffer,
                            uint32_t size);
uint32_t NetSessionTestPeerFlag(NetSessionManager* netSession, uint32_t peer, uint32_t bit);
uint32_t NetSessionTestPeerRecord(NetSessionManager* netSession, uint32_t peer);
uint32_t NetSessionTestTransport(NetSessionManager* netSession);
uint32_t NetSessionTransportCallA(NetSessionManager* netSession, uint32_t first, uint32_t second);
uint32_t NetSessionTransportCallC(NetSessionManager* netSession, uint32_t first, uint32_t second);
uint32_t NetSessionTransportCallD(NetSessionManager* netSession);
uint32_t NetSessionTransportCallE(NetSessionManager* netSession);
void NetSessionUpdate(NetSessionManager* netSession);
// 0 is stored as 1, in both managers.
void NetSessionSetShortA(NetSessionManager* netSession, uint16_t value);
void NetSessionSetValueA(NetSessionManager* netSession, uint32_t value);
uint32_t NetSessionGetValueA(const NetSessionManager* netSession);
uint32_t NetSessionGetValueF(const NetSessionManager* netSession);
void NetSessionSetValueB(NetSessionManager* netSession, uint32_t value);
void NetSessionSetLockstepShortA(NetSessionManager* netSession, uint16_t value);
uint16_t NetSessionGetLockstepShortA(const NetSessionManager* netSession);
void NetSessionSetLockstepShortB(NetSessionManager* netSession, uint16_t value);

// The documented operations (the letter-named forwards above call them).
using GameDataQueue = OnlineArrayHead<GameDataRecord>;
uint32_t MapTransportErrorToReason(NetSessionManager* netSession);
// The reason a transport error maps to (0: none).
uint32_t TransportErrorReason(int32_t errorCode);
uint32_t SetLinkParameters(NetSessionManager* netSession, uint32_t adaptiveOn, uint32_t maxDelayAt60Hz,
                           uint32_t stallThreshold, uint32_t adjustPeriodMs, uint32_t spare,
                           uint32_t delayStep);
uint32_t ApplyLinkParameters(NetSessionManager* netSession);
uint32_t EndSession(NetSessionManager* netSession);
uint32_t IsLocalParticipant(NetSessionManager* netSession);
uint32_t SetLocalSwitch(NetSessionManager* netSession, uint32_t bit, uint32_t value);
uint32_t GetPeerSwitch(NetSessionManager* netSession, uint32_t key, uint32_t bit);
uint32_t IsPeerWatched(NetSessionManager* netSession, uint32_t key);
uint32_t RequestLateJoin(NetSessionManager* netSession);
uint32_t RequestWithdraw(NetSessionManager* netSession);
uint32_t QueueGameData(NetSessionManager* netSession, uint8_t channel, const uint8_t* data, uint8_t length);
uint32_t ReadPeerGameData(NetSessionManager* netSession, uint8_t channel, uint32_t key, uint8_t* buffer,
                          uint8_t size);
uint32_t GameDataQueuePush(GameDataQueue* queue, const GameDataRecord* record);
uint32_t GameDataQueueGrow(GameDataQueue* queue, uint32_t n);
void GameDataQueueRemoveAt(GameDataQueue* queue, uint32_t index);
// Key of peer id i / peer id of key k through the entry list (-1: none).
int32_t KeyOfPeerId(uint32_t id);
int32_t PeerIdOfKey(uint32_t key);
// The transport block's size for P participants and O observers.
uint32_t TransportBlockBytes(uint32_t participants, uint32_t observers);

void NetSessionManagerUpdate(NetSessionManager* netSession);
void SessionSetupStep(NetSessionManager* netSession);
void SessionSetupWait(NetSessionManager* netSession);
void SessionJoinStep(NetSessionManager* netSession);
void SessionJoinWait(NetSessionManager* netSession);
void SessionStartStep(NetSessionManager* netSession);
void SessionStartWait(NetSessionManager* netSession);
void SessionLeaveStep(NetSessionManager* netSession);
void SessionLeaveWait(NetSessionManager* netSession);
void ReconcilePeers(NetSessionManager* netSession);
void PollPeerHeartbeats(NetSessionManager* netSession);
uint32_t FlushGameData(NetSessionManager* netSession);
uint32_t FlushGameDataIfInline(NetSessionManager* netSession);
void ClearInputWaiting();
void SetInputWaiting();
