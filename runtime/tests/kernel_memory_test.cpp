// Console-side runtime core: the guest function table, guest memory, the
// kernel state and its achievements.
#include <gtest/gtest.h>

#include <vector>

#include "runtime/kernel_state.h"
#include "runtime/memory.h"
#include "runtime/ppc_context.h"
#include "runtime/tests/sample_guest_table.h"
#include "tools/fixtures/xex_writer.h"

namespace {

using namespace zorn;

using sample_guest::EntryA;
using sample_guest::EntryB;
using sample_guest::kTable;

// The lookup matches entry addresses exactly: 0x40 past the sample entry is EntryB, but 4 past it
// finds nothing, as do address 0 and a null table.
TEST(GuestFunctionTableTest, LookupByAddress) {
  EXPECT_EQ(GuestFunctionCount(kTable), 2u);
  EXPECT_EQ(FindGuestFunction(kTable, fixtures::kSampleEntryPoint), &EntryA);
  EXPECT_EQ(FindGuestFunction(kTable, fixtures::kSampleEntryPoint + 0x40), &EntryB);
  EXPECT_EQ(FindGuestFunction(kTable, fixtures::kSampleEntryPoint + 4), nullptr);
  EXPECT_EQ(FindGuestFunction(kTable, 0), nullptr);
  EXPECT_EQ(FindGuestFunction(nullptr, fixtures::kSampleEntryPoint), nullptr);
}

TEST(MemoryTest, CommitsLazilyAndKnowsWhatIsCommitted) {
  Memory memory;
  ASSERT_TRUE(memory.valid());
  EXPECT_EQ(ActiveMemory(), &memory);
  EXPECT_FALSE(memory.IsRangeCommitted(Memory::HostOffset(0x82000000), 4));
  ASSERT_TRUE(memory.Commit(0x82000000, 0x100));
  // Commit works in whole pages: 0x100 bytes were asked for, yet kPageSize bytes are there. One
  // byte more reaches the next page, and a range counts as committed only if its whole length is.
  EXPECT_TRUE(memory.IsRangeCommitted(Memory::HostOffset(0x82000000), Memory::kPageSize));
  EXPECT_FALSE(memory.IsRangeCommitted(Memory::HostOffset(0x82000000), Memory::kPageSize + 1));
  uint8_t* p = memory.TranslateVirtual(0x82000010);
  p[0] = 0x5A;
  EXPECT_EQ(memory.virtual_membase()[0x82000010], 0x5A);
  EXPECT_TRUE(memory.ContainsCommitted(p, 16));
  // p is 0x10 into the page, so p - 0x20 starts 16 bytes that end just below 0x82000000, on a page
  // that was not committed.
  EXPECT_FALSE(memory.ContainsCommitted(p - 0x20, 16));
  EXPECT_FALSE(memory.ContainsCommitted(&memory, 1));
  // From 0xE0000000 up, the host offset is 0x1000 more than the guest address; one byte below, the
  // two are still equal.
  EXPECT_EQ(Memory::HostOffset(0xE0000000), 0xE0001000ull);
  EXPECT_EQ(Memory::HostOffset(0xDFFFFFFF), 0xDFFFFFFFull);
  // The block ends at kBlockSize: a commit that starts there fails, and a range that crosses the
  // end is not committed.
  EXPECT_FALSE(memory.CommitRange(Memory::kBlockSize, 1));
  EXPECT_FALSE(memory.IsRangeCommitted(Memory::kBlockSize - 1, 2));
}

TEST(KernelStateTest, TerminateTitleRunsTheHooksOnce) {
  KernelState state(nullptr);
  int runs = 0;
  state.AddTerminateHook([&] { ++runs; });
  EXPECT_FALSE(state.IsTitleTerminating());
  state.TerminateTitle();
  state.TerminateTitle();
  EXPECT_TRUE(state.IsTitleTerminating());
  EXPECT_EQ(runs, 1);
}

TEST(AchievementManagerTest, CallbacksHearUnlocksUntilUnregistered) {
  AchievementManager manager;
  manager.SetAchievements({{7, "First", "Win once", 10, false}});
  std::vector<AchievementEvent> events;
  uint64_t id = manager.RegisterNotificationCallback([&](const AchievementEvent& e) { events.push_back(e); });
  EXPECT_NE(id, 0u);
  // Unlock answers true for the call that unlocks; a repeat or an unknown id answers false and
  // raises no event, so events holds one entry at the end.
  EXPECT_TRUE(manager.Unlock(7, 0x1234));
  EXPECT_FALSE(manager.Unlock(7, 0x1234));  // once
  EXPECT_FALSE(manager.Unlock(8, 0x1234));  // unknown
  manager.UnregisterCallback(id);
  manager.SetAchievements({{9, "Second", "", 5, false}});
  manager.Unlock(9, 0x1234);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].achievementId, 7u);
  EXPECT_EQ(events[0].titleId, 0x1234u);
  EXPECT_EQ(events[0].name, "First");
  EXPECT_TRUE(manager.achievements()[0].unlocked);
}

}  // namespace
