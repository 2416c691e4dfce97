/*
 * Checks the time calls against a replaceable clock, then two allocators: blocks inside a physical
 * window of fixed size, and library memory whose routines can be swapped. The clock source, the
 * window and the installed routines are process-wide, so the tests put the defaults back when they
 * are done. The window can be resized only while no block is out, which fixes the order of the
 * frees at the end of its test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "runtime/xapi/xmemory.h"
#include "runtime/xapi/xtime.h"

namespace {

// A clock that stands still until a test changes `counter` or `ticks` through its shared pointer.
// `ticks` starts 16 below the 32-bit limit so that a small step wraps it.
class FakeClock : public zorn::xapi::ClockSource {
 public:
  uint64_t PerformanceCounter() override { return counter; }
  uint64_t PerformanceFrequency() override { return 1000; }
  uint32_t TickCount() override { return ticks; }
  // SYSTEMTIME puts the day of the week before the day, so 4 is the weekday and 17 the date. Local
  // time is one hour ahead, which would expose a mix-up of the two.
  SYSTEMTIME SystemTime() override { return {2026, 12, 4, 17, 21, 5, 9, 250}; }
  SYSTEMTIME LocalTime() override { return {2026, 12, 4, 17, 22, 5, 9, 250}; }
  uint64_t counter = 123456789012ull;
  uint32_t ticks = 0xFFFFFFF0u;
};

TEST(XapiTime, ClockSourceFeedsEveryTimeCall) {
  auto fake = std::make_shared<FakeClock>();
  zorn::xapi::SetClockSource(fake);
  LARGE_INTEGER value;
  EXPECT_EQ(QueryPerformanceCounter(&value), TRUE);
  EXPECT_EQ(value.QuadPart, 123456789012ll);
  QueryPerformanceFrequency(&value);
  EXPECT_EQ(value.QuadPart, 1000);
  EXPECT_EQ(GetTickCount(), 0xFFFFFFF0u);
  // 0xFFFFFFF0 + 0x20 is 0x100000010, of which 32 bits keep 0x10.
  fake->ticks += 0x20;  // wraps on 32 bits
  EXPECT_EQ(GetTickCount(), 0x10u);
  SYSTEMTIME utc{}, local{};
  GetSystemTime(&utc);
  GetLocalTime(&local);
  EXPECT_EQ(utc.wYear, 2026);
  EXPECT_EQ(utc.wDayOfWeek, 4);
  EXPECT_EQ(utc.wHour, 21);
  EXPECT_EQ(local.wHour, 22);
  // Null brings the host clock back; otherwise later tests would read the fake one.
  zorn::xapi::SetClockSource(nullptr);
}

TEST(XapiTime, HostClockMovesForward) {
  zorn::xapi::SetClockSource(nullptr);
  LARGE_INTEGER a, b, f;
  QueryPerformanceFrequency(&f);
  EXPECT_GT(f.QuadPart, 0);
  QueryPerformanceCounter(&a);
  QueryPerformanceCounter(&b);
  // Equal is allowed, since two readings can fall into the same tick.
  EXPECT_GE(b.QuadPart, a.QuadPart);
  SYSTEMTIME now{};
  GetSystemTime(&now);
  EXPECT_GE(now.wYear, 2024);
  EXPECT_GE(now.wMonth, 1);
  EXPECT_LE(now.wMonth, 12);
  EXPECT_LE(now.wDayOfWeek, 6);
}

TEST(XapiPhysicalMemory, BlocksLieInsideTheAskedWindow) {
  using namespace zorn::xapi;
  const uintptr_t top = 0x1FC00000;
  // The window from 0x1FBD0000 to 0x1FC00000 is exactly as large as the block, so only one address
  // is possible.
  void* a = XPhysicalAlloc(0x30000, top - 0x30000, top, 0x10000, PAGE_READWRITE);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(PhysicalAddressOf(a), top - 0x30000);
  EXPECT_EQ(XPhysicalSize(a), 0x30000u);
  EXPECT_EQ(PhysicalPointer(top - 0x30000), a);
  // The same window is taken now; a window below it is not.
  EXPECT_EQ(XPhysicalAlloc(0x10000, top - 0x30000, top, 0x10000, PAGE_READWRITE), nullptr);
  // The 0x10000 aligns the address but does not round the size, which stays 0x1000.
  void* b = XPhysicalAlloc(0x1000, 0, ~uintptr_t(0), 0x10000, PAGE_READWRITE);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(PhysicalAddressOf(b) % 0x10000, 0u);
  EXPECT_EQ(XPhysicalSize(b), 0x1000u);
  // Dirties the block, so that the zero read after it is given out again proves that it was
  // cleared.
  std::memset(a, 0x5A, 0x30000);
  XPhysicalFree(a);
  // A freed pointer no longer names a block and has size 0.
  EXPECT_EQ(XPhysicalSize(a), 0u);
  // Freed space is given out again, zeroed.
  void* c = XPhysicalAlloc(0x30000, top - 0x30000, top, 0x10000, PAGE_READWRITE);
  ASSERT_EQ(c, a);
  EXPECT_EQ(static_cast<uint8_t*>(c)[0x1234], 0);
  // Larger than the window, or outside it: nothing.
  EXPECT_EQ(XPhysicalAlloc(PhysicalWindowSize() + 1, 0, ~uintptr_t(0), 0, 0), nullptr);
  EXPECT_EQ(XPhysicalAlloc(0x1000, PhysicalWindowSize(), ~uintptr_t(0), 0, 0), nullptr);
  int local = 0;
  XPhysicalFree(&local);                                    // not a block: ignored
  EXPECT_FALSE(ConfigurePhysicalMemory(size_t(64) << 20));  // blocks are out
  XPhysicalFree(b);
  XPhysicalFree(c);
  EXPECT_EQ(PhysicalBytesInUse(), 0u);
  // 64 MiB end at 0x4000000, far below `top`, so the request after this one cannot be met.
  EXPECT_TRUE(ConfigurePhysicalMemory(size_t(64) << 20));
  EXPECT_EQ(PhysicalWindowSize(), size_t(64) << 20);
  EXPECT_EQ(XPhysicalAlloc(0x1000, top - 0x1000, top, 0, 0), nullptr);  // beyond the smaller window
  EXPECT_TRUE(ConfigurePhysicalMemory(kDefaultPhysicalWindowBytes));
}

TEST(XapiLibraryMemory, DefaultRoutinesAlignZeroAndSize) {
  const DWORD physical = XMemAttributes(0x97, 13, 0, true, true);
  auto* p = static_cast<uint8_t*>(XMemAlloc(100, physical));
  ASSERT_NE(p, nullptr);
  // The second argument of XMemAttributes is a power of two: 13 asks for 8192-byte alignment. An
  // exponent of 0 still gives 16 bytes, as the block further down shows.
  EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 8192, 0u);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(p[i], 0);
  EXPECT_GE(XMemSize(p, physical), 100u);
  XMemFree(p, physical);
  void* v = XMemAlloc(0, 0);  // size 0 still gets a block
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(v) % 16, 0u);
  XMemFree(v, 0);
  XMemFree(nullptr, 0);
  EXPECT_EQ(XMemSize(nullptr, 0), 0u);
}

struct SeenCall {
  char what;
  DWORD attributes;
};
// The routines are plain functions without a context argument, so they record their calls in a
// global, which a test clears before it counts.
std::vector<SeenCall> gSeen;
uint8_t gArena[64];
// Returns the same buffer whatever the size, so a block's address tells which routines served it.
// Requests must fit its 64 bytes.
void* ArenaAlloc(DWORD, DWORD attributes) {
  gSeen.push_back({'a', attributes});
  return gArena;
}
void ArenaFree(void*, DWORD attributes) { gSeen.push_back({'f', attributes}); }
DWORD ArenaSize(void*, DWORD attributes) {
  gSeen.push_back({'s', attributes});
  return sizeof(gArena);
}

TEST(XapiLibraryMemory, InstalledRoutinesTakeEveryCallUntilRemoved) {
  gSeen.clear();
  const XMemRoutines routines = {ArenaAlloc, ArenaFree, ArenaSize};
  XMemSetRoutines(&routines);
  const DWORD word = XMemAttributes(0x21, 2, 1, false, false);
  // 0x21 lands at bit 16, the 2 at bit 24 and the 1 at bit 28; the two false flags add nothing.
  EXPECT_EQ(word, 0x12210000u);
  void* block = XMemAlloc(10, word);
  EXPECT_EQ(block, gArena);
  EXPECT_EQ(XMemSize(block, word), 64u);
  XMemFree(block, word);
  ASSERT_EQ(gSeen.size(), 3u);
  EXPECT_EQ(gSeen[0].what, 'a');
  EXPECT_EQ(gSeen[1].what, 's');
  EXPECT_EQ(gSeen[2].what, 'f');
  for (const SeenCall& call : gSeen) EXPECT_EQ(call.attributes, word);

  // An incomplete set is not installed; null puts the defaults back.
  const XMemRoutines partial = {ArenaAlloc, nullptr, ArenaSize};
  // The complete set is still installed here, and the next block no longer comes from gArena: an
  // incomplete set also removes the one before it.
  XMemSetRoutines(&partial);
  void* host = XMemAlloc(10, 0);
  EXPECT_NE(host, gArena);
  XMemFree(host, 0);
  XMemSetRoutines(&routines);
  XMemSetRoutines(nullptr);
  // Emptied after the removal, so that any entry from here on would betray a call still reaching
  // the removed routines.
  gSeen.clear();
  void* again = XMemAlloc(10, 0);
  EXPECT_NE(again, gArena);
  XMemFree(again, 0);
  EXPECT_TRUE(gSeen.empty());
}

}  // namespace
