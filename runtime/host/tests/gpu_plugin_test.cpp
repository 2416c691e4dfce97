/*
 * Tests loading a GPU back end by name and variant, and the store of submitted guest frames. The
 * loading tests go from a real module, taken through Setup to its presenter and drawer, to names,
 * variants and folders that must give null. The frame test uses state reached through free
 * functions, so it resets that state at both ends.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "runtime/filesystem.h"
#include "runtime/guest_frame.h"
#include "runtime/host/gpu/graphics_system.h"
#include "runtime/host/tests/ui_test_context.h"
#include "runtime/host/ui/immediate_drawer.h"
#include "runtime/host/ui/presenter.h"
#include "runtime/status.h"

namespace zorn {
namespace {

TEST(GpuPluginTest, XenosLoadsFromTheProgramFolder) {
  // Checked first so that a module missing from the folder fails here, not as an unexplained null
  // from the loader.
  ASSERT_TRUE(std::filesystem::exists(GetExecutableFolder() / "libzorngpu-xenos.so"));
  auto system = LoadGpuPlugin("xenos", "any");
  ASSERT_NE(system, nullptr);
  EXPECT_EQ(system->name(), "xenos");
  EXPECT_EQ(system->presenter(), nullptr);  // before Setup

  ui::TestAppContext ctx;
  EXPECT_EQ(system->Setup(ctx), kStatusSuccess);
  ASSERT_NE(system->presenter(), nullptr);
  ASSERT_NE(system->provider(), nullptr);
  auto drawer = system->provider()->CreateImmediateDrawer();
  ASSERT_NE(drawer, nullptr);
  drawer->SetPresenter(system->presenter());
  EXPECT_EQ(drawer->presenter(), system->presenter());
  drawer->SetPresenter(nullptr);
  // Not attached to a window: nothing to read back.
  uint32_t w = 1, h = 1;
  EXPECT_TRUE(system->presenter()->ReadBackFrame(&w, &h).empty());
  // Both sizes start at 1, so reading 0 shows that the call wrote them.
  EXPECT_EQ(w, 0u);
  EXPECT_EQ(h, 0u);
}

TEST(GpuPluginTest, OtherNamesLoadNothing) {
  // Near misses of "xenos" by case, trailing space, path or full file name must fail too.
  for (const char* name : {"", "Xenos", "vulkan", "d3d12", "../xenos", "xenos ", "libzorngpu-xenos.so"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(LoadGpuPlugin(name, "any"), nullptr);
  }
}

TEST(GpuPluginTest, UnknownVariantLoadsNothing) { EXPECT_EQ(LoadGpuPlugin("xenos", "vulkan"), nullptr); }

TEST(GpuPluginTest, MissingModuleGivesNull) {
  // The process id keeps test processes running at once out of each other's folders.
  auto emptyFolder =
      std::filesystem::temp_directory_path() / ("gorvane-gpu-test-" + std::to_string(::getpid()));
  std::filesystem::create_directories(emptyFolder);
  EXPECT_EQ(LoadGpuPluginFrom(emptyFolder, "xenos", "any"), nullptr);
  std::filesystem::remove_all(emptyFolder);
}

TEST(GpuPluginTest, AFileThatIsNoModuleGivesNull) {
  auto folder = std::filesystem::temp_directory_path() / ("gorvane-gpu-bad-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  {
    std::FILE* f = std::fopen((folder / "libzorngpu-xenos.so").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("not a shared object", f);
    // Closing flushes the buffered text, so the loader meets a file with contents, not an empty
    // one.
    std::fclose(f);
  }
  EXPECT_EQ(LoadGpuPluginFrom(folder, "xenos", "any"), nullptr);
  std::filesystem::remove_all(folder);
}

TEST(GuestFrameTest, TheLatestSubmittedFrameWins) {
  ResetGuestFrames();
  EXPECT_FALSE(LatestGuestFrame().has_value());
  GuestFrame first;
  first.frameNumber = 1;
  first.clearColorArgb = 0xFF102030u;
  SubmitGuestFrame(first);
  // Copied from the first, so only the number and width tell the two apart.
  GuestFrame second = first;
  second.frameNumber = 2;
  second.viewportWidth = 640;
  SubmitGuestFrame(second);
  auto latest = LatestGuestFrame();
  ASSERT_TRUE(latest.has_value());
  EXPECT_EQ(latest->frameNumber, 2u);
  EXPECT_EQ(latest->viewportWidth, 640u);
  ResetGuestFrames();
  EXPECT_FALSE(LatestGuestFrame().has_value());
}

}  // namespace
}  // namespace zorn
