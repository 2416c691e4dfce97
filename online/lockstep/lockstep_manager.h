// LockstepManager, the lockstep peer-session manager: the consoles of one
// peer-to-peer game session, their set-up handshake, the per-frame exchange
// of inputs that keeps every console on the same simulation frame, game data
// and shared switches, and the orderly stop when a console is lost. It talks
// to the others only through the PeerConnections it is given at start; its
// containers live in the caller's memory block. Game thread only.
//
// Everything a peer sends is untrusted: a message that is malformed, names an
// id outside the session or claims another console's identity is dropped
// (counted in droppedMessages, logged at debug) and changes nothing.
#pragma once

#include <cstdint>

#include "online/lockstep/lockstep_containers.h"
#include "online/lockstep/session_peer.h"
#include "online/online_array.h"
#include "online/online_timer.h"

// Session states.
inline constexpr int32_t kLockstepFailed = -1;
inline constexpr int32_t kLockstepIdle = 0;
inline constexpr int32_t kLockstepConfigured = 1;
inline constexpr int32_t kLockstepAnnouncing = 2;
inline constexpr int32_t kLockstepAgreeing = 4;
inline constexpr int32_t kLockstepAgreed = 5;
inline constexpr int32_t kLockstepStarting = 6;
inline constexpr int32_t kLockstepRunning = 7;
inline constexpr int32_t kLockstepFinished = 8;
inline constexpr int32_t kLockstepLeft = 9;
inline constexpr int32_t kLockstepStopped = 10;
inline constexpr int32_t kLockstepLeaving = 11;

// Message categories and control kinds of the peer datagrams.
inline constexpr uint8_t kMessageInputNone = 2;
inline constexpr uint8_t kMessageUsedNone = 4;
inline constexpr uint8_t kMessageInputData = 5;
inline constexpr uint8_t kMessageUsedData = 7;
inline constexpr uint8_t kMessageRelay = 8;
inline constexpr uint8_t kMessageControl = 10;

using LockstepCallback = void (*)();
using LockstepRawDataCallback = void (*)(uint8_t sender, const uint8_t* bytes, uint32_t length);

class LockstepManager {
 public:
  LockstepManager();
  LockstepManager(const LockstepManager&) = delete;
  LockstepManager& operator=(const LockstepManager&) = delete;
  virtual ~LockstepManager();  // LockstepTeardown

  OnlineArrayHead<SessionPeer*> peers{5, nullptr, 0, 0, 16};
  uint32_t participantCount = 0;
  uint32_t observerCount = 0;
  uint32_t peerTimeLimit = 0;
  uint32_t startTimeLimit = 0;
  uint32_t keepAliveInterval = 0;
  uint8_t* bufferAddress = nullptr;
  uint32_t bufferSize = 0;
  uint16_t simFrame[2] = {0, 0};    // low half, high half
  uint16_t inputFrame[2] = {0, 0};  // low half, high half
  uint16_t inputDelay = 0;
  uint16_t proposedDelay = 0;
  uint16_t frameLead = 0;
  // Set while the input frame waits for the simulation frame to come within
  // a lowered delay of it (its input has gone out already).
  uint32_t inputHeld = 0;
  uint16_t frameCounter = 0;
  uint16_t sendPeriod = 0;
  uint16_t sendTag = 0;
  uint16_t readyMask = 0;
  uint16_t helloMask = 0;
  uint16_t reportMask = 0;
  uint32_t timingMode = 1;
  uint32_t withdrawPending = 0;
  uint16_t withdrawFrame = 0;
  uint32_t withdrawSent = 0;
  uint8_t localId = 0;
  uint16_t peerStatus[17] = {};
  uint32_t flushOnlyWhenPending = 0;
  uint32_t outgoingPending = 0;
  int32_t lockstepState = 0;
  int32_t subState = 0;
  int32_t previousState = 0;
  int32_t previousSubState = 0;
  int32_t errorCode = 0;
  OnlineTimer sessionTimer;
  OnlineTimer keepAliveTimer;
  LockstepCallback advanceCallback = nullptr;
  LockstepCallback stallCallback = nullptr;
  LockstepRawDataCallback rawDataCallback = nullptr;
  uint32_t stallThreshold = 0;
  uint32_t stallCount = 0;
  uint32_t adjustPeriod = 0;
  uint32_t adaptiveOn = 0;
  uint16_t delayStep = 0;
  uint16_t maxDelay = 0;
  uint32_t adaptiveDefault = 0;
  OnlineTimer adjustTimer;
  uint32_t sentThisFrame = 0;
  uint32_t controlQueued = 0;
  int32_t pendingSwitchFrames[32] = {};
  PointerList frameInputList;
  OutgoingQueue outgoingQueue;
  ByteQueue incomingQueue;
  GameDataStore gameDataStore;
  GameDataStore deliveredStore;
  MessageStore settledInputStore;
  MessageStore ReceivedStore;
  FrameList confirmList;
  FrameList lateInputList;
  FrameList missingInputList;
  uint16_t reportLow = 0;
  uint16_t reportHigh = 0;
  uint16_t reportMinLow = 0;
  uint16_t reportMinHigh = 0;
  uint8_t reportOwner = 255;
  OnlineArrayHead<PeerConnection*> connections{5, nullptr, 0, 0, 16};
  uint32_t suspended = 0;
  uint16_t frameWindow = 0;
  uint32_t observerSendBusy = 0;
  uint32_t lastDeliveredFrame[16] = {};
  // The frame the running session last timed out at (valid while
  // `timedOutAtFrame` is set): a second time-out at the same frame means the
  // stop in between brought nothing through.
  uint32_t timeoutFrame = 0;
  uint32_t timedOutAtFrame = 0;
  // Hostile or malformed peer messages dropped (not part of the session's
  // own state: only counted).
  uint32_t droppedMessages = 0;
};

