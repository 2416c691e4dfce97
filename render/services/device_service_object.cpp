/*
 * Defines the atomic pointer to the device service, null at start.
 */
#include "render/services/device_service_object.h"

std::atomic<DeviceServiceObject*> gDeviceServiceObject{nullptr};
