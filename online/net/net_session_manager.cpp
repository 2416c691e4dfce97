/*
 * Gives the game plain functions that request session changes and forward the remaining work to
 * the step code or the lockstep transport. The phase requests check the current state, write a new
 * state number and return without waiting; the transport work follows when NetSessionUpdate next
 * sees that number. A session is set up with NetSessionPhaseA, goes on with NetSessionPhaseB from
 * state 3, is finished with NetSessionPhaseC from state 7 and is left with NetSessionPhaseD. There
 * is one manager object, and the send period and the suspend flag are held both there and in the
 * transport.
 */
#include "online/net/net_session_manager.h"

#include "online/lockstep/lockstep_manager.h"
#include "online/net/network_platform.h"
#include "online/root/online_instance.h"
#include "online/root/online_log.h"
#include "online/root/online_object.h"

namespace {

OnlineSingletonSlot<NetSessionManager> gNetSessionManager;

// A missing platform reads as state 0. The phase requests test this value before they use
// Status(), whose pointer is null in the same case.
uint32_t PlatformState() {
  const NetworkPlatform* p = GetNetworkPlatform();
  return p != nullptr ? p->status.platformState.load() : 0u;
}

NetworkStatus* Status() {
  NetworkPlatform* p = GetNetworkPlatform();
  return p != nullptr ? &p->status : nullptr;
}

}  // namespace

// The manager owns both the queued records and the transport block, so both are released here.
NetSessionManager::~NetSessionManager() {
  PtrVectorFree(&gameDataQueue);
  if (transportBlock != nullptr) OnlineFree(transportBlock);
  transportBlock = nullptr;
}

NetSessionManager* CreateNetSessionManager() {
  // A second call returns the existing manager with its settings untouched.
  if (gNetSessionManager.value == nullptr) gNetSessionManager.value = OnlineNew<NetSessionManager>(5);
  return gNetSessionManager.value;
}

void DestroyNetSessionManager() { OnlineDestroySingleton(gNetSessionManager.value); }

NetSessionManager* GetNetSessionManager() { return gNetSessionManager.value; }

uint32_t NetSessionPhaseA(NetSessionManager* netSession) {
  netSession->warmup = 1;
  if (PlatformState() != kPlatformRunning) return kNetworkBusy;
  NetworkStatus* s = Status();
  // ReconcilePeers skips every id in this list, so ids left from an earlier session would hide the
  // departures of the new one.
  s->departedIds.count = 0;
  for (PeerSlot& slot : netSession->slots) slot = PeerSlot{};
  netSession->lostNotified = 0;
  netSession->sharedToggle = 0;
  // A set-up can start only from state 0 or from 15, which SessionLeaveWait writes once the
  // transport has stopped and its block is freed.
  if (s->sessionState != 0 && s->sessionState != 15) return kNetworkBusy;
  s->sessionState = 1;
  // Starts the count at the configured number of participants; WatchPeers later tests it for 1.
  if (const NetworkPlatform* p = GetNetworkPlatform()) s->participantsLeft = p->entryList.settings[0];
  return 0;
}

uint32_t NetSessionPhaseB(NetSessionManager* netSession) {
  if (PlatformState() != kPlatformRunning) return kNetworkBusy;
  NetworkStatus* s = Status();
  s->inputWaiting = 0;
  // State 3 follows a completed set-up and state 11 a finished run, so the same connections can
  // carry another run without a new set-up.
  if (s->sessionState != 3 && s->sessionState != 11) return kNetworkBusy;
  s->sessionState = 5;
  netSession->warmup = 1;
  netSession->stopBegun = 0;
  const LockstepManager* lockstep = GetLockstepManager();
  const NetworkPlatform* p = GetNetworkPlatform();
  const uint32_t participants = p != nullptr ? p->entryList.settings[0] : 0;
  for (uint32_t i = 0; i < participants && i < kNetSessionPeerSlots; ++i) {
    const SessionPeer* peer = lockstep != nullptr ? LockstepFindPeer(lockstep, uint8_t(i)) : nullptr;
    // Peers that are already gone are marked done, so that WatchPeers and PollPeerHeartbeats pass
    // over them in the coming run.
    if (peer == nullptr || SessionPeerIsDeparted(peer)) netSession->slots[i].done = 1;
  }
  return 0;
}

uint32_t NetSessionPhaseC(NetSessionManager*) {
  if (PlatformState() != kPlatformRunning) return kNetworkBusy;
  NetworkStatus* s = Status();
  if (s->sessionState == 7) {
    s->sessionState = 9;
    return 0;
  }
  // Asking again after the session has reached state 11 is accepted and changes nothing; other
  // states are refused.
  return s->sessionState == 11 ? 0 : kNetworkBusy;
}

uint32_t NetSessionPhaseD(NetSessionManager* netSession) { return EndSession(netSession); }

uint32_t NetSessionConfigure(NetSessionManager* netSession, uint32_t adaptiveOn, uint32_t maxDelayAt60Hz,
                             uint32_t stallThreshold, uint32_t adjustPeriodMs, uint32_t spare,
                             uint32_t delayStep) {
  return SetLinkParameters(netSession, adaptiveOn, maxDelayAt60Hz, stallThreshold, adjustPeriodMs, spare,
                           delayStep);
}

