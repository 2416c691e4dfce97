#include "online/service_manager_d0c.h"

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
#include "online/services/service_manager_d1c.h"
#include "online/services/service_manager_d20.h"
#include "online/services/service_manager_d24.h"
#include "online/services/service_manager_d28.h"
#include "online/services/service_manager_d2c.h"
#include "online/services/service_manager_d30.h"
#include "online/services/session_events.h"
#include "online/tasks/qos_manager_tasks.h"
#include "online/values/id_values.h"

namespace {
// Filled before the managers behind it exist, so that a creation that fails halfway can be undone
// by the ordinary destroy function.
OnlineSingletonSlot<ServiceManagerD0C> gServiceManagerD0C;

// Takes a complete task's results into the ticket once; a ticket whose
// task still runs or is gone keeps the words it holds.
uint32_t TakeTaskResults(TaskHandle* ticket, TaskMessage* reply) {
  ServiceManagerD24* table = GetServiceManagerD24();
  // The null tests come first because the later ones dereference the ticket. Leaving here skips
  // TakeResults, so the ticket's words stay as they were.
  if (ticket == nullptr || table == nullptr || !table->HasTask(*ticket) || table->IsTaskBusy(*ticket))
    return 0;
  return table->TakeResults(ticket, reply);
}

// Runs one quality-of-service task to its end; 1 when it ended without a
// failure code.
uint32_t RunQosTask(uint32_t kind, const TaskMessage* params) {
  ServiceManagerD24* table = GetServiceManagerD24();
  if (table == nullptr) return 0;
  // Success is judged by this code alone. It starts at 0, so the answer is 1 unless the run writes
  // something else into it.
  uint32_t code = 0;
  table->RunTaskSync(kind, params, kTaskDefaultTimeout, nullptr, &code, nullptr);
  return code == 0 ? 1 : 0;
}

// The listed sessions' hosts probed: each reference's host address,
// session id and key.
uint32_t ProbeListedHosts(const SessionRefListPayload* payload) {
  const SessionRefVector& sessions = payload->sessions;
  if (sessions.count == 0 || sessions.data == nullptr) return 0;
  // The record below carries only a bare pointer into this vector, so the vector has to live until
  // RunQosTask returns. Three listed sessions give three entries, in list order, and an entryCount
  // of 3.
  std::vector<PeerIdRecord> entries(sessions.count);
  for (uint32_t i = 0; i < sessions.count; ++i) {
    const SessionRefRecord& ref = sessions.data[i];
    entries[i].id = ref.userId;
    PeerIdRecordSetAddress(&entries[i], &ref.host);
    PeerIdRecordSetValue8(&entries[i], &ref.sessionId);
    PeerIdRecordSetValue16(&entries[i], &ref.key);
  }
  TaskMessage31 record;
  record.entries = entries.data();
  record.entryCount = uint32_t(entries.size());
  // A 1 here means that the start task ended without a failure code, not that a host answered. The
  // answers arrive one by one through QosAddressRelay::OnHubEvent.
  const uint32_t started = RunQosTask(kQosLookupStartTaskKind, &record);
  OnlineLog().debug(LOGLINE_HOSTS_PROBED({}, {}), sessions.count, started != 0 ? "started" : "refused");
  return started;
}

// New reply bytes for this host's listener (refused while not listening).
uint32_t PublishListenData(const DataBlockPayload* payload) {
  // The record borrows the payload's bytes instead of copying them, so the payload must stay valid
  // until the synchronous run is over.
  TaskMessage33 record;
  record.data = payload->data;
  record.length = payload->length;
  const uint32_t published = RunQosTask(kQosListenDataTaskKind, &record);
  OnlineLog().debug(LOGLINE_PROBE_BYTES({}, {}), payload->length, published != 0 ? "published" : "refused");
  return published;
}
}  // namespace

void QosAddressRelay::OnHubEvent(const HubEvent* event) {
  if (event == nullptr || event->code != kHubEventQosResult || owner_ == nullptr) return;
  // The code test above is the only thing that justifies this downcast: whatever is posted under
  // kHubEventQosResult must be a QosProbeResult.
  const auto* result = static_cast<const QosProbeResult*>(event);
  SessionAddressEvent record;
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
  // The size follows the pointer: without reply bytes it is 0, whatever replyLength says. The
  // bytes still belong to the event, so the sink must copy what it wants to keep.
  record.dataSize = result->replyBytes != nullptr ? result->replyLength : 0;
  // The answer is 0 both when no sink is set and when the sink itself returns 0; the log line
  // treats the two alike.
  const uint32_t heard = D0CDeliverSessionEvent(owner_, &record);
  const std::string roundTrip = record.full != 0
                                    ? fmt::format(LOGLINE_LISTED_HOST_ROUND_TRIP "{:.0f} ms",
                                                  double(record.value) / double(kQosRoundTripScale))
                                    : std::string();
  OnlineLog().debug(LOGLINE_LISTED_HOST({}, {}) "{}{}", record.full != 0 ? "answered" : "was not reached",
                    record.dataSize, roundTrip, heard != 0 ? "" : ", and nobody heard it");
}

