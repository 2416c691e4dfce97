/*
 * Runs the sequence select menu frame by frame on real arena heaps, with its outside calls
 * replaced by hooks that count into globals. SetUp installs the hooks, a table of three entries
 * and a paired handler host. A test then builds the menu with Make and drives it through Frame,
 * which writes the pressed buttons and runs one update. Confirming arms the entry under the
 * cursor, quiet frames count down, and the launch deletes the menu, so a test that launches must
 * drop its pointer.
 */
#include <gtest/gtest.h>

#include "engine/core/dispatcher.h"
#include "engine/core/heap_object.h"
#include "engine/core/tests/boot_dispatcher.h"
#include "engine/core/tests/test_heaps.h"
#include "engine/core/thread_heap.h"
#include "render/context/render_context.h"
#include "render/render_passes.h"
#include "render/renderer.h"
#include "screens/services/paired_handler_host.h"
#include "screens/services/service_data.h"
#include "screens/services/system_sequence.h"
#include "ui/input/named_param_block.h"

namespace {

namespace ssd = sequence_select_data;

// The hook and entry lambdas capture nothing, so what they record lives at namespace scope. SetUp
// resets these before each test except gHeapAtLaunch, which means something only after a launch in
// the same test.
int gLaunched[3];
int gNotices = 0;
int gOverlaysFinished = 0;
uint32_t gListLoaded = 1;
uint32_t gHeapAtLaunch = 0;

void Launch(int i) {
  ++gLaunched[i];
  gHeapAtLaunch = GetThreadHeap();
}

class SequenceSelectTest : public ::testing::Test {
 protected:
  // heaps_ is a member, so it exists before this body creates the dispatcher, and the destructor
  // body destroys the dispatcher before the heaps go.
  SequenceSelectTest() : heaps_(16u << 20, 1, 2048) { engine_test::CreateBootEventDispatcher(); }
  ~SequenceSelectTest() override { DestroyEventDispatcher(); }
  void SetUp() override {
    for (int& l : gLaunched) l = 0;
    gNotices = gOverlaysFinished = 0;
    gListLoaded = 1;
    SequenceSelectHooks hooks;
    hooks.managerListLoaded = [] { return gListLoaded; };
    hooks.notifyPairedHandlers = [](int32_t value) { gNotices += value; };
    hooks.finishOverlay = [] { ++gOverlaysFinished; };
    SetSequenceSelectHooks(hooks);
    const SequenceSelectEntry entries[] = {
        {7, 1, [](void*) { Launch(0); }},
        {7, 0, [](void*) { Launch(1); }},  // disabled
        {7, 1, [](void*) { Launch(2); }},
    };
    SetSequenceSelectTable(entries, 3);
    gPairedHandlerHost = &host_;
    // Heap 0 is the known starting point against which the constructor test checks that the thread
    // heap was put back.
    SetThreadHeap(0);
  }
  void TearDown() override {
    // A menu_ that is still set was not launched, so the fixture owns it and deletes it here.
    if (menu_ != nullptr) DeleteHeapObject(menu_, 1);
    gPairedHandlerHost = nullptr;
    SetSequenceSelectHooks(SequenceSelectHooks{});
    SetSequenceSelectTable(nullptr, 0);
  }
  // Kept out of SetUp so that a test can first install an empty table or a render context. The
  // memory comes from HeapAlloc because the menu is later freed as a heap object.
  void Make() {
    void* memory = HeapAlloc(sizeof(SequenceSelectMenu), kAllocObject);
    ASSERT_NE(memory, nullptr);
    ConstructSequenceSelectMenu(memory);
    menu_ = static_cast<SequenceSelectMenu*>(memory);
  }
  // One frame with these buttons pressed.
  void Frame(uint32_t buttons) {
    menu_->input->pressed = buttons;
    SequenceSelectUpdate(menu_);
  }
  int Launches() const { return gLaunched[0] + gLaunched[1] + gLaunched[2]; }
  // Both masks come from row 1, so a test that expects the cursor to move sets mappingMode to 1
  // first.
  uint32_t Back() const { return ssd::kDirectionMaskTable[1].words[0]; }
  uint32_t Forward() const { return ssd::kDirectionMaskTable[1].words[2]; }

