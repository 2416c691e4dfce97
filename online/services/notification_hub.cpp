/*
 * Turns platform notifications, peer notices and the outcome of a periodic connectivity check into
 * events, which all go out through DeliverEvent: the listener objects hear them first, the task
 * table second. Update drives the work: the check, then what peer notices left owing, then one
 * platform notification, then the voice and QoS managers. Some peer notices just set a flag
 * (retryPending, statusQueued) that NotificationHubStep settles. The connection notices and the
 * check share checkSuppressed: once a connection failure is reported, no new check starts until a
 * connection-up notice clears the word.
 */
#include "online/services/notification_hub.h"

#include "base/blob.h"
#include "online/online_data.h"
#include "online/requests/qos_voice_records.h"
#include "online/requests/task_message.h"
#include "online/root/online_alloc.h"
#include "online/root/online_instance.h"
#include "online/root/online_object.h"
#include "online/services/hub_events.h"
#include "online/services/member_registry.h"
#include "online/services/qos_manager.h"
#include "online/services/task_table.h"
#include "online/services/voice_chat_manager.h"
#include "online/tagged_buffer.h"
#include "online/tasks/live_result_map.h"
#include "runtime/xapi/kernel_object.h"
#include "runtime/xapi/xnotify.h"
#include "runtime/xapi/xvoice.h"

namespace {
OnlineSingletonSlot<NotificationHub> gNotificationHub;
// The session service managers' allocation tag.
constexpr uint32_t kNotificationHubTag = 2;

// Library codes of the connection notices.
constexpr uint32_t kConnectionUp = 0x001510F0;
constexpr uint32_t kConnectionLimited = 0x001510F1;
}  // namespace

NotificationHubBase::~NotificationHubBase() {
  handler = nullptr;
  ListClear(&listeners);  // the nodes, never the listeners
}

uint32_t NotificationHubBase::Activate() {
  active = 1;
  return 1;
}

void NotificationHubBase::Deactivate() { active = 0; }

// Answers 0 both when no handler is attached and when the game declines, so a caller cannot tell
// the two apart. NotificationHubStep treats either as "ask again next update".
uint32_t NotificationHubBase::AskGameHandler(uint32_t kind, const uint8_t* bytes, uint32_t length,
                                             uint32_t flagA, uint32_t flagB, uint32_t last) {
  if (handler == nullptr) return 0;
  return handler->AskGame(1, kind, bytes, length, flagA, flagB, last);
}

uint32_t NotificationHubBase::SendPeerMessage(const Id64* target, uint32_t kind, const uint8_t* bytes,
                                              uint32_t length, uint32_t flagA, uint32_t flagB,
                                              uint32_t last) {
  if (handler == nullptr) return 0;
  return handler->SendToPeer(1, target, kind, bytes, length, flagA, flagB, last);
}

// The answer is the task table's alone: with no table it is 0 although the listeners were told.
uint32_t NotificationHubBase::DeliverEvent(const HubEvent* event) {
  if (event == nullptr) return 0;
  // Every listener hears it (a listener may take itself off while told).
  for (auto* node = listeners.head; node != nullptr;) {
    auto* next = node->next;
    if (node->value != nullptr) node->value->OnHubEvent(event);
    node = next;
  }
  TaskTable* table = GetTaskTable();
  return table != nullptr ? table->Broadcast(event) : 0;
}

uint32_t PostVoiceMessage(NotificationHubBase* hub, const Id64* id, uint32_t kind, const uint8_t* payload,
                          uint32_t length) {
  // A message without a sender is not posted.
  if (hub == nullptr || id == nullptr) return 0;
  // The message lives on this stack frame and is gone on return, so a receiver that wants the
  // sender or payload later has to copy them.
  VoiceMessage message(kind, *id);
  if (VoiceMessageSetPayload(&message, payload, length) == 0) return 0;
  hub->DeliverEvent(&message);  // its answer is not the post's
  return 1;
}