uint32_t NetSessionQueueMessage(NetSessionManager* netSession, uint8_t kind, const void* data,
                                uint8_t length) {
  return QueueGameData(netSession, kind, static_cast<const uint8_t*>(data), length);
}

uint32_t NetSessionFlush(NetSessionManager* netSession) { return FlushGameDataIfInline(netSession); }

// The forwards of the network core, by their arguments.
uint32_t NetSessionPeerCall(NetSessionManager* netSession, uint32_t channel, uint32_t key, uint8_t* buffer,
                            uint32_t size) {
  // The channel is checked before it is narrowed to 8 bits, because 256 would otherwise be read as
  // channel 0.
  if (netSession == nullptr || buffer == nullptr || size == 0 || channel > 0xFF) return 0;
  // A game-data record holds at most 255 bytes: a larger buffer offers
  // that much room, never more than it has.
  const uint8_t room = size > 0xFF ? uint8_t(0xFF) : uint8_t(size);
  return ReadPeerGameData(netSession, uint8_t(channel), key, buffer, room);
}
uint32_t NetSessionTestPeerFlag(NetSessionManager* netSession, uint32_t peer, uint32_t bit) {
  return GetPeerSwitch(netSession, peer, bit);
}
uint32_t NetSessionTestPeerRecord(NetSessionManager* netSession, uint32_t peer) {
  return IsPeerWatched(netSession, peer);
}
uint32_t NetSessionTestTransport(NetSessionManager* netSession) { return IsLocalParticipant(netSession); }
uint32_t NetSessionTransportCallA(NetSessionManager* netSession, uint32_t first, uint32_t second) {
  return SetLocalSwitch(netSession, first, second);
}
uint32_t NetSessionTransportCallC(NetSessionManager*, uint32_t first, uint32_t second) {
  LockstepManager* lockstep = GetLockstepManager();
  return lockstep != nullptr ? LockstepSetFrameWindow(lockstep, first, uint16_t(second)) : 0;
}
uint32_t NetSessionTransportCallD(NetSessionManager* netSession) { return RequestLateJoin(netSession); }
uint32_t NetSessionTransportCallE(NetSessionManager* netSession) { return RequestWithdraw(netSession); }

void NetSessionUpdate(NetSessionManager* netSession) { NetSessionManagerUpdate(netSession); }

void NetSessionSetShortA(NetSessionManager* netSession, uint16_t value) {
  // This value holds until a delay is settled: SessionSetupWait and NetSessionSetLockstepShortA
  // both replace it with a third of the input delay.
  netSession->sendPeriod = value == 0 ? 1 : value;
  if (LockstepManager* lockstep = GetLockstepManager()) lockstep->sendPeriod = netSession->sendPeriod;
}

void NetSessionSetValueA(NetSessionManager* netSession, uint32_t value) {
  // Reaches the transport only when SessionSetupWait sees the set-up complete. Once the session
  // runs, sessionTimeLimitMs takes over as the peer time limit.
  netSession->setupTimeLimitMs = value;
}
uint32_t NetSessionGetValueA(const NetSessionManager* netSession) { return netSession->setupTimeLimitMs; }
uint32_t NetSessionGetValueF(const NetSessionManager* netSession) { return netSession->sharedToggle; }

void NetSessionSetValueB(NetSessionManager* netSession, uint32_t value) {
  // NetSessionManagerUpdate skips the transport only when both flags are set, and clears both
  // afterwards, so one call holds back a single update.
  netSession->suspendOnce = value;
  if (LockstepManager* lockstep = GetLockstepManager()) lockstep->suspended = value;
}

// The match sets its own delay once the session runs: the datagrams then go
// out as often as for a delay agreed at that value (a third of it), or a
// press would wait for the next send longer than the delay leaves it.
void NetSessionSetLockstepShortA(NetSessionManager* netSession, uint16_t value) {
  LockstepManager* lockstep = GetLockstepManager();
  if (lockstep == nullptr) return;
  OnlineLog().debug(
      "network session: input delay {} -> {} frames (state {}.{}, lead {}, input frame {}, frame {})",
      lockstep->inputDelay, value, lockstep->lockstepState, lockstep->subState, lockstep->frameLead,
      LockstepFrameValue(lockstep->inputFrame[0], lockstep->inputFrame[1]),
      LockstepFrameValue(lockstep->simFrame[0], lockstep->simFrame[1]));
  lockstep->inputDelay = value;
  if ((lockstep->lockstepState == 6 || lockstep->lockstepState == 7) && value != 0) {
    // A delay of 7 gives period 2, and delays 1 and 2 give 1, because a period of 0 is never
    // stored. A delay of 0 is stored above but leaves the period as it was.
    const uint16_t period = value < 3 ? 1 : uint16_t(value / 3);
    if (netSession != nullptr) netSession->sendPeriod = period;
    lockstep->sendPeriod = period;
  }
}

uint16_t NetSessionGetLockstepShortA(const NetSessionManager*) {
  const LockstepManager* lockstep = GetLockstepManager();
  return lockstep != nullptr ? lockstep->inputDelay : 0;
}

void NetSessionSetLockstepShortB(NetSessionManager*, uint16_t value) {
  if (LockstepManager* lockstep = GetLockstepManager()) lockstep->sendTag = value;
}
