/*
 * Keeps one global request record that is filled by one call and consumed by another. The service
 * pointer only gates the calls; nothing is read from or written to the service.
 */
#include "ui/services/device_service_requests.h"

#include "ui/services/device_service.h"

DeviceServiceRequest gDeviceServiceRequest;

void SetRequestArgs(DeviceService* service, int32_t a, int32_t b, int32_t c) {
  if (service == nullptr) return;
  gDeviceServiceRequest.args[0] = a;
  gDeviceServiceRequest.args[1] = b;
  gDeviceServiceRequest.args[2] = c;
  gDeviceServiceRequest.pending = 1;
}

void ViewParamsApply(DeviceService* service) {
  if (service != nullptr) ++gDeviceServiceRequest.viewApplied;
}

void SetRendererParam(DeviceService* service) {
  if (service == nullptr) return;
  gDeviceServiceRequest.pending = 0;
  // After arguments 5, 6, 7 this takes 7. Pending is not tested, so a repeated call takes the same
  // word again.
  gDeviceServiceRequest.currentValue = gDeviceServiceRequest.args[2];
  ++gDeviceServiceRequest.rendererApplied;
}
