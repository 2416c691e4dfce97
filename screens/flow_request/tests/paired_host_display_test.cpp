#include "screens/flow_request/paired_host_display.h"

#include <gtest/gtest.h>

#include "engine/core/dispatcher.h"
#include "engine/core/heap_indices.h"
#include "engine/core/heap_object.h"
#include "engine/core/tests/boot_dispatcher.h"
#include "engine/core/tests/test_heaps.h"
#include "render/display_timing.h"
#include "render/views/draw_manager.h"
#include "screens/manager/display_slot_hub.h"
#include "screens/services/paired_handler_host.h"

namespace {

class PairedHostDisplayTest : public ::testing::Test {
 protected:
  PairedHostDisplayTest() : heaps_(16u << 20, 10, 512) { engine_test::CreateBootEventDispatcher(); }
  ~PairedHostDisplayTest() override { DestroyEventDispatcher(); }
  void SetUp() override {
    ASSERT_EQ(gDisplaySlotHub, nullptr);  // no display entry: the records are skipped
    display_ = NewHeapObject<PairedHostDisplay>();
    ASSERT_NE(display_, nullptr);
  }
  void TearDown() override { DeleteHeapObject(display_, 1); }
  void Frame(int times = 1) {
    for (int i = 0; i < times; ++i) display_->StateObject::Run();
  }
  void FinishFade() { display_->fades.elements[0].finished = 1; }

