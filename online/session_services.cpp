/*
 * Puts one facade object in front of the session managers, which it creates in a fixed order and
 * destroys in reverse. Calls are forwarded to whichever manager exists at that moment, and mostly
 * answer 0 or do nothing when it is missing. Results travel the other way: the per-frame step
 * advances the tasks and the hub, two relays inside the facade turn hub events into session event
 * records, and SessionServicesDeliverSessionEvent hands these to the single registered sink.
 * Client payloads become quality-of-service tasks that run to their end within the call.
 */
#include "online/session_services.h"

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/log_lines.h"
#include "online/client_payload.h"
#include "online/frontend/game_handler_standin.h"
#include "online/listener_list.h"
#include "online/online_data.h"
#include "online/peer_id_record.h"
#include "online/requests/qos_voice_records.h"
#include "online/root/online_instance.h"
#include "online/root/online_log.h"
#include "online/root/online_object.h"
#include "online/service/notification_manager.h"
#include "online/services/hub_events.h"
#include "online/services/listener_registry.h"
#include "online/services/member_registry.h"
#include "online/services/notification_hub.h"
#include "online/services/qos_manager.h"
#include "online/services/session_events.h"
#include "online/services/task_table.h"
#include "online/services/voice_chat_manager.h"
#include "online/tasks/qos_manager_tasks.h"
#include "online/values/id_values.h"

namespace {
OnlineSingletonSlot<SessionServices> gSessionServices;

// Takes a complete task's results into the ticket once; a ticket whose
// task still runs or is gone keeps the words it holds.
uint32_t TakeTaskResults(TaskHandle* ticket, TaskMessage* reply) {
  // The null test comes first because the later tests dereference the ticket. The reply may be
  // null: the result getters want just the words written into the ticket.
  TaskTable* table = GetTaskTable();
  if (ticket == nullptr || table == nullptr || !table->HasTask(*ticket) || table->IsTaskBusy(*ticket))
    return 0;
  return table->TakeResults(ticket, reply);
}

// Runs one quality-of-service task to its end; 1 when it ended without a
// failure code.
uint32_t RunQosTask(uint32_t kind, const TaskMessage* params) {
  // Success is judged by the code alone, which starts at 0. The task ends inside this call, so the
  // callers can build its parameters from local variables.
  TaskTable* table = GetTaskTable();
  if (table == nullptr) return 0;
  uint32_t code = 0;
  table->RunTaskSync(kind, params, kTaskDefaultTimeout, nullptr, &code, nullptr);
  return code == 0 ? 1 : 0;
}

// The listed sessions' hosts probed: each reference's host address,
// session id and key.
uint32_t ProbeListedHosts(const SessionRefListPayload* payload) {
  const SessionRefVector& sessions = payload->sessions;
  // An empty list starts no task and counts as refused.
  if (sessions.count == 0 || sessions.data == nullptr) return 0;
  // Sized once up front, since the message below carries a bare pointer into this vector; it must
  // stay alive and unresized until the task has run.
  std::vector<PeerIdRecord> entries(sessions.count);
  for (uint32_t i = 0; i < sessions.count; ++i) {
    const SessionRefRecord& ref = sessions.data[i];
    entries[i].id = ref.userId;
    PeerIdRecordSetAddress(&entries[i], &ref.host);
    PeerIdRecordSetValue8(&entries[i], &ref.sessionId);
    PeerIdRecordSetValue16(&entries[i], &ref.key);
  }
  QosLookupStartMessage record;
  record.entries = entries.data();
  record.entryCount = uint32_t(entries.size());
  const uint32_t started = RunQosTask(kQosLookupStartTaskKind, &record);
  OnlineLog().debug(LOGLINE_HOSTS_PROBED({}, {}), sessions.count, started != 0 ? "started" : "refused");
  return started;
}

// New reply bytes for this host's listener (refused while not listening).
uint32_t PublishListenData(const DataBlockPayload* payload) {
  QosListenDataMessage record;
  record.data = payload->data;
  record.length = payload->length;
  const uint32_t published = RunQosTask(kQosListenDataTaskKind, &record);
  OnlineLog().debug(LOGLINE_PROBE_BYTES({}, {}), payload->length, published != 0 ? "published" : "refused");
  return published;
}
}  // namespace

