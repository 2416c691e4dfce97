/*
 * Writes the mode words that the render mode service picks up on its next run, and asks the
 * renderer for a resolution. SetRequestArgs stores a request, and ApplyRequestedMode or
 * ViewParamsApply puts it into effect. The view pair and the alternative-group pair both save into
 * savedMode, so nesting them overwrites the outer save.
 */
#include "screens/services/device_service_requests.h"

#include "render/renderer.h"
#include "render/services/render_mode_ports.h"
#include "screens/services/device_service.h"

namespace {

bool VideoModeIsFixed() {
  const uint32_t videoMode = gVideoSettings.videoMode.load();
  return videoMode == kFixedVideoModeA || videoMode == kFixedVideoModeB;
}

void ApplyRequest(DeviceService* s) {
  if (VideoModeIsFixed()) {
    // The stored request is kept but not used.
    s->mode.store(1);
    return;
  }
  s->mode.store(s->requestedMode.load());
  RequestVideoMode(gRenderer.load(), s->requestedResolution.load());
}

}  // namespace

void SetRequestArgs(DeviceService* s, int32_t frameCheck, int32_t requestedMode,
                    int32_t requestedResolution) {
  if (s == nullptr) return;
  s->frameCheck.store(static_cast<uint32_t>(frameCheck));
  s->requestedMode.store(static_cast<uint32_t>(requestedMode));
  s->requestedResolution.store(static_cast<uint32_t>(requestedResolution));
}

void ApplyRequestedMode(DeviceService* s) {
  if (s == nullptr) return;
  // Runs counted towards a switch from the earlier mode must not count against the new one.
  s->switchCounter.store(0);
  ApplyRequest(s);
}

void ViewParamsApply(DeviceService* s) {
  if (s == nullptr) return;
  // Saved before ApplyRequest changes them; a second call without SetRendererParam between would
  // save the requested values instead.
  s->savedMode.store(s->mode.load());
  s->savedResolution.store(GetCurrentVideoModeCode(gRenderer.load()));
  s->autoMode.store(1);
  s->switchCounter.store(0);
  ApplyRequest(s);
}

void SetRendererParam(DeviceService* s) {
  if (s == nullptr) return;
  s->autoMode.store(0);
  s->mode.store(s->savedMode.load());
  RequestVideoMode(gRenderer.load(), s->savedResolution.load());
}

void EnterAltJobGroups(DeviceService* s) {
  if (s == nullptr || s->jobs[5] == nullptr || s->jobs[6] == nullptr) return;
  // With the groups from kRenderJobs this saves 45 and 90. Entering twice would save 53 and 78,
  // and leaving could no longer bring the first groups back.
  s->savedGroupA = s->jobs[5]->group;
  s->savedGroupB = s->jobs[6]->group;
  SetJobGroup(s->jobs[5], kAltJobGroupA);
  SetJobGroup(s->jobs[6], kAltJobGroupB);
  s->savedMode.store(s->mode.load());
  s->savedAutoMode.store(s->autoMode.load());
  s->mode.store(kAltRenderMode);
}

// Valid only after EnterAltJobGroups, since the saved groups start as 0.
void LeaveAltJobGroups(DeviceService* s) {
  if (s == nullptr || s->jobs[5] == nullptr || s->jobs[6] == nullptr) return;
  SetJobGroup(s->jobs[5], s->savedGroupA);
  SetJobGroup(s->jobs[6], s->savedGroupB);
  s->autoMode.store(s->savedAutoMode.load());
  s->mode.store(s->savedMode.load());
}

void ResetDeviceServiceMode(DeviceService* s) {
  if (s == nullptr) return;
  s->autoMode.store(0);
  s->mode.store(0);
}

uint32_t IsFirstServiceJobEnabled(const DeviceService* s) {
  if (s == nullptr || s->jobs[0] == nullptr) return 0;
  return s->jobs[0]->enabled.load(std::memory_order_acquire);
}
