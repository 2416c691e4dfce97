/*
 * Runs a state machine, one step per Run, that turns a storage-device notification into a lasting
 * device-lost word. Each pass first refreshes the current device, and without one the state falls
 * back to idle. With one, a notification starts a presence query on that device; its answer leads
 * through the confirmed state back to watching, or closes the listener. Only the constructor makes
 * a listener, so a close ends the watching.
 */
#include "screens/services/notification_service.h"

#include <new>

#include "engine/core/heap_object.h"
#include "engine/game_root.h"
#include "engine/records/gated_word.h"
#include "engine/storage/storage_manager.h"
#include "runtime/xapi/kernel_object.h"
#include "runtime/xapi/xnotify.h"
#include "screens/services/boot_services_data.h"
#include "screens/services/service_data.h"

NotificationService* gNotificationService = nullptr;

namespace {

// The storage manager's device in use. Its thread changes the word only
// while it runs a request; while one runs, the last device read stands.
uint32_t StorageDeviceInUse(uint32_t last) {
  StorageManager* manager = gStorageManager;
  if (manager == nullptr) return 0;
  // The acquire load keeps the device id from being read ahead of this check.
  if (manager->pending.load(std::memory_order_acquire) != 0) return last;
  return manager->deviceId;
}

// Call it only once the query's poll has answered 0, since the present word is taken as the final
// result.
void DecideDeviceState(NotificationService* service, uint32_t next) {
  if (service->query.present != 0) {
    service->state = next;
    return;
  }
  service->deviceLost = 1;
  CloseServiceListener(service);
  // Written after the close, which sets the state to idle and would otherwise overwrite it.
  service->state = kNotifyServiceDeviceLost;
}

}  // namespace

NotificationService::NotificationService() : FrameHandler(kBootServiceFrameGroup) {
  DeviceStateQueryInit(&query);
  listener = XNotifyCreateListener(kNotificationServiceAreas);
  deviceLost = 0;
}

NotificationService::~NotificationService() {
  state = kNotifyServiceIdle;
  CloseServiceListener(this);
  DeviceStateQueryDestroy(&query);
  if (gNotificationService == this) gNotificationService = nullptr;
}

void NotificationService::Run() { PumpServiceNotifications(this); }

NotificationService* NotificationServiceInit(void* memory) { return new (memory) NotificationService(); }

void CreateNotificationService() { CreateHeapSingleton(gNotificationService, &NotificationServiceInit); }

void DestroyNotificationServiceSingleton() {
  DestroyHeapSingleton(gNotificationService, &DeleteFrameHandler);
}

void PumpServiceNotifications(NotificationService* service) {
  if (AreSystemServicesUsable(GetGameRoot()) == 0) return;
  service->currentDevice = StorageDeviceInUse(service->currentDevice);
  // This also abandons a query in progress, as the idle state never polls it.
  if (service->currentDevice == 0) {
    service->state = kNotifyServiceIdle;
    return;
  }
  switch (service->state) {
    case kNotifyServiceIdle:
      service->state = kNotifyServiceWatching;
      break;
    case kNotifyServiceWatching: {
      // Reached after a loss too: a pass without a device resets the lost state to idle, and a
      // later device leads back here with the listener gone.
      if (service->listener == nullptr) return;
      DWORD id = 0;
      if (XNotifyGetNext(service->listener, kStorageDevicesChangedNotification, &id, nullptr) == 0 ||
          id != kStorageDevicesChangedNotification)
        return;
      DeviceStateQueryStart(&service->query, service->currentDevice);
      // Nonzero means the query is still running; one that has already finished is decided in this
      // same pass.
      if (DeviceStateQueryPoll(&service->query) != 0) {
        service->state = kNotifyServiceQueryPending;
      } else {
        DecideDeviceState(service, kNotifyServiceConfirmed);
      }
      break;
    }
    case kNotifyServiceQueryPending:
      if (DeviceStateQueryPoll(&service->query) != 0) return;
      DecideDeviceState(service, kNotifyServiceConfirmed);
      break;
    case kNotifyServiceConfirmed:
      service->state = kNotifyServiceWatching;
      break;
    default:
      break;
  }
}

void CloseServiceListener(NotificationService* service) {
  service->state = kNotifyServiceIdle;
  // The null check and the clearing below let the destructor close again after a device loss has
  // already done so.
  if (service->listener != nullptr) CloseHandle(service->listener);
  service->listener = nullptr;
  service->currentDevice = 0;
}

uint32_t ServiceDeviceLost(const NotificationService* service) {
  return service != nullptr ? service->deviceLost : 0;
}

uint32_t NotificationServiceWord() { return ServiceDeviceLost(gNotificationService); }
