/*
 * Polls the platform's notifications, turns connection and link changes into hub events and
 * delivers them to the registered listeners, then to the ServiceManagerD24 table. Requests to the
 * game and messages to peers go through one attached handler and answer 0 while there is none.
 * Creation brings up the voice and QoS managers before the notification listener, and the destroy
 * function also serves to undo a creation that failed halfway. Once created, the hub needs regular
 * Update calls, which also step voice and QoS.
 */
#include "online/services/service_manager_d20.h"

#include "online/online_data.h"
#include "online/root/online_instance.h"
#include "online/root/online_object.h"
#include "online/services/hub_events.h"
#include "online/services/service_manager_d24.h"
#include "online/services/service_manager_d2c.h"
#include "online/services/service_manager_d30.h"
#include "online/tasks/live_result_map.h"
#include "runtime/xapi/kernel_object.h"
#include "runtime/xapi/xnotify.h"

namespace {
OnlineSingletonSlot<ServiceManagerD20> gServiceManagerD20;
// The session service managers' allocation tag.
constexpr uint32_t kServiceManagerD20Tag = 2;

// Library codes of the connection notices.
constexpr uint32_t kConnectionUp = 0x001510F0;
constexpr uint32_t kConnectionLimited = 0x001510F1;
}  // namespace

// The handler and the listeners are not owned, so they are just forgotten here.
NotificationHubBase::~NotificationHubBase() {
  handler = nullptr;
  ListClear(&listeners);  // the nodes, never the listeners
}

uint32_t NotificationHubBase::Activate() {
  active = 1;
  return 1;
}

void NotificationHubBase::Deactivate() { active = 0; }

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

// The answer is the table's alone; it says nothing about whether a listener heard the event.
// Events may live on the sender's stack, as the notice functions below do it, so a listener must
// not keep the pointer.
uint32_t NotificationHubBase::DeliverEvent(const HubEvent* event) {
  if (event == nullptr) return 0;
  // Every listener hears it (a listener may take itself off while told).
  for (auto* node = listeners.head; node != nullptr;) {
    // Read before the call, so the node being told may be removed meanwhile, but the one after it
    // must stay in the list.
    auto* next = node->next;
    if (node->value != nullptr) node->value->OnHubEvent(event);
    node = next;
  }
  ServiceManagerD24* table = GetServiceManagerD24();
  return table != nullptr ? table->Broadcast(event) : 0;
}

uint32_t NotificationHubBase::AttachHandler(HubGameHandler* h) {
  // One handler at a time: a second attach answers 0 and keeps the first, even when both are the
  // same object.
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

uint32_t NotificationHubBase::HasListener(HubListener* listener) const {
  for (auto* node = listeners.head; node != nullptr; node = node->next) {
    if (node->value == listener) return 1;
  }
  return 0;
}

uint32_t ServiceManagerD20::TranslateError(uint32_t hr) { return LiveResultMap(hr); }

void ServiceManagerD20::Update() {
  OnlineNotifyPoll(this);
  if (ServiceManagerD2C* voice = GetServiceManagerD2C()) voice->Update();
  QosLookupsUpdate(GetServiceManagerD30());
}

ServiceManagerD20* CreateServiceManagerD20() {
  // A repeated call hands back the existing hub without setting anything up again.
  if (gServiceManagerD20.value != nullptr) return gServiceManagerD20.value;
  gServiceManagerD20.value = OnlineNew<ServiceManagerD20>(kServiceManagerD20Tag);
  ServiceManagerD20* hub = gServiceManagerD20.value;
  if (hub == nullptr) return nullptr;
  ServiceManagerD2C* voice = CreateServiceManagerD2C();
  // HasListener is asked first, so a voice manager that is already registered does not count as a
  // failure.
  if (voice == nullptr || (!hub->HasListener(voice) && hub->AddListener(voice) == 0) ||
      CreateServiceManagerD30() == nullptr) {
    DestroyServiceManagerD20();
    return nullptr;
  }
  HANDLE listener = XNotifyCreateListener(kHubNotifyAreaMask);
  if (listener == nullptr) {
    DestroyServiceManagerD20();
    return nullptr;
  }
  hub->listenerHandle = listener;
  return hub;
}

// Works on a partly built hub and without one: the QoS and voice managers are taken down even when
// the hub is null.
void DestroyServiceManagerD20() {
  ServiceManagerD20* hub = gServiceManagerD20.value;
  if (hub != nullptr && hub->listenerHandle != INVALID_HANDLE_VALUE && hub->listenerHandle != nullptr)
    CloseHandle(hub->listenerHandle);
  // Marks the handle as gone, which makes OnlineNotifyPoll return at once.
  if (hub != nullptr) hub->listenerHandle = INVALID_HANDLE_VALUE;
  DestroyServiceManagerD30();
  // The voice manager leaves the list before it is destroyed, so the hub holds no pointer to a
  // dead listener.
  if (hub != nullptr && GetServiceManagerD2C() != nullptr) hub->RemoveListener(GetServiceManagerD2C());
  DestroyServiceManagerD2C();
  if (hub == nullptr) return;
  OnlineDestroySingleton(gServiceManagerD20.value);
}

ServiceManagerD20* GetServiceManagerD20() { return gServiceManagerD20.value; }

void OnlineNotifyPoll(ServiceManagerD20* hub) {
  if (hub == nullptr || hub->listenerHandle == INVALID_HANDLE_VALUE) return;
  DWORD id = 0;
  uintptr_t parameter = 0;
  // Takes at most one notification per call; further ones wait for later updates.
  if (!XNotifyGetNext(hub->listenerHandle, 0, &id, &parameter)) return;
  switch (id) {
    case kHubNotifyConnection:
      ServiceD20OnConnectionNotice(hub, uint32_t(parameter));
      return;
    case kHubNotifyLinkState:
      ServiceD20OnLinkNotice(hub, uint32_t(parameter));
      return;
    default:
      // The accepted record (its platform query is not there yet) and every
      // other notification are taken and dropped.
      return;
  }
}

// Maps a library status to a report code, for example 0x80151002 to 0x00020007, with 0x00020001
// for unlisted ones. A first 0x001510F1 sends a ConnectionEvent and then a StatusEvent with
// 0x00020005; a repeat sends the ConnectionEvent alone, until kConnectionUp clears
// checkSuppressed.
void ServiceD20OnConnectionNotice(ServiceManagerD20* hub, uint32_t status) {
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
      // Sent ahead of the suppression check below, so this event goes out on repeated notices too.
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
  // Set before delivery, so a notice handled from inside a listener is not reported a second time.
  // It holds back differing codes as well: after 0x80151002, a following 0x80151003 stays silent.
  hub->checkSuppressed = 1;
  StatusEvent event(1, report);
  hub->DeliverEvent(&event);
}

void ServiceD20OnLinkNotice(ServiceManagerD20* hub, uint32_t parameter) {
  // A nonzero parameter becomes 1 and zero becomes 2, the same pair the connection notices use;
  // the leading 1 sets link events apart from their 2.
  ConnectionEvent event(1, parameter != 0 ? 1 : 2);
  hub->DeliverEvent(&event);
}
