/*
 * Takes a runtime from fabricated images to a guest thread: raw header bytes go through
 * ParseXexHeader, whole files through Setup, LoadXexImage and PrepareModuleLaunch, in that order.
 * A fixture starts as a well-formed image, and the failure tests bend a field of it. The load
 * tests write the image into a temporary folder that serves as the game data root, where the guest
 * path game:\default.xex finds it. Setup also publishes the roots to process-wide state in
 * zorn::xapi.
 */
#include "runtime/host/runtime.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "runtime/kernel_state.h"
#include "runtime/memory.h"
#include "runtime/status.h"
#include "runtime/tests/sample_guest_table.h"
#include "runtime/xapi/xachievement.h"
#include "runtime/xapi/xapi_types.h"
#include "tools/fixtures/achievement_table_writer.h"
#include "tools/fixtures/xex_writer.h"

namespace {

using namespace zorn;

using sample_guest::kTable;

// The 0x10000 bytes from the image base are the range that SetupHandsTheRootsToTheConsoleApi
// expects to be committed, so the two have to change together.
PPCImageInfo TestImage() {
  return PPCImageInfo{
      fixtures::kSampleEntryPoint, 0x1000, fixtures::kSampleImageBase, 0x10000, kTable, false, nullptr, 0};
}

// Deleting first matters because the temporary directory can survive a run, and LoadFailures needs
// default.xex to be absent at first. Callers pass different names, since a shared one would let a
// test wipe another's files.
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
  // Each case begins with a fresh default fixture, so its image has a single defect and a failure
  // can be put down to it.
  auto add = [&](const char* what, auto&& tweak) {
    fixtures::XexFixture f;
    tweak(f);
    cases.push_back({what, f});
  };
  add("bad magic", [](auto& f) { f.magicOverride = 0x58455831; });
  add("shorter than the fixed header", [](auto& f) { f.truncateTo = 20; });
  add("header count past the header", [](auto& f) { f.headerCountOverride = 1000; });
  // Multiplied by an entry size of two or more, this count no longer fits in 32 bits, so it has to
  // be bounded before a table size is computed.
  add("huge header count", [](auto& f) { f.headerCountOverride = 0xFFFFFFFF; });
  add("header size past the file", [](auto& f) { f.headerSizeOverride = 0x100000; });
  add("security info past the file", [](auto& f) { f.securityOffsetOverride = 0x7FFFFFF0; });
  // Adding 16 to this offset in 32 bits gives 0, so a check of the form offset + size <= file size
  // could be fooled by the wrap.
  add("execution info past the file", [](auto& f) { f.executionInfoOffsetOverride = 0xFFFFFFF0; });
  add("file cut inside the records", [](auto& f) { f.truncateTo = 0x40; });
  add("no entry point", [](auto& f) { f.withEntryPoint = false; });
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = fixtures::WriteXex(c.fixture);
    uint32_t status = ParseXexHeader(bytes.data(), bytes.size(), nullptr);
    EXPECT_TRUE(StatusFailed(status)) << c.what;
  }
  EXPECT_TRUE(StatusFailed(ParseXexHeader(nullptr, 0, nullptr)));
}

TEST(MemoryTest, GuestCrtHeap) {
  Memory memory;
  // The refused calls must leave the object usable, as the valid one below runs on the same
  // memory.
  EXPECT_FALSE(InitHeap(0, &memory));
  EXPECT_FALSE(InitHeap(kGuestCrtHeapMaxMb + 1, &memory));
  EXPECT_FALSE(InitHeap(16, nullptr));
  ASSERT_TRUE(InitHeap(16, &memory));
  EXPECT_TRUE(memory.IsRangeCommitted(kGuestCrtHeapBase, 16u << 20));
}

TEST(RuntimeTest, SetupHandsTheRootsToTheConsoleApi) {
  Runtime runtime(HostRoots{"/g", "/u", "/up", "/c", "/m"});
  bool initialised = false;
  RuntimeConfig config;
  config.kernelInitializer = [&](Runtime& r, KernelState& k) {
    // Comparing addresses shows that the hook gets this very runtime, and that kernel_state()
    // already returns the new kernel while Setup is still running.
    initialised = &r == &runtime && &k == runtime.kernel_state();
  };
  ASSERT_EQ(runtime.Setup(TestImage(), std::move(config)), kStatusSuccess);
  EXPECT_TRUE(initialised);
  HostRoots roots = zorn::xapi::Roots();
  EXPECT_EQ(roots.gameData, "/g");
  EXPECT_EQ(roots.userData, "/u");
  EXPECT_EQ(roots.updateData, "/up");
  EXPECT_EQ(roots.cache, "/c");
  EXPECT_EQ(roots.metadata, "/m");
  ASSERT_NE(runtime.memory(), nullptr);
  EXPECT_TRUE(runtime.memory()->IsRangeCommitted(fixtures::kSampleImageBase, 0x10000));
  // A runtime can be set up only once; the second call fails even with a valid image.
  EXPECT_TRUE(StatusFailed(runtime.Setup(TestImage(), RuntimeConfig())));
}

