// SessionServices: the session service object (the user manager's
// sessionServices, the client callbacks of the request layer), the facade over
// the session-services managers it creates and destroys with itself: the
// member registry (MemberRegistry), the notification hub (NotificationHub), the task table (TaskTable)
// and the listener registry (ListenerRegistry), and the hub's game handler. Its entries forward the game's
// calls to them and to the voice chat manager (VoiceChatManager, the hub's); the per-frame step advances
// every task, then the hub. It keeps its ready word and the two registrations the notification manager makes
// (its session event sink and its data listener host). As the session event source it hands a record to the
// sink.
//
// Positions in the facade's table, as the callers name them: 3rd register
// the event sink, 4th unregister it, 6th register the data listener host,
// 7th unregister it, 8th the timing value (SessionServicesRangeCheck), 10th the state
// query, 13th the user id, 14th the link state, 16th / 17th / 19th the member
// queries, 28th the payload delivery, 29th the per-frame step
// (SessionServicesNotifyTasks).
#pragma once

#include <cstdint>

#include "online/requests/task_message.h"
#include "online/services/notification_hub.h"

class ClientPayload;
class DataListenerHost;
class GameHandlerStandin;
class HubGameHandler;
class HubListener;
class Id64;
class OnlineResult;
class SessionEventRecord;
class SessionEventSink;

class SessionServices;

// Hears the quality-of-service manager's host results (the listener
// registry's events) and hands each to the facade's event sink as a
// session address event: a reached host with its reply bytes, or one that
// was not reached.
class QosAddressRelay : public HubListener {
 public:
  explicit QosAddressRelay(SessionServices* owner) : owner_(owner) {}
  void OnHubEvent(const HubEvent* event) override;

 private:
  SessionServices* owner_;
};

// Hears the notification hub's accepted records (an invite the player took
// in the console's own question) and hands each to the facade's event sink
// as a session id-block event, which the front end takes as its hand-off.
class AcceptedRecordRelay : public HubListener {
 public:
  explicit AcceptedRecordRelay(SessionServices* owner) : owner_(owner) {}
  void OnHubEvent(const HubEvent* event) override;

 private:
  SessionServices* owner_;
};

class SessionServices {
 public:
  SessionServices() = default;
  SessionServices(const SessionServices&) = delete;
  SessionServices& operator=(const SessionServices&) = delete;
  virtual ~SessionServices();

  virtual uint32_t SessionServicesListenerAdd(SessionEventSink* sink);
  virtual uint32_t SessionServicesListenerRemove(SessionEventSink* sink);
  virtual void SessionServicesRegisterDataHost(DataListenerHost* host);
  virtual void SessionServicesUnregisterDataHost();
  // The member registry's level, kept within its bounds; 1.
  virtual uint32_t SessionServicesRangeCheck(float value);
  virtual uint32_t SessionServicesStateQuery();
  virtual void SessionServicesSetMemberRegistryId(const Id64* id);
  virtual void SessionServicesSetLinkState(uint32_t state, uint32_t which);
  virtual uint32_t SessionServicesSetMemberValue(uint64_t id, uint32_t value);
  virtual uint32_t SessionServicesMemberQueryOn(uint64_t id);
  virtual uint32_t SessionServicesGetMemberWord(uint64_t id);
  // The voice chat manager's mute answer counting the peer's mute too, the
  // removal of a member (the local one or a remote one; 1 when it was in the
  // roster) and its local flag; 0 without the manager.
  virtual uint32_t SessionServicesMemberQueryOff(uint64_t id);
  virtual uint32_t SessionServicesMemberUpdate(uint64_t id);
  virtual uint32_t SessionServicesGetVoiceChatWord();
  // 1 while the notification hub exists.
  virtual uint32_t SessionServicesHasNotificationHub();
  // The member registry's in-play flag and switches, the hub's game
  // handler and the listener registry.
  virtual uint32_t SessionServicesInPlay();
  virtual uint32_t SessionServicesBothSwitchesOn();
  virtual float SessionServicesGetTimingValue();
  virtual uint32_t SessionServicesAttachHandler(HubGameHandler* handler);
  virtual uint32_t SessionServicesAddListener(HubListener* listener);
  virtual uint32_t SessionServicesRemoveListener(HubListener* listener);
  virtual void SessionServicesClearListeners();
  // The client callbacks' payload delivery (the 28th position): the payload
  // type, the payload and a bare result of that type live only for the
  // call, like the two output words (outA, outB) the caller never reads;
  // non-zero when accepted. Each type runs its quality-of-service
  // task to its end at once: a session list (31) has the listed sessions'
  // hosts probed (their answers come back as session address events from
  // the per-frame step), the bare signal (32) ends every probe still out, a
  // byte block (33) becomes the reply this host's listener gives to probes.
  // A payload whose kind is not its type, or a refused task: 0.
  virtual uint32_t DeliverClientPayload(uint32_t type, ClientPayload* payload, OnlineResult* result,
                                        uint32_t* outA, uint32_t* outB, float constant);
  // The per-frame step: every listed task one step, then the hub's Update.
  virtual void SessionServicesNotifyTasks();

