/*
 * Keeps a table of storage devices, measures their room from host folders, and answers the title's
 * device selector and damaged-disc screens. The selector reads the table through
 * ListStorageDevices and StorageDeviceFreeBytes, then finishes through the caller's overlapped
 * record, which XGetOverlappedResult reads back. The table has one lock and the screens' state
 * another; no path holds both at once, so their order can't deadlock.
 */
#include "runtime/xapi/xdevice.h"

#include <fmt/format.h>
#include <sys/statvfs.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <optional>
#include <system_error>

#include "runtime/logging.h"
#include "runtime/xapi/xnotify.h"
#include "runtime/xapi/xtest_frames.h"
#include "runtime/xapi/xui.h"

namespace fs = std::filesystem;

namespace {

std::mutex gDevicesMutex;
std::map<uint32_t, zorn::xapi::StorageDeviceInfo> gDevices;
bool gDevicesInitialised = false;
// The console's selector has made its one choice without a screen (under
// the selector screens' lock below).
bool gSelectorChoseAlone = false;

constexpr uint64_t kDefaultHardDriveBytes = 4ull * 1024 * 1024 * 1024;

// The hard drive's capacity: the test hook's when it gives a number.
uint64_t HardDriveBytes() {
  const char* text = std::getenv(zorn::xapi::kStorageBytesVariable);
  if (text == nullptr || *text == 0) return kDefaultHardDriveBytes;
  char* end = nullptr;
  const unsigned long long bytes = std::strtoull(text, &end, 10);
  // The whole text must be digits up to its end: "4096" is taken, while "4096k" stops at the k and
  // falls back to the default.
  if (*end != 0) {
    std::fprintf(stderr, "xapi: %s=%s is no byte count; the hard drive keeps its %llu bytes\n",
                 zorn::xapi::kStorageBytesVariable, text,
                 static_cast<unsigned long long>(kDefaultHardDriveBytes));
    return kDefaultHardDriveBytes;
  }
  return bytes;
}

// The caller holds gDevicesMutex. Every access to the table comes through here first, so the
// default drive is in place before a test's change and can't overwrite it later.
void EnsureDefaults() {
  if (gDevicesInitialised) return;
  gDevicesInitialised = true;
  zorn::xapi::StorageDeviceInfo hdd;
  hdd.id = zorn::xapi::kDefaultStorageDeviceId;
  hdd.type = zorn::xapi::kStorageDeviceTypeHardDrive;
  hdd.totalBytes = HardDriveBytes();
  hdd.name = "Hard Drive";
  gDevices[hdd.id] = hdd;
}

// Declared ahead because ResetStorageDevices calls it before the lock its body takes is defined.
void ForgetSelectorChoice();

}  // namespace