TEST(RuntimeTest, SetupNeedsAFunctionTable) {
  Runtime runtime(HostRoots{"/g", "", "", "", ""});
  PPCImageInfo image = TestImage();
  image.functionTable = nullptr;
  EXPECT_TRUE(StatusFailed(runtime.Setup(image, RuntimeConfig())));
}

TEST(RuntimeTest, LoadsTheEntryImageAndPreparesItsThread) {
  std::filesystem::path dir = FreshFolder("runtime_load");
  ASSERT_TRUE(fixtures::WriteXexFile(dir / "default.xex"));
  Runtime runtime(HostRoots{dir, "", "", "", ""});
  ASSERT_EQ(runtime.Setup(TestImage(), RuntimeConfig()), kStatusSuccess);
  EXPECT_FALSE(runtime.PrepareModuleLaunch());
  ASSERT_EQ(runtime.LoadXexImage("game:\\default.xex"), kStatusSuccess);
  EXPECT_EQ(runtime.kernel_state()->title_id(), fixtures::kSampleTitleId);
  ObjectRef<XThread> thread = runtime.PrepareModuleLaunch();
  ASSERT_TRUE(thread);
  EXPECT_FALSE(thread->IsEnded());
}

// The image's load gives the kernel the title's achievements from the table
// beside it, marked where a local user's folder holds one; an award marks
// it there too.
TEST(RuntimeTest, TheImageLoadGivesTheKernelTheTitlesAchievements) {
  xapi::ResetAchievementsForTests();
  std::filesystem::path dir = FreshFolder("runtime_achievements");
  ASSERT_TRUE(fixtures::WriteXexFile(dir / "default.xex"));
  std::ofstream(dir / xapi::kTitleAchievementsFileName) << fixtures::WriteAchievementTable(
      {{1, 10, "First", "Win once"}, {2, 20, "Second", ""}, {3, 5, "Third", ""}});
  std::filesystem::create_directories(dir / "user" / "profile");
  std::ofstream(dir / "user" / "profile" / "user1.achievements") << "3\n";
  {
    Runtime runtime(HostRoots{dir, dir / "user", "", "", ""});
    ASSERT_EQ(runtime.Setup(TestImage(), RuntimeConfig()), kStatusSuccess);
    ASSERT_EQ(runtime.LoadXexImage("game:\\default.xex"), kStatusSuccess);
    AchievementManager* manager = runtime.kernel_state()->achievement_manager();
    // Collects ids in the manager's order, which is the table's, so after the award the result is
    // {1, 3} and not the order of unlocking, 3 then 1.
    const auto unlocked = [&] {
      std::vector<uint32_t> ids;
      for (const Achievement& a : manager->achievements())
        if (a.unlocked) ids.push_back(a.id);
      return ids;
    };
    ASSERT_EQ(manager->achievements().size(), 3u);
    EXPECT_EQ(manager->achievements()[1].name, "Second");
    EXPECT_EQ(unlocked(), std::vector<uint32_t>{3});
    ASSERT_EQ(xapi::AwardAchievements(0, {1}), std::vector<uint32_t>{1});
    EXPECT_EQ(unlocked(), (std::vector<uint32_t>{1, 3}));
  }
  // The runtime gone, an award tells nobody.
  EXPECT_EQ(xapi::AwardAchievements(2, {2}), std::vector<uint32_t>{2});
  xapi::ResetAchievementsForTests();
  xapi::SetRoots({});
}

// One runtime goes through the failures in turn: no Setup yet, then no file, then a file with a
// wrong magic number, the last two told apart by their status. A failed load leaves the runtime
// able to try again and the title id at 0.
TEST(RuntimeTest, LoadFailures) {
  std::filesystem::path dir = FreshFolder("runtime_load_fail");
  Runtime runtime(HostRoots{dir, "", "", "", ""});
  EXPECT_TRUE(StatusFailed(runtime.LoadXexImage("game:\\default.xex")));  // before Setup
  ASSERT_EQ(runtime.Setup(TestImage(), RuntimeConfig()), kStatusSuccess);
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
  // No function in the table starts eight bytes past the sample entry point. The load succeeds all
  // the same; only preparing the thread finds out.
  f.entryPoint = fixtures::kSampleEntryPoint + 8;
  ASSERT_TRUE(fixtures::WriteXexFile(dir / "default.xex", f));
  Runtime runtime(HostRoots{dir, "", "", "", ""});
  ASSERT_EQ(runtime.Setup(TestImage(), RuntimeConfig()), kStatusSuccess);
  ASSERT_EQ(runtime.LoadXexImage("game:\\default.xex"), kStatusSuccess);
  EXPECT_FALSE(runtime.PrepareModuleLaunch());
}

}  // namespace
