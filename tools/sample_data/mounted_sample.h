// Tests that read the sample game data through the file layer: the sample's
// files written into a folder of the process, the file system started on it
// with its directory index loaded; the destructor shuts the file system down
// and removes the folder.
#pragma once

#include <filesystem>
#include <string>

#include "engine/files/directory_index_loading.h"
#include "engine/files/file_system.h"
#include "tools/fixtures/temp_game_root.h"
#include "tools/sample_data/sample_data.h"

namespace sample_data {

class MountedSample {
 public:
  // `tag` names the folder ("gorvane_<tag>_<pid>" below the temporary folder).
  explicit MountedSample(const std::string& tag)
      : root_(fixtures::MakeTempGameRoot(tag, fixtures::GameRootLayout::kGameOnly)) {
    std::filesystem::create_directories(root_);
    written_ = WriteFilesSample(root_, error_);
    if (!written_) return;
    FileSystemInit(nullptr, nullptr);
    DirectoryIndexLoadAtBoot(GetDirectoryIndex(), false);
  }
  ~MountedSample() {
    if (written_) FileSystemShutdown();
    std::filesystem::remove_all(root_);
  }
  MountedSample(const MountedSample&) = delete;
  MountedSample& operator=(const MountedSample&) = delete;

  // False with the writer's message when the sample could not be written.
  bool written() const { return written_; }
  const std::string& error() const { return error_; }

 private:
  std::filesystem::path root_;
  std::string error_;
  bool written_ = false;
};

}  // namespace sample_data
