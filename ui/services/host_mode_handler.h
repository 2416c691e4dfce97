// The system services' mode handler (`HostModeHandler`) that the paired
// handler host makes and drives: a state object with a busy word and the
// host's mode. A mode change starts it working; the host reports it ready
// while it is not busy and has started (`IsHandlerReady`). This form does
// no work of its own: it stays in its working state after a mode change,
// so the host's waits see it ready at once.
#pragma once

#include <cstdint>

#include "ui/float_param.h"

class HostModeHandler : public StateObject {
 public:
  HostModeHandler();
  ~HostModeHandler() override;

  // The host's mode changed to `mode`.
  virtual void OnHostModeChanged(int32_t mode);
  // The host's notification (`NotifyPairedHandlers`).
  virtual void OnHostNotify();

  uint32_t busy = 0;
  int32_t hostMode = 1;
  uint32_t notifications = 0;  // notifications taken so far
};

// 1 when the handler is not busy and has left state 0, else 0.
uint32_t IsHandlerReady(const HostModeHandler* handler);
