// The shell's start-up rules: paths, logging, runtime construction and its
// failures, presentation, binds, overlays and window events.
#include <cstdlib>
#include <fstream>

#include "engine/core/log_lines.h"
#include "engine/engine_clock.h"
#include "engine/frame_timing.h"
#include "runtime/frame_stats.h"
#include "runtime/host/gpu/graphics_system.h"
#include "runtime/host/ui/binds.h"
#include "runtime/host/ui/debug_overlay_dialog.h"
#include "runtime/kernel_state.h"
#include "runtime/runtime_flags.h"
#include "runtime/status.h"
#include "runtime/xapi/xapi_types.h"
#include "runtime/xapi/xtest_frames.h"
#include "shell/gorvane_app.h"
#include "shell/gpu_plugin_flag.h"
#include "shell/shell_data.h"
#include "shell/tests/shell_test_support.h"
#include "title/tests/boot_only_table.h"
#include "title/title_entry.h"
#include "tools/fixtures/xex_writer.h"

namespace {

using namespace zorn;
using shell_test::ShellTest;
using shell_test::TestApp;

// Each root comes from its own flag, and an empty flag falls back by rule. User data becomes the
// user folder plus the app name, and cache becomes "cache" under whichever user data root was
// chosen. Game data, update data and metadata stay empty. The configuration file sits beside the
// executable whatever the flags say.
TEST(ShellRulesTest, FlagsToPaths) {
  struct Case {
    const char* gameData;
    const char* userData;
    const char* updateData;
    const char* cache;
    const char* metadata;
    PathConfig expected;
  };
  // The second row separates the two fallbacks: with user data "/u" and no cache flag the cache is
  // "/u/cache", not "/user/gorvane/cache". The last row shows that a relative root is passed
  // through as written rather than made absolute.
  const Case cases[] = {
      {"", "", "", "", "", {{"", "/user/gorvane", "", "/user/gorvane/cache", ""}, "/exe/gorvane.toml"}},
      {"/g", "/u", "", "", "", {{"/g", "/u", "", "/u/cache", ""}, "/exe/gorvane.toml"}},
      {"/g", "", "/up", "/c", "/m", {{"/g", "/user/gorvane", "/up", "/c", "/m"}, "/exe/gorvane.toml"}},
      {"rel/g", "/u", "/up", "/c", "/m", {{"rel/g", "/u", "/up", "/c", "/m"}, "/exe/gorvane.toml"}},
  };
  for (const Case& c : cases) {
    cvar::SetFlagByName("game_data_root", c.gameData);
    cvar::SetFlagByName("user_data_root", c.userData);
    cvar::SetFlagByName("update_data_root", c.updateData);
    cvar::SetFlagByName("cache_root", c.cache);
    cvar::SetFlagByName("metadata_root", c.metadata);
    PathConfig p = BuildPathConfig("/exe", "/user", "gorvane");
    EXPECT_EQ(p.roots.gameData, c.expected.roots.gameData);
    EXPECT_EQ(p.roots.userData, c.expected.roots.userData);
    EXPECT_EQ(p.roots.updateData, c.expected.roots.updateData);
    EXPECT_EQ(p.roots.cache, c.expected.roots.cache);
    EXPECT_EQ(p.roots.metadata, c.expected.roots.metadata);
    EXPECT_EQ(p.configFile, c.expected.configFile);
  }
  // Flags are process-wide, so the roots of the last case would otherwise leak into later tests,
  // which count on empty ones.
  for (const char* name :
       {"game_data_root", "user_data_root", "update_data_root", "cache_root", "metadata_root"})
    cvar::SetFlagByName(name, "");
}

// The comparison is exact: a different case or a trailing space keeps "info " or "INFO" as it is,
// and verbose leaves every other level in the table alone, even the empty one. Nothing is
// normalised on the way through.
TEST(ShellRulesTest, LogVerboseTurnsOnlyExactInfoIntoTrace) {
  struct Case {
    const char* level;
    bool verbose;
    const char* expected;
  };
  const Case cases[] = {{"info", true, "trace"},  {"info", false, "info"},  {"INFO", true, "INFO"},
                        {"Info", true, "Info"},   {"debug", true, "debug"}, {"", true, ""},
                        {"info ", true, "info "}, {"warn", false, "warn"}};
  for (const Case& c : cases) EXPECT_EQ(EffectiveLogLevel(c.level, c.verbose), c.expected) << c.level;
}

// Logical size is physical * 96 / dpi, with a dpi of 0 read as 96. Fractions go up in these cases:
// 1281 at 192 is 640.5 and gives 641, 100 at 144 is 66.67 and gives 67, and 1 at 1000 is 0.096 and
// still gives 1, so a visible pixel never becomes nothing. 0xFFFFFFFF at 96 must come back
// unchanged, which a product kept in 32 bits would not manage.
TEST(ShellRulesTest, DpiAndResizeMaths) {
  struct Case {
    uint32_t physical;
    uint32_t dpi;
    uint32_t logical;
  };
  const Case cases[] = {{1280, 0, 1280},
                        {1280, 96, 1280},
                        {1280, 192, 640},
                        {1281, 192, 641},
                        {100, 144, 67},
                        {0, 144, 0},
                        {0xFFFFFFFF, 96, 0xFFFFFFFF},
                        {1, 1000, 1}};
  for (const Case& c : cases)
    EXPECT_EQ(PhysicalToLogical(c.physical, c.dpi), c.logical) << c.physical << "@" << c.dpi;
  EXPECT_EQ(DpiScale(0), 1.0f);
  EXPECT_EQ(DpiScale(96), 1.0f);
  EXPECT_EQ(DpiScale(144), 1.5f);
  EXPECT_EQ(DpiScale(192), 2.0f);
}

// Three spellings switch fullscreen on, matched exactly and in lower case. Any other text in the
// table, including "on" and "yes " with its trailing space, means windowed rather than an error.
TEST(ShellRulesTest, FullscreenTexts) {
  struct Case {
    const char* text;
    bool fullscreen;
  };
  const Case cases[] = {{"1", true},     {"yes", true},   {"true", true},  {"Yes", false},
                        {"TRUE", false}, {"True", false}, {"0", false},    {"no", false},
                        {"on", false},   {"", false},     {"yes ", false}, {"11", false}};
  for (const Case& c : cases) EXPECT_EQ(FullscreenFromFlagText(c.text), c.fullscreen) << c.text;
}

TEST(ShellRulesTest, ImageDescriptionAndFunctionTable) {
  EXPECT_EQ(kGorvaneImageInfo.codeBase, 0x82080000u);
  EXPECT_EQ(kGorvaneImageInfo.codeSize, 0x39EC7Cu);
  EXPECT_EQ(kGorvaneImageInfo.imageBase, 0x82000000u);
  EXPECT_EQ(kGorvaneImageInfo.imageSize, 0x530000u);
  EXPECT_FALSE(kGorvaneImageInfo.guestCrtHeap);
  EXPECT_EQ(kGorvaneImageInfo.postSetupHook, nullptr);
  EXPECT_EQ(kGorvaneImageInfo.functionTable, GuestFunctionTable);
  // A lookup has to hit an entry's exact address. The address one instruction further on, four
  // bytes later, yields null instead of the nearest function before it.
  EXPECT_EQ(FindGuestFunction(GuestFunctionTable, 0x82080000), &TitleEntryPoint);
  EXPECT_EQ(FindGuestFunction(GuestFunctionTable, 0x82080004), nullptr);
  size_t count = GuestFunctionCount(GuestFunctionTable);
  // Entries must be non-zero, four-byte aligned, inside the code range and strictly ascending,
  // which also rules out duplicates. The end of the range is exclusive, and its sum is taken in 64
  // bits so that it cannot wrap.
  for (size_t i = 0; i < count; ++i) {
    EXPECT_NE(GuestFunctionTable[i].guest, 0u);
    EXPECT_EQ(GuestFunctionTable[i].guest % 4, 0u);
    EXPECT_GE(GuestFunctionTable[i].guest, kImageCodeBase);
    EXPECT_LT(GuestFunctionTable[i].guest, uint64_t(kImageCodeBase) + kImageCodeSize);
    if (i) {
      EXPECT_GT(GuestFunctionTable[i].guest, GuestFunctionTable[i - 1].guest);
    }
  }
  // The count leaves out the terminator, so indexing the table with it reads the closing entry,
  // whose address and host pointer are both zero. A new table needs that entry, as the table
  // carries no separate length.
  EXPECT_EQ(GuestFunctionTable[count].guest, 0u);
  EXPECT_EQ(GuestFunctionTable[count].host, nullptr);
}

TEST(ShellRulesTest, GpuPluginFlag) {
  cvar::SetFlagByName("gpu_plugin", "");
  EXPECT_EQ(*cvar::GetFlagValue("gpu_plugin"), "");
  // Without this marker the loop would pass silently if the flag were missing from the list.
  bool found = false;
  for (const cvar::FlagInfo& f : cvar::ListFlags()) {
    if (f.name != "gpu_plugin") continue;
    found = true;
    EXPECT_EQ(f.kind, 6);
    EXPECT_EQ(f.category, "GPU");
    EXPECT_EQ(f.description,
              "GPU emulation plugin to load at startup (e.g. 'xenos'); empty disables GPU emulation");
  }
  EXPECT_TRUE(found);
  // Starting at -1 means that the 0 expected below can only have been written by the callback, so
  // the check also proves that ModifyFlag found the flag and ran it.
  int32_t lifecycle = -1;
  cvar::ModifyFlag("gpu_plugin", [&](cvar::FlagEntry& e) { lifecycle = e.lifecycle; });
  EXPECT_EQ(lifecycle, 0);
  EXPECT_TRUE(cvar::SetFlagByName("gpu_plugin", "xenos"));
  // The value is read both through the flag's own storage and by name, so the two views have to
  // agree after a set by name.
  EXPECT_EQ(FLAGS_gpu_plugin_storage_(), "xenos");
  EXPECT_EQ(*cvar::GetFlagValue("gpu_plugin"), "xenos");
  cvar::SetFlagByName("gpu_plugin", "");
}

// Roots that end up empty get no log line, so only user data and cache follow the starting
// message, in that order. The whole list is compared, so an added debug message in this stretch of
// start-up makes the test fail.
TEST_F(ShellTest, NoFlagsLogOnlyUserDataAndCacheAfterStarting) {
  cvar::SetFlagByName("log_level", "debug");
  TestApp app(context);
  ASSERT_TRUE(app.SetupEnvironment());
  std::filesystem::path user = temp_ / "xdg" / "gorvane";
  EXPECT_EQ(app.roots().gameData, "");
  EXPECT_EQ(app.roots().userData, user);
  EXPECT_EQ(app.roots().cache, user / "cache");
  EXPECT_EQ(app.roots().updateData, "");
  EXPECT_EQ(app.roots().metadata, "");
  EXPECT_EQ(app.config_file().filename(), "gorvane.toml");
  std::vector<std::string> debug = Messages(app, spdlog::level::debug);
  std::vector<std::string> expected = {"gorvane starting", LOGLINE_ROOT_USER_DATA + user.string(),
                                       LOGLINE_ROOT_CACHE + (user / "cache").string()};
  EXPECT_EQ(debug, expected);
  EXPECT_EQ(CurrentLogFile(), temp_ / "test.log");
  app.OnDestroy();
}

TEST_F(ShellTest, ConfigFileIsLoadedAndNamedByItsFileName) {
  std::filesystem::path config = temp_ / "cfg" / "gorvane.toml";
  std::filesystem::create_directories(config.parent_path());
  std::ofstream(config) << "[GPU]\nswap_post_effect = \"none\"\n[log_categories]\ncore = \"debug\"\n";
  // The file's value can only be seen to arrive if no earlier run-time setting of the flag stands
  // in its way, so the record of where values came from is cleared before the application reads
  // the file.
  cvar::ResetSourcesForTesting();
  TestApp app(context);
  app.configFile = config;
  ASSERT_TRUE(app.SetupEnvironment());
  EXPECT_EQ(app.config_file(), config);
  EXPECT_EQ(FLAGS_swap_post_effect_storage_(), "none");
  std::vector<std::string> debug = Messages(app, spdlog::level::debug);
  ASSERT_FALSE(debug.empty());
  // The loaded file is reported before the starting message, and by file name only, although the
  // application was given a full path.
  EXPECT_EQ(debug[0], LOGLINE_LOADED_CONFIG "gorvane.toml");
  EXPECT_EQ(debug[1], "gorvane starting");  // the core category's level came from the file
  app.OnDestroy();
  // The value read from the file outlives the application, so it is replaced here for the tests
  // that follow.
  cvar::SetFlagByName("swap_post_effect", "fxaa");
}

TEST_F(ShellTest, LogVerboseMakesInfoTrace) {
  cvar::SetFlagByName("log_verbose", "true");
  TestApp app(context);
  ASSERT_TRUE(app.SetupEnvironment());
  // The level is read from the core category's logger itself, so the test covers the whole path
  // from the flag to the logger and not just the text that EffectiveLogLevel returns.
  spdlog::logger* core = GetLoggerRaw(RegisterLogCategory("core"));
  ASSERT_NE(core, nullptr);
  EXPECT_EQ(core->level(), spdlog::level::trace);
  cvar::SetFlagByName("log_verbose", "false");
  app.OnDestroy();
}

// The cases follow the start-up from the outside in: no root given, root missing, root not a
// folder, no image in it, an image that is a folder, and an image that the loader rejects. Each
// must return false, log an error and show exactly one box with the same text, so that the player
// and the log agree.
TEST_F(ShellTest, ConstructRuntimeFailures) {
  std::filesystem::path file = temp_ / "plain_file";
  std::ofstream(file) << "x";
  std::filesystem::path noImage = temp_ / "no_image";
  std::filesystem::create_directories(noImage);
  std::filesystem::path folderImage = temp_ / "folder_image";
  // A folder bearing the image's name exists on disk, so a mere existence test would accept it. It
  // is reported as not found, like a missing image.
  std::filesystem::create_directories(folderImage / "default.xex");
  std::filesystem::path bad = temp_ / "bad";
  fixtures::XexFixture badImage;
  // The file is present and readable, but its header count makes the loader refuse it. The failure
  // therefore comes from loading and carries a status code, unlike the cases above, which stop
  // before that.
  badImage.headerCountOverride = 5000;
  ASSERT_TRUE(fixtures::WriteXexFile(bad / "default.xex", badImage));
  struct Case {
    std::filesystem::path root;
    std::string message;
    bool box;
  };
  const Case cases[] = {
      {"", "--game_data_root was not provided.", true},
      {temp_ / "missing", "--game_data_root does not exist: " + (temp_ / "missing").string(), true},
      {file, "--game_data_root is not a folder: " + file.string(), true},
      {noImage, LOGLINE_ENTRYPOINT_NOT_FOUND + (noImage / "default.xex").string(), true},
      {folderImage, LOGLINE_ENTRYPOINT_NOT_FOUND + (folderImage / "default.xex").string(), true},
      {bad, fmt::format("Failed to load XEX (game:\\default.xex): {:08X}", kStatusInvalidImageFormat), true},
  };
  for (const Case& c : cases) {
    // The fixture collects boxes across applications, so the list is emptied for each case to keep
    // the count of one meaningful.
    boxes.clear();
    TestApp app(context);
    ASSERT_TRUE(app.SetupEnvironment());
    PathConfig paths = app.path_config();
    // The root is changed in a copy of the configuration after SetupEnvironment, which shows that
    // ConstructRuntime works from its argument and not from the flags.
    paths.roots.gameData = c.root;
    EXPECT_FALSE(app.ConstructRuntime(paths)) << c.message;
    EXPECT_TRUE(Logged(app, spdlog::level::err, c.message)) << c.message;
    if (c.box) {
      ASSERT_EQ(boxes.size(), 1u) << c.message;
      EXPECT_EQ(boxes[0].first, kMessageBoxError);
      EXPECT_EQ(boxes[0].second, c.message);
    }
    app.OnDestroy();
  }
}

// The entry image is found as the console API finds every file: volume and
// names without regard to case, nothing outside the game data root.
TEST_F(ShellTest, EntryImagePathRule) {
  struct Case {
    const char* console;
    const char* missing;  // the host path named while nothing is there, under the root
    const char* file;     // where the image is then written, under the root
  };
  const Case cases[] = {
      {"game:\\default.xex", "default.xex", "default.xex"},
      {"d:\\title.xex", "title.xex", "title.xex"},
      {"title.xex", "title.xex", "title.xex"},
      {"d:\\sub\\deep\\t.xex", "sub/deep/t.xex", "sub/deep/t.xex"},
      {"GAME:\\t.xex", "t.xex", "t.xex"},
      {"D:\\Sub\\T.XEX", "Sub/T.XEX", "sub/t.xex"},
      {"game:/media/T.xex", "media/T.xex", "MEDIA/t.XEX"},
  };
  // Each case runs twice on a fresh root. The first run finds nothing and must name the host path
  // in the spelling of the console path; the second finds the written file even if its case
  // differs. For "D:\\Sub\\T.XEX" the message names Sub/T.XEX, while the image that loads is
  // sub/t.xex.
  for (const Case& c : cases) {
    std::filesystem::path root = temp_ / "root";
    // Images left by an earlier case could otherwise satisfy the run that expects none.
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
    {
      // The inner scope destroys the first application before the second one is built, so that the
      // two never exist side by side.
      TestApp app(context);
      app.entryImage = c.console;
      ASSERT_TRUE(app.SetupEnvironment());
      PathConfig paths = app.path_config();
      paths.roots.gameData = root;
      EXPECT_FALSE(app.ConstructRuntime(paths));
      EXPECT_TRUE(Logged(app, spdlog::level::err, LOGLINE_ENTRYPOINT_NOT_FOUND + (root / c.missing).string()))
          << c.console;
      app.OnDestroy();
    }
    ASSERT_TRUE(fixtures::WriteXexFile(root / c.file));
    TestApp app(context);
    app.entryImage = c.console;
    ASSERT_TRUE(app.SetupEnvironment());
    PathConfig paths = app.path_config();
    paths.roots.gameData = root;
    EXPECT_TRUE(app.ConstructRuntime(paths)) << c.console;
    ASSERT_NE(app.runtime(), nullptr);
    // The title id comes from the image, so a match shows that the written file was really parsed.
    // The ready hook must have run exactly once by the time ConstructRuntime returns.
    EXPECT_EQ(app.runtime()->kernel_state()->title_id(), fixtures::kSampleTitleId);
    EXPECT_EQ(app.runtimeReady, 1);
    app.OnDestroy();
  }
}

// A path that would leave the game data root, or names no known volume, is
// refused even where a file lies at the spot it names; the message names
// the path as written.
TEST_F(ShellTest, EntryImageOutsideTheGameDataIsRefused) {
  std::filesystem::path root = temp_ / "root";
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root);
  ASSERT_TRUE(fixtures::WriteXexFile(temp_ / "outside.xex"));
  ASSERT_TRUE(fixtures::WriteXexFile(root / "nope" / "t.xex"));
  // Kept as a string because the leading slash has to be cut off before the path is joined to the
  // root. Joining a path with an absolute one discards the left side, so the expected message
  // would otherwise name the outside file itself.
  const std::string absolute = (temp_ / "outside.xex").string();
  for (const std::string& console :
       {std::string("game:\\..\\outside.xex"), std::string("d:\\sub\\..\\..\\outside.xex"),
        std::string("nope:\\t.xex"), absolute}) {
    TestApp app(context);
    app.entryImage = console;
    ASSERT_TRUE(app.SetupEnvironment());
    PathConfig paths = app.path_config();
    paths.roots.gameData = root;
    EXPECT_FALSE(app.ConstructRuntime(paths)) << console;
    // An absolute host path is read inside the game volume, never as itself.
    std::string named = console == absolute ? (root / absolute.substr(1)).string() : console;
    EXPECT_TRUE(Logged(app, spdlog::level::err, LOGLINE_ENTRYPOINT_NOT_FOUND + named)) << console;
    // A refusal must come before the ready hook, so that code which relies on a runtime never runs
    // after one.
    EXPECT_EQ(app.runtimeReady, 0) << console;
    app.OnDestroy();
  }
}

