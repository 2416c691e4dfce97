// The render mode service's setters, called by screens and flows on the
// game thread; each does nothing without the service. A typical screen:
// SetRequestArgs(service, 0, 2, 5) and ViewParamsApply(service) when it
// wants mode 2 at resolution index 5, SetRendererParam(service) when it
// leaves.
#pragma once

#include <cstdint>

class DeviceService;

// Stores the automatic check word, the requested mode and resolution.
void SetRequestArgs(DeviceService* service, int32_t frameCheck, int32_t requestedMode,
                    int32_t requestedResolution);
// The requested mode and resolution applied (video modes 2 and 4: mode 1,
// the resolution left alone).
void ApplyRequestedMode(DeviceService* service);
// Saves the mode and the device's resolution, turns the automatic choice
// on, then applies as ApplyRequestedMode.
void ViewParamsApply(DeviceService* service);
// Restores what ViewParamsApply saved; the automatic choice off.
void SetRendererParam(DeviceService* service);
// Jobs 5 and 6 to the alternative groups with mode 5, and back.
void EnterAltJobGroups(DeviceService* service);
void LeaveAltJobGroups(DeviceService* service);
// Mode 0, the automatic choice off (a new top-level sequence).
void ResetDeviceServiceMode(DeviceService* service);
// The first job's enabled word (0 without the job).
uint32_t IsFirstServiceJobEnabled(const DeviceService* service);
// The engine's names of the two alternative-group setters.
inline void ServiceHubEnterScreen(DeviceService* service) { EnterAltJobGroups(service); }
inline void ServiceHubLeaveScreen(DeviceService* service) { LeaveAltJobGroups(service); }
