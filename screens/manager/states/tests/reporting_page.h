// A page for the menus' tests that reports its operation 13 and its
// deletion outside itself and answers operations 9 and 12 from its own
// words.
#pragma once

#include <cstdint>

#include "screens/manager/states/hmcl_panel_state.h"

namespace panel_test {

class ReportingPage final : public HmclPanelState {
 public:
  ReportingPage(HandlerGroup group, int* notAccepted, int* deaths)
      : HmclPanelState(group, 0), notAccepted_(notAccepted), deaths_(deaths) {}
  ~ReportingPage() override { ++*deaths_; }
  uint32_t IsFinished() override { return finishedWord; }
  uint32_t IsConfirmed() override { return acceptedWord; }
  void NotConfirmed() override { ++*notAccepted_; }
  uint32_t finishedWord = 0;
  uint32_t acceptedWord = 0;
  int* notAccepted_;
  int* deaths_;
};

}  // namespace panel_test