// The teardown that depends on order is done in DestroyServiceManagerD0C, before this destructor
// runs.
ServiceManagerD0C::~ServiceManagerD0C() = default;

TaskHandle ServiceManagerD0C::StartTask(uint32_t kind, const TaskMessage* message, float timeLimit) {
  return D0CTaskSubmit(kind, message, timeLimit);
}

uint32_t ServiceManagerD0C::SendTaskMessage(const TaskHandle* handle, const TaskMessage* message) {
  return D0CTaskCall(handle, message);
}

uint32_t ServiceManagerD0C::IsTaskRunning(const TaskHandle* handle) { return D0CTaskQueryA(handle); }

uint32_t ServiceManagerD0C::FetchTaskReply(TaskHandle* handle, TaskMessage* reply) {
  return D0CTaskQueryB(handle, reply);
}

// Without a task table the caller gets a default-constructed handle, the same type as a real
// ticket, so getting a handle back does not prove that a task was started.
TaskHandle ServiceManagerD0C::D0CTaskSubmit(uint32_t kind, const TaskMessage* message, float timeLimit) {
  ServiceManagerD24* table = GetServiceManagerD24();
  return table != nullptr ? table->StartTask(kind, message, timeLimit) : TaskHandle{};
}

uint32_t ServiceManagerD0C::D0CTaskCall(const TaskHandle* handle, const TaskMessage* message) {
  ServiceManagerD24* table = GetServiceManagerD24();
  return table != nullptr && handle != nullptr ? table->RouteTaskMessage(*handle, message) : 0;
}

// A 0 can mean a task that is no longer busy, a null handle or a missing table, so it does not by
// itself say that results are ready.
uint32_t ServiceManagerD0C::D0CTaskQueryA(const TaskHandle* handle) {
  ServiceManagerD24* table = GetServiceManagerD24();
  return table != nullptr && handle != nullptr && table->IsTaskBusy(*handle) != 0 ? 1 : 0;
}

uint32_t ServiceManagerD0C::D0CTaskQueryB(TaskHandle* handle, TaskMessage* reply) {
  // Refused before anything is taken, so a call without a reply record does not use up the task's
  // results.
  if (reply == nullptr) return 0;
  return TakeTaskResults(handle, reply) != 0 ? 1 : 0;
}

uint32_t ServiceManagerD0C::GetTaskResultCode(TaskHandle* handle) {
  if (handle == nullptr) return 0;
  // Collects the results if the task is done, then reads the ticket. The return value can be
  // ignored: if the results were taken earlier, the ticket already holds them, and if the task
  // still runs, the word read is whatever the ticket held before.
  TakeTaskResults(handle, nullptr);
  return handle->words[kTicketValue];
}

uint32_t ServiceManagerD0C::GetTaskResultValue(TaskHandle* handle) {
  if (handle == nullptr) return 0;
  // May follow GetTaskResultCode on the same ticket: the first of the two calls collects the
  // results, and the second finds its word already stored.
  TakeTaskResults(handle, nullptr);
  return handle->words[kTicketExtra];
}

void ServiceManagerD0C::ReleaseTask(const TaskHandle* handle) {
  if (handle != nullptr) TaskHandleRelease(*handle);
}

uint32_t ServiceManagerD0C::ListedTaskCount() const {
  const ServiceManagerD24* table = GetServiceManagerD24();
  return table != nullptr ? table->ListedCount() : 0;
}

// There is one slot, not a list. With sink A set, adding B returns 1 and A hears nothing more;
// removing A afterwards returns 0 and leaves B in place.
uint32_t ServiceManagerD0C::D0CListenerAdd(SessionEventSink* sink) {
  if (sink == nullptr || eventSink == sink) return 0;
  eventSink = sink;
  return 1;
}

uint32_t ServiceManagerD0C::D0CListenerRemove(SessionEventSink* sink) {
  if (sink == nullptr || eventSink != sink) return 0;
  eventSink = nullptr;
  return 1;
}

void ServiceManagerD0C::D0CRegisterDataHost(DataListenerHost* host) {
  // The handler must leave the old host while its pointer is still known; once dataHost is
  // overwritten, nothing here could take it off that host's list. A null host therefore just
  // detaches, and registering the same host again removes the handler and adds it back.
  if (dataHost != nullptr && gameHandler != nullptr) RemoveDataListener(dataHost, gameHandler);
  dataHost = host;
  // The game handler hears the peers' data through the host.
  if (dataHost != nullptr && gameHandler != nullptr) AddDataListener(dataHost, gameHandler);
}