// The plugin is loaded before the window is made, so a bad name leaves no window behind. The box
// points to the log, where the same text is written as an error.
TEST_F(ShellTest, BadGpuPluginNameFailsPresentationWithABox) {
  cvar::SetFlagByName("gpu_plugin", "nope");
  TestApp app(context);
  ASSERT_TRUE(app.SetupEnvironment());
  EXPECT_FALSE(app.SetupPresentation());
  const std::string text = "Failed to load GPU plugin 'nope'. See log for details.";
  EXPECT_TRUE(Logged(app, spdlog::level::err, text));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].second, text);
  EXPECT_EQ(app.window(), nullptr);
  app.OnDestroy();
}

// A graphics system that does nothing but return the chosen status from Setup. With neither
// presenter nor drawer provider, it lets the tests walk through SetupPresentation without a GPU:
// status 0 lets it carry on, and 0xC0000001 makes it fail.
class FakeGraphics final : public GraphicsSystem {
 public:
  explicit FakeGraphics(X_STATUS status) : status_(status) {}
  X_STATUS Setup(ui::WindowedAppContext&) override { return status_; }
  ui::Presenter* presenter() override { return nullptr; }
  ImmediateDrawerProvider* provider() override { return nullptr; }
  void SetupShaderStorage(const std::filesystem::path&, uint32_t, bool) override {}
  std::string_view name() const override { return "fake"; }

