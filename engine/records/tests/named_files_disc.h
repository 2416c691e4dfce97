// For the suites that look files up by name: writes a disc into a game root
// afresh (a MISC directory with one file, and 300-byte files at the given
// "DIR/NAME" paths, all in one directory) and loads its directory index.
// The caller shuts an earlier file system down first.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/files/directory_index_loading.h"
#include "engine/files/file_system.h"
#include "tools/fixtures/disc_writer.h"

namespace records_test {

inline void LoadNamedFilesDisc(const std::filesystem::path& root, const std::vector<std::string>& paths) {
  std::filesystem::remove_all(root);
  fixtures::DiscDirectorySpec other{"MISC", 0, false, 1, {{"README", 0, {1, 2, 3}}}};
  std::vector<fixtures::DiscDirectorySpec> dirs{other};
  if (!paths.empty()) {
    fixtures::DiscDirectorySpec named{paths[0].substr(0, paths[0].find('/')), 0, false, 1, {}};
    for (const std::string& path : paths) {
      named.files.push_back({path.substr(path.find('/') + 1), 0, std::vector<uint8_t>(300, 7)});
    }
    dirs.push_back(named);
  }
  fixtures::WriteDisc(root, fixtures::BuildDisc({{"data0.arc", dirs}}), "", "index.lst");
  FileSystemInit(nullptr, nullptr);
  DirectoryIndexLoadAtBoot(GetDirectoryIndex(), false);
}

}  // namespace records_test
