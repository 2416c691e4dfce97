/*
 * Steps the logo and notice screens frame by frame and checks when each one loads, holds, fades
 * and ends. A screen goes from state 0 (waiting for its image) through 1 (fade-in), 2 (hold) and 3
 * (fade-out) to 5 (ended); one whose gate is shut is already at 5 when created. The tests push it
 * along by setting the image's loaded word and the levels' finished words by hand. Global hooks
 * supply the host state, the shown answer, the start-up value and the text table, so a test sets
 * what the gate reads before it creates the screen.
 */
#include "screens/flow_request/screen_steps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "engine/core/dispatcher.h"
#include "engine/core/heap_object.h"
#include "engine/core/tests/boot_dispatcher.h"
#include "engine/core/tests/test_heaps.h"
#include "engine/core/thread_heap.h"
#include "engine/game_root.h"
#include "engine/launch_data.h"
#include "engine/text/text_table.h"
#include "render/context/render_context.h"
#include "render/render_data.h"
#include "render/render_passes.h"
#include "render/renderer.h"
#include "render/views/display_mode_object.h"
#include "screens/flow_request/host_activity_step.h"
#include "screens/manager/hmcl_root.h"
#include "screens/manager/states/hmcl_root_class.h"
#include "screens/services/boot/service_overlay.h"
#include "screens/services/service_data.h"
#include "screens/services/service_phase_handler.h"
#include "screens/services/tasks/content_tasks.h"
#include "tools/fixtures/pack_writer.h"

namespace {

// Finds nothing for any key. The fixture needs it only so that its text table has a registry
// attached.
class NoTexts : public RecordBlockRegistry {
 public:
  const char* FindByKey(int32_t, uint32_t) override { return nullptr; }
  const uint16_t* FindByKey16(int32_t, uint32_t) override { return nullptr; }
  uint8_t ScanByKey(int32_t, uint32_t) override { return kNoTextAttribute; }
};

// These two are at namespace scope because the query lambdas in SetUp capture nothing; assigning
// to them in mid-test changes the answer the next query gets.
int32_t gHostState = kRecordHostDone;
uint32_t gShown = 0;

class StartupValue final : public StartupValueObject {
 public:
  explicit StartupValue(int32_t v) { value = v; }
};

class ScreenStepsTest : public ::testing::Test {
 protected:
  // heaps_ is a member, so it is built before this body creates the dispatcher and destroyed after
  // the destructor body has destroyed it.
  ScreenStepsTest() : heaps_(64u << 20, 47, 512) { engine_test::CreateBootEventDispatcher(); }
  ~ScreenStepsTest() override { DestroyEventDispatcher(); }
  void SetUp() override {
    ScreenStepsStarted = 0;
    gHostState = kRecordHostDone;
    gShown = 0;
    SetRecordHostStateQuery([] { return gHostState; });
    SetStepShownQuery([] { return gShown; });
    CreateServiceOverlayHolder();
    table_ = std::make_unique<TextTable>(0, "test", 6, 0);
    table_->registry = &texts_;
    savedTable_ = gTextTable;
    gTextTable = table_.get();
    SetThreadHeap(0);
  }
  void TearDown() override {
    // The step goes first, while the table, overlay holder and queries set up for it are still in
    // place. A test that deletes its own step must null or replace step_, or it would be deleted
    // twice here.
    if (step_ != nullptr) DeleteHeapObject(step_, 1);
    // A logo that shows makes the game manager's root.
    if (gHmclRoot != nullptr) DestroyHmclRoot(static_cast<HmclRoot*>(gHmclRoot), 1);
    gHmclRoot = nullptr;
    // The global is put back before the table is freed, so gTextTable does not point at a
    // destroyed table.
    gTextTable = savedTable_;
    table_.reset();
    DestroyServiceOverlayHolder();
    SetRecordHostStateQuery(nullptr);
    SetStepShownQuery(nullptr);
    // Tests point this at a StartupValue on their own stack, which is gone by the time TearDown
    // runs.
    gStartupValueObject = nullptr;
    ScreenStepsStarted = 0;
    GetGameStatics()->SetU32(GameStaticsLayout::kMemoryLayoutWord, 0);
  }
  // One frame of the state flow.
  void Frame(int times = 1) {
    // The qualified name calls StateObject's own Run directly, without virtual dispatch.
    for (int i = 0; i < times; ++i) step_->StateObject::Run();
  }
  // Marks a level as having reached its target, so a fade ends at the next frame however long it
  // would really take.
  static void Finish(FloatParamArray* levels, int32_t i) { levels->elements[i].finished = 1; }
  template <typename T>
  T* As() {
    return dynamic_cast<T*>(step_);
  }
  // Past the fade-in: the image loaded, the level finished.
  template <typename T>
  void ToTheHold(T* screen) {
    // The first frame sees the loaded image and starts the fade-in; the second sees level 0
    // finished and starts the hold. A failed ASSERT here returns from this helper only, and the
    // calling test carries on.
    screen->image.loaded = 1;
    Frame();
    ASSERT_EQ(screen->state, 1);
    Finish(&screen->levels, 0);
    Frame();
    ASSERT_EQ(screen->state, 2);
  }