  engine_test::ArenaHeaps heaps_;
  PairedHostDisplay* display_ = nullptr;
};

TEST_F(PairedHostDisplayTest, MadeOffAndNotIdleUntilItHasRun) {
  EXPECT_EQ(display_->state, 0);
  EXPECT_EQ(display_->JobHandler::enabled.load(), 0u);
  EXPECT_EQ(display_->heapIndex, uint32_t(ServiceHeapIndex()));
  EXPECT_EQ(display_->hostMode, 1);
  EXPECT_EQ(display_->twoWords[0], 1u);
  EXPECT_EQ(display_->twoWords[1], 1u);
  EXPECT_EQ(display_->startTick, 0u);
  EXPECT_EQ(IsPairedHostDisplayIdle(display_), 0u);
  EXPECT_EQ(IsPairedHostDisplayIdle(nullptr), 0u);
  EXPECT_EQ(GetFirstDisplayEntry(), nullptr);
}

TEST_F(PairedHostDisplayTest, OpenShowsThenTheSecondFadeClosesItIdle) {
  display_->DisplayOpen();
  EXPECT_EQ(display_->JobHandler::enabled.load(), 1u);
  EXPECT_EQ(display_->state, 1);
  EXPECT_EQ(display_->secondFade, 0u);
  EXPECT_EQ(display_->fades.elements[0].active, 1u);
  Frame(3);
  EXPECT_EQ(display_->state, 1);  // the third record waits for the fade
  FinishFade();
  Frame();
  EXPECT_EQ(display_->state, 2);
  display_->DisplaySecond();
  EXPECT_EQ(display_->secondFade, 1u);
  EXPECT_EQ(display_->state, 3);
  Frame(2);
  EXPECT_EQ(display_->JobHandler::enabled.load(), 1u);  // the close waits for the fade
  FinishFade();
  Frame();
  EXPECT_EQ(display_->JobHandler::enabled.load(), 0u);
  EXPECT_EQ(display_->state, 5);
  EXPECT_EQ(IsPairedHostDisplayIdle(display_), 1u);
  EXPECT_EQ(IsHandlerReady(display_), 1u);
}

TEST_F(PairedHostDisplayTest, TheSecondCallOfDisplaySecondRestartsNothing) {
  display_->DisplayOpen();
  display_->DisplaySecond();
  FinishFade();
  display_->fades.elements[0].current = 0.25f;
  display_->DisplaySecond();
  EXPECT_EQ(display_->fades.elements[0].finished, 1u);  // not restarted
  EXPECT_EQ(display_->fades.elements[0].current, 0.25f);
  // The derived class's start of the second fade always restarts it.
  display_->DisplayStartSecondFade();
  EXPECT_EQ(display_->fades.elements[0].finished, 0u);
  EXPECT_EQ(display_->state, 3);
}

TEST_F(PairedHostDisplayTest, WithoutADrawManagerNoRenderStateIsSaved) {
  ASSERT_EQ(gDrawManager, nullptr);
  SaveDisplayRenderState(display_);
  EXPECT_EQ(display_->renderSaved, 0u);
  RestoreDisplayRenderState(display_);
  EXPECT_EQ(display_->renderSaved, 0u);
  // A save already made is not made again.
  display_->renderSaved = 1;
  display_->savedWords[0] = 77;
  SaveDisplayRenderState(display_);
  EXPECT_EQ(display_->savedWords[0], 77u);
  display_->renderSaved = 0;
  // The draw without an entry or a draw manager draws nothing and leaves the
  // saved flag clear.
  display_->DrawRun();
  EXPECT_EQ(display_->renderSaved, 0u);
}

// The host with the boot's maker: the display is its primary handler, and
// the game's mode change and notice take it to idle, so the host's waits end.
TEST_F(PairedHostDisplayTest, TheHostMadeWithTheMakerIsReadyAgainAfterAModeChangeAndANotice) {
  SetPrimaryHandlerMaker(&MakePairedHostDisplay);
  CreatePairedHandlerHost();
  SetPrimaryHandlerMaker(nullptr);
  ASSERT_NE(gPairedHandlerHost, nullptr);
  auto* shown = dynamic_cast<PairedHostDisplay*>(gPairedHandlerHost->primaryHandler);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(IsPairedHostReady(), 1u);  // no mode change yet: nothing to wait for
  const float savedStep = gDisplayTiming.frameStep;
  gDisplayTiming.frameStep = 1.0f;  // one frame of the fades per frame
  auto frame = [shown] {
    UpdateFloatParam(&shown->fades.elements[0]);
    shown->StateObject::Run();
  };

  SetPairedHostMode(0);
  EXPECT_EQ(shown->hostMode, 0);  // the first text
  EXPECT_EQ(shown->JobHandler::enabled.load(), 1u);
  EXPECT_EQ(GetActiveHandlerStatus(), 2);
  EXPECT_EQ(IsPairedHostReady(), 0u);
  // Without a notice the display stays up however long it runs.
  for (int i = 0; i < 600; ++i) frame();
  EXPECT_EQ(shown->state, 2);
  EXPECT_EQ(IsPairedHostReady(), 0u);

  EXPECT_EQ(NotifyPairedHandlers(1), 1u);
  int frames = 0;
  while (IsPairedHostReady() == 0 && frames < 600) {
    frame();
    ++frames;
  }
  EXPECT_EQ(IsPairedHostReady(), 1u);
  EXPECT_EQ(GetActiveHandlerStatus(), 0);
  EXPECT_EQ(shown->JobHandler::enabled.load(), 0u);

  // The next mode change opens it again, with the second text.
  SetPairedHostMode(1);
  EXPECT_EQ(shown->hostMode, 1);
  EXPECT_EQ(IsPairedHostReady(), 0u);
  NotifyPairedHandlers(1);
  frames = 0;
  while (IsPairedHostReady() == 0 && frames < 600) {
    frame();
    ++frames;
  }
  EXPECT_EQ(IsPairedHostReady(), 1u);

  gDisplayTiming.frameStep = savedStep;
  HostModeHandler* primary = gPairedHandlerHost->primaryHandler;
  DestroyPairedHandlerHost();
  DeleteHeapObject(primary, 1);
}

// Without a maker the host makes a plain mode handler, ready once moved.
TEST_F(PairedHostDisplayTest, WithoutAMakerTheHostMakesAPlainHandler) {
  ASSERT_EQ(GetPrimaryHandlerMaker(), nullptr);
  CreatePairedHandlerHost();
  ASSERT_NE(gPairedHandlerHost, nullptr);
  HostModeHandler* primary = gPairedHandlerHost->primaryHandler;
  ASSERT_NE(primary, nullptr);
  EXPECT_EQ(dynamic_cast<PairedHostDisplay*>(primary), nullptr);
  SetPairedHostMode(0);
  EXPECT_EQ(IsPairedHostReady(), 1u);
  DestroyPairedHandlerHost();
  DeleteHeapObject(primary, 1);
}

}  // namespace
