// SessionPeerManager: the library's manager of the peer session the console
// takes part in, from the moment a session is created or joined until it is
// left. Sized once for a fixed number of peer indexes, it keeps per peer a
// ready flag, a status word, a link-probe record and a receive buffer; it
// owns the session state that its per-frame step and leave sequence drive,
// and the session transport group (TransportBridge with MembershipManager, PeerKeyTable and
// PeerSlotBroadcaster) lives and dies with it. It moves typed and chunked messages between the consoles of
// the session and runs the join protocol (states 1 to 5).
//
// Peer indexes that reach the per-peer storage (from the transport or from a
// received message) are checked against the peer count everywhere.
#pragma once

#include <cstdint>

#include "online/fragment_buffer.h"
#include "online/managers/event_dispatcher.h"
#include "online/message_buffer.h"
#include "online/net/network_listeners.h"
#include "online/online_array.h"
#include "online/online_list.h"
#include "online/online_timer.h"
#include "online/transport_bridge.h"

class NameAndId;
class OnlineValue;
class PeerAddressValue;
class SessionDescriptor;
class TaggedBuffer;

// Session states.
inline constexpr uint32_t kSessionIdle = 0;
inline constexpr uint32_t kSessionJoining = 1;
inline constexpr uint32_t kSessionConnected = 2;
inline constexpr uint32_t kSessionAwaitDescription = 3;
inline constexpr uint32_t kSessionDescribed = 4;
inline constexpr uint32_t kSessionActive = 5;
inline constexpr uint32_t kSessionEnded = 6;
inline constexpr uint32_t kSessionWaitNetwork = 7;
inline constexpr uint32_t kSessionClosing = 8;
inline constexpr uint32_t kSessionClosed = 9;
// States 6..9: the session is over (ended, or on its way to closed).
inline bool IsSessionStateEnded(uint32_t state) { return state >= kSessionEnded && state <= kSessionClosed; }

// Message kinds (the MessageBuffer's kind byte).
inline constexpr uint8_t kKindLatencyReport = 1;
inline constexpr uint8_t kKindSignal = 2;
inline constexpr uint8_t kKindDescriptionRequest = 3;
inline constexpr uint8_t kKindAnnounce = 4;
inline constexpr uint8_t kKindHostSettings = 5;
inline constexpr uint8_t kKindGameChunk = 6;
inline constexpr uint8_t kKindGameMessage = 7;
inline constexpr uint8_t kKindServiceChunk = 8;
inline constexpr uint8_t kKindServiceMessage = 9;

// Peer message types of this manager.
inline constexpr uint32_t kTypeSessionDescription = 1;
inline constexpr uint32_t kTypeProbe = 2;
inline constexpr uint32_t kTypeProbeReply = 3;

// SendTargetMode.
inline constexpr uint32_t kSendAll = 0;
inline constexpr uint32_t kSendHost = 1;
inline constexpr uint32_t kSendPeer = 2;
inline constexpr uint32_t kSendList = 3;

inline constexpr uint32_t kProbeSamples = 30;
inline constexpr uint32_t kChunkHeaderBytes = 12;
inline constexpr uint32_t kChunkPayloadBytes = 1024;
inline constexpr uint32_t kTypedPayloadLimit = 1024;
inline constexpr uint32_t kGameQueueLimit = 128;
inline constexpr uint32_t kTransferRetryLimit = 30;

struct ProbeRecord {
  OnlineTimer timer;
  uint32_t sequence = 0;
  uint32_t frameCount = 0;
  uint32_t sampleCount = 0;
  uint32_t ringPosition = 0;
  uint32_t samples[kProbeSamples] = {};
};

using BufferList = OnlineList<FragmentBuffer>;
using TransferList = OnlineList<TransferRecord>;

