// Shared set-up of the fuzz targets that go through the console file API:
// one private game-data folder per process.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "runtime/xapi/xapi_types.h"

inline std::filesystem::path FuzzRoot() {
  static std::filesystem::path root = [] {
    auto p = std::filesystem::temp_directory_path() / ("gorvane_fuzz_" + std::to_string(::getpid()));
    std::filesystem::create_directories(p);
    zorn::HostRoots roots;
    roots.gameData = p / "game";
    roots.userData = p / "user";
    std::filesystem::create_directories(roots.gameData);
    zorn::xapi::SetRoots(roots);
    return p;
  }();
  return root;
}

inline void FuzzWriteGameFile(const std::string& name, const uint8_t* data, size_t size) {
  FILE* f = std::fopen((FuzzRoot() / "game" / name).c_str(), "wb");
  if (!f) return;
  if (size) std::fwrite(data, 1, size, f);
  std::fclose(f);
}