  engine_test::ArenaHeaps heaps_;
  NoTexts texts_;
  std::unique_ptr<TextTable> table_;
  TextTable* savedTable_ = nullptr;
  StateObject* step_ = nullptr;
};

TEST_F(ScreenStepsTest, ExactlyOneLogoPassesItsGate) {
  struct Case {
    const char* name;
    int32_t startup;  // 0: no start-up object
    bool lightShows;
  };
  const Case cases[] = {{"no start-up object", 0, false},
                        {"value 2", 2, true},
                        {"value 6", 6, true},
                        {"value 7", 7, false},
                        {"value 1", 1, false}};
  for (const Case& c : cases) {
    StartupValue value(c.startup);
    gStartupValueObject = c.startup != 0 ? &value : nullptr;
    for (int light = 0; light < 2; ++light) {
      step_ = light != 0 ? CreateLogoScreenLight() : CreateLogoScreenDark();
      ASSERT_NE(step_, nullptr);
      // With value 6 the light logo is due, so light 0 gives false == true and must start at 5,
      // while light 1 gives true == true and must start at 0. Exactly one of the two shows in
      // every case.
      const bool shows = (light != 0) == c.lightShows;
      auto* logo = As<LogoScreen>();
      EXPECT_EQ(step_->state, shows ? 0 : 5) << c.name << " light " << light;
      EXPECT_EQ(logo->JobHandler::enabled.load(), shows ? 1u : 0u) << c.name;
      DeleteHeapObject(step_, 1);
      step_ = nullptr;
    }
  }
  // The last value went out of scope with the loop, so the pointer to it is dropped.
  gStartupValueObject = nullptr;
}

TEST_F(ScreenStepsTest, AShownStepEndsAtOnceAndLoadsNothing) {
  // With no start-up object the dark logo would pass its gate, as the gate test shows, so the
  // shown answer alone ends it here.
  gShown = 1;
  step_ = CreateLogoScreenDark();
  ASSERT_NE(step_, nullptr);
  EXPECT_EQ(step_->state, 5);
  EXPECT_EQ(As<LogoScreen>()->JobHandler::enabled.load(), 0u);
  EXPECT_EQ(As<LogoScreen>()->image.request.serial, 0u);  // no request was made
  EXPECT_EQ(As<LogoScreen>()->image.name.text[0], '\0');
}

TEST_F(ScreenStepsTest, TheFirstLogoPreparesTheStaticsAndTheCreatorsRestoreTheHeap) {
  GetGameStatics()->SetU32(GameStaticsLayout::kMemoryLayoutWord, 1);
  SetThreadHeap(0);
  step_ = CreateLogoScreenDark();
  EXPECT_EQ(ScreenStepsStarted, 1u);
  // The ready word was cleared and the preparation ran again.
  EXPECT_EQ(GetGameStatics()->U32(GameStaticsLayout::kMemoryLayoutWord), 1u);
  EXPECT_EQ(GetThreadHeap(), 0u);
  // A heap other than 0 tells a restore apart from a plain reset to 0. It must come back even when
  // the creator makes no step.
  SetThreadHeap(3);
  EXPECT_EQ(CreateNoStep(), nullptr);
  EXPECT_EQ(GetThreadHeap(), 3u);
  SetThreadHeap(0);
}

TEST_F(ScreenStepsTest, TheDarkLogoHoldsPastItsLimitAndUntilLoadingHasSettled) {
  step_ = CreateLogoScreenDark();
  auto* logo = As<LogoScreen>();
  ASSERT_NE(logo, nullptr);
  Frame(3);
  EXPECT_EQ(logo->state, 0);  // waits for the image
  ToTheHold(logo);
  ResetServicePhase(gServicePhaseHandler);
  // 241 frames count 0 to 241; the fade-out comes at the earliest in the 242nd.
  Frame(screen_step_data::kDarkHoldLimit + 1);
  EXPECT_EQ(logo->state, 2);
  EXPECT_EQ(logo->counter, screen_step_data::kDarkHoldLimit + 1);
  // The count is now high enough for the next frame to start the fade-out, so only the busy host
  // keeps the screen in state 2.
  gHostState = kRecordHostBusy;
  Frame(5);
  EXPECT_EQ(logo->state, 2);
  gHostState = kRecordHostDone;
  // The host is done again, which leaves the absent table as the sole reason to hold. Once it is
  // back, a single frame is enough to reach state 3.
  gTextTable = nullptr;  // the locator's list not loaded
  Frame(5);
  EXPECT_EQ(logo->state, 2);
  gTextTable = table_.get();
  Frame();
  EXPECT_EQ(logo->state, 3);
  Frame(3);
  EXPECT_EQ(logo->state, 3);  // the fade-out runs
  Finish(&logo->levels, 0);
  Frame();
  EXPECT_EQ(logo->state, 5);
}

TEST_F(ScreenStepsTest, TheLightLogoHoldsItsOwnLimit) {
  // The light logo shows only with a suitable start-up value; without this object it would be
  // created in state 5.
  StartupValue value(4);
  gStartupValueObject = &value;
  step_ = CreateLogoScreenLight();
  auto* logo = As<LogoScreen>();
  ASSERT_EQ(logo->state, 0);
  ToTheHold(logo);
  Frame(screen_step_data::kLightHoldLimit + 1);
  EXPECT_EQ(logo->state, 2);
  Frame();
  EXPECT_EQ(logo->state, 3);
}

TEST_F(ScreenStepsTest, TheNoticeCanBeSkippedFromItsFirstHoldFrame) {
  step_ = CreateNoticeScreen();
  auto* notice = As<NoticeScreen>();
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(ScreenStepsStarted, 1u);
  EXPECT_EQ(notice->state, 0);
  ToTheHold(notice);
  // One hold frame both counts to 1 and takes the press, so the skip does not wait for the hold
  // limit.
  notice->input.pressed = screen_step_data::kNoticeSkipButton;
  Frame();
  EXPECT_EQ(notice->state, 3);
  EXPECT_EQ(notice->counter, 1);
}

TEST_F(ScreenStepsTest, TheNoticeFadesItsImageThenItsBackdrop) {
  step_ = CreateNoticeScreen();
  auto* notice = As<NoticeScreen>();
  ToTheHold(notice);
  Frame(screen_step_data::kNoticeHoldLimit + 1);
  EXPECT_EQ(notice->state, 2);
  Frame();  // the 182nd frame
  EXPECT_EQ(notice->state, 3);
  // The backdrop stays full until the image has faded.
  Finish(&notice->levels, 1);
  Frame();
  EXPECT_EQ(notice->fadeOutPhase, 0);
  EXPECT_EQ(notice->state, 3);
  Finish(&notice->levels, 0);
  Frame();
  EXPECT_EQ(notice->fadeOutPhase, 1);
  EXPECT_EQ(notice->levels.elements[1].finished, 0u);  // the backdrop fade started
  EXPECT_EQ(notice->levels.elements[1].target, screen_step_data::kHiddenLevel);
  Frame(2);
  EXPECT_EQ(notice->state, 3);
  Finish(&notice->levels, 1);
  Frame();
  EXPECT_EQ(notice->state, 5);
}

TEST_F(ScreenStepsTest, AMissingOrEmptyImageCompletesTheLoadWithoutAMaterial) {
  const std::vector<uint8_t> noKeyZero =
      fixtures::WritePack({{7, fixtures::PackEntryKind::Plain, {1, 2, 3, 4}}});
  const std::vector<uint8_t> garbage = {0xDE, 0xAD, 0xBE, 0xEF, 0x01};
  struct Case {
    const char* name;
    const uint8_t* data;
    uint32_t size;
  };
  const Case cases[] = {{"no file", nullptr, 0},
                        {"a pack without key 0", noKeyZero.data(), uint32_t(noKeyZero.size())},
                        {"not a pack", garbage.data(), uint32_t(garbage.size())}};
  for (const Case& c : cases) {
    ScreenImageHandle handle;
    EXPECT_EQ(LoadScreenImage(&handle, c.data, c.size), 0u) << c.name;
    // A screen stays in state 0 until this word is set, so a failed load must set it too or the
    // flow would stop there. The null material is what tells the failure from a real image.
    EXPECT_EQ(handle.loaded.load(), 1u) << c.name;
    EXPECT_EQ(handle.material, nullptr) << c.name;
    EXPECT_EQ(handle.entry.handle, 0u) << c.name;
  }
  EXPECT_EQ(LoadScreenImage(nullptr, nullptr, 0), 0u);
  // Fractions are cut towards zero: 254.9 gives 254, and -0.5 gives 0 where rounding down would
  // give -1. A plain C++ cast of NaN or 1e20 to int32_t is undefined, so the results for those two
  // are fixed here as well.
  EXPECT_EQ(ScreenLevelAlpha(254.9f), 254);
  EXPECT_EQ(ScreenLevelAlpha(-0.5f), 0);
  EXPECT_EQ(ScreenLevelAlpha(std::nanf("")), INT32_MIN);
  EXPECT_EQ(ScreenLevelAlpha(1e20f), INT32_MAX);
}

// Before the image has loaded the notice draws its backdrop opaque black and
// no image; a logo draws its own backdrop colour whatever its level. Both
// leave the display mode and the render context as they found them.
TEST_F(ScreenStepsTest, TheDrawsShowTheBackdropBeforeTheImage) {
  RenderContext context;
  // The depth words and the scale below get values the draws have to put back; the copy in before
  // is what the mode is compared with after each draw.
  context.depthEnable = 1;
  context.depthWrite = 1;
  SetThreadRenderContext(nullptr, &context);
  DisplayMode mode{};
  DisplayModeInit(&mode);
  mode.scale[0] = 3.0f;
  const DisplayMode before = mode;

  step_ = CreateNoticeScreen();
  auto* notice = As<NoticeScreen>();
  // The draw counters run on across draws and tests, so the checks compare against these starting
  // counts.
  const uint32_t drawsA = RenderPassJobADraws().draws;
  const uint32_t drawsB = RenderPassJobBDraws().draws;
  notice->DrawRun();
  EXPECT_EQ(RenderPassJobADraws().draws, drawsA + 1);
  EXPECT_EQ(RenderPassJobBDraws().draws, drawsB);
  const int32_t black[4] = {0, 0, 0, screen_step_data::kNoticeBackdropAlpha};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(RenderPassJobADraws().colour[i], black[i]) << i;
  // This is the depth state recorded with the draw, which must be off, while the context itself
  // must read 1 again afterwards.
  EXPECT_EQ(RenderPassJobADraws().depthEnable, 0u);
  EXPECT_EQ(context.depthEnable, 1u);
  EXPECT_EQ(context.depthWrite, 1u);
  EXPECT_EQ(std::memcmp(&mode, &before, sizeof mode), 0);
  DeleteHeapObject(step_, 1);

  step_ = CreateLogoScreenDark();
  As<LogoScreen>()->DrawRun();
  EXPECT_EQ(RenderPassJobADraws().draws, drawsA + 2);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(RenderPassJobADraws().colour[i], screen_step_data::kDarkBackdrop[i]) << i;
  // No frame has run, so the logo has not faded in, yet its backdrop is already drawn at full
  // alpha.
  EXPECT_EQ(RenderPassJobADraws().colour[3], int32_t(screen_step_data::kFullLevel));
  EXPECT_EQ(RenderPassJobBDraws().draws, drawsB);  // no image
  EXPECT_EQ(std::memcmp(&mode, &before, sizeof mode), 0);
  DisplayModeDestroy(&mode);
  // The context is a local, so the thread must let go of it before the test returns.
  SetThreadRenderContext(nullptr, nullptr);
}

// The backdrop covers the whole frame the renderer draws (the high
// definition back buffer), not a corner of it.
TEST_F(ScreenStepsTest, TheBackdropCoversTheFrameTheRendererDraws) {
  RenderContext context;
  SetThreadRenderContext(nullptr, &context);
  DisplayMode mode{};
  DisplayModeInit(&mode);
  step_ = CreateLogoScreenDark();
  As<LogoScreen>()->DrawRun();
  const RenderPassDraw& backdrop = RenderPassJobADraws();
  // Taking the extremes of all the corners makes the check independent of the order in which they
  // are stored.
  float left = backdrop.corners[0].x, right = left, top = backdrop.corners[0].y, bottom = top;
  for (const Vector4& c : backdrop.corners) {
    left = std::min(left, c.x);
    right = std::max(right, c.x);
    top = std::min(top, c.y);
    bottom = std::max(bottom, c.y);
  }
  const BackBufferSize frame = BackBufferSizeTable[kHighDefinitionModeCode];
  EXPECT_EQ(left, 0.0f);
  EXPECT_EQ(top, 0.0f);
  EXPECT_EQ(right, float(frame.width));
  EXPECT_EQ(bottom, float(frame.height));
  DisplayModeDestroy(&mode);
  SetThreadRenderContext(nullptr, nullptr);
}

}  // namespace
