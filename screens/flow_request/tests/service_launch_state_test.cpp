#include "screens/flow_request/service_launch_state.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/dispatcher.h"
#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/core/tests/boot_dispatcher.h"
#include "engine/core/tests/test_heaps.h"
#include "engine/launch_data.h"
#include "engine/text/record_locator.h"
#include "engine/text/text_table.h"
#include "screens/flow_request/host_activity_step.h"
#include "screens/services/boot/service_overlay.h"
#include "screens/services/boot_services_data.h"
#include "tools/fixtures/pack_writer.h"

namespace {

namespace bsd = boot_services_data;

// A registry that holds nothing: its presence is what the locator's list
// test asks for.
class LaunchRegistry final : public RecordBlockRegistry {
 public:
  const char* FindByKey(int32_t, uint32_t) override { return nullptr; }
  const uint16_t* FindByKey16(int32_t, uint32_t) override { return nullptr; }
  uint8_t ScanByKey(int32_t, uint32_t) override { return 0; }
};

class ServiceLaunchTest : public ::testing::Test {
 protected:
  ServiceLaunchTest() : heaps_(16u << 20, 1, 4096) { engine_test::CreateBootEventDispatcher(); }
  ~ServiceLaunchTest() override { DestroyEventDispatcher(); }
  void SetUp() override {
    ResetLaunchRecord(&CurrentLaunchRecord);
    ServiceOverlayBound = 0;
    CreateServiceOverlayHolder();
    ASSERT_NE(gServiceOverlayHolder, nullptr);
    texts_ = std::make_unique<TextTable>(0, "launch", 0, 0);
  }
  void TearDown() override {
    texts_.reset();
    DestroyServiceOverlayHolder();
    ServiceOverlayBound = 0;
    ResetLaunchRecord(&CurrentLaunchRecord);
  }
  // The overlay's pack arrives with parts 0 and 20.
  static std::vector<uint8_t> OverlayPack() {
    return fixtures::WritePack({{0, fixtures::PackEntryKind::Plain, {1, 2, 3}},
                                {20, fixtures::PackEntryKind::Plain, {4, 5, 6, 7, 8}}});
  }

  engine_test::ArenaHeaps heaps_;
  std::unique_ptr<TextTable> texts_;
};

// The overlay is made once on heap 0 and kept while its pack is under way;
// its parts are bound at the first arrival only; once bound, nothing more
// is made.
TEST_F(ServiceLaunchTest, TheOverlayIsMadeOnceAndBoundOnce) {
  SetThreadHeap(1);
  EnsureServiceOverlay(gServiceOverlayHolder);
  EXPECT_EQ(GetThreadHeap(), 1u);
  ServiceOverlay* overlay = gServiceOverlayHolder->overlay;
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(HeapIndexOfBlock(overlay), 0u);
  EnsureServiceOverlay(gServiceOverlayHolder);
  EXPECT_EQ(gServiceOverlayHolder->overlay, overlay);  // kept, not leaked
  EXPECT_EQ(IsServiceOverlayBound(), 0u);
  std::vector<uint8_t> pack = OverlayPack();
  EXPECT_EQ(overlay->OnData(pack.data(), uint32_t(pack.size())), 0u);
  EXPECT_EQ(IsServiceOverlayBound(), 1u);
  EXPECT_EQ(ServiceOverlayPartSize(0), 3u);
  EXPECT_EQ(ServiceOverlayPartSize(20), 5u);
  EXPECT_EQ(ServiceOverlayPartSize(5), 0u);
  // A second arrival binds nothing again.
  std::vector<uint8_t> other = fixtures::WritePack({{0, fixtures::PackEntryKind::Plain, {9}}});
  overlay->OnData(other.data(), uint32_t(other.size()));
  EXPECT_EQ(ServiceOverlayPartSize(0), 3u);
  gServiceOverlayHolder->overlay = nullptr;
  EnsureServiceOverlay(gServiceOverlayHolder);
  EXPECT_EQ(gServiceOverlayHolder->overlay, nullptr);  // bound: nothing is made
  DeleteHeapObject(overlay, 1);
  SetThreadHeap(0);
}

// The launch kind decides: 2 ends with the second outcome at once; 1, 3 and
// 4 preload locator set 56 and end with the first once the locator has
// entries; 0 and 5 load nothing and never end.
TEST_F(ServiceLaunchTest, TheLaunchKindChoosesTheOutcome) {
  const struct {
    uint32_t kind;
    bool preloads;
    int32_t flagWhenDone;  // -1: never done
  } cases[] = {{0, false, -1}, {1, true, 1}, {2, false, 0}, {3, true, 1}, {4, true, 1}, {5, false, -1}};
  LaunchRegistry registry;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    CurrentLaunchRecord.kind = c.kind;
    texts_->setIndex = -1;
    texts_->registry = nullptr;  // the locator has no entries yet
    SetThreadHeap(1);
    ServiceLaunchState* state = CreateServiceLaunchState();
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(GetThreadHeap(), 0u);
    EXPECT_NE(gServiceOverlayHolder->overlay, nullptr);
    EXPECT_EQ(texts_->setIndex, c.preloads ? kServiceLaunchLocatorSet : -1);
    for (int i = 0; i < 3; ++i) state->StateObject::Run();
    if (c.flagWhenDone == 0) {
      EXPECT_EQ(IsObjectClosed(state), 1);
      EXPECT_EQ(GetStateFlag(state), 0);
    } else {
      EXPECT_EQ(IsObjectClosed(state), 0);
    }
    if (c.preloads) {
      texts_->registry = &registry;
      state->StateObject::Run();
      EXPECT_EQ(IsObjectClosed(state), 1);
      EXPECT_EQ(GetStateFlag(state), 1);
    }
    texts_->registry = nullptr;
    DeleteHeapObject(state, 1);
  }
}

