/*
 * Wraps one asynchronous device-state request. The system writes the record's OVERLAPPED block
 * while the request runs, so the record must stay in place until a poll returns 0 or the destroy
 * call cancels it.
 */
#include "screens/services/tasks/device_state_query.h"

#include "runtime/xapi/xcontent.h"
#include "runtime/xapi/xdevice.h"
#include "runtime/xapi/xprofile.h"
#include "screens/services/service_data.h"

void DeviceStateQueryInit(DeviceStateQuery* query) {
  query->deviceId = 0;
  query->present = 0;
  query->pending = 0;
  // Start and Destroy read Internal even when no request was made, so it must not hold a stale
  // pending value.
  query->overlapped = OVERLAPPED{};
}

void DeviceStateQueryStart(DeviceStateQuery* query, uint32_t deviceId) {
  if (query->overlapped.Internal == kOperationPending) XCancelOverlapped(&query->overlapped);
  query->deviceId = deviceId;
  query->present = 0;
  query->pending = 0;
  if (XamContentGetDeviceState(deviceId, &query->overlapped) == kOperationPending) query->pending = 1;
}

uint32_t DeviceStateQueryPoll(DeviceStateQuery* query) {
  if (query->pending == 0) return 0;
  if (query->overlapped.Internal == kOperationPending) return 1;
  // Internal is no longer pending here, so the TRUE wait flag does not block.
  if (XGetOverlappedResult(&query->overlapped, nullptr, TRUE) == 0) query->present = 1;
  query->pending = 0;
  return 0;
}

void DeviceStateQueryDestroy(DeviceStateQuery* query) {
  if (query->overlapped.Internal == kOperationPending) XCancelOverlapped(&query->overlapped);
  query->pending = 0;
}