 private:
  X_STATUS status_;
};

// Unlike a plugin that cannot be loaded, a graphics system that fails to set itself up is reported
// in the log alone. The status is appended as eight upper-case hexadecimal digits.
TEST_F(ShellTest, GraphicsSetupFailureHasNoBox) {
  TestApp app(context);
  app.graphics = std::make_unique<FakeGraphics>(0xC0000001);
  ASSERT_TRUE(app.SetupEnvironment());
  EXPECT_FALSE(app.SetupPresentation());
  EXPECT_TRUE(Logged(app, spdlog::level::err, LOGLINE_GRAPHICS_SETUP_FAILED "C0000001"));
  EXPECT_TRUE(boxes.empty());
  app.OnDestroy();
}

TEST_F(ShellTest, SuppliedGraphicsSkipsThePluginLoad) {
  // This name fails when it is looked up, as the test above shows, so success here proves that a
  // graphics system supplied by the application bypasses the lookup altogether.
  cvar::SetFlagByName("gpu_plugin", "nope");
  TestApp app(context);
  app.graphics = std::make_unique<FakeGraphics>(0);
  ASSERT_TRUE(app.SetupEnvironment());
  EXPECT_TRUE(app.SetupPresentation());
  ASSERT_NE(app.window(), nullptr);
  EXPECT_EQ(app.window()->title(), "gorvane [Hollin-v0.10.0.0-dev.unknown-Release]");
  EXPECT_TRUE(boxes.empty());
  app.OnDestroy();
}

