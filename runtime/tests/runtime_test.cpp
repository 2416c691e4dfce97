/*
 * Checks the path from an image file to a launchable guest thread: header parsing, console path
 * mapping, function lookup, guest memory, and the Runtime that joins them. The Runtime tests
 * follow the order the code needs, Setup, then LoadXexImage, then PrepareModuleLaunch, and also
 * call steps too early or twice to see them fail. Images come from a fixture writer whose fields
 * are changed one at a time, and their entry point is matched against a small table of empty
 * functions. The last tests cover the terminate hooks and achievement callbacks.
 */
#include "runtime/runtime.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "runtime/kernel_state.h"
#include "runtime/memory.h"
#include "runtime/status.h"
#include "runtime/xapi/xapi_types.h"
#include "tools/fixtures/xex_writer.h"

namespace {

using namespace zorn;

void EntryA(PPCContext&, uint8_t*) {}
void EntryB(PPCContext&, uint8_t*) {}

// The zero address with a null function ends the table. Lookups walk up to it and the count leaves
// it out, so it must stay last.
const GuestFunctionEntry kTable[] = {
    {fixtures::kSampleEntryPoint, &EntryA},
    {fixtures::kSampleEntryPoint + 0x40, &EntryB},
    {0, nullptr},
};

// The 0x10000 bytes from the sample image base are the range that a test below expects Setup to
// have committed.
PPCImageInfo TestImage() {
  return PPCImageInfo{
      fixtures::kSampleEntryPoint, 0x1000, fixtures::kSampleImageBase, 0x10000, kTable, false, nullptr, 0};
}

// Removes what an earlier run left before creating the folder. LoadFailures depends on this: its
// first load after Setup must find no default.xex.
std::filesystem::path FreshFolder(const std::string& name) {
  std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

TEST(XexHeaderTest, WellFormedImageGivesTitleIdAndEntryPoint) {
  std::vector<uint8_t> bytes = fixtures::WriteXex();
  XexImageHeader header;
  ASSERT_EQ(ParseXexHeader(bytes.data(), bytes.size(), &header), kStatusSuccess);
  EXPECT_EQ(header.titleId, fixtures::kSampleTitleId);
  EXPECT_EQ(header.entryPoint, fixtures::kSampleEntryPoint);
  EXPECT_EQ(header.imageBase, fixtures::kSampleImageBase);
}

TEST(XexHeaderTest, WithoutExecutionInfoTheTitleIdIsZero) {
  fixtures::XexFixture f;
  f.withExecutionInfo = false;
  std::vector<uint8_t> bytes = fixtures::WriteXex(f);
  XexImageHeader header;
  ASSERT_EQ(ParseXexHeader(bytes.data(), bytes.size(), &header), kStatusSuccess);
  EXPECT_EQ(header.titleId, 0u);
}

TEST(XexHeaderTest, MalformedImagesFail) {
  struct Case {
    const char* what;
    fixtures::XexFixture fixture;
  };
  std::vector<Case> cases;
  // Each case starts from a default, well-formed fixture and changes one thing, so a failure
  // points at the check for that one field.
  auto add = [&](const char* what, auto&& tweak) {
    fixtures::XexFixture f;
    tweak(f);
    cases.push_back({what, f});
  };
  add("bad magic", [](auto& f) { f.magicOverride = 0x58455831; });
  add("shorter than the fixed header", [](auto& f) { f.truncateTo = 20; });
  add("header count past the header", [](auto& f) { f.headerCountOverride = 1000; });
  // Multiplied by an entry size above one, this count no longer fits in 32 bits, so a bounds check
  // computed in 32 bits could wrap and let it through.
  add("huge header count", [](auto& f) { f.headerCountOverride = 0xFFFFFFFF; });
  add("header size past the file", [](auto& f) { f.headerSizeOverride = 0x100000; });
  add("security info past the file", [](auto& f) { f.securityOffsetOverride = 0x7FFFFFF0; });
  // Close enough to the top of the 32-bit range that adding a size wraps: 0xFFFFFFF0 + 0x10 is 0.
  add("execution info past the file", [](auto& f) { f.executionInfoOffsetOverride = 0xFFFFFFF0; });
  add("file cut inside the records", [](auto& f) { f.truncateTo = 0x40; });
  add("no entry point", [](auto& f) { f.withEntryPoint = false; });
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = fixtures::WriteXex(c.fixture);
    // The parser accepts a null result pointer, for a caller that needs just the status.
    uint32_t status = ParseXexHeader(bytes.data(), bytes.size(), nullptr);
    EXPECT_TRUE(StatusFailed(status)) << c.what;
  }
  EXPECT_TRUE(StatusFailed(ParseXexHeader(nullptr, 0, nullptr)));
}

TEST(ConsolePathTest, PrefixesAndBackslashes) {
  struct Case {
    const char* console;
    const char* relative;
  };
  // A prefix is dropped only when it matches exactly, backslash included, so "game:" alone stays a
  // plain name. Backslashes turn into slashes whether or not a prefix was dropped.
  const Case cases[] = {
      {"game:\\default.xex", "default.xex"},
      {"d:\\default.xex", "default.xex"},
      {"default.xex", "default.xex"},
      {"game:\\media\\sub\\file.bin", "media/sub/file.bin"},
      {"GAME:\\default.xex", "GAME:/default.xex"},  // exact lower case only
      {"D:\\x", "D:/x"},
      {"game:", "game:"},
      {"d:", "d:"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ConsolePathToHost("/root", c.console), std::filesystem::path("/root") / c.relative)
        << c.console;
}

// Lookup needs the exact start address: an address 4 past an entry finds nothing, though it lies
// before the next entry. Address 0 must not return a match from the closing entry, and a null
// table finds nothing.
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
  // Committing works in whole pages: asking for 0x100 bytes commits the full page, and the range
  // one byte longer than the page is not committed.
  ASSERT_TRUE(memory.Commit(0x82000000, 0x100));
  EXPECT_TRUE(memory.IsRangeCommitted(Memory::HostOffset(0x82000000), Memory::kPageSize));
  EXPECT_FALSE(memory.IsRangeCommitted(Memory::HostOffset(0x82000000), Memory::kPageSize + 1));
  uint8_t* p = memory.TranslateVirtual(0x82000010);
  p[0] = 0x5A;
  EXPECT_EQ(memory.virtual_membase()[0x82000010], 0x5A);
  EXPECT_TRUE(memory.ContainsCommitted(p, 16));
  // p is 0x10 into the committed page, so p - 0x20 is 0x81FFFFF0 and its 16 bytes end just below
  // that page.
  EXPECT_FALSE(memory.ContainsCommitted(p - 0x20, 16));
  EXPECT_FALSE(memory.ContainsCommitted(&memory, 1));
  // From guest address 0xE0000000 up, the host offset is 0x1000 higher than the guest address. One
  // byte lower, the two are still equal.
  EXPECT_EQ(Memory::HostOffset(0xE0000000), 0xE0001000ull);
  EXPECT_EQ(Memory::HostOffset(0xDFFFFFFF), 0xDFFFFFFFull);
  // Ranges may not leave the block: the first starts at its end, the second begins on its last
  // byte and runs one past it.
  EXPECT_FALSE(memory.CommitRange(Memory::kBlockSize, 1));
  EXPECT_FALSE(memory.IsRangeCommitted(Memory::kBlockSize - 1, 2));
}

TEST(MemoryTest, GuestCrtHeap) {
  Memory memory;
  // The size is in MiB and must be from 1 to kGuestCrtHeapMaxMb. For the accepted 16, the
  // committed range is 16 << 20, or 16,777,216 bytes.
  EXPECT_FALSE(InitHeap(0, &memory));
  EXPECT_FALSE(InitHeap(kGuestCrtHeapMaxMb + 1, &memory));
  EXPECT_FALSE(InitHeap(16, nullptr));
  ASSERT_TRUE(InitHeap(16, &memory));
  EXPECT_TRUE(memory.IsRangeCommitted(kGuestCrtHeapBase, 16u << 20));
}

TEST(RuntimeTest, SetupHandsTheRootsToTheConsoleApi) {
  Runtime runtime("/g", "/u", "/up", "/c", "/m");
  bool initialised = false;
  RuntimeConfig config;
  // Runs inside Setup, when the runtime can already hand out its kernel state. Both references
  // must be the runtime's own objects, not copies.
  config.kernelInitializer = [&](Runtime& r, KernelState& k) {
    initialised = &r == &runtime && &k == runtime.kernel_state();
  };
  ASSERT_EQ(runtime.Setup(TestImage(), std::move(config)), kStatusSuccess);
  EXPECT_TRUE(initialised);
  zorn::xapi::XapiRoots roots = zorn::xapi::Roots();
  EXPECT_EQ(roots.gameData, "/g");
  EXPECT_EQ(roots.userData, "/u");
  EXPECT_EQ(roots.updateData, "/up");
  EXPECT_EQ(roots.cache, "/c");
  EXPECT_EQ(roots.metadata, "/m");
  ASSERT_NE(runtime.memory(), nullptr);
  EXPECT_TRUE(runtime.memory()->IsRangeCommitted(fixtures::kSampleImageBase, 0x10000));
  // Setup succeeds once for a Runtime; a second call fails even with a valid image.
  EXPECT_TRUE(StatusFailed(runtime.Setup(TestImage(), RuntimeConfig())));
}

TEST(RuntimeTest, SetupNeedsAFunctionTable) {
  Runtime runtime("/g", "", "", "", "");
  PPCImageInfo image = TestImage();
  image.functionTable = nullptr;
  EXPECT_TRUE(StatusFailed(runtime.Setup(image, RuntimeConfig())));
}

TEST(RuntimeTest, LoadsTheEntryImageAndPreparesItsThread) {
  std::filesystem::path dir = FreshFolder("runtime_load");
  ASSERT_TRUE(fixtures::WriteXexFile(dir / "default.xex"));
  Runtime runtime(dir, "", "", "", "");
  ASSERT_EQ(runtime.Setup(TestImage(), RuntimeConfig()), kStatusSuccess);
  // With Setup done but no image loaded there is no entry point to launch, so the result is an
  // empty reference.
  EXPECT_FALSE(runtime.PrepareModuleLaunch());
  ASSERT_EQ(runtime.LoadXexImage("game:\\default.xex"), kStatusSuccess);
  EXPECT_EQ(runtime.kernel_state()->title_id(), fixtures::kSampleTitleId);
  ObjectRef<XThread> thread = runtime.PrepareModuleLaunch();
  ASSERT_TRUE(thread);
  EXPECT_FALSE(thread->IsEnded());
}

TEST(RuntimeTest, LoadFailures) {
  std::filesystem::path dir = FreshFolder("runtime_load_fail");
  Runtime runtime(dir, "", "", "", "");
  EXPECT_TRUE(StatusFailed(runtime.LoadXexImage("game:\\default.xex")));  // before Setup
  ASSERT_EQ(runtime.Setup(TestImage(), RuntimeConfig()), kStatusSuccess);
  // A missing file and a malformed one give different statuses, and after both failures the title
  // id is still 0.
  EXPECT_EQ(runtime.LoadXexImage("game:\\default.xex"), kStatusObjectNameNotFound);
  fixtures::XexFixture bad;
  bad.magicOverride = 0;
  ASSERT_TRUE(fixtures::WriteXexFile(dir / "default.xex", bad));
  EXPECT_EQ(runtime.LoadXexImage("game:\\default.xex"), kStatusInvalidImageFormat);
  EXPECT_EQ(runtime.kernel_state()->title_id(), 0u);
}

TEST(RuntimeTest, EntryPointOutsideTheTableGivesNoThread) {
  std::filesystem::path dir = FreshFolder("runtime_no_entry");
  fixtures::XexFixture f;
  // 8 past the first entry falls between the table's two addresses. The image itself is well
  // formed, so loading succeeds and the mismatch shows only when the launch is prepared.
  f.entryPoint = fixtures::kSampleEntryPoint + 8;
  ASSERT_TRUE(fixtures::WriteXexFile(dir / "default.xex", f));
  Runtime runtime(dir, "", "", "", "");
  ASSERT_EQ(runtime.Setup(TestImage(), RuntimeConfig()), kStatusSuccess);
  ASSERT_EQ(runtime.LoadXexImage("game:\\default.xex"), kStatusSuccess);
  EXPECT_FALSE(runtime.PrepareModuleLaunch());
}

// The second TerminateTitle must not run the hook again, so a hook may release things that can be
// released only once.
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
  EXPECT_TRUE(manager.Unlock(7, 0x1234));
  EXPECT_FALSE(manager.Unlock(7, 0x1234));  // once
  EXPECT_FALSE(manager.Unlock(8, 0x1234));  // unknown
  // Achievement 9 is unlocked after this, so finding a single event at the end proves that the
  // callback is no longer called.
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
