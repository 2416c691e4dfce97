/*
 * Checks the view parameter defaults and that the host's presence follows its global pointer.
 */
#include <gtest/gtest.h>

#include "screens/services/paired_handler_host.h"
#include "screens/services/service_scratch.h"

namespace {

TEST(OverlayServices, ViewParamsAndTheHostsPresence) {
  ViewBlock scratch{};
  InitViewParams(&scratch, 1);
  EXPECT_EQ(scratch.kind, 1u);
  EXPECT_EQ(scratch.scaleEnable | scratch.halfSize | scratch.offsetEnable, 0u);
  InitViewParams(nullptr, 1);

  ASSERT_EQ(gPairedHandlerHost, nullptr);
  EXPECT_EQ(PairedHostExists(), 0u);
  PairedHandlerHost host{nullptr};
  gPairedHandlerHost = &host;
  EXPECT_EQ(PairedHostExists(), 1u);
  // The host is a local, so the global must let go of it before the test returns.
  gPairedHandlerHost = nullptr;
}

}  // namespace