TEST_F(ShellTest, FullscreenFlagDrivesTheWindow) {
  TestApp app(context);
  ASSERT_TRUE(app.SetupEnvironment());
  ASSERT_TRUE(app.SetupPresentation());
  ASSERT_NE(app.window(), nullptr);
  EXPECT_FALSE(app.window()->IsFullscreen());
  // Setting the flag reaches the open window at once, with no call from the test. Text that
  // FullscreenFromFlagText does not accept, such as "Yes", does not leave the window as it was but
  // takes it back out of fullscreen.
  cvar::SetFlagByName("fullscreen", "yes");
  EXPECT_TRUE(app.window()->IsFullscreen());
  cvar::SetFlagByName("fullscreen", "Yes");
  EXPECT_FALSE(app.window()->IsFullscreen());
  cvar::SetFlagByName("fullscreen", "true");
  EXPECT_TRUE(app.window()->IsFullscreen());
  // The handler is called directly here, while the flag itself still says "true". The window goes
  // windowed, so the handler decides by the text it is handed and does not read the flag again.
  app.OnFullscreenFlagChanged("fullscreen", "maybe");
  EXPECT_FALSE(app.window()->IsFullscreen());
  cvar::SetFlagByName("fullscreen", "false");
  app.OnDestroy();
}

// The binds open overlays that need a drawer, so they are registered only along with one.
// Presentation still succeeds and the window works without them.
TEST_F(ShellTest, WithoutDrawerThereAreNoBinds) {
  TestApp app(context);
  ASSERT_TRUE(app.SetupEnvironment());
  ASSERT_TRUE(app.SetupPresentation());
  EXPECT_EQ(app.imgui_drawer(), nullptr);
  EXPECT_TRUE(ui::ListBinds().empty());
  app.OnDestroy();
}

// Builds a key press as the window would deliver it; binds are matched by key name.
ui::KeyEvent Key(const char* name) {
  ui::KeyEvent e;
  e.keyName = name;
  e.down = true;
  return e;
}

