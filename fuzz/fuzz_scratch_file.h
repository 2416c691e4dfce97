// A file of this process's own in the temporary folder for the targets
// that hand a reader a path: gorvane_fuzz_<stem><process id><ending>,
// removed again at exit, each input written to it whole.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

class FuzzScratchFile {
 public:
  FuzzScratchFile(const std::string& stem, const std::string& ending)
      : path_(std::filesystem::temp_directory_path() /
              ("gorvane_fuzz_" + stem + std::to_string(getpid()) + ending)) {}
  ~FuzzScratchFile() {
    std::error_code ec;
    std::filesystem::remove(path_, ec);
  }
  FuzzScratchFile(const FuzzScratchFile&) = delete;
  FuzzScratchFile& operator=(const FuzzScratchFile&) = delete;

  // Writes the input's bytes as the file's whole content; false when the
  // file cannot be written.
  bool Hold(const uint8_t* data, size_t size) const {
    std::ofstream out(path_, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    return true;
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};
