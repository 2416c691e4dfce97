// The device service: a job handler with one sub-object per storage unit,
// each on the engine heap, made once at boot.
#pragma once

#include <cstdint>

#include "engine/core/handlers.h"
#include "ui/services/boot_services_data.h"

struct DeviceServicePart {
  uint32_t state;
};

class DeviceService final : public JobHandler {
 public:
  DeviceService();
  ~DeviceService() override;

  DeviceServicePart* parts[kDeviceServiceParts] = {};  // null where an allocation failed
  // `DeviceServiceRefresh` applies the request words; the service keeps
  // none yet, so the refreshes are counted.
  uint32_t refreshes = 0;
};
// Refreshes the service's device state; nothing for a null service.
void DeviceServiceRefresh(DeviceService* service);

// Null while absent; the dispatcher's teardown deletes the handler, which
// clears the pointer.
extern DeviceService* gDeviceService;

DeviceService* DeviceServiceInit(void* memory);
// Boot creator: allocate, construct, store (null when the allocation fails).
void CreateDeviceService();
// Shutdown step: delete, clear (null pointer: only clears).
void DestroyDeviceServiceSingleton();