uint32_t NotificationHubSendOrPost(NotificationHubBase* hub, const Id64* id, uint32_t kind,
                                   const uint8_t* payload, uint32_t length) {
  if (hub == nullptr) return 0;
  // A null id is still offered to the game's handler; if that declines, the local post refuses it
  // and the answer is 0.
  if (hub->SendPeerMessage(id, kind, payload, length, 0, 0, 0) != 0) return 1;
  return PostVoiceMessage(hub, id, kind, payload, length);
}

uint32_t NotificationHubBase::AttachHandler(HubGameHandler* h) {
  // The first handler stays: a second attach answers 0 and changes nothing, even for the same
  // object.
  if (handler != nullptr || h == nullptr) return 0;
  handler = h;
  return 1;
}

uint32_t NotificationHubBase::AddListener(HubListener* listener) {
  if (listener == nullptr) return 0;
  return ListAddUnique(&listeners, listener);
}

uint32_t NotificationHubBase::RemoveListener(HubListener* listener) {
  if (listener == nullptr) return 0;
  return ListRemoveFirstMatch(&listeners, listener);
}

// Compares addresses. CreateNotificationHub asks this first because AddListener answers 0 for a
// listener already registered as well as for a failed push.
uint32_t NotificationHubBase::HasListener(HubListener* listener) const {
  for (auto* node = listeners.head; node != nullptr; node = node->next) {
    if (node->value == listener) return 1;
  }
  return 0;
}

uint32_t NotificationHub::TranslateError(uint32_t hr) { return LiveResultMap(hr); }

void NotificationHub::Update() {
  // A connection notice polled below changes checkSuppressed after this step has run, so it
  // affects the check from the next update on.
  ConnectivityCheckStep(this);
  NotificationHubStep(this);
  OnlineNotifyPoll(this);
  if (VoiceChatManager* voice = GetVoiceChatManager()) voice->Update();
  QosLookupsUpdate(GetQosManager());
}

NotificationHub* CreateNotificationHub() {
  if (gNotificationHub.value != nullptr) return gNotificationHub.value;
  // The slot is filled before the other parts exist, because DestroyNotificationHub finds the hub
  // through it when a later step fails and has to be undone.
  gNotificationHub.value = OnlineNew<NotificationHub>(kNotificationHubTag);
  NotificationHub* hub = gNotificationHub.value;
  if (hub == nullptr) return nullptr;
  VoiceChatManager* voice = CreateVoiceChatManager();
  if (voice == nullptr || (!hub->HasListener(voice) && hub->AddListener(voice) == 0) ||
      CreateQosManager() == nullptr) {
    DestroyNotificationHub();
    return nullptr;
  }
  // On failure listenerHandle still holds INVALID_HANDLE_VALUE, so the teardown has no handle to
  // close.
  HANDLE listener = XNotifyCreateListener(kHubNotifyAreaMask);
  if (listener == nullptr) {
    DestroyNotificationHub();
    return nullptr;
  }
  hub->listenerHandle = listener;
  return hub;
}

void DestroyNotificationHub() {
  NotificationHub* hub = gNotificationHub.value;
  if (hub != nullptr && hub->listenerHandle != INVALID_HANDLE_VALUE && hub->listenerHandle != nullptr)
    CloseHandle(hub->listenerHandle);
  if (hub != nullptr) hub->listenerHandle = INVALID_HANDLE_VALUE;
  // The QoS and voice managers go even when there is no hub. The voice manager is taken off the
  // listener list before it is destroyed, so the list does not keep a pointer to a deleted object.
  DestroyQosManager();
  if (hub != nullptr && GetVoiceChatManager() != nullptr) hub->RemoveListener(GetVoiceChatManager());
  DestroyVoiceChatManager();
  if (hub == nullptr) return;
  OnlineDestroySingleton(gNotificationHub.value);
}

NotificationHub* GetNotificationHub() { return gNotificationHub.value; }