// Without the overlay the step waits, whatever the launch kind.
TEST_F(ServiceLaunchTest, WithoutTheOverlayTheStepWaits) {
  CurrentLaunchRecord.kind = kLaunchKindOnline;
  ServiceLaunchState* state = CreateServiceLaunchState();
  ASSERT_NE(state, nullptr);
  ServiceOverlay* overlay = gServiceOverlayHolder->overlay;
  gServiceOverlayHolder->overlay = nullptr;
  for (int i = 0; i < 3; ++i) state->StateObject::Run();
  EXPECT_EQ(IsObjectClosed(state), 0);
  gServiceOverlayHolder->overlay = overlay;
  state->StateObject::Run();
  EXPECT_EQ(IsObjectClosed(state), 1);
  DeleteHeapObject(state, 1);
}

}  // namespace

namespace {

uint32_t gShownAnswer = 0;

// The host-activity step: a first visit preloads locator set 56 and ends at
// its first update; a revisit ends in its constructor and loads nothing;
// the boot outcome word chooses the outcome either way.
TEST_F(ServiceLaunchTest, TheHostActivityStepEndsWithTheBootOutcome) {
  SetStepShownQuery([]() -> uint32_t { return gShownAnswer; });
  const struct {
    uint32_t shown;
    uint32_t outcome;
  } cases[] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown * 10 + c.outcome);
    gShownAnswer = c.shown;
    BootOutcomeWord = c.outcome;
    texts_->setIndex = -1;
    SetThreadHeap(1);
    HostActivityStep* step = CreateHostActivityStep();
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(GetThreadHeap(), 1u);
    EXPECT_EQ(HeapIndexOfBlock(dynamic_cast<void*>(step)), LastHeapIndex());
    EXPECT_EQ(texts_->setIndex, c.shown != 0 ? -1 : kHostActivityLocatorSet);
    EXPECT_EQ(IsObjectClosed(step), c.shown != 0 ? 1 : 0);
    step->StateObject::Run();
    EXPECT_EQ(IsObjectClosed(step), 1);
    EXPECT_EQ(GetStateFlag(step), c.outcome != 0 ? 1 : 0);
    DeleteHeapObject(step, 1);
    SetThreadHeap(0);
  }
  SetStepShownQuery(nullptr);
  BootOutcomeWord = 0;
}

}  // namespace
