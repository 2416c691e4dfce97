// The storage-device notification service: a frame handler, made once at
// boot, that watches the system notifications for a change of the storage
// devices while the game has one in use, asks the console whether that
// device is still present, and raises its device-lost word (then stops
// watching for the rest of the run) when it is gone.
#pragma once

#include <cstdint>

#include "engine/core/handlers.h"
#include "runtime/xapi/xapi_types.h"
#include "screens/services/service_data.h"
#include "screens/services/tasks/device_state_query.h"

class NotificationService final : public FrameHandler {
 public:
  NotificationService();
  ~NotificationService() override;
  // One pass of the state machine (PumpServiceNotifications).
  void Run() override;

  uint32_t state = kNotifyServiceIdle;  // the kNotifyService* states
  HANDLE listener = nullptr;            // null when none could be made, or closed
  uint32_t currentDevice = 0;           // the storage manager's device; 0 none in use
  uint32_t deviceLost = 0;              // set once, never cleared while the service lives
  DeviceStateQuery query;
  uint32_t reserved = 0;
};

// Null while absent; the dispatcher's teardown deletes the handler, which
// clears the pointer.
extern NotificationService* gNotificationService;

NotificationService* NotificationServiceInit(void* memory);
// Boot creator: allocate, construct, store (null when the allocation fails).
void CreateNotificationService();
// Shutdown step: delete, clear (null pointer: only clears).
void DestroyNotificationServiceSingleton();
void PumpServiceNotifications(NotificationService* service);
// State 0, the listener closed, no current device; the device-lost word stays.
void CloseServiceListener(NotificationService* service);
// The device-lost word; 0 for a null service.
uint32_t ServiceDeviceLost(const NotificationService* service);

// The device-lost word the pump and the relaunch read; 0 without the service.
uint32_t NotificationServiceWord();