TEST_F(ShellTest, BindsToggleTheOverlays) {
  TestApp app(context);
  app.withImmediateDrawer = true;
  ASSERT_TRUE(app.SetupEnvironment());
  ASSERT_TRUE(app.SetupPresentation());
  ASSERT_NE(app.imgui_drawer(), nullptr);
  std::vector<ui::BindInfo> binds = ui::ListBinds();
  ASSERT_EQ(binds.size(), 4u);
  const std::pair<const char*, const char*> expected[] = {{"bind_debug_overlay", "F3"},
                                                          {"bind_console", "Backtick"},
                                                          {"bind_settings", "F4"},
                                                          {"bind_achievements", "F7"}};
  // The list keeps the order of registration, so both the order and the default keys are fixed by
  // this check.
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(binds[i].name, expected[i].first);
    EXPECT_EQ(binds[i].key, expected[i].second);
  }

  struct Case {
    const char* key;
    // The slot is a function because the overlay objects come and go: each press creates or
    // destroys one, so the pointer has to be fetched anew after every key.
    std::function<const void*()> slot;
  };
  const Case cases[] = {
      {"F3", [&] { return static_cast<const void*>(app.debug_overlay()); }},
      {"Backtick", [&] { return static_cast<const void*>(app.console()); }},
      {"F4", [&] { return static_cast<const void*>(app.settings()); }},
  };
  // The console's message box and its achievements screen have their
  // dialogs from the start; each draws only while its box or screen is up.
  ASSERT_NE(app.system_message_box(), nullptr);
  ASSERT_NE(app.system_screen(), nullptr);
  const size_t always = app.imgui_drawer()->dialog_count();
  EXPECT_EQ(always, 2u);
  // One key does both jobs: the first press creates the overlay and adds its dialog to the drawer,
  // the second removes both. Comparing the dialog count with the starting value of 2 catches a
  // dialog that stays registered after its overlay has gone.
  for (const Case& c : cases) {
    ui::KeyEvent e = Key(c.key);
    app.OnKeyDown(e);
    const void* first = c.slot();
    EXPECT_NE(first, nullptr) << c.key;
    EXPECT_EQ(app.imgui_drawer()->dialog_count(), always + 1) << c.key;
    app.OnKeyDown(e);
    EXPECT_EQ(c.slot(), nullptr) << c.key;
    EXPECT_EQ(app.imgui_drawer()->dialog_count(), always) << c.key;
  }
  // Without a runtime the achievements overlay stays closed.
  ui::KeyEvent f7 = Key("F7");
  app.OnKeyDown(f7);
  EXPECT_EQ(app.achievements_overlay(), nullptr);
  EXPECT_EQ(app.settings(), nullptr);
  EXPECT_EQ(app.settings(), nullptr);
  ui::KeyEvent f4 = Key("F4");
  app.OnKeyDown(f4);
  ASSERT_NE(app.settings(), nullptr);
  EXPECT_EQ(app.settings()->config_file(), app.config_file());

  // The settings overlay is still open at this point, so destruction also has to cope with an open
  // overlay. The binds call back into the application and must not outlive it.
  app.OnDestroy();
  EXPECT_TRUE(ui::ListBinds().empty());
}

TEST_F(ShellTest, GuestInputIsActiveUnlessAnOverlayWantsTheMouse) {
  TestApp app(context);
  app.withImmediateDrawer = true;
  ASSERT_TRUE(app.SetupEnvironment());
  ASSERT_TRUE(app.SetupPresentation());
  // The console covers the top half of the frame; nothing covers the bottom.
  constexpr uint32_t kWidth = 640, kHeight = 480;
  ui::ImGuiDrawer* drawer = app.imgui_drawer();
  // Moves the mouse and then draws several frames, because ImGui settles whether it wants the
  // mouse at the start of a frame, from windows laid out in earlier ones. A single frame after
  // opening the console would not give a settled answer.
  auto hoverAndDraw = [&](int x, int y) {
    ui::MouseEvent mouse{};
    mouse.x = x;
    mouse.y = y;
    drawer->OnMouseMove(mouse);
    for (int i = 0; i < 3; ++i) drawer->Draw(kWidth, kHeight);
  };
  EXPECT_TRUE(app.IsGuestInputActive());  // nothing open
  app.ToggleConsole();
  // A quarter of the height is y = 120, over the console; three quarters is y = 360, below it. An
  // open overlay alone does not block the guest, only one that the mouse is over.
  hoverAndDraw(kWidth / 2, kHeight / 4);
  ASSERT_TRUE(drawer->want_capture_mouse());
  EXPECT_FALSE(app.IsGuestInputActive());
  hoverAndDraw(kWidth / 2, kHeight * 3 / 4);
  ASSERT_FALSE(drawer->want_capture_mouse());
  EXPECT_TRUE(app.IsGuestInputActive());
  hoverAndDraw(kWidth / 2, kHeight / 4);
  app.ToggleConsole();  // the last frame still wanted the mouse
  ASSERT_TRUE(drawer->want_capture_mouse());
  // The drawer's answer is left over from the last frame, so it counts only while an overlay is
  // open. Nothing is drawn between here and the next toggle: opening the debug overlay makes the
  // same leftover answer count again, and guest input stops.
  EXPECT_TRUE(app.IsGuestInputActive());
  app.ToggleDebugOverlay();
  EXPECT_FALSE(app.IsGuestInputActive());
  app.OnDestroy();
}

TEST_F(ShellTest, FrameStatsProviderReachesAnOpenDebugOverlay) {
  TestApp app(context);
  app.withImmediateDrawer = true;
  ASSERT_TRUE(app.SetupEnvironment());
  ASSERT_TRUE(app.SetupPresentation());
  app.ToggleDebugOverlay();
  ASSERT_NE(app.debug_overlay(), nullptr);
  EXPECT_FALSE(app.debug_overlay()->has_frame_stats_provider());
  // The provider has to reach the overlay along two ways: handed at once to the one already open,
  // and kept by the application for overlays made later. Closing and reopening below exercises the
  // second.
  app.SetFrameStatsProvider([] {
    FrameStats stats;
    stats.frameCount = 3;
    return stats;
  });
  EXPECT_TRUE(app.debug_overlay()->has_frame_stats_provider());
  app.ToggleDebugOverlay();
  app.ToggleDebugOverlay();
  EXPECT_TRUE(app.debug_overlay()->has_frame_stats_provider());
  app.OnDestroy();
}