namespace zorn::xapi {

void ResetStorageDevices() {
  {
    std::lock_guard lock(gDevicesMutex);
    gDevices.clear();
    // Clearing the flag makes EnsureDefaults build the drive anew, so the capacity variable is
    // read again at each reset.
    gDevicesInitialised = false;
    EnsureDefaults();
  }
  // Called after the inner scope has let go of gDevicesMutex, as this takes the screens' lock.
  ForgetSelectorChoice();
}

void AddStorageDevice(uint32_t id, std::string name, uint64_t totalBytes, uint32_t type) {
  std::lock_guard lock(gDevicesMutex);
  EnsureDefaults();
  StorageDeviceInfo info;
  info.id = id;
  info.type = type;
  info.totalBytes = totalBytes;
  info.name = std::move(name);
  // An id already in the table has its whole record replaced, which also makes it present and not
  // full again; the files in its folder stay and still count as used.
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

// A device that was pulled out is still found; callers that need it connected must check present
// themselves. A null out just asks whether the id is known.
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
  // The map is ordered by id, so the list runs from the lowest id up, absent devices included.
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
  // A folder not made yet sets ec at once, so the loop never starts and the device counts as
  // empty.
  for (auto it = fs::recursive_directory_iterator(folder, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (it->is_regular_file(ec)) used += it->file_size(ec);
  }
  return used;
}

// What the host's file system has free for the folder: the folder's own, or
// that of the nearest folder above it that exists (a device's folder is made
// with its first content).
std::optional<uint64_t> HostFreeBytes(fs::path folder) {
  std::error_code ec;
  // Made absolute so that the climb below ends at the file system's root, which is its own parent,
  // and not at an empty path.
  folder = fs::absolute(folder, ec);
  for (;;) {
    struct statvfs st {};
    // Free blocks for ordinary users times the block unit: 1000 blocks of 4096 bytes give
    // 4,096,000. Both are widened first so the product is made in 64 bits.
    if (::statvfs(folder.c_str(), &st) == 0) return uint64_t(st.f_bavail) * uint64_t(st.f_frsize);
    if (!folder.has_parent_path() || folder.parent_path() == folder) return std::nullopt;
    folder = folder.parent_path();
  }
}

uint64_t StorageDeviceFreeBytes(uint32_t id) {
  StorageDeviceInfo info;
  if (!GetStorageDevice(id, &info) || info.full) return 0;
  // The min keeps the unsigned subtraction from wrapping: with 100 bytes of capacity and 130 used
  // it takes away 100 and leaves 0.
  const uint64_t left = info.totalBytes - std::min(info.totalBytes, StorageDeviceUsedBytes(id));
  const std::optional<uint64_t> host = HostFreeBytes(StorageDeviceFolder(id));
  // The smaller limit wins: 3 GB left on the device with 1 GB free on the host gives 1 GB. If the
  // host gives no figure, the capacity alone decides.
  return host ? std::min(left, *host) : left;
}

}  // namespace zorn::xapi

// ---------------------------------------------------------------------------

namespace {

std::mutex gScreensMutex;
std::function<void(DWORD)> gDirtyDiscHandler;
int gDirtyDiscCount = 0;
// Until a test scripts the selector it behaves as the console's: see
// XamShowDeviceSelectorUI.
zorn::xapi::DeviceSelectorScript ConsoleScript() {
  zorn::xapi::DeviceSelectorScript script;
  script.answer = zorn::xapi::DeviceSelectorScript::Answer::Console;
  return script;
}
// A plain DeviceSelectorScript answers FirstDevice, so the console's behaviour has to be set
// explicitly here.
zorn::xapi::DeviceSelectorScript gSelectorScript = ConsoleScript();
int gSelectorCalls = 0;
int gSelectorRefusalsLeft = 0;

void ForgetSelectorChoice() {
  std::lock_guard lock(gScreensMutex);
  gSelectorChoseAlone = false;
}

zorn::LogCategoryId DeviceLog() {
  static const zorn::LogCategoryId category = zorn::RegisterLogCategory("kernel");
  return category;
}

std::string FrameNote() {
  const std::optional<uint64_t> frame = zorn::xapi::CurrentTestFrame();
  return frame ? LOGLINE_CONSOLE_AT_FRAME + std::to_string(*frame) : std::string();
}

// The console's own selector. The first time a title asks, one device that
// can take the request is chosen without a screen, as the console does with
// a single device; a title that asks again (the device it was given did not
// serve: a save that could not be read or written, no room) and any choice
// that is not plain gets the screen, where the player picks a device or
// backs out.
DWORD ConsoleSelector(DWORD userIndex, ULONGLONG totalRequested, DWORD* deviceId, OVERLAPPED* overlapped) {
  std::vector<zorn::xapi::DeviceChoice> choices;
  for (const auto& d : zorn::xapi::ListStorageDevices())
    if (d.present && zorn::xapi::StorageDeviceFreeBytes(d.id) >= totalRequested)
      choices.push_back({d.id, d.name});
  bool alone = false;
  {
    std::lock_guard lock(gScreensMutex);
    // Tested and set under one lock, so two calls at once can't both skip the screen. Opening the
    // screen doesn't set the flag: if two devices fit at first and just one later, that later call
    // still takes it alone.
    alone = !gSelectorChoseAlone && choices.size() == 1;
    if (alone) gSelectorChoseAlone = true;
  }
  if (alone) {
    *deviceId = choices.front().deviceId;
    zorn::xapi::PostNotification(XN_SYS_UI, 1);
    // Internal is written last, after the device id and the count, because XGetOverlappedResult
    // takes any value there but ERROR_IO_PENDING as finished.
    overlapped->InternalHigh = 0;
    overlapped->Internal = ERROR_SUCCESS;
    ZORN_LOG(DeviceLog(), spdlog::level::info, "device selector{}: device {} taken by itself", FrameNote(),
             *deviceId);
    zorn::xapi::PostNotification(XN_SYS_UI, 0);
    return ERROR_IO_PENDING;
  }
  // With no device that fits, the screen still opens and tells the size, rounded up to whole KB:
  // 1024 bytes show as 1, 1025 as 2.
  const std::string text = choices.empty()
                               ? fmt::format("NO STORAGE DEVICE HAS THE {} KB FREE THAT THE GAME NEEDS.",
                                             (totalRequested + 1023) / 1024)
                               : std::string("CHOOSE A STORAGE DEVICE.");
  zorn::xapi::OpenDeviceSelectorScreen(userIndex, text, choices, deviceId, overlapped);
  return ERROR_IO_PENDING;
}

}  // namespace

DWORD XamShowDirtyDiscErrorUI(DWORD userIndex) {
  std::function<void(DWORD)> handler;
  {
    std::lock_guard lock(gScreensMutex);
    ++gDirtyDiscCount;
    // Copied out so it runs without the lock; a handler may then call SetDirtyDiscHandler or
    // DirtyDiscScreenCount, which take the same lock.
    handler = gDirtyDiscHandler;
  }
  std::fprintf(stderr, "xapi: the disc is unreadable (damaged-disc screen for user %u)\n", userIndex);
  if (handler) {
    handler(userIndex);
    return ERROR_SUCCESS;
  }
  // The console's screen never returns: the title ends here.
  std::fflush(nullptr);
  // _Exit runs no destructors or exit handlers and may leave streams unflushed, hence the flush
  // just before it.
  std::_Exit(1);
}

DWORD XamShowDeviceSelectorUI(DWORD userIndex, DWORD, DWORD, ULONGLONG totalRequested, DWORD* deviceId,
                              OVERLAPPED* overlapped) {
  if (!deviceId || !overlapped) return ERROR_INVALID_PARAMETER;
  zorn::xapi::DeviceSelectorScript script;
  {
    std::lock_guard lock(gScreensMutex);
    ++gSelectorCalls;
    // A refusal counts as a call but leaves the record and the device id untouched. With refusals
    // = 2, calls one and two are denied, the third gets the script's answer, and the call count is
    // then 3.
    if (gSelectorRefusalsLeft > 0) {
      --gSelectorRefusalsLeft;
      return ERROR_ACCESS_DENIED;
    }
    script = gSelectorScript;
  }
  if (script.answer == zorn::xapi::DeviceSelectorScript::Answer::Console)
    return ConsoleSelector(userIndex, totalRequested, deviceId, overlapped);
  overlapped->Internal = ERROR_IO_PENDING;
  overlapped->InternalHigh = 0;
  if (script.openUi) zorn::xapi::PostNotification(XN_SYS_UI, 1);
  // The record stays pending for good here: no device id is written, and no closing notification
  // is posted even if closeUi is set.
  if (!script.complete) return ERROR_IO_PENDING;
  DWORD result = ERROR_SUCCESS;
  switch (script.answer) {
    case zorn::xapi::DeviceSelectorScript::Answer::FirstDevice: {
      *deviceId = 0;
      for (const auto& d : zorn::xapi::ListStorageDevices()) {
        if (d.present && zorn::xapi::StorageDeviceFreeBytes(d.id) >= totalRequested) {
          *deviceId = d.id;
          break;
        }
      }
      // 0 stands for "none fitted", so the title sees the same result as when the player backs
      // out.
      if (*deviceId == 0) result = ERROR_CANCELLED;
      break;
    }
    // The id is handed over without a look at the table, so a script can also name an absent or
    // full device.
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
    case zorn::xapi::DeviceSelectorScript::Answer::Console:
      break;
  }
  overlapped->InternalHigh = 0;
  overlapped->Internal = result;
  if (script.closeUi) zorn::xapi::PostNotification(XN_SYS_UI, 0);
  return ERROR_IO_PENDING;
}

DWORD XGetOverlappedResult(OVERLAPPED* overlapped, DWORD* result, BOOL) {
  if (!overlapped) return ERROR_INVALID_PARAMETER;
  // While pending, *result is left as it was; the count is written once the record has finished,
  // on failure as well.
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
  // A new script starts from a clean state: the call count returns to 0, and a script that answers
  // Console may again choose once without a screen.
  gSelectorChoseAlone = false;
  gSelectorRefusalsLeft = script.refusals;
  gSelectorCalls = 0;
}

int DeviceSelectorCallCount() {
  std::lock_guard lock(gScreensMutex);
  return gSelectorCalls;
}

}  // namespace zorn::xapi