void QosAddressRelay::OnHubEvent(const HubEvent* event) {
  // The code is what makes the static_cast below valid, so it has to be checked before the event
  // is read as a probe result.
  if (event == nullptr || event->code != kHubEventQosResult || owner_ == nullptr) return;
  const auto* result = static_cast<const QosProbeResult*>(event);
  SessionAddressEvent record;
  // Any non-zero result word becomes 1, and the log text below relies on the same flag to tell an
  // answer from a host not reached.
  record.full = result->resultWord != 0 ? 1 : 0;
  record.address.address = result->address;
  record.sessionId = result->keyId;
  record.sessionKey = result->key;
  // The two counters are the host's measured rates (down, then up); the
  // value its round trip; the third word whether it disabled its answers.
  record.value = result->roundTrip;
  record.firstWord = result->downRate;
  record.secondWord = result->upRate;
  record.thirdWord = result->disabled;
  record.data = result->replyBytes;
  // Without reply bytes the size is forced to 0, so the sink is not told of data that is not
  // there.
  record.dataSize = result->replyBytes != nullptr ? result->replyLength : 0;
  const uint32_t heard = SessionServicesDeliverSessionEvent(owner_, &record);
  // Built for the log line alone: the raw value divided by kQosRoundTripScale gives milliseconds.
  // The record keeps the unscaled value.
  const std::string roundTrip = record.full != 0
                                    ? fmt::format(LOGLINE_LISTED_HOST_ROUND_TRIP "{:.0f} ms",
                                                  double(record.value) / double(kQosRoundTripScale))
                                    : std::string();
  OnlineLog().debug(LOGLINE_LISTED_HOST({}, {}) "{}{}", record.full != 0 ? "answered" : "was not reached",
                    record.dataSize, roundTrip, heard != 0 ? "" : ", and nobody heard it");
}

void AcceptedRecordRelay::OnHubEvent(const HubEvent* event) {
  // Other events share the code (a peer message of kind 1, a status): only
  // the accepted record is handed on.
  const auto* accepted = dynamic_cast<const AcceptedRecordEvent*>(event);
  if (accepted == nullptr || accepted->code != kHubEventAcceptedRecord || owner_ == nullptr) return;
  SessionIdBlockEvent record;
  record.id.value = accepted->id.value;
  // Copies as many bytes as the outgoing record holds, so the event's record must be at least that
  // long.
  std::memcpy(record.data, accepted->record, sizeof record.data);
  const uint32_t heard = SessionServicesDeliverSessionEvent(owner_, &record);
  OnlineLog().info(LOGLINE_ACCEPTED_RECORD_HANDED({}),
                   heard != 0 ? "handed to the front end" : "heard by nobody");
}

SessionServices::~SessionServices() = default;

// This and the next three calls go through the virtual SessionServicesTask forwards, so overriding
// one of those changes the call under both names.
TaskHandle SessionServices::StartTask(uint32_t kind, const TaskMessage* message, float timeLimit) {
  return SessionServicesTaskSubmit(kind, message, timeLimit);
}

uint32_t SessionServices::SendTaskMessage(const TaskHandle* handle, const TaskMessage* message) {
  return SessionServicesTaskCall(handle, message);
}

uint32_t SessionServices::IsTaskRunning(const TaskHandle* handle) {
  return SessionServicesTaskQueryA(handle);
}

uint32_t SessionServices::FetchTaskReply(TaskHandle* handle, TaskMessage* reply) {
  return SessionServicesTaskQueryB(handle, reply);
}

TaskHandle SessionServices::SessionServicesTaskSubmit(uint32_t kind, const TaskMessage* message,
                                                      float timeLimit) {
  TaskTable* table = GetTaskTable();
  return table != nullptr ? table->StartTask(kind, message, timeLimit) : TaskHandle{};
}

uint32_t SessionServices::SessionServicesTaskCall(const TaskHandle* handle, const TaskMessage* message) {
  TaskTable* table = GetTaskTable();
  return table != nullptr && handle != nullptr ? table->RouteTaskMessage(*handle, message) : 0;
}

