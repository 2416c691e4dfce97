// The host panel of screen set B (`ScreenSetBHostPanel`): it holds the one
// panel shown at a time and, when that panel has finished, builds the
// panel its hand-over descriptor names. Until the panel base and the
// factory are written the host builds no child: its chain ends at once,
// without a result.
#pragma once

#include <cstdint>

#include "ui/screen_set_b/panels/panel_desc.h"

class ScreenSetBHostPanel {
 public:
  // ScreenSetBHostPanelInit (host, desc).
  explicit ScreenSetBHostPanel(const PanelDesc* desc);
  virtual ~ScreenSetBHostPanel();
  // The finished poll and the mode object's call on a finished host.
  virtual int32_t IsFinished();
  virtual int32_t HostFinished();

  PanelDesc ownDesc;
  int32_t finished = 0;
  int32_t result = 0;
};
