/*
 * Builds the device service in memory from the engine heap, gives each part slot its own heap
 * object, and publishes the service through one global pointer. The destructor returns the parts
 * and withdraws the pointer.
 */
#include "ui/services/device_service.h"

#include <new>

#include "engine/core/heap_object.h"

DeviceService* gDeviceService = nullptr;

DeviceService::DeviceService() : JobHandler(kDeviceServiceJobGroup) {
  for (DeviceServicePart*& part : parts) part = NewHeapObject<DeviceServicePart>(DeviceServicePart{0});
}

DeviceService::~DeviceService() {
  for (DeviceServicePart*& part : parts) {
    DeleteHeapObject(part, 1);
    part = nullptr;
  }
  // Compared first, so destroying some other instance leaves the published service reachable.
  if (gDeviceService == this) gDeviceService = nullptr;
}

DeviceService* DeviceServiceInit(void* memory) { return new (memory) DeviceService(); }

void CreateDeviceService() { CreateHeapSingleton(gDeviceService, &DeviceServiceInit); }

void DestroyDeviceServiceSingleton() { DestroyHeapSingleton(gDeviceService, &DeleteJobHandler); }

void DeviceServiceRefresh(DeviceService* service) {
  if (service != nullptr) ++service->refreshes;
}
