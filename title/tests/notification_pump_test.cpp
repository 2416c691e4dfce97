#include "title/notification_pump.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/heap_object.h"
#include "engine/game_root.h"
#include "engine/launch_data.h"
#include "online/front_end_state.h"
#include "render/context/render_context.h"
#include "render/render_passes.h"
#include "render/renderer.h"
#include "render/resources/graphics_object.h"
#include "render/resources/graphics_resource.h"
#include "render/resources/handle_table.h"
#include "render/views/display_mode_object.h"
#include "runtime/xapi/xconfig.h"
#include "screens/frontend/front_end_sequence.h"
#include "screens/manager/system_flow_controller.h"
#include "screens/profile/profile_manager.h"
#include "screens/services/notification_service.h"
#include "screens/services/paired_handler_host.h"
#include "screens/services/service_scratch.h"
#include "title/game_root_boot.h"
#include "title/tests/title_test_support.h"
#include "title/title_data.h"

namespace {

// A handler whose presence makes the game root's active user count.
class FixedUserHandler final : public ProfileHandler {
 public:
  FixedUserHandler() = default;
};

// The pump with everything the overlay draws with: the message image in the
// paired handler host's registry, a render context on this thread, the
// display-mode object and the service scratch.
class NotificationOverlay : public ::testing::Test {
 protected:
  void SetUp() override {
    FreshDispatcher();
    CreateCoreSingletons();
    zorn::xapi::ResetConfigForTests();
    ResetLaunchRecord(GetLaunchRecord());
    pump_ = NewHeapObject<SystemNotificationPump>();
    gSystemNotificationPump = pump_;
    InstallRenderItemTable(&items_, 0, 8, 0);
    GraphicsResourceAllocArray(&registry_, 2);
    GraphicsResourceAddNamed(&registry_, 0, kOverlayMessageImageName, imageBytes_, sizeof(imageBytes_), 0, 0);
    host_.graphicsResourceRegistry = &registry_;
    gPairedHandlerHost = &host_;
    SetThreadRenderContext(nullptr, &context_);
    context_.depthWrite = 1;
    context_.depthEnable = 0;
    gDisplayModeObject = &mode_;
    Image()->textureWidth = kImageTexels[0];
    Image()->textureHeight = kImageTexels[1];
    gServiceScratch = &scratch_;
  }
  void TearDown() override {
    gServiceScratch = nullptr;
    gDisplayModeObject = nullptr;
    SetThreadRenderContext(nullptr, nullptr);
    gPairedHandlerHost = nullptr;
    GraphicsResourceRelease(&registry_);
    RemoveRenderItemTable(&items_);
    gFrontEndState = nullptr;
    if (gProfileManager == &profile_) gProfileManager = nullptr;
    profile_.handler = nullptr;
    DestroyNotificationServiceSingleton();
    DestroyEventDispatcher();  // deletes the pump with the phase handlers
    DestroyGameRoot();
    zorn::xapi::ResetConfigForTests();
  }

  // Makes the pump act: the game root asks for the relaunch.
  void AskForRelaunch() { GetGameRootPart()->relaunchModeWord = 1; }
  GraphicsObject* Image() { return GraphicsResourceResolveEntry(&registry_, 0); }
  // The message image's texture: 256 texels wide, 512 high. The overlay
  // draws with the view block installed, whose half-size switch halves the
  // texture's sizes, so a rectangle becomes texture coordinates by half of
  // them.
  static constexpr uint32_t kImageTexels[2] = {256, 512};
  static float TexelU(int32_t x) { return float(x) / float(kImageTexels[0] / 2); }
  static float TexelV(int32_t y) { return float(y) / float(kImageTexels[1] / 2); }

