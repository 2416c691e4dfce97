#include "ui/screen_set_b/panels/screen_set_b_host_panel.h"

ScreenSetBHostPanel::ScreenSetBHostPanel(const PanelDesc* desc) {
  PanelDescInit(&ownDesc);
  if (desc != nullptr) ownDesc = *desc;
  // No child kind can be built yet: the chain has ended.
  finished = 1;
  result = 0;
}

ScreenSetBHostPanel::~ScreenSetBHostPanel() = default;

int32_t ScreenSetBHostPanel::IsFinished() { return finished; }
int32_t ScreenSetBHostPanel::HostFinished() { return result; }
