// Sample game data of the game manager: its two pair files and the display
// slot hub's base scene in the disc index, which its root waits for before
// the front end and match control may use it.
#include <cstdio>

#include "screens/manager/manager_data.h"
#include "screens/manager/states/hmcl_data.h"
#include "screens/match_control/match_control_data.h"
#include "tools/fixtures/graphics_set_writer.h"
#include "tools/fixtures/hub_pack_writer.h"
#include "tools/sample_data/sample_data.h"

namespace sample_data {

std::vector<uint8_t> SampleManagerPairA() {
  std::vector<fixtures::GraphicsSetResourceSpec> resources;
  for (uint16_t k = 0; k < kSampleManagerPairAResources; ++k) {
    fixtures::GraphicsSetResourceSpec r;
    r.outerKey = k;
    for (uint16_t e = 0; e < kSampleManagerPairEntries; ++e)
      r.entryKeys.push_back(uint16_t(kSampleManagerPairFirstKey + e));
    resources.push_back(r);
  }
  return fixtures::WriteGraphicsSetPack(resources);
}

std::vector<uint8_t> SampleManagerPairB() {
  fixtures::GraphicsSetResourceSpec r;
  for (uint16_t e = 0; e < kSampleManagerPairEntries; ++e)
    r.entryKeys.push_back(uint16_t(kSampleManagerPairFirstKey + e));
  return fixtures::WriteGraphicsSetPack({r});
}

fixtures::DiscFileSpec SampleHubBaseFile() { return {manager_data::kHubBaseName, 0, SampleHubBasePack()}; }

std::vector<uint8_t> SampleBannerPack() {
  return fixtures::WritePanelScenePack(kSampleBannerElements, kSampleBannerParts);
}

std::vector<fixtures::DiscFileSpec> SampleBannerFiles() {
  std::vector<fixtures::DiscFileSpec> files;
  const std::vector<uint8_t> pack = SampleBannerPack();
  for (int32_t v = 0; v < match_data::kBannerVariants; ++v) {
    char name[32] = {};
    std::snprintf(name, sizeof name, match_data::kBannerSceneFormat, v);
    files.push_back({DiscFileName(name), 0, pack});
  }
  files.push_back({DiscFileName(match_data::kBannerResourceName), 0, pack});
  return files;
}

fixtures::DiscDirectorySpec SampleManagerDirectory() {
  const std::string a = manager_data::kPairNameA;
  const std::string b = manager_data::kPairNameB;
  fixtures::DiscDirectorySpec directory{a.substr(0, a.find('/')), 0, false, 1, {}};
  directory.files.push_back({DiscIndexFileName(a.c_str()), 0, SampleManagerPairA()});
  directory.files.push_back({DiscIndexFileName(b.c_str()), 0, SampleManagerPairB()});
  // The fighters' placement pack is looked up in the same directory.
  directory.files.push_back({DiscIndexFileName(hmcl_data::kOwnerPackName), 0, SamplePlacementPack()});
  directory.files.push_back({DiscIndexFileName(hmcl_data::kLigxPackName), 0, SampleLightPack()});
  return directory;
}

}  // namespace sample_data
