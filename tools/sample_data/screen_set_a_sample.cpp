// Sample game data of screen set A: its scene file, the 2D scene with every
// element, group and scene entry the set's panels address and its object
// table's two entries.
#include <fstream>

#include "tools/fixtures/screen_set_a_scene_writer.h"
#include "tools/sample_data/sample_data.h"

namespace sample_data {

bool WriteScreenSetASample(const std::filesystem::path& folder, std::string& error) {
  const auto pack = fixtures::WriteScreenSetAScenePack();
  const auto path = folder / kSampleScreenSetAPack;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(pack.data()), std::streamsize(pack.size()));
  if (!out) {
    error = "cannot write " + path.string();
    return false;
  }
  return true;
}

}  // namespace sample_data