// Reduces the table's answer to 1 or 0. A null handle or a missing table also gives 0, so 0 does
// not prove that the task completed.
uint32_t SessionServices::SessionServicesTaskQueryA(const TaskHandle* handle) {
  TaskTable* table = GetTaskTable();
  return table != nullptr && handle != nullptr && table->IsTaskBusy(*handle) != 0 ? 1 : 0;
}

uint32_t SessionServices::SessionServicesTaskQueryB(TaskHandle* handle, TaskMessage* reply) {
  // Refused before the table is asked, so a call without a reply buffer does not use up the task's
  // results.
  if (reply == nullptr) return 0;
  return TakeTaskResults(handle, reply) != 0 ? 1 : 0;
}

// Takes the results of a complete task first, then reads the ticket, so a repeated call still
// finds the code there. Because results are taken once, a reply that is wanted must be fetched
// before this or GetTaskResultValue is called. While the task runs, the answer is just the word
// the ticket already holds.
uint32_t SessionServices::GetTaskResultCode(TaskHandle* handle) {
  if (handle == nullptr) return 0;
  TakeTaskResults(handle, nullptr);
  return handle->words[kTicketValue];
}

uint32_t SessionServices::GetTaskResultValue(TaskHandle* handle) {
  if (handle == nullptr) return 0;
  TakeTaskResults(handle, nullptr);
  return handle->words[kTicketExtra];
}

void SessionServices::ReleaseTask(const TaskHandle* handle) {
  if (handle != nullptr) TaskHandleRelease(*handle);
}

uint32_t SessionServices::ListedTaskCount() const {
  const TaskTable* table = GetTaskTable();
  return table != nullptr ? table->ListedCount() : 0;
}

// There is room for one sink, and a new one replaces the old without notice. After adding A and
// then B, removing A answers 0 and leaves B in place.
uint32_t SessionServices::SessionServicesListenerAdd(SessionEventSink* sink) {
  if (sink == nullptr || eventSink == sink) return 0;
  eventSink = sink;
  return 1;
}

uint32_t SessionServices::SessionServicesListenerRemove(SessionEventSink* sink) {
  if (sink == nullptr || eventSink != sink) return 0;
  eventSink = nullptr;
  return 1;
}

void SessionServices::SessionServicesRegisterDataHost(DataListenerHost* host) {
  // Unhooks the handler from the old host before the pointer is overwritten. Registering the same
  // host again removes and re-adds the handler instead of listing it twice.
  if (dataHost != nullptr && gameHandler != nullptr) RemoveDataListener(dataHost, gameHandler);
  dataHost = host;
  // The game handler hears the peers' data through the host.
  if (dataHost != nullptr && gameHandler != nullptr) AddDataListener(dataHost, gameHandler);
}

// The facade does not own the host: it takes its handler off the host's list and drops the
// pointer.
void SessionServices::SessionServicesUnregisterDataHost() {
  if (dataHost != nullptr && gameHandler != nullptr) RemoveDataListener(dataHost, gameHandler);
  dataHost = nullptr;
}

// The answer is 1 even without a registry, so it does not tell whether the level was taken.
uint32_t SessionServices::SessionServicesRangeCheck(float value) {
  if (MemberRegistry* registry = GetMemberRegistry()) registry->SetLevel(value);
  return 1;
}

float SessionServices::SessionServicesGetTimingValue() {
  // Without a registry the answer is 0.0, which a caller cannot tell from a level of 0.
  MemberRegistry* registry = GetMemberRegistry();
  return registry != nullptr ? registry->GetLevel() : 0.0f;
}

uint32_t SessionServices::SessionServicesInPlay() {
  MemberRegistry* registry = GetMemberRegistry();
  return registry != nullptr ? registry->inPlay : 0;
}

uint32_t SessionServices::SessionServicesBothSwitchesOn() {
  MemberRegistry* registry = GetMemberRegistry();
  return registry != nullptr ? registry->BothSwitchesOn() : 0;
}

