/*
 * Checks that InitViewParams sets the first word and zeroes the other seven, and that host
 * presence follows the global pointer.
 */
#include <gtest/gtest.h>

#include "ui/paired_handler_host.h"
#include "ui/services/service_scratch.h"

namespace {

TEST(OverlayServices, ViewParamsAndTheHostsPresence) {
  ServiceScratch scratch{};
  InitViewParams(&scratch, 1);
  EXPECT_EQ(scratch.words[0], 1u);
  for (int i = 1; i < 8; ++i) EXPECT_EQ(scratch.words[i], 0u);
  InitViewParams(nullptr, 1);

  ASSERT_EQ(gPairedHandlerHost, nullptr);
  EXPECT_EQ(PairedHostExists(), 0u);
  PairedHandlerHost host{nullptr};
  gPairedHandlerHost = &host;
  EXPECT_EQ(PairedHostExists(), 1u);
  // The host is a local, so the global must let go of it here.
  gPairedHandlerHost = nullptr;
}

}  // namespace
