// Storage devices of the stand-in: folders under the user data root
// ("devices/dev<id>"). Tests add devices, fill them or pull them out.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "runtime/xapi/xapi_types.h"

namespace zorn::xapi {

inline constexpr uint32_t kDefaultStorageDeviceId = 1;
inline constexpr uint32_t kStorageDeviceTypeHardDrive = 1;
inline constexpr uint32_t kStorageDeviceTypeMemoryUnit = 2;

struct StorageDeviceInfo {
  uint32_t id = 0;
  uint32_t type = kStorageDeviceTypeHardDrive;
  uint64_t totalBytes = 0;
  std::string name;
  bool present = true;
  bool full = false;
};

// Back to one present hard drive (id 1, 4 GB) and nothing else.
void ResetStorageDevices();
void AddStorageDevice(uint32_t id, std::string name, uint64_t totalBytes,
                      uint32_t type = kStorageDeviceTypeMemoryUnit);
void SetStorageDevicePresent(uint32_t id, bool present);
void SetStorageDeviceFull(uint32_t id, bool full);
// A copy of the device's record; false when the id is unknown.
bool GetStorageDevice(uint32_t id, StorageDeviceInfo* out);
std::vector<StorageDeviceInfo> ListStorageDevices();
// 0 when the device exists and is present; ERROR_DEVICE_NOT_CONNECTED otherwise.
DWORD StorageDeviceState(uint32_t id);
// Host folder of a device's contents.
std::filesystem::path StorageDeviceFolder(uint32_t id);
// Bytes the device's contents take on the host.
uint64_t StorageDeviceUsedBytes(uint32_t id);

}  // namespace zorn::xapi