uint32_t SessionServices::SessionServicesAttachHandler(HubGameHandler* handler) {
  NotificationHub* hub = GetNotificationHub();
  return hub != nullptr ? hub->AttachHandler(handler) : 0;
}

uint32_t SessionServices::SessionServicesAddListener(HubListener* listener) {
  ListenerRegistry* registry = GetListenerRegistry();
  return registry != nullptr ? registry->Add(listener) : 0;
}

uint32_t SessionServices::SessionServicesRemoveListener(HubListener* listener) {
  ListenerRegistry* registry = GetListenerRegistry();
  return registry != nullptr ? registry->Remove(listener) : 0;
}

void SessionServices::SessionServicesClearListeners() {
  if (ListenerRegistry* registry = GetListenerRegistry()) registry->Clear();
}

uint32_t SessionServices::SessionServicesStateQuery() { return stateValue; }

void SessionServices::SessionServicesSetMemberRegistryId(const Id64* id) {
  MemberRegistry* registry = GetMemberRegistry();
  if (registry != nullptr && id != nullptr) registry->SetOwnId(*id);
}

void SessionServices::SessionServicesSetLinkState(uint32_t state, uint32_t which) {
  if (MemberRegistry* registry = GetMemberRegistry()) registry->SetSwitch(state, which);
}

// The voice chat manager's game mute, mute (local user's and game's) and
// voice-available answers for a member; 0 without the manager.
uint32_t SessionServices::SessionServicesSetMemberValue(uint64_t id, uint32_t value) {
  VoiceChatManager* voice = GetVoiceChatManager();
  return voice != nullptr ? voice->SetMutedByGame(Id64(id), value) : 0;
}

uint32_t SessionServices::SessionServicesMemberQueryOn(uint64_t id) {
  VoiceChatManager* voice = GetVoiceChatManager();
  // The second argument is the one difference from SessionServicesMemberQueryOff, which passes 0
  // to have the peer's own mute counted as well.
  return voice != nullptr ? voice->IsMuted(Id64(id), 1) : 0;
}

uint32_t SessionServices::SessionServicesGetMemberWord(uint64_t id) {
  VoiceChatManager* voice = GetVoiceChatManager();
  return voice != nullptr ? voice->GetHasVoice(Id64(id)) : 0;
}

uint32_t SessionServices::SessionServicesMemberQueryOff(uint64_t id) {
  VoiceChatManager* voice = GetVoiceChatManager();
  return voice != nullptr ? voice->IsMuted(Id64(id), 0) : 0;
}

uint32_t SessionServices::SessionServicesMemberUpdate(uint64_t id) {
  VoiceChatManager* voice = GetVoiceChatManager();
  if (voice == nullptr) return 0;
  // Looked up before the removal, since afterwards the roster could no longer tell whether the
  // member had been there. The removal is called whatever the lookup found.
  const uint32_t known = voice->FindMember(Id64(id)) != nullptr ? 1 : 0;
  voice->RemoveMember(Id64(id));
  return known;
}

uint32_t SessionServices::SessionServicesGetVoiceChatWord() {
  VoiceChatManager* voice = GetVoiceChatManager();
  return voice != nullptr ? voice->localFlag : 0;
}

uint32_t SessionServices::SessionServicesHasNotificationHub() {
  return GetNotificationHub() != nullptr ? 1 : 0;
}

uint32_t SessionServices::DeliverClientPayload(uint32_t type, ClientPayload* payload, OnlineResult*,
                                               uint32_t*, uint32_t*, float) {
  // Counted before the checks, so refused deliveries show up too: type 31 with a payload that says
  // 33 raises the count, sets lastPayloadType to 31 and answers 0.
  ++payloadDeliveries;
  lastPayloadType = type;
  // The casts below trust the type argument, so the payload's own type must agree with it first.
  if (payload == nullptr || payload->payloadType != type) return 0;
  switch (type) {
    case kSessionRefListPayloadType:
      return ProbeListedHosts(static_cast<const SessionRefListPayload*>(payload));
    case kEmptyClientPayloadType: {
      // The payload carries nothing to pass on; the record's kind is all this task is given.
      TaskKindRecord record(kQosLookupReleaseRecordKind);
      return RunQosTask(kQosLookupReleaseTaskKind, &record);
    }
    case kDataBlockPayloadType:
      return PublishListenData(static_cast<const DataBlockPayload*>(payload));
    default:
      return 0;
  }
}