class SessionPeerManager : public OnlineEventListener,
                           public PeerMessageListener,
                           public PeerSlotSink,
                           public NetworkListener {
 public:
  SessionPeerManager(uint32_t peerCount, uint32_t slotBufferSize);
  SessionPeerManager(const SessionPeerManager&) = delete;
  SessionPeerManager& operator=(const SessionPeerManager&) = delete;
  ~SessionPeerManager() override;  // SessionPeersTeardown

  // The primary interface (event listener): the join interrupt.
  uint32_t OnJoinInterrupt() override;
  // PeerMessageListener: peer message types 1 to 3.
  uint32_t OnServiceMessage(uint32_t sender, uint32_t type, const uint8_t* data, uint32_t length) override;
  // PeerSlotSink.
  uint32_t OnJoinRequest(uint32_t peer, uint32_t* refuse, uint32_t* reason, const uint8_t* payload,
                         uint32_t* count) override;
  uint32_t ProvideLocalUserBlock(uint8_t* destination, uint32_t* count, uint32_t capacity) override;
  uint32_t StoreHostUserBlock(const uint8_t* data, uint32_t* count) override;
  uint32_t OnPeerSlotReady(uint32_t peer) override;
  uint32_t OnPeerLeft(uint32_t peer) override;
  uint32_t OnJoinConnected() override;
  uint32_t OnJoinFailed(uint32_t reason) override;
  uint32_t OnSessionClosed() override;
  uint32_t OnHostSlot(uint32_t peer) override;
  uint32_t OnPeerMessage(uint32_t sender, MessageBuffer* buffer) override;
  uint32_t OnPeerSlotDropped(uint32_t peer) override;
  uint32_t OnPeerStateChange(uint32_t first, uint32_t value) override;
  uint32_t OnSessionResult() override;

  float timeLimit;
  uint32_t state = kSessionIdle;
  uint32_t localIsHost = 0;
  uint32_t resultPending = 0;
  uint32_t probesSuspended = 0;
  uint32_t leaveCheck = 0;
  uint32_t resultCode = 0;
  OnlineTimer sessionTimer;
  uint32_t peerCount;
  uint32_t slotBufferSize;
  WordArray hostWorkList;
  WordArray pendingPeers;
  uint32_t* readyFlags = nullptr;
  uint32_t* statusWords = nullptr;
  ProbeRecord* probeRecords = nullptr;  // counted array
  uint32_t latencyAggregate = 0;
  FragmentBuffer* slotBuffers = nullptr;  // counted array
  BufferList receiveBuffers{1, nullptr, nullptr, 0};
  TransferList gameChunkList{1, nullptr, nullptr, 0};
  TransferList serviceChunkList{1, nullptr, nullptr, 0};
  // 1 when the constructor's registrations (the event dispatcher's two
  // lists, the network core's listeners) all succeeded.
  uint32_t listening = 0;
};

// Lifetime and lookups.
SessionPeerManager* GetSessionPeerManager();
SessionPeerManager* CreateSessionPeerManager(uint32_t peerCount, uint32_t slotBufferSize, float timeLimit);
void DestroySessionPeerManager();
void SessionPeersTeardown(SessionPeerManager* manager);
void SessionPeersSetTimeLimit(SessionPeerManager* manager, float timeLimit);
// The transport's whole time limit for a limit in the library's units.
uint32_t SessionPeersTransportTimeLimit(float timeLimit);
uint32_t SessionPeersQueryNetSession(SessionPeerManager* manager, uint32_t peer);
uint32_t SessionPeersFillRecord(SessionPeerManager* manager, uint32_t peer, OnlineValue* value);
uint32_t SessionPeersGetPeerAddress(SessionPeerManager* manager, uint32_t peer, PeerAddressValue* value);
uint32_t SessionPeersGetPeerFlag(SessionPeerManager* manager, uint32_t peer);
void SessionPeersSetPeerFlags(SessionPeerManager* manager, uint32_t value);
uint32_t SessionPeersGetPeerWord(SessionPeerManager* manager, uint32_t peer);
void SessionPeersClearPeerWords(SessionPeerManager* manager);
uint32_t SessionPeersBecomeHost(SessionPeerManager* manager);
uint32_t SessionPeersIsRawBlocked(SessionPeerManager* manager);
uint32_t SessionPeersGetLinkWord(SessionPeerManager* manager);
uint32_t SessionPeersSendRaw(SessionPeerManager* manager, uint8_t kind, const void* data, uint8_t length);
// The peer call: reads the peer's next game value of the channel into the
// caller's buffer (at most size bytes); 0 while raw sends are blocked.
uint32_t SessionPeersPeerCall(SessionPeerManager* manager, uint32_t channel, uint32_t key, uint8_t* buffer,
                              uint32_t size);
void ClearActivePeerList(class UserManager* users);
// Index checks of the per-peer storage.
inline bool SessionPeersValidPeer(const SessionPeerManager* manager, uint32_t peer) {
  return peer < manager->peerCount;
}

