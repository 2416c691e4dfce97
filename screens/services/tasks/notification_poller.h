// The hub's notification poller: watches the devices of the mounted content
// packages. After each storage-devices-changed notification it asks for the
// state of every watched item's device, one request at a time; a missing
// device raises its device-lost word and stops it.
#pragma once

#include <cstdint>

#include "runtime/xapi/xapi_types.h"
#include "screens/services/service_data.h"
#include "screens/services/tasks/device_state_query.h"

struct NotificationPollerState {
  int32_t state = kPollerStopped;  // the kPoller* states
  HANDLE listener = nullptr;
  int32_t watchedItems[kPollerWatchedItems];
  int32_t watchedCount = 0;
  int32_t nextItem = 0;  // 0 also: no round in progress
  int32_t deviceLost = 0;
  DeviceStateQuery query;
};

void InitNotificationPollerState(NotificationPollerState* state);
// Watches the first `count` items (at most 32) with a new listener and
// starts a round at once; without a listener it stays stopped.
void StartNotificationPoller(NotificationPollerState* state, const int32_t* items, int32_t count);
// Stopped, the listener closed, nothing watched; the device-lost word stays.
void ResetNotificationPollerState(NotificationPollerState* state);
// Reset, and a request still in flight cancelled (before the state is freed).
void DestroyNotificationPollerState(NotificationPollerState* state);
// One step, once a frame.
void NotificationPoller(NotificationPollerState* state);
// Starts the request for the next watched item's device; 1 when started.
int32_t PollerQueryNextDevice(NotificationPollerState* state);