LockstepManager* CreateLockstepManager();
void DestroyLockstepManager();
LockstepManager* GetLockstepManager();

// Lifecycle.
void LockstepReset(LockstepManager* lockstep);
void LockstepTeardown(LockstepManager* lockstep);
// Refused outside states 0 and 10, and for more than 16 ids or a block that
// cannot hold the containers.
uint32_t LockstepConfigure(LockstepManager* lockstep, uint32_t participantCount, uint32_t observerCount,
                           uint32_t timingMode, uint8_t* bufferAddress, uint32_t bufferSize);
uint32_t LockstepStart(LockstepManager* lockstep, PeerConnection* const* connections, uint32_t count,
                       uint8_t localId);
uint32_t LockstepStop(LockstepManager* lockstep);
// A connection that is being destroyed (a link of the session transport
// that went away) leaves the manager: it is no longer stepped, read or sent
// on, and a peer that used it keeps no reference and reads as silent.
void LockstepForgetConnection(LockstepManager* lockstep, const PeerConnection* connection);
uint32_t LockstepPartitionBuffer(LockstepManager* lockstep, uint8_t* address, uint32_t size);
// The block the containers need for these counts (what is left for the
// received store is exactly its minimum).
uint32_t LockstepBufferBytes(uint32_t participantCount, uint32_t observerCount);

// Peers, states, bookkeeping and set-up.
void LockstepSetState(LockstepManager* lockstep, int32_t state, int32_t subState);
SessionPeer* LockstepFindPeer(const LockstepManager* lockstep, uint8_t id);
SessionPeer* LockstepAddPeer(LockstepManager* lockstep, uint8_t id, PeerConnection* connection);
uint32_t LockstepCountPeersInState(const LockstepManager* lockstep, uint32_t peerState);
uint32_t LockstepOthersReady(const LockstepManager* lockstep);
uint32_t LockstepAllPeersSettled(const LockstepManager* lockstep);
uint32_t LockstepConfirmListHas(const LockstepManager* lockstep, uint16_t frame);
uint32_t LockstepBeginFrame(LockstepManager* lockstep);
uint32_t LockstepCheckTimeout(LockstepManager* lockstep);
uint32_t LockstepKeepAlive(LockstepManager* lockstep);
uint32_t LockstepAdvanceLeaving(LockstepManager* lockstep);
uint32_t LockstepIsSessionActive(const LockstepManager* lockstep);
uint32_t LockstepSetupAnnounce(LockstepManager* lockstep);
uint32_t LockstepSetupAgree(LockstepManager* lockstep);
uint32_t LockstepSetupGather(LockstepManager* lockstep);
uint32_t LockstepRunningStep(LockstepManager* lockstep);

// Message handlers: (manager, header holder, message, bytes left); the size
// consumed, its negative when kept for a later intake. The holder is the 8
// header bytes followed by the u32 receive word.
using LockstepHandler = int32_t (*)(LockstepManager*, const uint8_t*, const uint8_t*, int32_t);
int32_t LockstepOnHello(LockstepManager* lockstep, const uint8_t* holder, const uint8_t* msg, int32_t left);
int32_t LockstepOnAck(LockstepManager* lockstep, const uint8_t* holder, const uint8_t* msg, int32_t left);
int32_t LockstepOnReady(LockstepManager* lockstep, const uint8_t* holder, const uint8_t* msg, int32_t left);
int32_t LockstepOnReport(LockstepManager* lockstep, const uint8_t* holder, const uint8_t* msg, int32_t left);
int32_t LockstepOnGo(LockstepManager* lockstep, const uint8_t* holder, const uint8_t* msg, int32_t left);
int32_t LockstepOnRelay(LockstepManager* lockstep, const uint8_t* holder, const uint8_t* msg, int32_t left);
int32_t LockstepOnDelay(LockstepManager* lockstep, const uint8_t* holder, const uint8_t* msg, int32_t left);
int32_t LockstepOnRestart(LockstepManager* lockstep, const uint8_t* holder, const uint8_t* msg, int32_t left);
int32_t LockstepOnFinish(LockstepManager* lockstep, const uint8_t* holder, const uint8_t* msg, int32_t left);
int32_t LockstepOnFinishAck(LockstepManager* lockstep, const uint8_t* holder, const uint8_t* msg,
                            int32_t left);