void ServiceManagerD0C::D0CUnregisterDataHost() {
  if (dataHost != nullptr && gameHandler != nullptr) RemoveDataListener(dataHost, gameHandler);
  dataHost = nullptr;
}

// Makes no check of its own: the value is handed to the registry's SetLevel, and the answer is 1
// with or without a registry.
uint32_t ServiceManagerD0C::D0CRangeCheck(float value) {
  if (ServiceManagerD1C* registry = GetServiceManagerD1C()) registry->SetLevel(value);
  return 1;
}

float ServiceManagerD0C::D0CGetTimingValue() {
  // A result of 0.0 may be the stored level or the absence of a registry.
  ServiceManagerD1C* registry = GetServiceManagerD1C();
  return registry != nullptr ? registry->GetLevel() : 0.0f;
}

uint32_t ServiceManagerD0C::D0CInPlay() {
  ServiceManagerD1C* registry = GetServiceManagerD1C();
  return registry != nullptr ? registry->inPlay : 0;
}

uint32_t ServiceManagerD0C::D0CBothSwitchesOn() {
  ServiceManagerD1C* registry = GetServiceManagerD1C();
  return registry != nullptr ? registry->BothSwitchesOn() : 0;
}

uint32_t ServiceManagerD0C::D0CAttachHandler(HubGameHandler* handler) {
  ServiceManagerD20* hub = GetServiceManagerD20();
  return hub != nullptr ? hub->AttachHandler(handler) : 0;
}

uint32_t ServiceManagerD0C::D0CAddListener(HubListener* listener) {
  ServiceManagerD28* registry = GetServiceManagerD28();
  return registry != nullptr ? registry->Add(listener) : 0;
}

uint32_t ServiceManagerD0C::D0CRemoveListener(HubListener* listener) {
  ServiceManagerD28* registry = GetServiceManagerD28();
  return registry != nullptr ? registry->Remove(listener) : 0;
}

void ServiceManagerD0C::D0CClearListeners() {
  if (ServiceManagerD28* registry = GetServiceManagerD28()) registry->Clear();
}

uint32_t ServiceManagerD0C::ServiceD0CStateQuery() { return stateValue; }

void ServiceManagerD0C::D0CSetD1CId(const Id64* id) {
  ServiceManagerD1C* registry = GetServiceManagerD1C();
  if (registry != nullptr && id != nullptr) registry->SetOwnId(*id);
}

void ServiceManagerD0C::ServiceD0CSetLinkState(uint32_t state, uint32_t which) {
  if (ServiceManagerD1C* registry = GetServiceManagerD1C()) registry->SetSwitch(state, which);
}

// The voice chat manager's game mute, mute (local user's and game's) and
// voice-available answers for a member; 0 without the manager.
uint32_t ServiceManagerD0C::D0CSetMemberValue(uint64_t id, uint32_t value) {
  ServiceManagerD2C* voice = GetServiceManagerD2C();
  return voice != nullptr ? voice->SetMutedByGame(Id64(id), value) : 0;
}

uint32_t ServiceManagerD0C::D0CMemberQueryOn(uint64_t id) {
  ServiceManagerD2C* voice = GetServiceManagerD2C();
  return voice != nullptr ? voice->IsMuted(Id64(id), 1) : 0;
}

uint32_t ServiceManagerD0C::D0CGetMemberWord(uint64_t id) {
  ServiceManagerD2C* voice = GetServiceManagerD2C();
  return voice != nullptr ? voice->GetHasVoice(Id64(id)) : 0;
}

// Differs from D0CMemberQueryOn only in the second argument given to IsMuted, 0 here and 1 there.
uint32_t ServiceManagerD0C::D0CMemberQueryOff(uint64_t id) {
  ServiceManagerD2C* voice = GetServiceManagerD2C();
  return voice != nullptr ? voice->IsMuted(Id64(id), 0) : 0;
}

uint32_t ServiceManagerD0C::D0CMemberUpdate(uint64_t id) {
  ServiceManagerD2C* voice = GetServiceManagerD2C();
  if (voice == nullptr) return 0;
  // This call removes the member. Whether it was known has to be read first, since the lookup
  // could not tell after the removal.
  const uint32_t known = voice->FindMember(Id64(id)) != nullptr ? 1 : 0;
  voice->RemoveMember(Id64(id));
  return known;
}