// Sending, probes and the leave sequence.
uint32_t SessionPeersTransmit(SessionPeerManager* manager, uint8_t kind, uint32_t mode, uint32_t target,
                              TypedMessage* message, uint32_t reliable, uint32_t minimum);
uint32_t SessionPeersSendA(SessionPeerManager* manager, uint32_t type, const void* data, uint32_t length,
                           uint32_t bodyFlag, uint32_t reliable, uint32_t minimum);
uint32_t SessionPeersSendTo(SessionPeerManager* manager, uint32_t peer, uint32_t type, const void* data,
                            uint32_t length, uint32_t bodyFlag, uint32_t reliable, uint32_t minimum);
uint32_t SessionPeersSendB(SessionPeerManager* manager, uint32_t type, const void* data, uint32_t length,
                           uint32_t bodyFlag, uint32_t reliable, uint32_t minimum);
uint32_t SessionPeersSendProbeReply(SessionPeerManager* manager, uint32_t peer, const uint8_t* number);
uint32_t SessionPeersSendLatencyReport(SessionPeerManager* manager, uint32_t value);
uint32_t SessionPeersSendSignal(SessionPeerManager* manager);
// A reliable message of `kind` to every member, with the body (none when
// null): 0 when the body could not be copied or without the member bridge,
// else the bridge's answer.
uint32_t SessionPeersSendKindToAll(uint8_t kind, const uint8_t* body, uint32_t size);
void SessionPeersProbeStep(SessionPeerManager* manager);
uint32_t SessionPeersResetProbeSlot(SessionPeerManager* manager, uint32_t peer);
// Marks a member ready once a session and tells the game. A member on another
// console also counts one member update (the event dispatcher's slot 14), so
// the pending-action step adds it to the platform session.
void SessionPeersAnnouncePeerReady(SessionPeerManager* manager, uint32_t peer);
uint32_t SessionPeersRecordProbeReply(SessionPeerManager* manager, uint32_t peer, const uint8_t* number);
uint32_t SessionPeersProbeMin(SessionPeerManager* manager, uint32_t peer);
uint32_t SessionPeersProbeMax(SessionPeerManager* manager, uint32_t peer);
uint32_t SessionPeersProbeMean(SessionPeerManager* manager, uint32_t peer);
void SessionPeersRestartProbes(SessionPeerManager* manager);
void SessionPeersStateStep(SessionPeerManager* manager);
// The session's probe setting: the user manager's session probeSetting, or 0.
uint32_t SessionPeersProbeMode();

// Lists and arrays.
void BufferListClear(BufferList* list);
void TransferListClear(TransferList* list);
uint32_t BufferListPushBack(BufferList* list, const FragmentBuffer* element);
uint32_t TransferListPushBack(TransferList* list, const TransferRecord* element);
void BufferListPopFront(BufferList* list);
void TransferListPopFront(TransferList* list);
void BufferListPopBack(BufferList* list);
void TransferListPopBack(TransferList* list);
void BufferListErase(BufferList* list, BufferList::Node* node);
void TransferListErase(TransferList* list, TransferList::Node* node);
uint32_t SessionPeersAddReceiveBuffer(SessionPeerManager* manager, uint32_t key, uint32_t size);

// Join start, the join protocol and the per-frame step.
// The join parameters the join request hands over.
struct SessionJoinParams {
  const PeerAddressValue* targetAddress = nullptr;
  const SessionDescriptor* session = nullptr;
  uint32_t joinWord = 0;
};
uint32_t SessionPeersBeginJoin(SessionPeerManager* manager, const SessionJoinParams* params, const void* data,
                               uint32_t count);
