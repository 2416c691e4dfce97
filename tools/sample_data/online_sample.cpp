// Sample game data of the online screens: the 2D scene of display slot 12
// (loader 6), which the online menu waits for before its first screen, in
// the disc's scene directory with its object-table file.
#include "flow/manager/manager_data.h"
#include "tools/fixtures/flow_slot_scene_writer.h"
#include "tools/sample_data/sample_data.h"

namespace sample_data {

std::vector<fixtures::DiscFileSpec> SampleOnlineSceneFiles() {
  const int32_t slot = manager_data::kSceneSlots[kOnlineSceneLoader];
  const auto pack =
      fixtures::WriteFlowSlotSceneFile(fixtures::FlowSlotSceneSpecFor(slot), kSampleMarkAnimationFrames);
  return SampleSceneFiles(kOnlineSceneLoader, pack);
}

}  // namespace sample_data
