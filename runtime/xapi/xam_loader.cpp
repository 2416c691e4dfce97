/*
 * Keeps two separate blocks of launch data under one mutex: the one this instance was started
 * with, which the title reads, and the one it records for the next instance. A launch hands a copy
 * of the recorded block to the installed handler. Recording therefore has to come before the
 * launch.
 */
#include "runtime/xapi/xam_loader.h"

#include <algorithm>
#include <cstring>
#include <mutex>

namespace {

struct LoaderState {
  std::vector<uint8_t> initial;
  std::vector<uint8_t> pending;
  std::function<void(std::vector<uint8_t>)> handler;
  std::string lastImage;
  int launches = 0;
};

std::mutex gLoaderMutex;
LoaderState gLoader;

}  // namespace

DWORD XamLoaderGetLaunchDataSize(DWORD* size) {
  std::lock_guard lock(gLoaderMutex);
  const auto bytes = static_cast<DWORD>(gLoader.initial.size());
  // The size is written in both cases, so a caller that ignores the result still reads 0.
  if (size) *size = bytes;
  return bytes == 0 ? ERROR_NOT_FOUND : ERROR_SUCCESS;
}

DWORD XamLoaderGetLaunchData(void* buffer, DWORD size) {
  std::lock_guard lock(gLoaderMutex);
  if (gLoader.initial.empty()) return ERROR_NOT_FOUND;
  if (buffer == nullptr) return ERROR_INVALID_PARAMETER;
  // A short buffer gets the first bytes and still success: size 16 with 100 bytes held copies 16.
  // The copied count isn't reported.
  const size_t n = std::min<size_t>(size, gLoader.initial.size());
  std::memcpy(buffer, gLoader.initial.data(), n);
  return ERROR_SUCCESS;
}

DWORD XamLoaderSetLaunchData(const void* data, DWORD size) {
  if (size > kMaxLaunchDataSize || (data == nullptr && size != 0)) {
    return ERROR_INVALID_PARAMETER;
  }
  std::lock_guard lock(gLoaderMutex);
  const auto* bytes = static_cast<const uint8_t*>(data);
  // Replaces the earlier record instead of adding to it; size 0 empties it, also with a null
  // pointer.
  gLoader.pending.assign(bytes, bytes + size);
  return ERROR_SUCCESS;
}

void XamLoaderLaunchTitle(const char* imagePath, DWORD) {
  std::function<void(std::vector<uint8_t>)> handler;
  std::vector<uint8_t> data;
  {
    std::lock_guard lock(gLoaderMutex);
    gLoader.lastImage = imagePath ? imagePath : "";
    ++gLoader.launches;
    handler = gLoader.handler;
    // Copied, so the record is still there for PendingLaunchData or another launch if the handler
    // returns.
    data = gLoader.pending;
  }
  // Outside the lock: the handler may read the loader state or never return.
  if (handler) handler(std::move(data));
}

namespace zorn::xapi {

void SetInitialLaunchData(std::vector<uint8_t> data) {
  std::lock_guard lock(gLoaderMutex);
  gLoader.initial = std::move(data);
}

void SetRelaunchHandler(std::function<void(std::vector<uint8_t> launchData)> handler) {
  std::lock_guard lock(gLoaderMutex);
  gLoader.handler = std::move(handler);
}

std::vector<uint8_t> PendingLaunchData() {
  std::lock_guard lock(gLoaderMutex);
  return gLoader.pending;
}

std::string LastLaunchedImage() {
  std::lock_guard lock(gLoaderMutex);
  return gLoader.lastImage;
}

int LaunchTitleCount() {
  std::lock_guard lock(gLoaderMutex);
  return gLoader.launches;
}

void ResetLoaderForTests() {
  std::lock_guard lock(gLoaderMutex);
  gLoader = LoaderState{};
}

}  // namespace zorn::xapi