// The game's application gives the debug overlay the title's own frame
// timing: the engine's frame count, the game thread's record and the render
// thread's (the main record of the frame timer), in milliseconds.
TEST_F(ShellTest, TheGameAppsFrameStatisticsAreTheTitlesFrameTiming) {
  std::unique_ptr<ui::WindowedApp> app = CreateGorvaneApp(context);
  auto* zornApp = static_cast<ZornApp*>(app.get());
  EXPECT_FALSE(zornApp->frame_stats_provider());
  zornApp->OnRuntimeReady();
  const std::function<FrameStats()> provider = zornApp->frame_stats_provider();
  ASSERT_TRUE(provider);
  // The frame timings and the frame count are shared by the whole process, so they are cleared
  // before use and again at the end.
  ResetFrameTimingsForTests();
  FrameCount.store(1234);
  // Before the title times its threads: the count only.
  FrameStats stats = provider();
  EXPECT_EQ(stats.frameCount, 1234u);
  EXPECT_FALSE(stats.hasThreadTimes);
  EXPECT_EQ(ui::DebugOverlayLines(stats).size(), 3u);

  InitFrameTimingRecord(&FrameTimings.records[0], kFrameTimingGameColour);
  // Timestamps are in ticks and the frequency is ticks per second, so this is the number of ticks
  // in a millisecond. Writing times as multiples of it keeps the expected figures independent of
  // the clock's rate.
  const int64_t perMs = FrameTimings.frequency / 1000;
  // The game thread: 4 ms of work, then the next frame 20 ms after the first.
  FrameTimingStart(&FrameTimings.records[0], 1000 * perMs);
  FrameTimingEnd(&FrameTimings.records[0], 1004 * perMs);
  // A frame is closed by the start of the next one. Work is 1004 - 1000 = 4 ms, the period is 1020
  // - 1000 = 20 ms, and the remaining 16 ms are idle, which gives 50 frames per second and the
  // first two figures of the Game line.
  FrameTimingStart(&FrameTimings.records[0], 1020 * perMs);
  // The render thread's frame: 9 ms of work after 1 ms idle.
  FrameTimingRecord render{};
  FrameTimingStart(&render, 1000 * perMs);
  FrameTimingEnd(&render, 1009 * perMs);
  FrameTimingStart(&render, 1010 * perMs);
  // The render record is filled in locally and published once its frame is complete; the provider
  // reads the published copy.
  PublishFrameTimingRecord(&FrameTimings.main, render);
  stats = provider();
  EXPECT_TRUE(stats.hasThreadTimes);
  EXPECT_NEAR(stats.frameTimeMs, 20.0, 1e-3);
  EXPECT_NEAR(stats.framesPerSecond, 50.0, 1e-3);
  const std::vector<std::string> lines = ui::DebugOverlayLines(stats);
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0], "Frame 1234");
  EXPECT_EQ(lines[4], "Game     4.00  16.00   4.00");
  EXPECT_EQ(lines[5], "Render   9.00   1.00   9.00");

  // Half a second of frames later: the rate over them.
  FrameCount.store(1234 + 40);
  FrameTimingEnd(&FrameTimings.records[0], 1024 * perMs);
  FrameTimingStart(&FrameTimings.records[0], 1520 * perMs);
  // The provider remembers the count and time of earlier calls, so this call matters although its
  // result is dropped. Between the starts at 1520 and 2020 ms the count grows by 40, and 40 frames
  // in 0.5 s are 80 per second. The 500 ms between those two starts, taken as one frame, would
  // give only 2.
  provider();
  FrameCount.store(1234 + 80);
  FrameTimingEnd(&FrameTimings.records[0], 1524 * perMs);
  FrameTimingStart(&FrameTimings.records[0], 2020 * perMs);
  EXPECT_NEAR(provider().framesPerSecond, 80.0, 1e-3);
  ResetFrameTimingsForTests();
  FrameCount.store(0);
}

TEST_F(ShellTest, AchievementsReachTheToastWhileItExists) {
  // Declared before the application, so that it is destroyed after it and the table stays in place
  // for as long as the title may run.
  const BootOnlyTitleTable table;  // a title that ends by itself
  std::filesystem::path root = temp_ / "game";
  ASSERT_TRUE(fixtures::WriteXexFile(root / "default.xex"));
  cvar::SetFlagByName("game_data_root", root.string());
  TestApp app(context);
  app.withImmediateDrawer = true;
  ASSERT_TRUE(app.OnInitialize());
  // The title ends on its own and the loop returns 0, but the runtime and the toast live on until
  // OnDestroy, so achievements can still be unlocked below.
  EXPECT_EQ(context.RunMainMessageLoop(), 0);
  ASSERT_NE(app.achievement_toast(), nullptr);
  EXPECT_NE(app.achievement_callback_id(), 0u);
  AchievementManager* manager = app.AchievementManagerOf();
  ASSERT_NE(manager, nullptr);
  manager->SetAchievements({{1, "First", "", 10, false}});
  EXPECT_TRUE(manager->Unlock(1, fixtures::kSampleTitleId));
  // The unlock travels from the manager through the callback registered by the application into
  // the toast's queue. Nothing is drawn in between, so the one entry is still waiting.
  EXPECT_EQ(app.achievement_toast()->queued_count(), 1u);
  ui::KeyEvent f7 = Key("F7");
  // With a runtime present the key opens the overlay that stayed closed in the test of the binds.
  app.OnKeyDown(f7);
  EXPECT_NE(app.achievements_overlay(), nullptr);
  app.OnDestroy();
  EXPECT_EQ(app.achievement_toast(), nullptr);
  // An id of 0 means that no callback is registered. It has to go along with the toast, or a later
  // unlock would reach a toast that no longer exists.
  EXPECT_EQ(app.achievement_callback_id(), 0u);
  cvar::SetFlagByName("game_data_root", "");
}

TEST_F(ShellTest, ResizeOutsideOpenStatesReportsZeroAndDpiZeroUsesTheBase) {
  TestApp app(context);
  std::unique_ptr<ui::Window> closed = ui::Window::Create(context, "closed", 640, 480);
  ASSERT_NE(closed, nullptr);
  ASSERT_EQ(closed->state(), ui::Window::kStateClosed);
  ui::UISetupEvent e;
  e.window = closed.get();
  // The handlers take the window from the event, so they can be tried on an application that was
  // never set up. A closed window reports sizes of 0, and its DPI of 0 counts as the base of 96,
  // hence a scale of 1.
  app.OnResize(e);
  EXPECT_EQ(app.physical, std::make_pair(0u, 0u));
  EXPECT_EQ(app.logical, std::make_pair(0u, 0u));
  app.OnDpiChanged(e);
  EXPECT_EQ(closed->GetDpi(), 0u);
  EXPECT_EQ(app.dpiScale, 1.0f);

  ASSERT_TRUE(closed->Open());
  app.OnResize(e);
  EXPECT_EQ(app.physical.first, closed->GetActualPhysicalWidth());
  EXPECT_EQ(app.logical.first, PhysicalToLogical(closed->GetActualPhysicalWidth(), closed->GetDpi()));
}

