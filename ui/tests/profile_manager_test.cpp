/*
 * Checks that the profile manager's free functions forward to an installed handler and tolerate a
 * missing manager or handler. A counting handler records the calls; the last test covers view
 * params and the paired host's global pointer instead.
 */
#include "ui/profile_manager.h"

#include <gtest/gtest.h>

#include "ui/paired_handler_host.h"
#include "ui/services/service_scratch.h"

namespace {

// A handler as the front end installs one: it counts its frame steps.
class CountingHandler final : public ProfileHandler {
 public:
  void FrameStep() override { ++frameSteps; }
  uint32_t ActiveUser() override { return user; }
  uint32_t frameSteps = 0;
  uint32_t user = 0;
};

TEST(ProfileManagerFrameStep, ReachesTheHandlerOnlyWhenThereIsOne) {
  ProfileManager manager{{0, 12, 5, 3}, nullptr};
  ProfileManagerFrameStep(&manager);  // no handler: nothing to do
  ProfileManagerFrameStep(nullptr);
  CountingHandler handler;
  manager.handler = &handler;
  ProfileManagerFrameStep(&manager);
  ProfileManagerFrameStep(&manager);
  // Only the two steps made after the handler was set are counted.
  EXPECT_EQ(handler.frameSteps, 2u);
}

TEST(ProfileActiveUser, AsksTheHandlerAndAnswersZeroWithoutOne) {
  EXPECT_EQ(ProfileActiveUser(nullptr), 0u);
  ProfileManager manager{{0, 12, 5, 3}, nullptr};
  // A manager without a handler answers 0, just as a null manager does.
  EXPECT_EQ(ProfileActiveUser(&manager), 0u);
  CountingHandler handler;
  handler.user = 3;
  manager.handler = &handler;
  EXPECT_EQ(ProfileActiveUser(&manager), 3u);
}

TEST(OverlayServices, ViewParamsAndTheHostsPresence) {
  ServiceScratch scratch{};
  InitViewParams(&scratch, 1);
  EXPECT_EQ(scratch.words[0], 1u);
  for (int i = 1; i < 8; ++i) EXPECT_EQ(scratch.words[i], 0u);
  // A null scratch must be accepted.
  InitViewParams(nullptr, 1);

  ASSERT_EQ(gPairedHandlerHost, nullptr);
  EXPECT_EQ(PairedHandlerPresent(), 0u);
  PairedHandlerHost host{nullptr};
  gPairedHandlerHost = &host;
  EXPECT_EQ(PairedHandlerPresent(), 1u);
  // Cleared before the local host goes out of scope.
  gPairedHandlerHost = nullptr;
}

}  // namespace
