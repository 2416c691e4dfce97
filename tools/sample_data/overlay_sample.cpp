// Sample game data of the game manager's overlay (display slot 3): a small
// scene whose numbered elements play one short animation that ends, with
// the animation in the scene table's image list, in the scene directory
// under both names the slot's loader opens it by. The overlay's intro and
// outro each wait for their element's animation to end.
#include "flow/manager/manager_data.h"
#include "tools/fixtures/ag2d_writer.h"
#include "tools/fixtures/hub_pack_writer.h"
#include "tools/fixtures/pack_writer.h"
#include "tools/fixtures/resource_set_writer.h"
#include "tools/fixtures/scene2d_writer.h"
#include "tools/sample_data/sample_data.h"

namespace sample_data {

std::vector<uint8_t> SampleOverlayAnimation() {
  fixtures::Ag2dAssetSpec asset;
  asset.version = 1;
  asset.endFrame = kSampleOverlayAnimationFrames;
  asset.names = {fixtures::kSceneAnimationName};
  asset.entries = {{0, 0, 0, 0}};
  fixtures::Ag2dChannelSpec channel;
  channel.kind = 2;
  channel.keyForm = 0;
  channel.end.frame = kSampleOverlayAnimationFrames;
  asset.channels = {channel};
  return fixtures::WriteAg2dAsset(asset);
}

namespace {

// Nodes 0 .. kOverlayDrawNodes - 1: the overlay draws node 7 for kind 0 and
// node 8 for kind 1 (manager_data), so both are layers owning group 0, the
// numbered elements; the last is the animation node every element places
// (an element draws by its placing node's kind); the others plain nodes.
std::vector<uint8_t> SampleOverlaySceneData() {
  constexpr uint32_t kAnimationElementId = 5000, kPlainKind = 0, kAnimationKind = 5, kLayerKind = 11;
  constexpr uint32_t kNoGroup = 0xFFFF;
  fixtures::Scene2DSpec recipe;
  for (uint32_t n = 0; n < kSampleOverlayNodes; ++n) {
    const bool layer = n == uint32_t(manager_data::kOverlayDrawModeKind0) ||
                       n == uint32_t(manager_data::kOverlayDrawModeKind1);
    const bool placement = n + 1 == kSampleOverlayNodes;
    const uint32_t kind = layer ? kLayerKind : placement ? kAnimationKind : kPlainKind;
    recipe.nodes.push_back({n, kind, layer ? 0u : kNoGroup, layer ? "layer" : placement ? "anim" : "plain"});
  }
  std::vector<fixtures::Scene2DElementSpec> numbered(kSampleOverlayElements);
  for (fixtures::Scene2DElementSpec& e : numbered) {
    e.id = kAnimationElementId;
    e.nodeIndex = int32_t(kSampleOverlayNodes) - 1;
    e.shortName = fixtures::kSceneAnimationName;
  }
  recipe.groups.push_back(std::move(numbered));
  return fixtures::WriteScene2D(recipe);
}

}  // namespace

std::vector<uint8_t> SampleOverlayScenePack() {
  return fixtures::WritePack(
      {{0, fixtures::PackEntryKind::Zlib, SampleOverlaySceneData()},
       {fixtures::kHubTableEntryA, fixtures::PackEntryKind::Plain, fixtures::WriteResourceSet({})},
       {fixtures::kHubTableEntryB, fixtures::PackEntryKind::Plain,
        fixtures::WriteResourceSet({{fixtures::kSceneAnimationName, SampleOverlayAnimation()}})}});
}

std::vector<fixtures::DiscFileSpec> SampleOverlaySceneFiles() {
  return SampleSceneFiles(kOverlaySceneLoader, SampleOverlayScenePack());
}

}  // namespace sample_data
