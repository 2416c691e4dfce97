// NotificationHub: the notification hub. It owns the platform's
// online-area notification listener and turns what it reads into library
// events, delivers every event to its listener objects and then to the
// running tasks, translates platform errors for the tasks, carries the
// library's online-activity word and speaks to the game's handler object
// (peer messages out, consent questions). It also keeps the current
// listener list of the session service tasks (ListenerAttach).
#pragma once

#include <cstdint>

#include "online/online_list.h"
#include "online/online_timer.h"
#include "online/requests/task_message.h"
#include "runtime/xapi/xapi_types.h"

class HubEvent;
class Id64;
class ListenerList;

// A listener object of the hub: told every event.
class HubListener {
 public:
  HubListener() = default;
  HubListener(const HubListener&) = delete;
  HubListener& operator=(const HubListener&) = delete;
  virtual ~HubListener() = default;
  virtual void OnHubEvent(const HubEvent* event) = 0;
};

// The game's handler object: messages without a target (consent questions,
// offers to every peer) and messages to one peer. The first word of both is
// 1. Non-zero when the game took the message.
class HubGameHandler {
 public:
  HubGameHandler() = default;
  HubGameHandler(const HubGameHandler&) = delete;
  HubGameHandler& operator=(const HubGameHandler&) = delete;
  virtual ~HubGameHandler() = default;
  virtual uint32_t AskGame(uint32_t one, uint32_t kind, const uint8_t* bytes, uint32_t length, uint32_t flagA,
                           uint32_t flagB, uint32_t last) = 0;
  virtual uint32_t SendToPeer(uint32_t one, const Id64* target, uint32_t kind, const uint8_t* bytes,
                              uint32_t length, uint32_t flagA, uint32_t flagB, uint32_t last) = 0;
};

class NotificationHubBase {
 public:
  NotificationHubBase() = default;
  NotificationHubBase(const NotificationHubBase&) = delete;
  NotificationHubBase& operator=(const NotificationHubBase&) = delete;
  virtual ~NotificationHubBase();

  // The base answers the value unchanged.
  virtual uint32_t TranslateError(uint32_t hr) { return hr; }
  virtual uint32_t Activate();
  virtual void Deactivate();
  virtual void Update() {}
  virtual uint32_t AskGameHandler(uint32_t kind, const uint8_t* bytes, uint32_t length, uint32_t flagA,
                                  uint32_t flagB, uint32_t last);
  virtual uint32_t SendPeerMessage(const Id64* target, uint32_t kind, const uint8_t* bytes, uint32_t length,
                                   uint32_t flagA, uint32_t flagB, uint32_t last);
  virtual uint32_t DeliverEvent(const HubEvent* event);

  // 1 when attached: only while none is attached and the handler is non-null.
  uint32_t AttachHandler(HubGameHandler* h);
  // 0 for a null or registered listener, else the push's result.
  uint32_t AddListener(HubListener* listener);
  // 1 when it was registered.
  uint32_t RemoveListener(HubListener* listener);
  uint32_t HasListener(HubListener* listener) const;

  HubGameHandler* handler = nullptr;
  OnlineList<HubListener*> listeners;
  uint32_t active = 0;
  uint32_t checkSuppressed = 0;
  uint32_t checkFailed = 0;
  OnlineTimer pollTimer;
  TaskHandle ticket;
};

class NotificationHub : public NotificationHubBase {
 public:
  NotificationHub() = default;

  uint32_t TranslateError(uint32_t hr) override;
  void Update() override;

  HANDLE listenerHandle = INVALID_HANDLE_VALUE;
  uint32_t retryPending = 0;  // a type-2 broadcast is owed
  uint32_t activeUser = 0;
  OnlineTimer stepTimer;                // runs while the broadcast is owed
  uint32_t statusQueued = 0;            // a status event is owed
  ListenerList* currentList = nullptr;  // the session tasks' list, not owned
};

// The hub and its notification listener; null (nothing left) when either
// cannot be made. An existing hub is answered unchanged.
NotificationHub* CreateNotificationHub();
// Closes the listener, then deletes the hub.
void DestroyNotificationHub();
NotificationHub* GetNotificationHub();
// One notification of the hub's listener, when there is one.
void OnlineNotifyPoll(NotificationHub* hub);
// The periodic connectivity check: while the library is online and the
// registry's interval is not off, a kind-48 task every interval; a failed
// check is reported once (0x100001) until one succeeds.
void ConnectivityCheckStep(NotificationHubBase* hub);
// A peer's control notice: what it asks for is recorded (a broadcast owed,
// a status owed, a member's mark or pending entry) or posted as an event.
uint32_t NotificationHubOnNotice(NotificationHub* hub, const Id64* sender, uint32_t code,
                                 const uint8_t* payload, uint32_t length);
// Carries out what the notices recorded: the owed broadcast (tried every
// update until it goes out or its time is up), then the owed status.
void NotificationHubStep(NotificationHub* hub);
// The platform's accepted record of a user becomes an accepted-record
// event; nothing when the platform has none.
void OnAcceptedRecord(NotificationHub* hub, uint32_t userIndex);
// A message to this console's own listeners and tasks: a VoiceMessage of
// the kind from the id, with a copy of the payload, delivered through the
// hub. 1 when it was built and handed over, 0 when the copy failed.
uint32_t PostVoiceMessage(NotificationHubBase* hub, const Id64* id, uint32_t kind, const uint8_t* payload,
                          uint32_t length);
// To the peer the id names (the hub's send to one peer); when that does not
// go out (no such peer, no handler), posted here instead. 1, or what the post
// answers.
uint32_t NotificationHubSendOrPost(NotificationHubBase* hub, const Id64* id, uint32_t kind,
                                   const uint8_t* payload, uint32_t length);
// The connection status and link state notifications.
void NotificationHubOnConnectionNotice(NotificationHub* hub, uint32_t status);
void NotificationHubOnLinkNotice(NotificationHub* hub, uint32_t parameter);
