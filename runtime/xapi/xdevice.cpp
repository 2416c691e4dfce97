#include "runtime/xapi/xdevice.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <system_error>

#include "runtime/xapi/xnotify.h"

namespace fs = std::filesystem;

namespace {

std::mutex gDevicesMutex;
std::map<uint32_t, zorn::xapi::StorageDeviceInfo> gDevices;
bool gDevicesInitialised = false;

constexpr uint64_t kDefaultHardDriveBytes = 4ull * 1024 * 1024 * 1024;

void EnsureDefaults() {
  if (gDevicesInitialised) return;
  gDevicesInitialised = true;
  zorn::xapi::StorageDeviceInfo hdd;
  hdd.id = zorn::xapi::kDefaultStorageDeviceId;
  hdd.type = zorn::xapi::kStorageDeviceTypeHardDrive;
  hdd.totalBytes = kDefaultHardDriveBytes;
  hdd.name = "Hard Drive";
  gDevices[hdd.id] = hdd;
}

}  // namespace

namespace zorn::xapi {

void ResetStorageDevices() {
  std::lock_guard lock(gDevicesMutex);
  gDevices.clear();
  gDevicesInitialised = false;
  EnsureDefaults();
}

void AddStorageDevice(uint32_t id, std::string name, uint64_t totalBytes, uint32_t type) {
  std::lock_guard lock(gDevicesMutex);
  EnsureDefaults();
  StorageDeviceInfo info;
  info.id = id;
  info.type = type;
  info.totalBytes = totalBytes;
  info.name = std::move(name);
  gDevices[id] = info;
}

void SetStorageDevicePresent(uint32_t id, bool present) {
  std::lock_guard lock(gDevicesMutex);
  EnsureDefaults();
  if (auto it = gDevices.find(id); it != gDevices.end()) it->second.present = present;
}

void SetStorageDeviceFull(uint32_t id, bool full) {
  std::lock_guard lock(gDevicesMutex);
  EnsureDefaults();
  if (auto it = gDevices.find(id); it != gDevices.end()) it->second.full = full;
}

bool GetStorageDevice(uint32_t id, StorageDeviceInfo* out) {
  std::lock_guard lock(gDevicesMutex);
  EnsureDefaults();
  auto it = gDevices.find(id);
  if (it == gDevices.end()) return false;
  if (out) *out = it->second;
  return true;
}

std::vector<StorageDeviceInfo> ListStorageDevices() {
  std::lock_guard lock(gDevicesMutex);
  EnsureDefaults();
  std::vector<StorageDeviceInfo> out;
  for (const auto& [id, info] : gDevices) out.push_back(info);
  return out;
}

DWORD StorageDeviceState(uint32_t id) {
  StorageDeviceInfo info;
  if (!GetStorageDevice(id, &info) || !info.present) return ERROR_DEVICE_NOT_CONNECTED;
  return 0;
}

fs::path StorageDeviceFolder(uint32_t id) {
  return Roots().userData / "devices" / ("dev" + std::to_string(id));
}

uint64_t StorageDeviceUsedBytes(uint32_t id) {
  std::error_code ec;
  fs::path folder = StorageDeviceFolder(id);
  uint64_t used = 0;
  for (auto it = fs::recursive_directory_iterator(folder, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (it->is_regular_file(ec)) used += it->file_size(ec);
  }
  return used;
}

}  // namespace zorn::xapi

// ---------------------------------------------------------------------------

namespace {

std::mutex gScreensMutex;
std::function<void(DWORD)> gDirtyDiscHandler;
int gDirtyDiscCount = 0;
zorn::xapi::DeviceSelectorScript gSelectorScript;
int gSelectorCalls = 0;
int gSelectorRefusalsLeft = 0;

}  // namespace

DWORD XamShowDirtyDiscErrorUI(DWORD userIndex) {
  std::function<void(DWORD)> handler;
  {
    std::lock_guard lock(gScreensMutex);
    ++gDirtyDiscCount;
    handler = gDirtyDiscHandler;
  }
  std::fprintf(stderr, "xapi: the disc is unreadable (damaged-disc screen for user %u)\n", userIndex);
  if (handler) {
    handler(userIndex);
    return ERROR_SUCCESS;
  }
  // The console's screen never returns: the title ends here.
  std::fflush(nullptr);
  std::_Exit(1);
}

DWORD XamShowDeviceSelectorUI(DWORD, DWORD, DWORD, ULONGLONG totalRequested, DWORD* deviceId,
                              OVERLAPPED* overlapped) {
  if (!deviceId || !overlapped) return ERROR_INVALID_PARAMETER;
  zorn::xapi::DeviceSelectorScript script;
  {
    std::lock_guard lock(gScreensMutex);
    ++gSelectorCalls;
    if (gSelectorRefusalsLeft > 0) {
      --gSelectorRefusalsLeft;
      return ERROR_ACCESS_DENIED;
    }
    script = gSelectorScript;
  }
  overlapped->Internal = ERROR_IO_PENDING;
  overlapped->InternalHigh = 0;
  if (script.openUi) zorn::xapi::PostNotification(XN_SYS_UI, 1);
  if (!script.complete) return ERROR_IO_PENDING;
  DWORD result = ERROR_SUCCESS;
  switch (script.answer) {
    case zorn::xapi::DeviceSelectorScript::Answer::FirstDevice: {
      *deviceId = 0;
      for (const auto& d : zorn::xapi::ListStorageDevices()) {
        if (d.present && !d.full &&
            d.totalBytes - std::min(d.totalBytes, zorn::xapi::StorageDeviceUsedBytes(d.id)) >=
                totalRequested) {
          *deviceId = d.id;
          break;
        }
      }
      if (*deviceId == 0) result = ERROR_CANCELLED;
      break;
    }
    case zorn::xapi::DeviceSelectorScript::Answer::Device:
      *deviceId = script.deviceId;
      break;
    case zorn::xapi::DeviceSelectorScript::Answer::Cancel:
      *deviceId = 0;
      result = ERROR_CANCELLED;
      break;
    case zorn::xapi::DeviceSelectorScript::Answer::Fail:
      *deviceId = script.deviceId;
      result = ERROR_FUNCTION_FAILED;
      break;
  }
  overlapped->InternalHigh = 0;
  overlapped->Internal = result;
  if (script.closeUi) zorn::xapi::PostNotification(XN_SYS_UI, 0);
  return ERROR_IO_PENDING;
}

DWORD XGetOverlappedResult(OVERLAPPED* overlapped, DWORD* result, BOOL) {
  if (!overlapped) return ERROR_INVALID_PARAMETER;
  if (overlapped->Internal == ERROR_IO_PENDING) return ERROR_IO_INCOMPLETE;
  if (result) *result = DWORD(overlapped->InternalHigh);
  return DWORD(overlapped->Internal);
}

namespace zorn::xapi {

void SetDirtyDiscHandler(std::function<void(DWORD)> handler) {
  std::lock_guard lock(gScreensMutex);
  gDirtyDiscHandler = std::move(handler);
}

int DirtyDiscScreenCount() {
  std::lock_guard lock(gScreensMutex);
  return gDirtyDiscCount;
}

void SetDeviceSelectorScript(const DeviceSelectorScript& script) {
  std::lock_guard lock(gScreensMutex);
  gSelectorScript = script;
  gSelectorRefusalsLeft = script.refusals;
  gSelectorCalls = 0;
}

int DeviceSelectorCallCount() {
  std::lock_guard lock(gScreensMutex);
  return gSelectorCalls;
}

}  // namespace zorn::xapi
