// Least form of the device service's request words that the screen sets
// set (SetRequestArgs) and apply (ViewParamsApply, SetRendererParam): the
// three words are kept beside the service until the service carries them.
#pragma once

#include <cstdint>

class DeviceService;

struct DeviceServiceRequest {
  int32_t args[3] = {};
  uint32_t viewApplied = 0;  // ViewParamsApply calls
  uint32_t pending = 0;      // set by SetRequestArgs, cleared by SetRendererParam
  int32_t currentValue = 0;  // the requested value SetRendererParam took over
  uint32_t rendererApplied = 0;
};
extern DeviceServiceRequest gDeviceServiceRequest;

// Each does nothing without the service.
void SetRequestArgs(DeviceService* service, int32_t a, int32_t b, int32_t c);
void ViewParamsApply(DeviceService* service);
void SetRendererParam(DeviceService* service);
