// Sample game data of the game manager's overlay (display slot 3): a small
// scene whose kinds' elements play one short animation that ends, with the
// animation in the scene table's image list, and whose first kind's layer
// is the title screen, in the scene directory under both names the slot's
// loader opens it by. The overlay's intro and outro each wait for their
// element's animation to end.
#include "screens/manager/manager_data.h"
#include "tools/fixtures/ag2d_writer.h"
#include "tools/fixtures/hub_pack_writer.h"
#include "tools/fixtures/pack_writer.h"
#include "tools/fixtures/resource_set_writer.h"
#include "tools/fixtures/scene_composer.h"
#include "tools/sample_data/sample_data.h"

namespace sample_data {

std::vector<uint8_t> SampleOneEntryAnimation(const char* entryName, int32_t frames) {
  fixtures::Ag2dAssetSpec asset;
  asset.version = 1;
  asset.endFrame = frames;
  asset.names = {entryName};
  asset.entries = {{0, 0, 0, 0}};
  fixtures::Ag2dChannelSpec channel;
  channel.kind = 2;
  channel.keyForm = 0;
  channel.end.frame = frames;
  asset.channels = {channel};
  return fixtures::WriteAg2dAsset(asset);
}

std::vector<uint8_t> SampleOverlayAnimation() {
  // In the older layout (typed key tracks): the entry's channel holds its
  // place, its own size, no turn and full white from the first frame to the
  // last.
  fixtures::Ag2dLegacyAssetSpec asset;
  asset.endFrame = kSampleOverlayAnimationFrames;
  asset.names = {fixtures::kSceneAnimationName};
  asset.entries = {{0, 0, 0, 0}};
  auto pair = [](int32_t frame, float a, float b) {
    fixtures::Ag2dLegacyKeySpec k;
    k.frame = frame;
    k.pair[0] = a;
    k.pair[1] = b;
    return k;
  };
  fixtures::Ag2dLegacyKeySpec white;
  for (uint8_t& c : white.colour) c = 255;
  fixtures::Ag2dLegacyKeySpec whiteAtEnd = white;
  whiteAtEnd.frame = kSampleOverlayAnimationFrames;
  asset.channels = {
      {-1,
       {{kSampleLegacyPositionTrack, {pair(0, 0, 0), pair(kSampleOverlayAnimationFrames, 0, 0)}},
        {kSampleLegacyScaleTrack, {pair(0, 1, 1), pair(kSampleOverlayAnimationFrames, 1, 1)}},
        {kSampleLegacyColourTrack, {white, whiteAtEnd}},
        {kSampleLegacyRotationTrack, {pair(0, 0, 0), pair(kSampleOverlayAnimationFrames, 0, 0)}}}}};
  return fixtures::WriteAg2dLegacyAsset(asset);
}

namespace {

// The overlay's kinds draw node 7 (kind 0: the title screen), node 8 (kind
// 1) and node 0 (kind 3), each a layer of its kind's intro, hold and outro
// elements (the animation, which draws nothing of its own but times the
// phases); kind 0's layer is the title screen: a backdrop, the game's name
// on a band and the first text record ("PRESS START").
std::vector<uint8_t> SampleOverlaySceneData() {
  namespace md = manager_data;
  using fixtures::SceneAnchor;
  fixtures::SceneComposer scene(kSampleOverlayElements, kSampleOverlayNodes, kSampleFontLineHeight);
  for (int32_t kind = 0; kind < md::kOverlayKindCount; ++kind)
    for (int32_t element : md::kOverlayKindEntries[kind])
      if (element >= 0) scene.Set(uint32_t(element), fixtures::AnimationItem(fixtures::kSceneAnimationName));
  scene.Set(kSampleOverlayBackdrop, fixtures::QuadItem(0, 0, 1280, 720, {0.08f, 0.10f, 0.22f, 1.0f}));
  scene.Set(kSampleOverlayBand, fixtures::QuadItem(0, 200, 1280, 160, {0.55f, 0.12f, 0.10f, 1.0f}));
  scene.Set(kSampleOverlayTitle,
            fixtures::LabelItem(kSampleGameNameText, 640, 280, 900, 100, SceneAnchor::kCentre));
  const uint32_t press = uint32_t(md::kOverlayTextRecords[0].element);
  scene.Set(press, fixtures::TextItem(640, 560, 600, 40, SceneAnchor::kCentre, {1.0f, 0.9f, 0.5f, 1.0f}));
  const auto entries = [](int32_t kind) {
    const int32_t* e = md::kOverlayKindEntries[kind];
    std::vector<fixtures::SceneRange> ranges;
    for (int32_t k = 0; k < 3; ++k)
      if (e[k] >= 0) ranges.push_back({uint32_t(e[k]), uint32_t(e[k])});
    return ranges;
  };
  std::vector<fixtures::SceneRange> title = {{kSampleOverlayBackdrop, kSampleOverlayTitle}, {press, press}};
  for (const fixtures::SceneRange& r : entries(0)) title.push_back(r);
  scene.Layer(uint32_t(md::kOverlayTitleDrawNode), title);
  scene.Layer(uint32_t(md::kOverlayEntriesDrawNode), entries(1));
  scene.Layer(0, entries(3));
  return scene.Write();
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
