// The main save's data file of a run's user folder, as the process tests
// read it back.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "base/blob.h"
#include "engine/records/player_record_services.h"
#include "engine/records/record_layouts.h"
#include "engine/records/record_store_image.h"
#include "engine/records/record_store_init.h"
#include "engine/storage/storage_data.h"
#include "screens/manager/save_image.h"
#include "shell/tests/process_support.h"

namespace process_support {

// The main save's data file under `userData` (empty when there is none).
inline std::filesystem::path SavedGameFile(const std::filesystem::path& userData) {
  std::error_code ec;
  for (std::filesystem::recursive_directory_iterator it(userData, ec), end; !ec && it != end;
       it.increment(ec)) {
    if (!it->is_directory() || it->path().filename() != storage_data::kMainSaveFileName) continue;
    const std::string format = storage_data::kDataFilePathFormat;
    return it->path() / format.substr(format.rfind('\\') + 1);
  }
  return {};
}

// The saved image under `userData` (empty when there is none of the right
// size).
inline std::string SavedGameImage(const std::filesystem::path& userData) {
  const std::filesystem::path file = SavedGameFile(userData);
  if (file.empty()) return {};
  const std::string image = ReadFile(file);
  return image.size() == SaveImageLayout::kSize ? image : std::string();
}

// Counter `which` of the saved image's player record 0 (0 wins, 1 losses);
// -1 for an image of another size.
inline int32_t SavedRecordCounter(const std::string& image, int32_t which) {
  if (image.size() != SaveImageLayout::kSize) return -1;
  const auto* store = reinterpret_cast<const uint8_t*>(image.data()) + SaveImageLayout::kStoreBlock;
  return GetRecordCounter(store + RecordStoreSectionLayout::kPlayerRecords, which);
}

// The saved flag byte of item `index` (its place in the slot's list) of
// the slot.
inline uint8_t SavedItemFlags(const std::string& image, int32_t slot, int32_t index) {
  return uint8_t(image[SaveImageLayout::kStatics + RecordStaticsLayout::kItemFlags +
                       size_t(slot - 1) * RecordStaticsLayout::kItemFlagsPerSlot + size_t(index)]);
}

// The indices of the owned entries of (slot, item) in the saved image.
inline std::vector<int32_t> SavedItemCopies(const std::string& image, int32_t slot, uint16_t item) {
  constexpr uint16_t kFreeMark = 0xFFFF;
  const auto* base = reinterpret_cast<const uint8_t*>(image.data()) + SaveImageLayout::kStoreBlock +
                     RecordStoreSectionLayout::kBase;
  std::vector<int32_t> copies;
  for (int32_t i = 0; i < RecordStoreInitLayout::kItemEntryCount; ++i) {
    const uint8_t* e =
        base + RecordStoreInitLayout::kItemEntries + size_t(i) * RecordStoreInitLayout::kItemEntrySize;
    if (LoadBE16(e) != kFreeMark && LoadBE16(e) == slot && LoadBE16(e + 2) == item) copies.push_back(i);
  }
  return copies;
}

}  // namespace process_support
