// The player's levels in a saved image, as the process tests read them
// and give a save the progress no sample road earns.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/blob.h"
#include "engine/records/record_store_image.h"
#include "engine/records/record_store_init.h"
#include "screens/manager/save_image.h"
#include "tools/fixtures/save_image_writer.h"

namespace process_support {

// The place in the saved image of the player's level in level row `row`
// (the progress the level requirements are measured against).
inline size_t SavedLevelOffset(int32_t row) {
  return SaveImageLayout::kStoreBlock + RecordStoreSectionLayout::kBase + RecordStoreInitLayout::kLevelRows +
         size_t(row) * RecordStoreInitLayout::kLevelRowSize + 4;
}
inline int32_t SavedLevel(const std::string& image, int32_t row) {
  return int32_t(LoadBE32(reinterpret_cast<const uint8_t*>(image.data()) + SavedLevelOffset(row)));
}

// The saved image with level row `row` at `level`, written again by the
// project's save writer (sections as they are, the header's sum new).
inline std::vector<uint8_t> WithLevel(const std::string& image, int32_t row, int32_t level) {
  std::vector<uint8_t> bytes(image.begin(), image.end());
  StoreBE32(bytes.data() + SavedLevelOffset(row), uint32_t(level));
  auto section = [&](size_t at, size_t size) {
    return std::vector<uint8_t>(bytes.begin() + ptrdiff_t(at), bytes.begin() + ptrdiff_t(at + size));
  };
  return fixtures::WriteSaveImage({section(SaveImageLayout::kStoreBlock, SaveImageLayout::kStoreBlockSize),
                                   section(SaveImageLayout::kStatics, SaveImageLayout::kStaticsSize),
                                   section(SaveImageLayout::kSideBlock, SaveImageLayout::kSideBlockSize)});
}

}  // namespace process_support
