// NotificationManager: connects the library to the outside world while a
// session runs. It owns the console's system notification listener, is
// registered under five interfaces (the event dispatcher's event list and
// message list, the session service object's event sink and data handler,
// the network core's peer-state listeners), and holds the state of the
// per-frame service update: the records of the operations the update starts
// itself, the host-migration state and queue, and its timers. It receives
// and sends the peer message types 6 to 25.
#pragma once

#include <cstdint>

#include "online/managers/event_dispatcher.h"
#include "online/net/network_listeners.h"
#include "online/online_array.h"
#include "online/online_list.h"
#include "online/online_timer.h"
#include "online/service/operation_registry.h"
#include "online/services/session_events.h"
#include "runtime/xapi/xapi_types.h"

class Id64;

// A data listener of the game: type-21 data from a peer (a, the sender's
// user id, b, an optional block); non-zero when it consumed the data.
class DataListener {
 public:
  virtual ~DataListener() = default;
  virtual uint32_t OnPeerData(uint32_t a, const Id64* senderId, uint32_t b, const uint8_t* block,
                              uint32_t length) = 0;
};

// The data listeners' host; its list's header word is 2.
class DataListenerHost {
 public:
  DataListenerHost() = default;
  DataListenerHost(const DataListenerHost&) = delete;
  DataListenerHost& operator=(const DataListenerHost&) = delete;
  virtual ~DataListenerHost();  // DataListenerHostDtor: every node destroyed

  OnlineList<DataListener*> dataListeners{2, nullptr, nullptr, 0};
};

// 1 as soon as one listener returned non-zero; 0 when none did.
uint32_t BroadcastDataListeners(DataListenerHost* host, uint32_t a, const Id64* senderId, uint32_t b,
                                const uint8_t* block, uint32_t length);
// add-unique / remove-first-match on the list.
uint32_t AddDataListener(DataListenerHost* host, DataListener* listener);
uint32_t RemoveDataListener(DataListenerHost* host, DataListener* listener);

struct MigrationEntry {
  int32_t first = -1;
  int32_t second = -1;
  uint32_t code = 0;
};
using MigrationQueue = OnlineArrayHead<MigrationEntry>;

class NotificationManager : public OnlineEventListener,
                            public PeerMessageListener,
                            public SessionEventSink,
                            public DataListenerHost,
                            public NetworkListener {
 public:
  NotificationManager();  // NotificationManagerCtor
  NotificationManager(const NotificationManager&) = delete;
  NotificationManager& operator=(const NotificationManager&) = delete;
  ~NotificationManager() override;  // NotificationManagerDtor

  // Main interface (the dispatcher's event list).
  uint32_t OnJoinRequestEvent(const uint8_t* data, uint32_t count, uint32_t* verdict,
                              uint32_t* reason) override;
  uint32_t OnGameEndCode(uint32_t value) override;
  uint32_t OnPeerRemoved(uint32_t peer, uint32_t code) override;
  uint32_t OnRemotePeerReady(uint32_t value) override;
  uint32_t OnSessionJoined(uint32_t value) override;
  // PeerMessageListener.
  uint32_t OnPeerError(uint32_t peer, uint32_t code) override;
  uint32_t OnServiceMessage(uint32_t sender, uint32_t type, const uint8_t* data, uint32_t length) override;
  // SessionEventSink.
  uint32_t DispatchSessionEvent(SessionEventRecord* record) override;
  // PeerStateSink (the network core's listener interface).
  uint32_t NotifyPeerEvent(int32_t key, uint32_t code) override;
  uint32_t NotifyPeerBecameParticipant(int32_t key) override;
  uint32_t NotifyParticipantLeft(int32_t key, uint32_t closed) override;
  uint32_t NotifyObserverLeft(int32_t key) override;

  uint32_t actionCounter = 0;
  OperationRecord pendingActionRecord;
  OperationRecord migrationJoinRecord;
  int32_t migrationTarget = -1;
  int32_t nextMigrationTarget = -1;
  OnlineTimer migrationTimer;
  uint32_t migrationStartFlag = 0;
  uint32_t quietFailureFlag = 0;
  uint32_t candidateNoted = 0;
  uint32_t startOnCandidate = 0;
  MigrationQueue migrationQueue;
  OperationRecord hostSelectionRecord;
  int32_t hostCandidate = 0;
  int32_t alternativeCandidate = 0;
  uint32_t candidateEventCode = 0;
  uint32_t retryFlag = 0;
  OperationRecord reapedRecord;
  HANDLE listenerHandle = nullptr;
  OnlineTimer signOutHoldTimer;
  uint32_t pendingAction = 0;
  OnlineTimer hostWaitTimer;
  uint32_t holdCounter = 0;
  OnlineTimer clockTimer;
  OnlineTimer idleTimer;
  uint32_t localClock = 0;
  uint32_t transportValue = 0;
  // Earlier reaped records still running when a new one was started: each is
  // polled until it is finished, so none stays in the registry.
  OnlineArrayHead<OperationRecord> reapBacklog;
  // 1 when the constructor's registrations (the event dispatcher's two
  // lists, the network core's listeners) all succeeded.
  uint32_t listening = 0;
};

NotificationManager* GetNotificationManager();
NotificationManager* CreateNotificationManager();
void DestroyNotificationManager();

