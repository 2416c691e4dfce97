// Saved slot contents as a storage device holds them: file names, display
// names and data read back by the slot scan and the group D check.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/storage/storage_data.h"
#include "engine/storage/storage_manager.h"
#include "fuzz/fuzz_support.h"
#include "runtime/xapi/xdevice.h"

// Turns one input into a saved slot on device 1, then runs three storage requests over it. The
// first byte sets the name length, the name follows, up to 40 bytes become the display name and
// the remainder the data file. The device folder is emptied first, so no slot of an earlier input
// is scanned.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzRoot();
  if (size < 2) return 0;
  // At most 11 name bytes, clipped to the input: size 5 with first byte 23 gives min(11, 4) = 4,
  // leaving nothing for the files.
  size_t nameLen = std::min<size_t>(data[0] % 12, size - 1);
  std::string name(reinterpret_cast<const char*>(data + 1), nameLen);
  name += ".svd";
  const uint8_t* rest = data + 1 + nameLen;
  size_t restSize = size - 1 - nameLen;
  size_t displayLen = std::min<size_t>(restSize, 40);
  auto folder = zorn::xapi::StorageDeviceFolder(1) / "00000001";
  std::error_code ec;
  std::filesystem::remove_all(zorn::xapi::StorageDeviceFolder(1), ec);
  // The explicit length 4 keeps the NUL in the set; an empty name is refused too, being just
  // ".svd".
  if (name.find_first_of(std::string("/\\:\0", 4)) != std::string::npos || name[0] == '.') return 0;
  std::filesystem::create_directories(folder / name, ec);
  if (ec) return 0;
  {
    FILE* f = std::fopen((folder / name / ".displayname").c_str(), "wb");
    if (f) {
      std::fwrite(rest, 1, displayLen, f);
      std::fclose(f);
    }
    f = std::fopen((folder / name / "data").c_str(), "wb");
    if (f) {
      std::fwrite(rest + displayLen, 1, restSize - displayLen, f);
      std::fclose(f);
    }
  }
  auto config = storage_data::MakeDefaultStorageConfig();
  StorageManager m(nullptr, config.data());
  auto table = std::make_unique<SaveSlotTable>();
  SlotCheckMarks marks{};
  std::vector<uint8_t> buffer(64);
  m.deviceId = 1;
  StorageSetSlotTable(&m, table.get());
  StorageSetSlotMarks(&m, &marks);
  StorageSetReadBuffer(&m, buffer.data(), uint32_t(buffer.size()));
  for (uint32_t code : {131u, 112u, 138u}) {
    StorageRequest(&m, code, 0);
    m.RunPendingRequest();
  }
  return 0;
}
