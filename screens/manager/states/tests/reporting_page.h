// A page for the menus' tests that reports its operation 13 and its
// deletion outside itself and answers operations 9 and 12 from its own
// words.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "engine/core/heap_object.h"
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

// An owner's page slot given a reporting page of `group` (the page it held
// deleted) that answers `accepted`; `step` runs the owner. The page stays
// while it runs, and goes once finished, its refusal told when it did not
// accept.
template <typename Step>
void RunReportingPageOut(HmclPanelState** slot, HandlerGroup group, uint32_t accepted, int expectNotAccepted,
                         Step step) {
  int notAccepted = 0;
  int deaths = 0;
  DeleteHeapObject(*slot, 1);
  auto* page = NewHeapObject<ReportingPage>(group, &notAccepted, &deaths);
  *slot = page;
  page->acceptedWord = accepted;
  step();
  EXPECT_EQ(*slot, page);  // not finished yet
  page->finishedWord = 1;
  step();
  EXPECT_EQ(*slot, nullptr);
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(notAccepted, expectNotAccepted);
}

}  // namespace panel_test