  // The task operations (positions 21 to 26), forwarded to the task table
  // (TaskTable): a start answers the table's ticket (word 2 the table's code, 0
  // when the task is listed); the reply and the result words are taken
  // from the task once it is complete (the task is deleted then, and its
  // code and platform error stay in the caller's ticket, words 2 and 3).
  // The release gives the task up (told to cancel, deleted once complete).
  // The start, the message, the running test and the reply are the
  // facade's task forwards below under the requests' names.
  virtual TaskHandle StartTask(uint32_t kind, const TaskMessage* message, float timeLimit);
  virtual uint32_t SendTaskMessage(const TaskHandle* handle, const TaskMessage* message);
  virtual uint32_t IsTaskRunning(const TaskHandle* handle);
  virtual uint32_t FetchTaskReply(TaskHandle* handle, TaskMessage* reply);
  virtual uint32_t GetTaskResultCode(TaskHandle* handle);
  virtual uint32_t GetTaskResultValue(TaskHandle* handle);
  virtual void ReleaseTask(const TaskHandle* handle);
  // The forwards to the task table: submit a task (its ticket), hand a
  // listed task a message (the task's answer), whether a task still runs
  // and whether a complete task's reply was taken (1 or 0).
  virtual TaskHandle SessionServicesTaskSubmit(uint32_t kind, const TaskMessage* message, float timeLimit);
  virtual uint32_t SessionServicesTaskCall(const TaskHandle* handle, const TaskMessage* message);
  virtual uint32_t SessionServicesTaskQueryA(const TaskHandle* handle);
  virtual uint32_t SessionServicesTaskQueryB(TaskHandle* handle, TaskMessage* reply);
  // Tasks listed in the table (running, complete or given up).
  uint32_t ListedTaskCount() const;

  uint32_t readyWord = 1;  // cleared while every user is signed out
  SessionEventSink* eventSink = nullptr;
  DataListenerHost* dataHost = nullptr;
  // The hub's game handler the facade made and attached (owned); it is one
  // of the data host's listeners while a host is registered.
  GameHandlerStandin* gameHandler = nullptr;
  uint32_t stateValue = 1;  // the state query's answer: the delivery word of the current record
  uint32_t payloadDeliveries = 0;
  uint32_t lastPayloadType = 0;
  // The listener registry's own listener while the facade exists.
  QosAddressRelay qosRelay{this};
  AcceptedRecordRelay acceptedRelay{this};
};

SessionServices* CreateSessionServices();
void DestroySessionServices();
SessionServices* GetSessionServices();
// The event source's delivery: the record's delivery word becomes 1, then
// the registered sink gets it; its answer (0 without a sink).
uint32_t SessionServicesDeliverSessionEvent(SessionServices* sessionServices, SessionEventRecord* record);