TEST_F(ShellTest, DestroyAfterFailedStartTouchesNothingAbsent) {
  // Stands in for a bind that is still registered when the start fails. OnDestroy removes binds by
  // name, so the list ends empty even though this application did not add the entry itself.
  ui::RegisterBind("bind_console", "Backtick", "left over", [] {});
  TestApp app(context);
  EXPECT_FALSE(app.OnInitialize());  // no game data root
  EXPECT_EQ(app.runtime(), nullptr);
  app.OnDestroy();
  EXPECT_TRUE(ui::ListBinds().empty());
  // OnDestroy must also work on an application that was never initialised, where everything it
  // would tear down is still null.
  TestApp untouched(context);
  untouched.OnDestroy();
}

// The title waits at its press screen for a player; a scripted close ends
// the run as a player's would.
TEST_F(ShellTest, AClosedTitleEndsTheRunAndTheLoopQuits) {
  std::filesystem::path root = temp_ / "game";
  ASSERT_TRUE(fixtures::WriteXexFile(root / "default.xex"));
  const std::filesystem::path script = temp_ / "close.txt";
  std::ofstream(script) << "200 close\n";
  setenv("ZORN_TEST_PAD_SCRIPT", script.c_str(), 1);
  cvar::SetFlagByName("game_data_root", root.string());
  // Set to false first so that the check after OnInitialize proves something: the game's
  // application switches this flag on itself.
  cvar::SetFlagByName("execute_unclipped_draw_vs_on_cpu", "false");
  std::unique_ptr<ui::WindowedApp> app = CreateGorvaneApp(context);
  ASSERT_TRUE(app->OnInitialize());
  EXPECT_EQ(FLAGS_execute_unclipped_draw_vs_on_cpu_storage_(), true);
  EXPECT_EQ(context.RunMainMessageLoop(), 0);
  // Runs what was still queued for the UI thread when the loop ended, so that it does not run
  // after the application has been destroyed.
  context.ExecutePendingFunctionsFromUIThread(false);
  auto* zornApp = static_cast<ZornApp*>(app.get());
  EXPECT_TRUE(Logged(*zornApp, spdlog::level::info, LOGLINE_WINDOW_CLOSING));
  app->OnDestroy();
  app.reset();
  unsetenv("ZORN_TEST_PAD_SCRIPT");
  // The script and the test frames belong to the process and not to the application, so both are
  // cleared for the tests that follow.
  zorn::xapi::ResetTestFramesForTests();
  cvar::SetFlagByName("game_data_root", "");
  cvar::SetFlagByName("execute_unclipped_draw_vs_on_cpu", "false");
}

TEST_F(ShellTest, DeferredPathsStartTheRuntimeWhenResumed) {
  const BootOnlyTitleTable table;  // a title that ends by itself
  std::filesystem::path root = temp_ / "game";
  ASSERT_TRUE(fixtures::WriteXexFile(root / "default.xex"));
  TestApp app(context);
  app.deferPaths = true;
  // With deferred paths OnInitialize succeeds with a window but no runtime, and hands over a
  // function to continue with. Calling it with the final paths builds the runtime and launches the
  // title, whose end then stops the loop.
  ASSERT_TRUE(app.OnInitialize());
  EXPECT_NE(app.window(), nullptr);
  EXPECT_EQ(app.runtime(), nullptr);
  ASSERT_TRUE(app.resume);
  PathConfig paths = app.path_config();
  paths.roots.gameData = root;
  app.resume(paths);
  ASSERT_NE(app.runtime(), nullptr);
  EXPECT_EQ(context.RunMainMessageLoop(), 0);
  EXPECT_EQ(app.moduleExits.load(), 1);
  app.OnDestroy();
}

// By the time of the resume OnInitialize has already returned true, so a failure can no longer be
// reported as a return value. It becomes a request to quit that carries the start-up failure's
// code.
TEST_F(ShellTest, ResumeFailureQuitsTheLoop) {
  TestApp app(context);
  app.deferPaths = true;
  ASSERT_TRUE(app.OnInitialize());
  PathConfig paths = app.path_config();
  paths.roots.gameData = temp_ / "missing";
  app.resume(paths);
  EXPECT_TRUE(context.HasQuitFromUIThread());
  EXPECT_EQ(context.quit_exit_code(), kStartUpFailedExitCode);
  app.OnDestroy();
}

// A game data root the file system cannot examine (a symlink loop) on the
// resumed path: said in the log and a box, and the loop ends with the
// start-up failure's code instead of the error escaping the loop.
TEST_F(ShellTest, ResumeWithAnUnreadableRootQuitsWithTheFailureCode) {
  TestApp app(context);
  app.deferPaths = true;
  ASSERT_TRUE(app.OnInitialize());
  const std::filesystem::path loop = temp_ / "loop";
  // A link to itself exists but cannot be resolved, so examining it gives a file system error
  // rather than a plain "not found". That takes a different way through the code than a missing
  // folder.
  std::filesystem::create_symlink(loop, loop);
  PathConfig paths = app.path_config();
  paths.roots.gameData = loop;
  EXPECT_NO_THROW(app.resume(paths));
  EXPECT_EQ(context.quit_exit_code(), kStartUpFailedExitCode);
  ASSERT_EQ(boxes.size(), 1u);
  // rfind with position 0 matches only at the very start, so this checks the prefix; the rest of
  // the text comes from the system and is only required to name the path.
  EXPECT_EQ(boxes[0].second.rfind(LOGLINE_START_UP_FAILED, 0), 0u) << boxes[0].second;
  EXPECT_NE(boxes[0].second.find(loop.string()), std::string::npos) << boxes[0].second;
  EXPECT_TRUE(Logged(app, spdlog::level::err, boxes[0].second));
  app.OnDestroy();
}

