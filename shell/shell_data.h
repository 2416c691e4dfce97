// Fixed values of the game program's shell.
#pragma once

#include <chrono>
#include <cstdint>
#include <string_view>

namespace zorn {

inline constexpr std::string_view kAppName = "gorvane";
inline constexpr std::string_view kBuildTag = "[Hollin-v0.10.0.0-dev.unknown-Release]";
inline constexpr uint32_t kWindowWidth = 1280;
inline constexpr uint32_t kWindowHeight = 720;
inline constexpr size_t kImGuiDrawerZOrder = 64;
inline constexpr size_t kAppInputListenerZOrder = 0;
inline constexpr std::string_view kEntryImagePath = "game:\\default.xex";
inline constexpr std::string_view kLogCategoryCore = "core";
inline constexpr std::string_view kLogCategoryCpu = "cpu";
// The program's exit code after a start-up failure, the title's included.
inline constexpr int kStartUpFailedExitCode = 1;
// Long enough for a save of a few hundred KiB on a slow disk, short enough
// that closing the window never seems to hang.
inline constexpr std::chrono::milliseconds kStorageWriteExitWait{5000};
// Long enough for the online library's stop (its sign-off and the session's
// leave at the broker), short enough that a close never seems to hang. It
// holds the title's own wait for its online layer (3 s) and the shutdown
// after it, so a slow layer is given up by the title, not cut off here.
inline constexpr std::chrono::milliseconds kTitleExitWait{5000};
// File under the cache root that hands launch data to the relaunched program.
inline constexpr std::string_view kLaunchDataFileName = "launch_data.bin";

// Bind names, default keys and descriptions of the overlay toggles.
inline constexpr std::string_view kBindDebugOverlay = "bind_debug_overlay";
inline constexpr std::string_view kBindConsole = "bind_console";
inline constexpr std::string_view kBindSettings = "bind_settings";
inline constexpr std::string_view kBindAchievements = "bind_achievements";

}  // namespace zorn