int32_t LockstepOnLeave(LockstepManager* lockstep, const uint8_t* holder, const uint8_t* msg, int32_t left);
int32_t LockstepOnKeepAlive(LockstepManager* lockstep, const uint8_t* holder, const uint8_t* msg,
                            int32_t left);
int32_t LockstepOnStop(LockstepManager* lockstep, const uint8_t* holder, const uint8_t* msg, int32_t left);
int32_t LockstepOnSwitch(LockstepManager* lockstep, const uint8_t* holder, const uint8_t* msg, int32_t left);
int32_t LockstepOnJoinRequest(LockstepManager* lockstep, const uint8_t* holder, const uint8_t* msg,
                              int32_t left);
int32_t LockstepOnJoinGrant(LockstepManager* lockstep, const uint8_t* holder, const uint8_t* msg,
                            int32_t left);
int32_t LockstepOnGameData(LockstepManager* lockstep, const uint8_t* holder, const uint8_t* msg,
                           int32_t left);
int32_t LockstepOnInputNone(LockstepManager* lockstep, const uint8_t* holder, const uint8_t* msg,
                            int32_t left);
int32_t LockstepOnInputData(LockstepManager* lockstep, const uint8_t* holder, const uint8_t* msg,
                            int32_t left);
int32_t LockstepDispatchControl(LockstepManager* lockstep, const uint8_t* holder, const uint8_t* msg,
                                int32_t left);
uint32_t LockstepReadIncoming(LockstepManager* lockstep);

// Receive side.
uint32_t LockstepPollConnections(LockstepManager* lockstep);
uint32_t LockstepReceiveRaw(LockstepManager* lockstep, const uint8_t* bytes, uint32_t length,
                            PeerConnection* connection);
uint32_t LockstepDeliverReceived(LockstepManager* lockstep);

// Send side.
uint32_t LockstepHasRoom(const LockstepManager* lockstep, uint8_t sender, const uint8_t* message,
                         uint32_t size);
uint32_t LockstepQueueMessage(LockstepManager* lockstep, uint8_t sender, const uint8_t* message,
                              uint32_t size, uint32_t noPending);
uint32_t LockstepSendFrameInputs(LockstepManager* lockstep);
uint32_t LockstepIsSendFrame(const LockstepManager* lockstep);
uint32_t LockstepFlushOutgoing(LockstepManager* lockstep);

// Operations of the network core.
uint32_t LockstepLeave(LockstepManager* lockstep);
uint32_t LockstepRestart(LockstepManager* lockstep);
uint32_t LockstepFinish(LockstepManager* lockstep);
uint32_t LockstepLateJoin(LockstepManager* lockstep);
uint32_t LockstepCanSendGameData(LockstepManager* lockstep, uint8_t channel, const uint8_t* data,
                                 uint8_t size);
// Bytes copied; 0 when there is nothing unread, or the record is longer than
// the capacity (it is left unread then).
uint32_t LockstepReadGameData(LockstepManager* lockstep, uint8_t channel, uint8_t sender,
                              uint8_t* destination, uint8_t capacity);
void LockstepSettleReports(LockstepManager* lockstep);
// The simulation frame as a count: high x 32768 + low.
uint32_t LockstepFrameCount(const LockstepManager* lockstep);
uint32_t LockstepSetFrameWindow(LockstepManager* lockstep, uint32_t confirm, uint16_t window);

// Frame advance.
int32_t LockstepUpdate(LockstepManager* lockstep, int32_t* result);
uint32_t LockstepSessionStep(LockstepManager* lockstep);
uint32_t LockstepStateStep(LockstepManager* lockstep);
void LockstepAdvanceFrame(LockstepManager* lockstep);
void LockstepAdaptDelay(LockstepManager* lockstep);

// Stop and lost consoles.
uint32_t LockstepCheckPeers(LockstepManager* lockstep);
uint32_t LockstepBeginStop(LockstepManager* lockstep);
void LockstepNoteStopFrame(LockstepManager* lockstep, uint16_t low, uint16_t high, uint8_t id);
uint32_t LockstepResolveStop(LockstepManager* lockstep);

// Switches, game data, withdrawal and the send phase.
uint32_t LockstepSetSwitch(LockstepManager* lockstep, uint32_t index, uint32_t value);
uint32_t LockstepSendGameData(LockstepManager* lockstep, uint8_t channel, const uint8_t* data,
                              uint32_t length);
uint32_t LockstepWithdraw(LockstepManager* lockstep);
uint32_t LockstepSendPhase(LockstepManager* lockstep);

// Frame arithmetic on (low, high) halves.
inline uint32_t LockstepFrameValue(uint16_t low, uint16_t high) { return (uint32_t(high) << 16) | low; }
inline uint32_t LockstepFrameCount(uint16_t low, uint16_t high) { return uint32_t(high) * 32768u + low; }
void LockstepFrameAdvance(uint16_t* halves);