  SystemNotificationPump* pump_ = nullptr;
  RendererArray items_{};
  GraphicsResource registry_;
  PairedHandlerHost host_{nullptr};
  RenderContext context_;
  // Switches off, so the quads' corners are the views' own.
  DisplayMode mode_{{1.5f, 2.5f}, {3.5f, 4.5f}, 0, 0, 0, 18};
  ViewBlock scratch_{};
  ProfileManager profile_{0};
  const uint8_t imageBytes_[4] = {1, 2, 3, 4};
};

TEST_F(NotificationOverlay, TheRequestDrawsTheDimmedMessageAndRestoresTheState) {
  const uint32_t drawsA = RenderPassJobADraws().draws;
  const uint32_t drawsB = RenderPassJobBDraws().draws;
  AskForRelaunch();
  PumpSystemNotifications(pump_);
  EXPECT_EQ(pump_->relaunchRequest, 1u);
  ASSERT_EQ(RenderPassJobADraws().draws, drawsA + 1);
  ASSERT_EQ(RenderPassJobBDraws().draws, drawsB + 1);

  const RenderPassDraw& dim = RenderPassJobADraws();
  for (int i = 0; i < 4; ++i) EXPECT_EQ(dim.colour[i], kOverlayDimColour[i]);
  // The dimming quad spans its position to its position plus its size.
  EXPECT_EQ(dim.corners[0].x, kOverlayDimPosition[0]);
  EXPECT_EQ(dim.corners[0].y, kOverlayDimPosition[1]);
  EXPECT_EQ(dim.corners[3].x, kOverlayDimPosition[0] + kOverlayDimSize[0]);
  EXPECT_EQ(dim.corners[3].y, kOverlayDimPosition[1] + kOverlayDimSize[1]);
  // Both passes draw without depth writes or tests.
  EXPECT_EQ(dim.depthWrite, 0u);
  EXPECT_EQ(dim.depthEnable, 0u);
  const RenderPassDraw& message = RenderPassJobBDraws();
  EXPECT_EQ(message.depthWrite, 0u);
  EXPECT_EQ(message.depthEnable, 0u);
  EXPECT_EQ(message.binding.object, Image());
  // The notification service reports nothing (no service): the alert.
  EXPECT_EQ(message.firstUv[1], TexelV(kOverlayAlertRect.top));
  EXPECT_EQ(message.secondUv[1], TexelV(kOverlayAlertRect.bottom));

  EXPECT_EQ(scratch_.kind, kOverlayViewParamMode);
  EXPECT_EQ(context_.depthWrite, 1u);
  EXPECT_EQ(context_.depthEnable, 0u);
  EXPECT_EQ(mode_.scale[0], 1.5f);
  EXPECT_EQ(mode_.offset[1], 4.5f);
  EXPECT_EQ(mode_.displayParameter, 18u);
}

TEST_F(NotificationOverlay, RectangleFollowsTheNoticeTheAlertTheOnlineStateAndTheSignIn) {
  FrontEndState online{1};
  FixedUserHandler signedOutUser;  // with active user 2: only user 0 is signed in
  struct Case {
    const char* name;
    uint32_t n;
    uint32_t alert;
    bool online;
    bool signedOut;
    OverlayRect rect;
  };
  const Case cases[] = {
      {"no notice", 0, 0, false, false, kOverlayAlertRect},
      {"no notice, online", 0, 0, true, false, kOverlayAlertRect},
      {"alert", 3, 1, true, true, kOverlayAlertRect},
      {"online", 3, 0, true, false, kOverlayOnlineRect},
      {"signed in", 3, 0, false, false, kOverlaySignedInRect},
      {"signed out", 3, 0, false, true, kOverlaySignedOutRect},
  };
  for (const Case& c : cases) {
    gFrontEndState = c.online ? &online : nullptr;
    profile_.handler = c.signedOut ? &signedOutUser : nullptr;
    GetGameRoot()->head.words[RootHeadWord::kActiveUser] = c.signedOut ? 2 : 0;
    gProfileManager = &profile_;
    DrawNotificationOverlay(c.n, c.alert);
    const RenderPassDraw& message = RenderPassJobBDraws();
    EXPECT_EQ(message.firstUv[0], TexelU(c.rect.left)) << c.name;
    EXPECT_EQ(message.firstUv[1], TexelV(c.rect.top)) << c.name;
    EXPECT_EQ(message.secondUv[0], TexelU(c.rect.right)) << c.name;
    EXPECT_EQ(message.secondUv[1], TexelV(c.rect.bottom)) << c.name;
    const OverlayRect chosen = ChooseOverlayRect(c.n, c.alert);
    EXPECT_EQ(chosen.top, c.rect.top) << c.name;
  }
}

TEST_F(NotificationOverlay, ThePumpPassesTheNotificationServiceWord) {
  CreateNotificationService();
  ASSERT_NE(gNotificationService, nullptr);
  gNotificationService->deviceLost = 1;
  AskForRelaunch();
  PumpSystemNotifications(pump_);
  EXPECT_EQ(pump_->relaunchRequest, 1u);
  EXPECT_EQ(RenderPassJobBDraws().firstUv[1], TexelV(kOverlaySignedInRect.top));
}

TEST_F(NotificationOverlay, NothingIsDrawnWithoutTheHostOrItsRegistry) {
  const uint32_t drawsA = RenderPassJobADraws().draws;
  host_.graphicsResourceRegistry = nullptr;
  EXPECT_EQ(OverlayResourceReady(), 0u);
  AskForRelaunch();
  PumpSystemNotifications(pump_);
  EXPECT_EQ(pump_->relaunchRequest, 1u);
  EXPECT_EQ(RenderPassJobADraws().draws, drawsA);

  pump_->relaunchRequest = 0;
  host_.graphicsResourceRegistry = &registry_;
  gPairedHandlerHost = nullptr;
  EXPECT_EQ(OverlayResourceReady(), 0u);
  PumpSystemNotifications(pump_);
  EXPECT_EQ(pump_->relaunchRequest, 1u);
  EXPECT_EQ(RenderPassJobADraws().draws, drawsA);
  EXPECT_EQ(scratch_.kind, 0u);
  gPairedHandlerHost = &host_;
  EXPECT_EQ(OverlayResourceReady(), 1u);
}

// A registry without the message image: the dimming still shows, the
// message does not, and the request is made.
TEST_F(NotificationOverlay, AMissingImageDrawsNoMessage) {
  GraphicsResourceRelease(&registry_);
  GraphicsResourceAllocArray(&registry_, 1);
  GraphicsResourceAddNamed(&registry_, 0, "othertexture", imageBytes_, sizeof(imageBytes_), 0, 0);
  const uint32_t drawsA = RenderPassJobADraws().draws;
  const uint32_t drawsB = RenderPassJobBDraws().draws;
  AskForRelaunch();
  PumpSystemNotifications(pump_);
  EXPECT_EQ(pump_->relaunchRequest, 1u);
  EXPECT_EQ(RenderPassJobADraws().draws, drawsA + 1);
  EXPECT_EQ(RenderPassJobBDraws().draws, drawsB);
}

// Without a display-mode object there is nothing to put back; the context
// words are still restored.
TEST_F(NotificationOverlay, NoDisplayModeObjectIsLeftAbsent) {
  gDisplayModeObject = nullptr;
  context_.depthWrite = 0;
  context_.depthEnable = 1;
  DrawNotificationOverlay(0, 0);
  EXPECT_EQ(gDisplayModeObject, nullptr);
  EXPECT_EQ(context_.depthWrite, 0u);
  EXPECT_EQ(context_.depthEnable, 1u);
}

}  // namespace

