// Sample game data of the in-game screens: the flow's pack set (the screen
// resource set with the gauge screen's layouts and the view keys, the three
// text-style packs) and the 2D scenes of display slots 10 (the fighter
// choice screen) and 11 (the judging and statistics screens), each scene
// file with its object-table file, under the names the game loads them by:
// loose in the in-game folder, and in the disc's scene directory with the
// keyed elements' animation.
#include <system_error>

#include "screens/ingame/in_game_flow_data.h"
#include "screens/manager/manager_data.h"
#include "tools/fixtures/flow_pack_writer.h"
#include "tools/fixtures/flow_slot_scene_writer.h"
#include "tools/fixtures/hub_pack_writer.h"
#include "tools/sample_data/sample_data.h"

namespace sample_data {

bool WriteInGameSample(const std::filesystem::path& folder, std::string& error) {
  const std::filesystem::path dir = folder / kSampleInGameFolder;
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    error = "cannot create " + dir.string() + ": " + ec.message();
    return false;
  }
  if (!WriteSampleFile(dir / kFlowSharedResourceName, SampleFlowPackSet(), error)) return false;
  // The scene loaders' members 4 and 5 load slots 10 and 11.
  for (int32_t member : {4, 5}) {
    const manager_data::SceneNameRecord& record = manager_data::kSceneNameRecords[member];
    const int32_t slot = manager_data::kSceneSlots[member];
    if (!WriteSampleFile(dir / record.tableBaseName, fixtures::WriteSceneTablePack(), error)) return false;
    if (!WriteSampleFile(dir / record.resourceName,
                         fixtures::WriteFlowSlotScenePack(fixtures::FlowSlotSceneSpecFor(slot)), error))
      return false;
  }
  return true;
}

std::vector<fixtures::DiscFileSpec> SampleInGameSceneFiles() {
  std::vector<fixtures::DiscFileSpec> files;
  for (int32_t loader : {kChoiceSceneLoader, kEndOfMatchSceneLoader}) {
    const auto pack = loader == kEndOfMatchSceneLoader ? SampleEndOfMatchScenePack(kSampleMarkAnimationFrames)
                                                       : SampleChoiceScenePack(kSampleMarkAnimationFrames);
    for (fixtures::DiscFileSpec& file : SampleSceneFiles(loader, pack)) files.push_back(std::move(file));
  }
  return files;
}

}  // namespace sample_data