void SessionServices::SessionServicesNotifyTasks() {
  // Every task one step, then the hub.
  if (TaskTable* table = GetTaskTable()) table->UpdateAll();
  if (NotificationHub* hub = GetNotificationHub()) hub->Update();
}

// A second call hands back the existing facade and makes nothing new. The slot is filled before
// the managers are made, so that DestroySessionServices can reach the facade from any failed step.
SessionServices* CreateSessionServices() {
  if (gSessionServices.value != nullptr) return gSessionServices.value;
  gSessionServices.value = OnlineNew<SessionServices>(2);
  if (gSessionServices.value == nullptr) return nullptr;
  // The service managers behind the facade, in this order; none is left
  // half made.
  if (CreateMemberRegistry() == nullptr || CreateNotificationHub() == nullptr ||
      CreateTaskTable() == nullptr || CreateListenerRegistry() == nullptr) {
    // The creation stops at the first failure, so some managers may not exist yet. The destroy
    // functions called from here have to accept that.
    DestroySessionServices();
    return nullptr;
  }
  // All four managers exist from here on, which is why the registry and the hub are used below
  // without a null test.
  SessionServices* sessionServices = gSessionServices.value;
  // The probes' results reach the event sink through the relay, and so do
  // the accepted records.
  GetListenerRegistry()->facadeListener = &sessionServices->qosRelay;
  if (GetNotificationHub()->AddListener(&sessionServices->acceptedRelay) == 0) {
    DestroySessionServices();
    return nullptr;
  }
  // The hub's game handler: ours until the game attaches its own.
  sessionServices->gameHandler = OnlineNew<GameHandlerStandin>(2);
  if (sessionServices->gameHandler == nullptr ||
      sessionServices->SessionServicesAttachHandler(sessionServices->gameHandler) == 0) {
    DestroySessionServices();
    return nullptr;
  }
  return sessionServices;
}

// Takes things down in the reverse order of creation, with the facade itself last because both
// relays are members of it. Without a facade the first block is skipped and the managers are still
// destroyed.
void DestroySessionServices() {
  if (SessionServices* sessionServices = gSessionServices.value;
      sessionServices != nullptr && sessionServices->gameHandler != nullptr) {
    // The data host and the hub may both point at the game handler, so both links are cut before
    // it is deleted.
    if (sessionServices->dataHost != nullptr)
      RemoveDataListener(sessionServices->dataHost, sessionServices->gameHandler);
    NotificationHub* hub = GetNotificationHub();
    // A handler that the game attached in place of ours is left alone.
    if (hub != nullptr && hub->handler == sessionServices->gameHandler) hub->handler = nullptr;
    OnlineDelete(sessionServices->gameHandler, 1);
    sessionServices->gameHandler = nullptr;
  }
  // Goes while the facade is still alive, because its facadeListener points at the relay inside
  // the facade.
  DestroyListenerRegistry();
  DestroyTaskTable();
  // The accepted relay was added to the hub's listeners on creation and has to come off while both
  // the hub and the facade exist.
  if (NotificationHub* hub = GetNotificationHub(); hub != nullptr && gSessionServices.value != nullptr)
    hub->RemoveListener(&gSessionServices.value->acceptedRelay);
  DestroyNotificationHub();
  DestroyMemberRegistry();
  OnlineDestroySingleton(gSessionServices.value);
}

SessionServices* GetSessionServices() { return gSessionServices.value; }

uint32_t SessionServicesDeliverSessionEvent(SessionServices* sessionServices, SessionEventRecord* record) {
  if (sessionServices == nullptr || record == nullptr) return 0;
  // Set before the sink is called, so the sink sees it, and set even when there is no sink. The
  // relays pass a record from their own stack, so a sink must copy what it wants to keep after the
  // call.
  record->deliveryWord = 1;
  return sessionServices->eventSink != nullptr ? sessionServices->eventSink->DispatchSessionEvent(record) : 0;
}
