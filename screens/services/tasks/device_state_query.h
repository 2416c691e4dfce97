// One reusable console request for the state of a storage device: started,
// then polled until the console completed it; present is 1 only when the
// device answered present.
#pragma once

#include <cstdint>

#include "runtime/xapi/xapi_types.h"

struct DeviceStateQuery {
  uint32_t deviceId = 0;
  uint32_t present = 0;
  uint32_t pending = 0;
  OVERLAPPED overlapped{};
};

void DeviceStateQueryInit(DeviceStateQuery* query);
// Asks for the device's state; a request the console refused at once leaves
// the device counted as missing. A request of the record still in flight is
// cancelled first, so one record never carries two requests.
void DeviceStateQueryStart(DeviceStateQuery* query, uint32_t deviceId);
// The pending word after the poll: 1 while the console has not completed it.
uint32_t DeviceStateQueryPoll(DeviceStateQuery* query);
// Cancels a request still in flight (the record must not be completed once
// its owner is gone).
void DeviceStateQueryDestroy(DeviceStateQuery* query);