void SessionPeersUpdate(SessionPeerManager* manager);
void SessionPeersFail(SessionPeerManager* manager, uint32_t code);
void SessionPeersAbort(SessionPeerManager* manager, uint32_t code);
void SessionPeersLeave(SessionPeerManager* manager);
// The result word cleared; a manager that is neither idle nor already
// ending (states 0, 6..9) ends its session (peer tables and transfers reset).
void SessionPeersReset(SessionPeerManager* manager);
// The session time limit under the requests' name.
void SessionPeersStepConnected(SessionPeerManager* manager);
void SessionPeersStepAnnounce(SessionPeerManager* manager);
void SessionPeersCheckJoinTimeout(SessionPeerManager* manager);
void SessionPeersNetworkStep(SessionPeerManager* manager);
void AnswerDescriptionRequests(SessionPeerManager* manager);
uint32_t ReceiveSessionDescription(SessionPeerManager* manager, const uint8_t* data, uint32_t count);
uint32_t ApplySessionDescription(SessionPeerManager* manager, TaggedBuffer* buffer);
uint32_t SessionPeersResyncPeers(SessionPeerManager* manager);
uint32_t BroadcastHostSettings(SessionPeerManager* manager, uint32_t value, const void* data, uint32_t count);
uint32_t HandleLatencyReport(SessionPeerManager* manager, uint32_t sender, MessageBuffer* buffer);
uint32_t HandleDescriptionRequest(SessionPeerManager* manager, uint32_t sender, MessageBuffer* buffer);
uint32_t HandleHostSettings(SessionPeerManager* manager, uint32_t sender, MessageBuffer* buffer);
uint32_t OnSessionListenerMessage(SessionPeerManager* manager, uint32_t sender, uint32_t type,
                                  const uint8_t* data, uint32_t count);
// The result code of a transport's join refusal reason.
uint32_t JoinFailedReasonCode(uint32_t reason);

// Message transfer.
uint32_t SessionPeersSendDataAll(SessionPeerManager* manager, uint32_t type, const void* data,
                                 uint32_t length, uint32_t inlineFlag);
uint32_t SessionPeersSendDataTo(SessionPeerManager* manager, uint32_t peer, uint32_t type, const void* data,
                                uint32_t length, uint32_t inlineFlag);
uint32_t SessionPeersSendDataHost(SessionPeerManager* manager, uint32_t type, const void* data,
                                  uint32_t length, uint32_t inlineFlag);
uint32_t SessionPeersQueueServiceAll(SessionPeerManager* manager, uint32_t type, const void* data,
                                     uint32_t length, uint32_t inlineFlag);
// Resets the per-peer records, timers and counters (the probes restarted).
// The fault word (non-zero: the session failed with that status).
inline uint32_t SessionPeersFaultWord(const SessionPeerManager* manager) { return manager->resultCode; }
// The member table for a mode change, rebuilt from the user manager's
// member entries: each member's {key, kind} (1 in play, 2 beside it), in
// key order, registered with the membership layer, whose session network then starts;
// 1 when the network core took it, 0 otherwise (also while the session does
// not run).
uint32_t SessionPeersPrepareMemberTable(const SessionPeerManager* manager);
// The code to the session's members ({code, the manager's own word}; each
// member keeps it as the sender's per-peer state): the latency report's
// message.
// The host's data block ({id, has data, block}): the host settings.
// The manager's readiness word: it hears its session's messages (it is
// registered with the dispatcher and the network core).
inline uint32_t SessionPeersReadiness(const SessionPeerManager* manager) { return manager->listening; }
// A service message of the kind for the whole session (the queued entry,
// or 0); SessionPeersQueueServiceAll is the same queue.
uint32_t SessionPeersQueueServiceTo(SessionPeerManager* manager, uint32_t peer, uint32_t type,
                                    const void* data, uint32_t length, uint32_t inlineFlag);
uint32_t EnqueueTransfer(SessionPeerManager* manager, uint32_t listKind, uint32_t mode, uint32_t peer,
                         uint32_t type, const void* data, uint32_t length, uint32_t inlineFlag);
void PumpDataQueue(SessionPeerManager* manager);
void PumpServiceQueue(SessionPeerManager* manager);
void SendTransferHead(SessionPeerManager* manager, uint32_t listKind, TransferRecord* record);
void PopDataQueueHead(SessionPeerManager* manager);
void PopServiceQueueHead(SessionPeerManager* manager);
void DropQueuedForPeer(SessionPeerManager* manager, TransferList* list, uint32_t peer);
uint32_t HandleGameChunk(SessionPeerManager* manager, uint32_t sender, MessageBuffer* buffer);
uint32_t HandleServiceChunk(SessionPeerManager* manager, uint32_t sender, MessageBuffer* buffer);
uint32_t HandleGameMessage(SessionPeerManager* manager, uint32_t sender, MessageBuffer* buffer);
uint32_t HandleServiceMessage(SessionPeerManager* manager, uint32_t sender, MessageBuffer* buffer);
uint32_t AssembleChunk(SessionPeerManager* manager, uint32_t sender, ChunkMessage* chunk,
                       FragmentBuffer* buffer);
void RemoveReceiveBuffer(SessionPeerManager* manager, uint32_t peer);
