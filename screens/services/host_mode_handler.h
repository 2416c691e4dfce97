// The system services' mode handler (`HostModeHandler`) that the paired
// handler host makes and drives: a state object with a busy word and the
// host's mode, told of mode changes and notices. The host reports it ready
// while it is not busy and has left state 0 (`IsHandlerReady`). The paired
// host's display (screens/flow_request/paired_host_display.h) is one;
// this base's own operations do no work, so a plain handler stays in its
// working state after a mode change and the host's waits see it ready.
#pragma once

#include <cstdint>

#include "screens/float_param.h"
#include "screens/services/boot_services_data.h"

class HostModeHandler : public StateObject {
 public:
  explicit HostModeHandler(HandlerGroup group = boot_services_data::kHostModeHandlerFrameGroup);
  ~HostModeHandler() override;

  // The host's mode changed to `mode`.
  virtual void OnHostModeChanged(int32_t mode);
  // The host's notification (`NotifyPairedHandlers`).
  virtual void OnHostNotify();
  // IsHandlerReady's answer: not busy and past state 0.
  virtual uint32_t IsReady() const;

  uint32_t busy = 0;
  int32_t hostMode = 1;
  uint32_t notifications = 0;  // notifications taken so far
};

// The handler's readiness (0 without one).
inline uint32_t IsHandlerReady(const HostModeHandler* handler) {
  return handler != nullptr ? handler->IsReady() : 0;
}