void OnlineNotifyPoll(NotificationHub* hub) {
  if (hub == nullptr || hub->listenerHandle == INVALID_HANDLE_VALUE) return;
  DWORD id = 0;
  uintptr_t parameter = 0;
  // Takes one notification per call, of whichever kind is next (filter 0). Three waiting
  // notifications therefore need three updates.
  if (!XNotifyGetNext(hub->listenerHandle, 0, &id, &parameter)) return;
  switch (id) {
    case kHubNotifyConnection:
      NotificationHubOnConnectionNotice(hub, uint32_t(parameter));
      return;
    case kHubNotifyLinkState:
      NotificationHubOnLinkNotice(hub, uint32_t(parameter));
      return;
    case kHubNotifyAcceptedRecord:
      OnAcceptedRecord(hub, uint32_t(parameter));
      return;
    default:
      return;  // every other notification is taken and dropped
  }
}

// Picks a report code from the status and sends it at most once per outage. For example,
// 0x001510F1 delivers the down event and then status 0x00020005; a following 0x80151002 is silent,
// because checkSuppressed is already 1. A second 0x001510F1 would still deliver its down event,
// since that goes out before the test. After kConnectionUp the next failure is reported again.
void NotificationHubOnConnectionNotice(NotificationHub* hub, uint32_t status) {
  uint32_t report = 0;
  switch (status) {
    case kConnectionUp: {
      hub->checkSuppressed = 0;
      ConnectionEvent up(2, 1);
      hub->DeliverEvent(&up);
      return;
    }
    case kConnectionLimited:
    case 0x80151004: {
      ConnectionEvent down(2, 2);
      hub->DeliverEvent(&down);
      report = 0x00020005;
      break;
    }
    case 0x80151000:
    case 0x80151001:
      report = 0x00020005;
      break;
    case 0x80151002:
      report = 0x00020007;
      break;
    case 0x80151003:
      report = 0x00020002;
      break;
    case 0x80151005:
      report = 0x00080002;
      break;
    case 0x80151006:
      report = 0x00080003;
      break;
    default:
      report = 0x00020001;
      break;
  }
  // Reported once until the connection is back.
  if (hub->checkSuppressed != 0) return;
  hub->checkSuppressed = 1;
  StatusEvent event(1, report);
  hub->DeliverEvent(&event);
}

void NotificationHubOnLinkNotice(NotificationHub* hub, uint32_t parameter) {
  // Link events carry 1 as their first word where connection events carry 2; the second word is 1
  // for up and 2 for down in both.
  ConnectionEvent event(1, parameter != 0 ? 1 : 2);
  hub->DeliverEvent(&event);
}

namespace {
// The check's parameter block: the short kind-47 block the kind-48 task
// takes.
constexpr uint32_t kHubCheckTaskKind = 48;
}  // namespace

// Works as a small state machine over many updates, with the ticket as its state: no task means
// waiting for the interval, a busy task means waiting for the outcome, a finished one is read and
// released. If the library goes offline meanwhile, the early return leaves ticket and timer as
// they are, and the step resumes from there.
void ConnectivityCheckStep(NotificationHubBase* hub) {
  const MemberRegistry* registry = GetMemberRegistry();
  TaskTable* table = GetTaskTable();
  if (hub == nullptr || registry == nullptr || table == nullptr || registry->onlineActive == 0) return;
  if (registry->GetLevel() == kRegistryLevelOff) return;
  if (!table->HasTask(hub->ticket)) {
    if (TimerElapsed(&hub->pollTimer) == kRegistryLevelOff) TimerStart(&hub->pollTimer);
    // With a level of 60, an elapsed time of 59.9 waits and 60.0 goes on. The timer is not cleared
    // when the task starts, so if the table does not know the new ticket, the next update can try
    // again without another full wait.
    if (registry->GetLevel() > TimerElapsed(&hub->pollTimer)) return;
    if (hub->checkSuppressed != 0) return;
    const QosCheckRecord record;
    hub->ticket = table->StartTask(kHubCheckTaskKind, &record, kTaskDefaultTimeout);
    return;
  }
  if (table->IsTaskBusy(hub->ticket)) return;
  PlainTaskMessage outcome(kQosCheckRecordKind);
  table->TakeResults(&hub->ticket, &outcome);
  // The check's own result code tells (the task delivers nothing else).
  const bool ok = hub->ticket.words[kTicketValue] == 0;
  // Reports the change to failing, not each failure: the outcomes fail, fail, success, fail give
  // events for the first and the fourth. A success clears the mark without an event.
  if (!ok && hub->checkFailed == 0) {
    StatusEvent failed(1, kHubCheckFailedCode);
    hub->DeliverEvent(&failed);
    hub->checkFailed = 1;
  } else if (ok && hub->checkFailed != 0) {
    hub->checkFailed = 0;
  }
  // The value word was read above, before the ticket is given up. Clearing the timer here makes
  // the next interval count from the end of this check, not from its start.
  TaskHandleRelease(hub->ticket);
  hub->ticket = TaskHandle{};
  ClearTriple(&hub->pollTimer);
}

