/*
 * Runs the indexed registry with a recording driver and recording entries, then checks the order
 * of the lines they leave in one shared event list. The fixture builds a heap in its own arena and
 * installs the driver type and entry creator before a test body runs. The tests create a registry,
 * configure it with a count and read entries back by index. Afterwards the fixture deletes a
 * registry that still exists and puts the default creator back.
 */
#include "engine/indexed_registry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "engine/foundation/button_state.h"

namespace {

std::vector<std::string> gEvents;
int gNextEntry = 0;

class RecordingDriver : public RegistryDriver {
 public:
  ~RecordingDriver() override { gEvents.push_back("driver deleted"); }
  void Start() override { gEvents.push_back("start"); }
  void Step() override { gEvents.push_back("step"); }
};

class RecordingEntry : public ButtonState {
 public:
  // Entries number themselves in order of construction. SetUp restarts the counter at 0, so in a
  // test's first configuration the number equals the slot index.
  RecordingEntry() : number(gNextEntry++) {}
  ~RecordingEntry() override { gEvents.push_back("delete " + std::to_string(number)); }
  void AttachToRegistry(IndexedRegistry* registry) override {
    EXPECT_EQ(registry, gIndexedRegistry);
    gEvents.push_back("attach " + std::to_string(number));
  }
  int number;
};

// Builds the driver in a block the caller supplies, which must hold the byte size given in
// kRecordingDriver.
RegistryDriver* ConstructRecordingDriver(void* block) { return new (block) RecordingDriver(); }
const RegistryItemType kRecordingDriver{uint32_t(sizeof(RecordingDriver)), ConstructRecordingDriver};
ButtonState* MakeEntry() { return NewHeapObject<RecordingEntry>(); }
ButtonState* NoEntry() { return nullptr; }

class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    arena_.resize(2 << 20);
    const auto start = reinterpret_cast<uintptr_t>(arena_.data());
    // One region spans the whole 2 MB arena, and the end marker closes the list.
    HeapRegion regions[] = {{start, start + arena_.size(), nullptr}, kHeapRegionEnd};
    CreateHeaps(regions, 1);
    SetThreadHeap(0);
    SetRegistryItemType(&kRecordingDriver);
    CreateRegistryEntry = &MakeEntry;
    gEvents.clear();
    gNextEntry = 0;
  }
  void TearDown() override {
    // A test that deletes the registry itself leaves the global null, so this does not delete
    // twice. It runs while arena_, which holds the heap, still exists.
    if (gIndexedRegistry != nullptr) DeleteIndexedRegistry(gIndexedRegistry, 1);
    SetRegistryItemType(nullptr);
    CreateRegistryEntry = &CreateButtonState;
  }
  std::vector<uint8_t> arena_;
};

TEST_F(RegistryTest, ConfigureAttachesInOrderThenStartsOnce) {
  IndexedRegistry* registry = CreateIndexedRegistry();
  ASSERT_NE(registry, nullptr);
  EXPECT_EQ(registry->driver->registry, registry);
  EXPECT_EQ(registry->config.count, 1u);
  EXPECT_EQ(registry->config.repeat.initialDelay, 4608);
  EXPECT_EQ(registry->config.repeat.repeatInterval, 512);
  EXPECT_EQ(registry->config.repeat.fastInterval, 512);
  EXPECT_EQ(registry->config.repeat.accelerationThreshold, 0);
  RegistryConfig config{8, {4608, 512, 512, 0}};
  ConfigureIndexedRegistry(registry, config);
  // Eight attach lines and one start line. The assertion stops the test before the indexing below
  // could run past the list.
  ASSERT_EQ(gEvents.size(), 9u);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(gEvents[i], "attach " + std::to_string(i));
  EXPECT_EQ(gEvents[8], "start");
  EXPECT_EQ(static_cast<RecordingEntry*>(GetRegistryEntry(3))->number, 3);
  EXPECT_EQ(GetRegistryEntry(8), nullptr);  // beyond the count
  registry->OnFrameStart();
  EXPECT_EQ(gEvents.back(), "step");
}

TEST_F(RegistryTest, ReconfigureDeletesOldEntriesFirstAndZeroCountStillStarts) {
  IndexedRegistry* registry = CreateIndexedRegistry();
  ConfigureIndexedRegistry(registry, RegistryConfig{2, {}});
  // Drops the two attach lines and the start of the first configuration, so the comparison sees
  // only the second one.
  gEvents.clear();
  ConfigureIndexedRegistry(registry, RegistryConfig{0, {}});
  EXPECT_EQ(gEvents, (std::vector<std::string>{"delete 0", "delete 1", "start"}));
  EXPECT_EQ(GetRegistryEntry(0), nullptr);
}

TEST_F(RegistryTest, FailedEntriesStayNullAndDestroyReleasesAll) {
  // Replaces the creator from SetUp before the entries are made; TearDown restores the default.
  CreateRegistryEntry = &NoEntry;
  IndexedRegistry* registry = CreateIndexedRegistry();
  ConfigureIndexedRegistry(registry, RegistryConfig{3, {}});
  EXPECT_EQ(GetRegistryEntry(1), nullptr);
  DeleteIndexedRegistry(registry, 1);
  EXPECT_EQ(gIndexedRegistry, nullptr);
  // With null entries there are no "delete" lines, and the driver's destructor writes the last
  // event.
  EXPECT_EQ(gEvents.back(), "driver deleted");
  EXPECT_EQ(GetRegistryEntry(0), nullptr);  // no registry
}

// Without an installed creator the entries are plain button states, on the
// heap that was current, deleted with the registry.
TEST_F(RegistryTest, PlainEntriesAreButtonStates) {
  CreateRegistryEntry = &CreateButtonState;
  IndexedRegistry* registry = CreateIndexedRegistry();
  ConfigureIndexedRegistry(registry, RegistryConfig{2, {}});
  ButtonState* entry = GetRegistryEntry(1);
  ASSERT_NE(entry, nullptr);
  // Heap 0 is the one SetUp made current.
  EXPECT_EQ(HeapIndexOfBlock(entry), 0u);
  // The entry points into the registry's own configuration, so the pointer is good only while the
  // registry lives.
  EXPECT_EQ(entry->parameters, &registry->config.repeat);
  ButtonStateUpdate(entry, 4);
  EXPECT_EQ(entry->pressed, 4u);
  DeleteIndexedRegistry(registry, 1);
}

}  // namespace
