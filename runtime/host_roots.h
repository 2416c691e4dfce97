// The five host folders the console's volumes and storage live in. One value
// travels from the flags (the shell's PathConfig) through the Runtime to the
// console API (xapi::SetRoots).
#pragma once

#include <filesystem>

namespace zorn {

struct HostRoots {
  std::filesystem::path gameData;    // "game:" and "d:": the folder holding the entry image
  std::filesystem::path userData;    // storage devices and saved content
  std::filesystem::path updateData;  // "update:"; may be empty
  std::filesystem::path cache;       // "cache:", shader storage
  std::filesystem::path metadata;    // may be empty
};

}  // namespace zorn