// Codes 8 and 9 answer 0 once handled, and 1 when the registry, the sender or the member is
// missing. Codes 1, 3 and 7 answer 1, unknown codes 0.
uint32_t NotificationHubOnNotice(NotificationHub* hub, const Id64* sender, uint32_t code,
                                 const uint8_t* payload, uint32_t length) {
  if (hub == nullptr) return 0;
  MemberRegistry* registry = GetMemberRegistry();
  switch (code) {
    case 1:
      hub->retryPending = 1;
      TimerStart(&hub->stepTimer);
      return 1;
    case 3:
      hub->statusQueued = 1;
      return 1;
    case 7: {
      // Two ids as 8-byte block values; the ids that cannot be read stay 0.
      TaggedBuffer buffer(2);
      MemberEvent event;
      const bool copied = TaggedBufferAssign(&buffer, payload, payload != nullptr ? length : 0) != 0;
      // The second id is read only after the first succeeded, since it follows it in the payload.
      // The event goes out in any case, even for a null or short payload.
      if (copied && event.idA.Read(&buffer)) event.idB.Read(&buffer);
      event.detail = 2;
      hub->DeliverEvent(&event);
      return 1;
    }
    case 8:
    case 9: {
      if (registry == nullptr || sender == nullptr || !registry->ContainsMember(*sender)) return 1;
      // What is stored is the member's position, not its id, so it holds only while the member
      // order does. The ContainsValue test keeps repeats out: two code 9 notices from the member
      // at index 3 leave a single 3.
      const uint32_t i = registry->IndexOfMember(*sender);
      if (code == 8) {
        registry->SetMemberState(i, 0);
      } else if (!registry->ContainsValue(i)) {
        registry->AddValue(i);
      }
      return 0;
    }
    default:
      return 0;
  }
}

void NotificationHubStep(NotificationHub* hub) {
  if (hub == nullptr) return;
  // The broadcast blocks the status: while the game keeps declining, the function returns before
  // statusQueued is looked at. Several code 3 notices in that time still give one status event,
  // because the word is a flag and not a count.
  if (hub->retryPending != 0) {
    if (TimerElapsed(&hub->stepTimer) > kHubBroadcastTimeLimit) {
      ClearTriple(&hub->stepTimer);
      hub->retryPending = 0;
      return;  // the owed status waits for the next update
    }
    if (hub->AskGameHandler(2, nullptr, 0, 1, 1, 0) == 0) return;
    ClearTriple(&hub->stepTimer);
    hub->retryPending = 0;
  }
  if (hub->statusQueued != 0) {
    StatusEvent status(0, kHubQueuedStatusCode);
    hub->DeliverEvent(&status);
    hub->statusQueued = 0;
  }
}

void OnAcceptedRecord(NotificationHub* hub, uint32_t userIndex) {
  if (hub == nullptr) return;
  AcceptedRecordEvent event;
  DWORD user = userIndex;
  if (XMsgInProcessCall(kXmsgAcceptedRecordApp, kXmsgAcceptedRecord, &user, event.record) != 0) return;
  // The id is the record's first eight bytes in big-endian order, so it can be read only after the
  // call has filled the record: 00 09 00 00 00 00 12 34 gives 0x0009000000001234.
  event.id = Id64(LoadBE64(event.record));
  hub->DeliverEvent(&event);
}
