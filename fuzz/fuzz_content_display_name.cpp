// A save's display name file (.displayname in the content's folder on the
// storage device): whatever it holds, the content enumeration lists the
// save with its file name and a display name that ends inside its field.
//
// Input: the file's bytes.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "runtime/host_roots.h"
#include "runtime/xapi/kernel_object.h"
#include "runtime/xapi/xapi_types.h"
#include "runtime/xapi/xcontent.h"
#include "runtime/xapi/xdevice.h"

namespace xapi = zorn::xapi;

namespace {

constexpr const char* kSaveName = "fuzzsave";

// The user folder of this process with one save on the default device,
// made once and removed again at exit.
struct ScratchUserFolder {
  std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("gorvane_fuzz_display_name_" + std::to_string(getpid()));
  std::filesystem::path save;
  ScratchUserFolder() {
    zorn::HostRoots roots;
    roots.userData = path;
    xapi::SetRoots(roots);
    char type[16];
    std::snprintf(type, sizeof type, "%08X", unsigned(XCONTENTTYPE_SAVEDGAME));
    save = xapi::StorageDeviceFolder(xapi::kDefaultStorageDeviceId) / type / kSaveName;
    std::filesystem::create_directories(save);
  }
  ~ScratchUserFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

const ScratchUserFolder& Folder() {
  static const ScratchUserFolder folder;
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  {
    std::ofstream out(Folder().save / ".displayname", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
  }
  DWORD bufferSize = 0;
  HANDLE enumerator = nullptr;
  if (XamContentCreateEnumerator(0, xapi::kDefaultStorageDeviceId, XCONTENTTYPE_SAVEDGAME, 0, 4, &bufferSize,
                                 &enumerator) != ERROR_SUCCESS)
    __builtin_trap();
  XCONTENT_DATA items[4];
  DWORD count = 0;
  if (XamEnumerate(enumerator, 0, items, sizeof items, &count, nullptr) != ERROR_SUCCESS || count != 1)
    __builtin_trap();
  CloseHandle(enumerator);
  const XCONTENT_DATA& save = items[0];
  if (std::strcmp(save.szFileName, kSaveName) != 0) __builtin_trap();
  size_t length = 0;
  while (length < XCONTENT_MAX_DISPLAYNAME_LENGTH && save.szDisplayName[length] != 0) ++length;
  if (length == XCONTENT_MAX_DISPLAYNAME_LENGTH) __builtin_trap();
  // As many characters as whole pairs of bytes came before the first
  // zero one, at most what the field holds.
  size_t expected = 0;
  while (expected + 1 < XCONTENT_MAX_DISPLAYNAME_LENGTH && 2 * expected + 1 < size &&
         (data[2 * expected] | data[2 * expected + 1]) != 0)
    ++expected;
  if (length != expected) __builtin_trap();
  return 0;
}
