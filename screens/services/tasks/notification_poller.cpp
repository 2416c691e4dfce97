/*
 * Runs a small state machine over the devices behind a list of watched items. Starting opens a
 * listener and asks for the first device; each later step waits for an answer or asks for the next
 * device, until the round wraps to item 0 and only a storage notification begins another. One
 * missing device closes the listener and parks the poller until it is started again.
 */
#include "screens/services/tasks/notification_poller.h"

#include "runtime/xapi/kernel_object.h"
#include "runtime/xapi/xnotify.h"
#include "screens/services/system_task_manager.h"

namespace {

void ClearWatchedItems(NotificationPollerState* state) {
  for (int32_t& item : state->watchedItems) item = -1;
  state->watchedCount = 0;
  state->nextItem = 0;
}

void DecidePolledDevice(NotificationPollerState* state) {
  if (state->query.present == 1) {
    state->state = kPollerListening;
    return;
  }
  state->deviceLost = 1;
  // The reset writes kPollerStopped, so the device-lost state has to be set after it; deviceLost
  // survives because the reset does not touch it.
  ResetNotificationPollerState(state);
  state->state = kPollerDeviceLost;
}

}  // namespace

// For fresh memory only: a listener already held would be overwritten without being closed.
void InitNotificationPollerState(NotificationPollerState* state) {
  state->state = kPollerStopped;
  state->listener = nullptr;
  ClearWatchedItems(state);
  state->deviceLost = 0;
  DeviceStateQueryInit(&state->query);
}

void StartNotificationPoller(NotificationPollerState* state, const int32_t* items, int32_t count) {
  if (state->state != kPollerStopped) ResetNotificationPollerState(state);
  state->listener = XNotifyCreateListener(XNOTIFY_SYSTEM);
  if (state->listener == nullptr) return;
  ClearWatchedItems(state);
  // The hub passes at most 32 items; more are never copied.
  const int32_t kept =
      count < 0 ? count : (count > int32_t(kPollerWatchedItems) ? kPollerWatchedItems : count);
  state->watchedCount = kept;
  for (int32_t i = 0; i < kept; ++i) state->watchedItems[i] = items[i];
  state->deviceLost = 0;
  PollerQueryNextDevice(state);
  state->state = kPollerQuerying;
}

void ResetNotificationPollerState(NotificationPollerState* state) {
  state->state = kPollerStopped;
  if (state->listener != nullptr) CloseHandle(state->listener);
  state->listener = nullptr;
  ClearWatchedItems(state);
}

void DestroyNotificationPollerState(NotificationPollerState* state) {
  ResetNotificationPollerState(state);
  DeviceStateQueryDestroy(&state->query);
}

int32_t PollerQueryNextDevice(NotificationPollerState* state) {
  SystemTaskManager* manager = gSystemTaskManager;
  if (state->watchedCount < 0 || manager == nullptr) return 0;
  const int32_t slot =
      state->nextItem >= 0 && state->nextItem < int32_t(kPollerWatchedItems) ? state->nextItem : 0;
  const uint32_t device = manager->GetContentDeviceId(state->watchedItems[slot]);
  DeviceStateQueryStart(&state->query, device);
  // With three items the slots run 0, 1, 2 and nextItem becomes 1, 2, 0; that 0 ends the round.
  state->nextItem = slot + 1;
  if (state->nextItem >= state->watchedCount) state->nextItem = 0;
  return 1;
}

void NotificationPoller(NotificationPollerState* state) {
  switch (state->state) {
    case kPollerListening: {
      if (state->listener == nullptr) return;
      // Between the items of a round nextItem is not 0, so the next device is asked for without
      // waiting for a notification.
      if (state->nextItem == 0) {
        DWORD id = 0;
        if (XNotifyGetNext(state->listener, kStorageDevicesChangedNotification, &id, nullptr) == 0 ||
            id != kStorageDevicesChangedNotification)
          return;
      }
      if (PollerQueryNextDevice(state) != 1) return;
      // An answer that is already there is decided in this same call, without a pass through
      // kPollerQuerying.
      if (DeviceStateQueryPoll(&state->query) != 0) {
        state->state = kPollerQuerying;
        return;
      }
      DecidePolledDevice(state);
      break;
    }
    case kPollerQuerying:
      if (DeviceStateQueryPoll(&state->query) != 0) return;
      DecidePolledDevice(state);
      break;
    default:
      break;
  }
}
