// Sample game data of screen set A: its scene file (the 2D scene with every
// element, group and scene entry the set's panels address and its object
// table's two entries), in the disc index under both names display slot 8's
// loader opens it by.
#include "flow/manager/manager_data.h"
#include "tools/fixtures/screen_set_a_scene_writer.h"
#include "tools/sample_data/sample_data.h"

namespace sample_data {

std::vector<fixtures::DiscFileSpec> SampleScreenSetASceneFiles() {
  return SampleSceneFiles(kScreenSetASceneLoader, fixtures::WriteScreenSetAScenePack());
}

}  // namespace sample_data
