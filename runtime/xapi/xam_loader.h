// Launch data and title relaunch. The data a title sets before it launches
// itself again is handed to the next instance, which reads it back at start.
// On the desktop the shell installs a relaunch handler that ends the title
// and starts the program again with that data.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "runtime/xapi/xapi_types.h"

// Largest launch data the loader keeps, in bytes.
inline constexpr DWORD kMaxLaunchDataSize = 1000;

// ERROR_SUCCESS with the size of this instance's launch data, or
// ERROR_NOT_FOUND when it was started without any (size then 0).
DWORD XamLoaderGetLaunchDataSize(DWORD* size);
// Copies min(size, data size) bytes of this instance's launch data.
// ERROR_NOT_FOUND without launch data, ERROR_INVALID_PARAMETER for a null
// buffer.
DWORD XamLoaderGetLaunchData(void* buffer, DWORD size);
// Records the data for the next instance. ERROR_INVALID_PARAMETER when it
// is larger than kMaxLaunchDataSize or null with a non-zero size.
DWORD XamLoaderSetLaunchData(const void* data, DWORD size);
// Launches the image again with the recorded launch data: calls the relaunch
// handler, which ends the title. Returns only when no handler is installed
// or the handler returned (the launch failed as far as the title can tell).
void XamLoaderLaunchTitle(const char* imagePath, DWORD flags);

namespace zorn::xapi {

// The launch data this instance was started with (empty: none).
void SetInitialLaunchData(std::vector<uint8_t> data);
// Called by XamLoaderLaunchTitle with the recorded launch data.
void SetRelaunchHandler(std::function<void(std::vector<uint8_t> launchData)> handler);
// What the last XamLoaderSetLaunchData recorded (for the shell and tests).
std::vector<uint8_t> PendingLaunchData();
// Image path and number of the XamLoaderLaunchTitle calls so far.
std::string LastLaunchedImage();
int LaunchTitleCount();
// Back to the start state: no data, no handler, no launches.
void ResetLoaderForTests();

}  // namespace zorn::xapi