namespace {

TEST_F(NotificationOverlay, TheSystemFlowsHoldBitsAndTheModeSixFlagReachThePump) {
  ASSERT_EQ(gTitleControlWord, &pump_->suppress);
  ASSERT_EQ(gTitleModeSixFlag, &pump_->launchMode);
  SetTitleControlFlag(1);
  SetTitleControlFlag(2);
  EXPECT_NE(pump_->suppress, 0u);
  ClearTitleControlFlag(1);
  ClearTitleControlFlag(2);
  EXPECT_EQ(pump_->suppress, 0u);
  // A later pump takes the words over; deleting it clears them.
  auto* other = NewHeapObject<SystemNotificationPump>();
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(gTitleControlWord, &other->suppress);
  DeleteHeapObject(other, 1);
  EXPECT_EQ(gTitleControlWord, nullptr);
}

// The front end's mode six raises both flags: the pump asks for the
// relaunch, which launches the fixed image first.
TEST_F(NotificationOverlay, TheModeSixFlagsRequestTheRelaunchOfTheFixedImage) {
  PumpSystemNotifications(pump_);
  EXPECT_EQ(pump_->relaunchRequest, 0u);
  ASSERT_NE(gTitleModeSixFlag, nullptr);
  *gTitleModeSixFlag = 1;
  GetGameRootPart()->relaunchModeWord = 1;
  PumpSystemNotifications(pump_);
  EXPECT_EQ(pump_->relaunchRequest, 1u);
  EXPECT_EQ(pump_->launchMode, 1u);
  EXPECT_EQ(pump_->alertFlag, 0u);
}

}  // namespace