// No main thread to start: the player is told, and the program ends as
// after any other start-up failure.
TEST_F(ShellTest, ALaunchThatFailsEndsTheLoopWithTheStartUpFailureCode) {
  TestApp app(context);
  ASSERT_TRUE(app.SetupEnvironment());
  app.LaunchModule();  // no runtime: no main thread
  // The quit is requested before the loop is entered, and the loop must still return its code
  // instead of waiting. The exit hook does not run, since no module was ever started.
  EXPECT_EQ(context.RunMainMessageLoop(), kStartUpFailedExitCode);
  EXPECT_TRUE(Logged(app, spdlog::level::err, "Failed to launch module"));
  EXPECT_EQ(boxes, (std::vector<std::pair<int, std::string>>{{kMessageBoxError, "Failed to launch module"}}));
  EXPECT_EQ(app.moduleExits.load(), 0);
  app.OnDestroy();
}

// The title's start-up fails (its game thread cannot be created): it tells
// the player itself, and its exit status ends the program with the
// start-up failure's code.
TEST_F(ShellTest, ATitleWhoseStartUpFailsEndsTheLoopWithTheStartUpFailureCode) {
  std::filesystem::path root = temp_ / "game";
  ASSERT_TRUE(fixtures::WriteXexFile(root / "default.xex"));
  cvar::SetFlagByName("game_data_root", root.string());
  TestApp app(context);
  ASSERT_TRUE(app.OnInitialize());
  // Injected after OnInitialize so that the application's own start is untouched; the title
  // creates its game thread later, once the loop runs. The error is cleared right afterwards
  // because it would hit other tests too.
  xapi::InjectError("CreateThread", ERROR_NOT_ENOUGH_MEMORY);
  EXPECT_EQ(context.RunMainMessageLoop(), kStartUpFailedExitCode);
  xapi::ClearInjectedErrors();
  // Here the module did run and ended with status 1, so the exit hook is called once, unlike after
  // a failed launch. The loop turns that status into the start-up failure's code, and the title's
  // own box remains the only one.
  EXPECT_EQ(app.moduleExits.load(), 1);
  EXPECT_TRUE(Logged(app, spdlog::level::err, LOGLINE_TITLE_EXIT_CODE(1)));
  EXPECT_EQ(boxes, (std::vector<std::pair<int, std::string>>{
                       {kMessageBoxError, "The game could not start (game thread). It will close now."}}));
  app.OnDestroy();
  cvar::SetFlagByName("game_data_root", "");
}

// A mistyped flag or a configuration file that does not parse is said once,
// as a warning, when the log starts; start-up goes on.
TEST_F(ShellTest, FlagProblemsAreWarnedOnceWhenTheLogStarts) {
  std::filesystem::path config = temp_ / "cfg" / "gorvane.toml";
  std::filesystem::create_directories(config.parent_path());
  std::ofstream(config) << "fullscreen = tru\n";
  std::vector<std::string> args = {"gorvane", "--frobnicate=7", "--fullscreen=maybe"};
  std::vector<char*> argv;
  // The pointers refer to the strings' own storage, so the vector must not grow or be destroyed
  // while they are in use.
  for (std::string& a : args) argv.push_back(a.data());
  cvar::ResetSourcesForTesting();  // as at start-up: nothing set at run time yet
  cvar::Init(int(argv.size()), argv.data());
  TestApp app(context);
  app.configFile = config;
  ASSERT_TRUE(app.SetupEnvironment());
  std::vector<std::string> warnings = Messages(app, spdlog::level::warn);
  ASSERT_EQ(warnings.size(), 3u) << ::testing::PrintToString(warnings);
  // The order is fixed: values that do not parse, then the configuration file, then unknown flags.
  // Column 17 is the place just after "tru", which fills columns 14 to 16 of the line.
  EXPECT_EQ(warnings[0], "Flag --fullscreen=maybe: the value does not parse; fullscreen stays false");
  EXPECT_EQ(
      warnings[1].rfind("Configuration file " + config.string() + " does not parse (line 1, column 17: ", 0),
      0u)
      << warnings[1];
  // The parser's message is kept to a single line, so that one problem stays one log entry.
  EXPECT_EQ(warnings[1].find('\n'), std::string::npos);
  EXPECT_EQ(warnings[2], "Unknown flag --frobnicate=7 is ignored");
  EXPECT_FALSE(FLAGS_fullscreen_storage_());
  app.OnDestroy();
  // Said once: a second start of the log says nothing again.
  TestApp again(context);
  ASSERT_TRUE(again.SetupEnvironment());
  EXPECT_TRUE(Messages(again, spdlog::level::warn).empty());
  again.OnDestroy();
}

TEST_F(ShellTest, ClosingEndsTheProcessAndLaterResumesDoNothing) {
  std::filesystem::path root = temp_ / "game";
  ASSERT_TRUE(fixtures::WriteXexFile(root / "default.xex"));
  TestApp app(context);
  app.deferPaths = true;
  ASSERT_TRUE(app.OnInitialize());
  ui::UIEvent e;
  e.window = app.window();
  app.OnClosing(e);
  // The test application records the exit code instead of ending the process, which is why the
  // test can go on after OnClosing and look at the state left behind.
  EXPECT_EQ(app.exitCodes, std::vector<int>{0});
  EXPECT_TRUE(app.closing());
  EXPECT_TRUE(Logged(app, spdlog::level::info, LOGLINE_WINDOW_CLOSING));
  EXPECT_TRUE(Logged(app, spdlog::level::info, LOGLINE_TITLE_TERMINATED));
  PathConfig paths = app.path_config();
  // The root is a valid one with a loadable image, so only the closing state can be the reason
  // that no runtime appears.
  paths.roots.gameData = root;
  app.resume(paths);
  EXPECT_EQ(app.runtime(), nullptr);
  app.OnDestroy();
}

TEST_F(ShellTest, ClosingTerminatesTheTitle) {
  std::filesystem::path root = temp_ / "game";
  ASSERT_TRUE(fixtures::WriteXexFile(root / "default.xex"));
  TestApp app(context);
  ASSERT_TRUE(app.SetupEnvironment());
  PathConfig paths = app.path_config();
  paths.roots.gameData = root;
  ASSERT_TRUE(app.ConstructRuntime(paths));
  ui::UIEvent e;
  app.OnClosing(e);
  // The runtime was built but its module never launched, and closing still has to mark the title
  // as terminating before the process ends with code 0.
  EXPECT_TRUE(app.runtime()->kernel_state()->IsTitleTerminating());
  EXPECT_EQ(app.exitCodes, std::vector<int>{0});
  app.OnDestroy();
}

}  // namespace