// Queued migration candidates.
uint32_t QueueMigrationCandidate(NotificationManager* nm, uint32_t peer, uint32_t code);
uint32_t MigrationQueuePush(MigrationQueue* queue, const MigrationEntry* entry);
uint32_t MigrationQueueGrow(MigrationQueue* queue, uint32_t n);
void MigrationQueuePeek(MigrationEntry* destination, const NotificationManager* nm);
void MigrationQueueRemoveAt(MigrationQueue* queue, uint32_t position);
void MigrationQueueFree(NotificationManager* nm);

// The per-frame service update.
void ServiceUpdate(NotificationManager* nm);
void MigrationJoinStep(NotificationManager* nm);
void HostSelectionStep(NotificationManager* nm);
void ResetMigrationFields(NotificationManager* nm);

// Steps and session events.
void PendingActionStep(NotificationManager* nm);
void ReapOperationStep(NotificationManager* nm);
void NoPeersStep(NotificationManager* nm);
void SessionIdleStep(NotificationManager* nm);
uint32_t OnSessionIdBlockEvent(NotificationManager* nm, SessionIdBlockEvent* record);
uint32_t OnSessionStatusEvent(NotificationManager* nm, SessionStatusEvent* record);
uint32_t OnSessionListEvent(NotificationManager* nm, SessionListEvent* record);
uint32_t OnSessionAddressEvent(NotificationManager* nm, SessionAddressEvent* record);
uint32_t OnHostCandidateEvent(NotificationManager* nm, HostCandidateEvent* record);
uint32_t OnSessionModeEvent(NotificationManager* nm, SessionModeEvent* record);
uint32_t OnPeerDropped(NotificationManager* nm, uint32_t peer);
void ResetMigrationState(NotificationManager* nm);
void ResetMigrationStateAndLeave(NotificationManager* nm, int32_t peer, uint32_t code);
uint32_t FindOtherPeer(NotificationManager* nm, int32_t excluded, int32_t* destination);
uint32_t RefuseWhileKind42To47Pending(NotificationManager* nm, uint32_t a, uint32_t b, uint32_t* status,
                                      uint32_t* code);
uint32_t CountPendingAction(NotificationManager* nm);
uint32_t ResetUserIntervalAndBlockB(NotificationManager* nm);
uint32_t SetUserStatusWordB(NotificationManager* nm, uint32_t value);
uint32_t BeginPeerStateOperation(NotificationManager* nm, uint32_t reason);

// Incoming peer messages.
uint32_t DispatchPeerMessage(NotificationManager* nm, uint32_t sender, uint32_t type, const uint8_t* data,
                             uint32_t length);
uint32_t HandlePeerValueMessage(NotificationManager* nm, uint32_t sender, const uint8_t* data,
                                uint32_t length);
uint32_t HandlePeerJoinMessage(NotificationManager* nm, uint32_t sender, const uint8_t* data,
                               uint32_t length);
uint32_t HandlePeerStateMessage(NotificationManager* nm, uint32_t sender, const uint8_t* data,
                                uint32_t length);
uint32_t HandlePeerByteMessage(NotificationManager* nm, uint32_t sender, const uint8_t* data,
                               uint32_t length);
uint32_t HandlePeerQuitMessage(NotificationManager* nm, uint32_t sender);
uint32_t HandlePeerLeaveMessage(NotificationManager* nm, uint32_t sender);
uint32_t HandleStatusMessage(NotificationManager* nm, uint32_t type, uint32_t sender, const uint8_t* data,
                             uint32_t length);
uint32_t HandlePeerBlockMessage(NotificationManager* nm, uint32_t sender, const uint8_t* data,
                                uint32_t length);
uint32_t HandlePeerDataMessage(NotificationManager* nm, uint32_t sender, const uint8_t* data,
                               uint32_t length);
uint32_t HandleClockMessage(NotificationManager* nm, uint32_t type, uint32_t sender, const uint8_t* data,
                            uint32_t length);
void RemovePeerLocally(uint32_t peer);

// Outgoing peer messages.
uint32_t SendPeerDataAll(NotificationManager* nm, uint32_t a, uint32_t b, const uint8_t* block,
                         uint32_t length, uint32_t bodyFlag, uint32_t reliable, uint32_t minimum);
uint32_t SendPeerDataHost(NotificationManager* nm, uint32_t a, uint32_t b, const uint8_t* block,
                          uint32_t length, uint32_t bodyFlag, uint32_t reliable, uint32_t minimum);
uint32_t SendPeerDataTo(NotificationManager* nm, uint32_t a, const Id64* id, uint32_t b, const uint8_t* block,
                        uint32_t length, uint32_t bodyFlag, uint32_t reliable, uint32_t minimum);
uint32_t BroadcastPeerState(NotificationManager* nm, uint32_t peer, uint32_t state);
uint32_t AnnouncePeerInPlay(NotificationManager* nm, uint32_t peer);
uint32_t AnnouncePeerParticipant(NotificationManager* nm, uint32_t peer);
uint32_t AnnouncePeerRemoved(NotificationManager* nm, uint32_t peer);
uint32_t AnnouncePeerRemovedEvent(NotificationManager* nm, uint32_t peer, uint32_t reason);
void SendClockMessage(NotificationManager* nm, uint32_t final);
void ClockSyncStep(NotificationManager* nm);
void ClearHoldFrames(NotificationManager* nm);

// The user manager's hold-counter cap for clock messages.
inline constexpr uint32_t kHoldFramesCap = 120;
