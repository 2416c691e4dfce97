/*
 * Builds the parts of a 2D scene and packs them. The element builders layer on one another: text
 * starts from the blank element, while pictures and animations start from a named one. Elements
 * refer to nodes by index, so they rely on the node list keeping its fixed first positions.
 * Encoded pictures and animations are finally stored beside the scene in one pack.
 */
#include "tools/sample_data/screen_scene.h"

#include "tools/fixtures/ag2d_writer.h"
#include "tools/fixtures/hub_pack_writer.h"
#include "tools/fixtures/pack_writer.h"
#include "tools/sample_data/sample_canvas.h"

namespace sample_data::screen_scene {

fixtures::Scene2DElementSpec Blank() {
  fixtures::Scene2DElementSpec e;
  e.id = 1000;
  e.nodeIndex = kTextNode;
  return e;
}

fixtures::Scene2DElementSpec Text(float x, float y, float scale, int32_t anchor) {
  fixtures::Scene2DElementSpec e = Blank();
  e.position[0] = x;
  e.position[1] = y;
  // Dividing cancels the larger font: with a growth of 1.5, a requested scale of 3 is stored as 2.
  e.scale[0] = scale / kFontGrowth;
  e.scale[1] = scale / kFontGrowth;
  e.anchorMode = anchor;
  return e;
}

fixtures::Scene2DElementSpec NamedElement(uint32_t id, int32_t node, const std::string& name, float x,
                                          float y) {
  fixtures::Scene2DElementSpec e;
  e.id = id;
  e.nodeIndex = node;
  e.shortName = name;
  e.longName = name;
  e.position[0] = x;
  e.position[1] = y;
  return e;
}

fixtures::Scene2DElementSpec Picture(const std::string& name, float x, float y, float w, float h,
                                     int32_t anchor) {
  fixtures::Scene2DElementSpec e = NamedElement(3000, kImageNode, name, x, y);
  e.size[0] = w;
  e.size[1] = h;
  e.anchorMode = anchor;
  return e;
}

fixtures::Scene2DElementSpec CentredPicture(const std::string& name, float x, float y, float w, float h) {
  // Half the size is taken off because the corner anchor is used: a picture 200 wide centred at x
  // 640 starts at 540.
  return Picture(name, x - w / 2.0f, y - h / 2.0f, w, h, kCorner);
}

fixtures::Scene2DElementSpec Animation(const char* name, float x, float y) {
  fixtures::Scene2DElementSpec e = NamedElement(5000, kAnimationNode, name, x, y);
  e.anchorMode = kCentred;
  return e;
}

std::vector<fixtures::Scene2DNodeSpec> SceneNodes(int32_t count) {
  std::vector<fixtures::Scene2DNodeSpec> nodes;
  for (int32_t n = 0; n < count; ++n) {
    // Each node starts as plain and is replaced at the three special indices. A count below 4
    // leaves out the image node, which Picture's elements point to.
    fixtures::Scene2DNodeSpec node{uint32_t(n), kPlainKind, kNoGroup, "node" + std::to_string(n)};
    if (n == kTextNode) node = {uint32_t(n), kTextKind, 0, "text"};
    if (n == kAnimationNode) node = {uint32_t(n), kAnimationKind, 0, "anim"};
    if (n == kImageNode) node = {uint32_t(n), kImageKind, 0, "image"};
    nodes.push_back(node);
  }
  return nodes;
}

std::vector<uint8_t> Plate(int32_t w, int32_t h, uint32_t fill, uint32_t edge, int32_t scale, uint32_t ink,
                           const char* text) {
  // Both sizes must be positive, as the casts would turn a negative one into a huge unsigned size.
  // The text is drawn last and so lies over the fill and frame.
  SampleCanvas c(uint32_t(w), uint32_t(h), fill);
  c.Frame(0, 0, w, h, 2, edge);
  if (text != nullptr) c.CentredText(w / 2, h / 2, scale, ink, text);
  return c.Png();
}

std::vector<uint8_t> ZoomAnimation(const char* picture, int32_t frames) {
  fixtures::Ag2dAssetSpec asset;
  asset.version = 1;
  asset.endFrame = frames;
  asset.names = {picture};
  asset.entries = {{0, 0, 0, kZoomPictureChannel}};
  // Channel 0 holds the picture's place and does not move; the picture's
  // own channel hangs from it and follows a key track from the first frame
  // to the last.
  fixtures::Ag2dChannelSpec place;
  place.kind = 1;
  place.keyForm = 0;
  place.writeEndKey = false;
  fixtures::Ag2dChannelSpec channel;
  channel.kind = 3;
  channel.parent = 0;
  channel.keyForm = 0;
  channel.writeEndKey = false;
  channel.start.scale[0] = 2.0f;
  channel.start.scale[1] = 2.0f;
  // The last key falls on the asset's end frame: for 12 frames the keys lie at 0 and 12.
  channel.track = {{0, {}}, {frames, {}}};
  // The order matters: the picture channel names its parent as index 0, and the entry draws index
  // 1.
  asset.channels = {place, channel};
  return fixtures::WriteAg2dAsset(asset);
}

std::vector<uint8_t> ScenePack(const fixtures::Scene2DSpec& scene,
                               const std::vector<fixtures::ResourceSetEntrySpec>& pictures,
                               const std::vector<fixtures::ResourceSetEntrySpec>& animations) {
  // Both lists share one type, so swapped arguments would still compile but put the pictures under
  // the animations' entry.
  return fixtures::WritePack(
      {{0, fixtures::PackEntryKind::Zlib, fixtures::WriteScene2D(scene)},
       {fixtures::kHubTableEntryA, fixtures::PackEntryKind::Plain, fixtures::WriteResourceSet(pictures)},
       {fixtures::kHubTableEntryB, fixtures::PackEntryKind::Plain, fixtures::WriteResourceSet(animations)}});
}

}  // namespace sample_data::screen_scene
