#include "runtime/xapi/xdevice.h"

#include <map>
#include <mutex>
#include <system_error>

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

fs::path StorageDeviceFolder(uint32_t id) { return Roots().userData / "devices" / ("dev" + std::to_string(id)); }

uint64_t StorageDeviceUsedBytes(uint32_t id) {
  std::error_code ec;
  fs::path folder = StorageDeviceFolder(id);
  uint64_t used = 0;
  for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (it->is_regular_file(ec)) used += it->file_size(ec);
  }
  return used;
}

}  // namespace zorn::xapi
