// The main save's data file of a run's user folder, as the process tests
// read it back.
#pragma once

#include <filesystem>
#include <string>
#include <system_error>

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

}  // namespace process_support
