/*
 * Puts default.xex into the given folder through the fixture writer and reports failure as text.
 */
#include "tools/fixtures/xex_writer.h"
#include "tools/sample_data/sample_data.h"

namespace sample_data {

bool WriteDefaultXex(const std::filesystem::path& folder, std::string& error) {
  std::filesystem::path file = folder / "default.xex";
  if (!fixtures::WriteXexFile(file)) {
    error = "cannot write " + file.string();
    return false;
  }
  // On success `error` keeps whatever the caller left in it.
  return true;
}

}  // namespace sample_data