  engine_test::ArenaHeaps heaps_;
  PairedHandlerHost host_{nullptr};
  SequenceSelectMenu* menu_ = nullptr;
};

TEST_F(SequenceSelectTest, TheConstructorPreparesTheMenu) {
  Make();
  EXPECT_EQ(menu_->id, ssd::kSequenceId);
  EXPECT_STREQ(menu_->name, ssd::kSequenceName);
  EXPECT_EQ(menu_->countdown, ssd::kArmCountdown);
  EXPECT_EQ(menu_->cursor, 0);
  EXPECT_EQ(menu_->armed, 0u);
  ASSERT_NE(menu_->input, nullptr);
  EXPECT_EQ(menu_->input->buttonMask, ssd::kNoHandlerButtons);
  EXPECT_EQ(gNotices, ssd::kReadyNotice);
  EXPECT_EQ(gOverlaysFinished, 1);
  EXPECT_EQ(GetThreadHeap(), 0u);  // the caller's heap restored
}

TEST_F(SequenceSelectTest, TheCursorWrapsBothWays) {
  Make();
  menu_->input->mappingMode = 1;
  // With three entries, back from 0 gives 2 and forward from 2 gives 0.
  Frame(Back());
  EXPECT_EQ(menu_->cursor, 2);
  Frame(Forward());
  EXPECT_EQ(menu_->cursor, 0);
  Frame(Forward());
  EXPECT_EQ(menu_->cursor, 1);
  // A mapping outside the table reads the first row.
  menu_->input->mappingMode = 9;
  Frame(ssd::kDirectionMaskTable[0].words[0]);
  EXPECT_EQ(menu_->cursor, 0);
}

TEST_F(SequenceSelectTest, ADisabledEntryIsNotArmed) {
  Make();
  menu_->cursor = 1;
  Frame(ssd::kConfirmButton);
  EXPECT_EQ(menu_->armed, 0u);
  EXPECT_EQ(menu_->countdown, ssd::kArmCountdown);
  // Six quiet frames are more than the four that launch an armed entry.
  for (int i = 0; i < 6; ++i) Frame(0);
  EXPECT_EQ(Launches(), 0);
}

TEST_F(SequenceSelectTest, TheFourthQuietFrameLaunchesTheEntryUnderTheCursor) {
  Make();
  menu_->input->mappingMode = 1;
  Frame(ssd::kConfirmButton);
  EXPECT_EQ(menu_->armed, 1u);
  Frame(ssd::kConfirmButton);  // a confirm frame does not count down
  EXPECT_EQ(menu_->countdown, 3);
  Frame(Back());  // moved while armed: entry 2 now
  EXPECT_EQ(menu_->cursor, 2);
  EXPECT_EQ(menu_->countdown, 3);
  for (int expected : {2, 1, 0}) {
    Frame(0);
    EXPECT_EQ(menu_->countdown, expected);
  }
  EXPECT_EQ(Launches(), 0);
  // The countdown already stands at 0, and this further quiet frame is the one that launches.
  // menu_ is cleared straight after it, or TearDown would delete the menu a second time.
  Frame(0);
  menu_ = nullptr;  // the launch deleted it
  EXPECT_EQ(gLaunched[2], 1);
  EXPECT_EQ(Launches(), 1);
  EXPECT_EQ(gHeapAtLaunch, LastHeapIndex());
  // The launch ran with the last heap selected, so heap 0 is selected again for what follows.
  SetThreadHeap(0);
}

TEST_F(SequenceSelectTest, NoInputIsReadWhileTheHostOrTheLocatorIsNotReady) {
  Make();
  // The host and the list word are withheld one at a time, so each is shown to block the confirm
  // alone. The same press arms the menu once both are back.
  gPairedHandlerHost = nullptr;
  Frame(ssd::kConfirmButton);
  EXPECT_EQ(menu_->armed, 0u);
  gPairedHandlerHost = &host_;
  gListLoaded = 0;
  Frame(ssd::kConfirmButton);
  EXPECT_EQ(menu_->armed, 0u);
  gListLoaded = 1;
  Frame(ssd::kConfirmButton);
  EXPECT_EQ(menu_->armed, 1u);
}

TEST_F(SequenceSelectTest, AnEmptyTableKeepsTheCursorAndLaunchesNothing) {
  SetSequenceSelectTable(nullptr, 0);
  Make();
  Frame(ssd::kConfirmButton);
  Frame(Back());
  for (int i = 0; i < 6; ++i) Frame(0);
  EXPECT_EQ(menu_->cursor, 0);
  EXPECT_EQ(menu_->armed, 0u);
  EXPECT_EQ(Launches(), 0);
  // A table larger than the capacity is cut to it.
  SequenceSelectEntry many[kSequenceSelectCapacity + 5] = {};
  SetSequenceSelectTable(many, kSequenceSelectCapacity + 5);
  EXPECT_EQ(SequenceSelectCount, kSequenceSelectCapacity);
}

TEST_F(SequenceSelectTest, TheDrawRunsTheTwoFlatPassesAndRestoresTheDepthWord) {
  RenderContext context;
  context.depthEnable = 1;
  SetThreadRenderContext(nullptr, &context);
  Make();
  // The draw counter runs on across draws, so the test compares the difference. The other fields
  // show only the latest pass.
  const uint32_t before = RenderPassJobADraws().draws;
  SequenceSelectDraw(menu_);
  const RenderPassDraw& drawn = RenderPassJobADraws();
  EXPECT_EQ(drawn.draws, before + 2);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(drawn.colour[i], ssd::kBarColour[i]) << i;  // the second pass
  EXPECT_EQ(drawn.depthEnable, 0u);  // drawn with the depth word 0
  EXPECT_EQ(context.depthEnable, 1u);
  // The context is a local of this test, so the thread must let go of it before it goes out of
  // scope.
  SetThreadRenderContext(nullptr, nullptr);
}

}  // namespace
