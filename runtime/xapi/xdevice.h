// Storage devices of the stand-in: folders under the user data root
// ("devices/dev<id>"). Tests add devices, fill them or pull them out.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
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

// Back to one present hard drive (id 1, 4 GB or the capacity
// kStorageBytesVariable gives) and nothing else; the console's selector
// forgets the choice it made by itself.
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
// Bytes the device can still take: what its capacity leaves, and never more
// than the host's file system has free where the device's folder is (a
// device is a folder of the host, so a full host disk is a full device).
// 0 for an unknown or full device.
uint64_t StorageDeviceFreeBytes(uint32_t id);

// Test hook, read by the stand-in only: the hard drive's capacity in bytes
// (decimal), so a process test can run on a small device.
inline constexpr const char* kStorageBytesVariable = "ZORN_TEST_STORAGE_BYTES";

}  // namespace zorn::xapi

// ---------------------------------------------------------------------------
// System screens of the storage devices.

// The damaged-disc screen: logged; then the title ends unless a test
// installed a handler (which is called instead and lets the call return).
DWORD XamShowDirtyDiscErrorUI(DWORD userIndex);

// The device selector. Answers ERROR_IO_PENDING and completes the
// overlapped record (Internal: 0 or ERROR_CANCELLED; the chosen device id
// written to *deviceId), posting XN_SYS_UI (9) with 1 when the screen opens
// and 0 when it closes. Until a test sets a selector script it is the
// console's: the first call that one present device has room for
// (StorageDeviceFreeBytes) takes that device at once; every other call
// opens the selector's screen, which the player answers on the pad
// (OpenDeviceSelectorScreen, runtime/xapi/xui.h): a device with room, or a
// back-out. A script answers as it says instead.
DWORD XamShowDeviceSelectorUI(DWORD userIndex, DWORD contentType, DWORD flags, ULONGLONG totalRequested,
                              DWORD* deviceId, OVERLAPPED* overlapped);
// ERROR_IO_INCOMPLETE while the operation is pending; otherwise its result
// (0 for success) with the transferred count in *result.
DWORD XGetOverlappedResult(OVERLAPPED* overlapped, DWORD* result, BOOL wait);

namespace zorn::xapi {

void SetDirtyDiscHandler(std::function<void(DWORD userIndex)> handler);
int DirtyDiscScreenCount();

// Console: the console's own selector (as when no script was ever set).
struct DeviceSelectorScript {
  enum class Answer { FirstDevice, Device, Cancel, Fail, Console };
  Answer answer = Answer::FirstDevice;
  uint32_t deviceId = 0;  // Answer::Device (and written with Fail)
  int refusals = 0;       // calls answered with ERROR_ACCESS_DENIED first
  bool complete = true;   // false: the operation never completes
  bool openUi = true;     // post XN_SYS_UI 1
  bool closeUi = true;    // post XN_SYS_UI 0
};
void SetDeviceSelectorScript(const DeviceSelectorScript& script);
int DeviceSelectorCallCount();

}  // namespace zorn::xapi
