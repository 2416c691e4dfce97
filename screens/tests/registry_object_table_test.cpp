// The registry entry table (one entry record per entry of the indexed
// registry, none when its array cannot be had) and the pack entry
// dispatcher (each handler once, in table order, with its key's entry).
#include "screens/registry_object_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/dispatcher.h"
#include "engine/core/heap_object.h"
#include "engine/core/tests/boot_dispatcher.h"
#include "engine/core/tests/test_heaps.h"
#include "engine/core/thread_heap.h"
#include "engine/foundation/button_state.h"
#include "engine/indexed_registry.h"
#include "tools/fixtures/pack_writer.h"

namespace {

// Each test gets its own heaps and a boot dispatcher created with thread heap 1 set; the test body
// then starts on heap 0.
class RegistryObjectTableTest : public ::testing::Test {
 protected:
  RegistryObjectTableTest() : heaps_(size_t(4) << 20, 3, 512) {
    SetThreadHeap(1);
    engine_test::CreateBootEventDispatcher();
    SetThreadHeap(0);
  }
  // This body runs before heaps_ is destroyed, so the table and the dispatcher are torn down while
  // the heaps still exist.
  ~RegistryObjectTableTest() override {
    DestroyRegistryObjectTableSingleton();
    gIndexedRegistry = nullptr;
    DestroyEventDispatcher();
  }
  engine_test::ArenaHeaps heaps_;
};

TEST_F(RegistryObjectTableTest, OneEntryRecordPerRegistryEntry) {
  IndexedRegistry registry(nullptr);
  ButtonState entries[3];
  ButtonState* list[3] = {&entries[0], &entries[1], &entries[2]};
  registry.entries = list;
  registry.config.count = 3;
  gIndexedRegistry = &registry;
  CreateRegistryObjectTable();
  RegistryObjectTable* table = gRegistryObjectTable;
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->entryCount, 3u);
  for (uint32_t i = 0; i < 3; ++i) {
    ASSERT_NE(table->entries[i], nullptr);
    EXPECT_EQ(table->entries[i]->entry, &entries[i]);
    EXPECT_EQ(table->entries[i]->table, table);
  }
  for (uint32_t w : table->config) EXPECT_EQ(w, 0u);
  DestroyRegistryObjectTableSingleton();
  EXPECT_EQ(gRegistryObjectTable, nullptr);
  // The list and its entries are declared after the registry and so go away before it; the pointer
  // is dropped here so that the registry's destruction does not find a dead array.
  registry.entries = nullptr;
}

TEST_F(RegistryObjectTableTest, ACountTooLargeForTheHeapLeavesNoEntries) {
  IndexedRegistry registry(nullptr);
  // At four bytes an entry the size is 0x100000000, which wraps to 0 in 32 bits. The table must
  // end up with no array and a count of 0, not with the large count over a tiny block.
  registry.config.count = 0x40000000u;  // an array of 4 GB
  gIndexedRegistry = &registry;
  CreateRegistryObjectTable();
  ASSERT_NE(gRegistryObjectTable, nullptr);
  EXPECT_EQ(gRegistryObjectTable->entries, nullptr);
  EXPECT_EQ(gRegistryObjectTable->entryCount, 0u);
  // Without a registry there are no entries either.
  DestroyRegistryObjectTableSingleton();
  gIndexedRegistry = nullptr;
  CreateRegistryObjectTable();
  ASSERT_NE(gRegistryObjectTable, nullptr);
  EXPECT_EQ(gRegistryObjectTable->entryCount, 0u);
}

// One handler call as it was seen: the bytes are copied during the call, so the checks do not
// depend on how long the entry's data lasts, and heap is the thread heap at that moment.
struct Delivery {
  uint32_t key;
  std::string data;
  uint32_t size;
  uint32_t heap;
};
// The handlers take no context argument, so they record here; clear it before each dispatch.
std::vector<Delivery> gDeliveries;
// A handler receives only data and size, so its key is fixed by the template argument, with one
// function per key.
template <uint32_t Key>
void Note(const uint8_t* data, uint32_t size) {
  gDeliveries.push_back({Key,
                         data != nullptr ? std::string(reinterpret_cast<const char*>(data), size) : "<none>",
                         size, GetThreadHeap()});
}

TEST_F(RegistryObjectTableTest, TheDispatcherHandsEachHandlerItsEntry) {
  const std::string five = "five", nine = "nine!";
  const std::vector<uint8_t> pack = fixtures::WritePack(
      {{5, fixtures::PackEntryKind::Plain, std::vector<uint8_t>(five.begin(), five.end())},
       {9, fixtures::PackEntryKind::Plain, std::vector<uint8_t>(nine.begin(), nine.end())}});
  // The order 9, 7, 5 differs from the pack's 5, 9, so the recorded order shows which of the two
  // leads. Key 7 has no entry in the pack.
  const PackEntryHandlerEntry handlers[3] = {{9, &Note<9>}, {7, &Note<7>}, {5, &Note<5>}};
  PackEntryDispatcher dispatcher("NOFILE", handlers, 3, nullptr);
  gDeliveries.clear();
  // Heap 2 is neither the fixture's heap nor the 0 the handlers must see, so both the switch and
  // the return are visible.
  SetThreadHeap(2);
  EXPECT_EQ(DispatchPackEntries(&dispatcher, pack.data(), uint32_t(pack.size())), 0u);
  EXPECT_EQ(GetThreadHeap(), 2u);  // the caller's heap again
  ASSERT_EQ(gDeliveries.size(), 3u);
  EXPECT_EQ(gDeliveries[0].key, 9u);
  EXPECT_EQ(gDeliveries[0].data, nine);
  EXPECT_EQ(gDeliveries[1].key, 7u);
  EXPECT_EQ(gDeliveries[1].data, "<none>");
  EXPECT_EQ(gDeliveries[1].size, 0u);
  EXPECT_EQ(gDeliveries[2].data, five);
  for (const Delivery& d : gDeliveries) EXPECT_EQ(d.heap, 0u);
  // A damaged pack: every handler hears of no entry.
  gDeliveries.clear();
  const uint8_t junk[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  DispatchPackEntries(&dispatcher, junk, sizeof(junk));
  ASSERT_EQ(gDeliveries.size(), 3u);
  for (const Delivery& d : gDeliveries) EXPECT_EQ(d.data, "<none>");
  SetThreadHeap(0);
}

}  // namespace