uint32_t ServiceManagerD0C::D0CGetD2CWord() {
  ServiceManagerD2C* voice = GetServiceManagerD2C();
  return voice != nullptr ? voice->localFlag : 0;
}

uint32_t ServiceManagerD0C::D0CHasD20() { return GetServiceManagerD20() != nullptr ? 1 : 0; }

uint32_t ServiceManagerD0C::DeliverClientPayload(uint32_t type, ClientPayload* payload, OnlineResult*,
                                                 uint32_t*, uint32_t*, float) {
  // Counted before any check, so refused deliveries show up too: a null payload still raises the
  // count by one and sets lastPayloadType, then returns 0.
  ++payloadDeliveries;
  lastPayloadType = type;
  // The casts below trust the type argument, so it must agree with the type the payload itself
  // carries.
  if (payload == nullptr || payload->payloadType != type) return 0;
  switch (type) {
    case kSessionRefListPayloadType:
      return ProbeListedHosts(static_cast<const SessionRefListPayload*>(payload));
    case kEmptyClientPayloadType: {
      // This payload's type is the whole request, so the record is built from a kind and nothing
      // else.
      TaskKindRecord record(kQosLookupReleaseRecordKind);
      return RunQosTask(kQosLookupReleaseTaskKind, &record);
    }
    case kDataBlockPayloadType:
      return PublishListenData(static_cast<const DataBlockPayload*>(payload));
    default:
      return 0;
  }
}

void ServiceManagerD0C::D0CNotifyTasks() {
  // Every task one step, then the hub.
  if (ServiceManagerD24* table = GetServiceManagerD24()) table->UpdateAll();
  if (ServiceManagerD20* hub = GetServiceManagerD20()) hub->Update();
}

ServiceManagerD0C* CreateServiceManagerD0C() {
  // A repeated call returns the existing object and builds nothing, so one destroy undoes any
  // number of creates.
  if (gServiceManagerD0C.value != nullptr) return gServiceManagerD0C.value;
  gServiceManagerD0C.value = OnlineNew<ServiceManagerD0C>(2);
  if (gServiceManagerD0C.value == nullptr) return nullptr;
  // The service managers behind the facade, in this order; none is left
  // half made.
  if (CreateServiceManagerD1C() == nullptr || CreateServiceManagerD20() == nullptr ||
      CreateServiceManagerD24() == nullptr || CreateServiceManagerD28() == nullptr) {
    // The chain above stops at the first failure, but the destroy function goes through all four
    // managers. If D24 fails, D1C and D20 exist and D28 was not attempted, so the destroy calls
    // must cope with a manager that was not made.
    DestroyServiceManagerD0C();
    return nullptr;
  }
  ServiceManagerD0C* d0c = gServiceManagerD0C.value;
  // The probes' results reach the event sink through the relay.
  GetServiceManagerD28()->facadeListener = &d0c->qosRelay;
  // The hub's game handler: ours until the game attaches its own.
  d0c->gameHandler = OnlineNew<GameHandlerStandin>(2);
  if (d0c->gameHandler == nullptr || d0c->D0CAttachHandler(d0c->gameHandler) == 0) {
    DestroyServiceManagerD0C();
    return nullptr;
  }
  return d0c;
}

void DestroyServiceManagerD0C() {
  if (ServiceManagerD0C* d0c = gServiceManagerD0C.value; d0c != nullptr && d0c->gameHandler != nullptr) {
    // The handler is taken off everything that points to it, first the data host and then the hub,
    // before it is deleted.
    if (d0c->dataHost != nullptr) RemoveDataListener(d0c->dataHost, d0c->gameHandler);
    ServiceManagerD20* hub = GetServiceManagerD20();
    if (hub != nullptr && hub->handler == d0c->gameHandler) hub->handler = nullptr;
    OnlineDelete(d0c->gameHandler, 1);
    d0c->gameHandler = nullptr;
  }
  // The managers go in the reverse of their creation order. The facade goes last, so
  // GetServiceManagerD0C still returns it while they are being destroyed.
  DestroyServiceManagerD28();
  DestroyServiceManagerD24();
  DestroyServiceManagerD20();
  DestroyServiceManagerD1C();
  OnlineDestroySingleton(gServiceManagerD0C.value);
}

ServiceManagerD0C* GetServiceManagerD0C() { return gServiceManagerD0C.value; }

uint32_t D0CDeliverSessionEvent(ServiceManagerD0C* d0c, SessionEventRecord* record) {
  if (d0c == nullptr || record == nullptr) return 0;
  // Written before the sink is looked at, so the caller's record is changed even if nobody
  // receives it.
  record->deliveryWord = 1;
  return d0c->eventSink != nullptr ? d0c->eventSink->DispatchSessionEvent(record) : 0;
}
