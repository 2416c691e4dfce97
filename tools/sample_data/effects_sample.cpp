// Sample game data of the effect module: the common effect set (the one
// the effect slot of the common effects loads), one effect item per draw
// mode of the effect data loader, each with its texture in a resource set.
#include <cstring>
#include <string>
#include <vector>

#include "render/effects/effect_data.h"
#include "tools/fixtures/ctrp_writer.h"
#include "tools/fixtures/effect_set_writer.h"
#include "tools/fixtures/resource_set_writer.h"
#include "tools/fixtures/texture_writer.h"
#include "tools/sample_data/sample_data.h"

namespace sample_data {

namespace {

// A 4 × 4 texture: a bright centre fading to transparent corners.
std::vector<uint8_t> SoftDot(uint32_t rgb) {
  std::vector<uint32_t> argb;
  for (uint32_t y = 0; y < 4; ++y)
    for (uint32_t x = 0; x < 4; ++x) {
      const bool inner = (x == 1 || x == 2) && (y == 1 || y == 2);
      const bool edge = (x == 1 || x == 2) || (y == 1 || y == 2);
      const uint32_t alpha = inner ? 0xFF : edge ? 0x80 : 0x00;
      argb.push_back((alpha << 24) | rgb);
    }
  return fixtures::WritePng(4, 4, argb);
}

fixtures::EffectSetItemSpec Item(const fixtures::CtrpGroupSpec& group, const char* texture, uint32_t rgb) {
  fixtures::CtrpFileSpec plan;
  plan.groups = {group};
  plan.resourceNames = {std::string(texture) + ".png"};
  return {fixtures::WriteCtrp(plan), fixtures::WriteResourceSet({{texture, SoftDot(rgb)}})};
}

}  // namespace

std::vector<uint8_t> SampleCommonEffectSet() {
  using fixtures::CtrpElement;
  // Each group binds its texture at age 0 (kind 6).
  // Mode 0: camera-facing sparks thrown out in a cone, pulled down and
  // fading, with a trail of two copies.
  fixtures::CtrpGroupSpec sparks;
  sparks.drawMode = 0;
  sparks.blendMode = 1;
  sparks.name = "sparks";
  sparks.itemCapacity = 32;
  sparks.trailCopyCount = 2;
  sparks.trailSpacing = 0.5f;
  sparks.elements = {CtrpElement(0, 0, 20, {2, 0, 30, 4, 0.6f, 0.2f, 25, 0}),
                     CtrpElement(1, 0, 60, {0, -0.02f, 0, 0, 0, 0}),
                     CtrpElement(2, 0, 60, {4, 10, 5, 255, 200, 20}), CtrpElement(6, 0, 60, {0, 0})};
  // Mode 1: slow smoke puffs, spinning as they fade.
  fixtures::CtrpGroupSpec smoke;
  smoke.drawMode = 1;
  smoke.name = "smoke";
  smoke.itemCapacity = 8;
  smoke.elements = {CtrpElement(0, 0, 30, {1, 0, 40, 2, 0.1f, 0.05f, 15, 0}),
                    CtrpElement(5, 0, 80, {10, 5, 1, 0.5f, 0, 0, 0, 20}),
                    CtrpElement(2, 0, 80, {4, 20, 5, 160, 120, 20}), CtrpElement(6, 0, 80, {0, 0})};
  // Mode 2: shards in world orientation, turned to their motion.
  fixtures::CtrpGroupSpec shards;
  shards.drawMode = 2;
  shards.name = "shards";
  shards.itemCapacity = 8;
  shards.translationOnly = 1;
  shards.elements = {CtrpElement(0, 0, 10, {1, 0, 25, 0, 0.3f, 0, 10, 5}),
                     CtrpElement(4, 0, 40, {0, 0, 0, 0, 0, 1}), CtrpElement(6, 0, 40, {0, 0})};
  return fixtures::WriteEffectSet(
      {Item(sparks, "spark", 0xFFD080), Item(smoke, "puff", 0xA0A0A0), Item(shards, "shard", 0x80C0FF)});
}

std::string SampleEffectFileName(const char* path) {
  const char* slash = std::strchr(path, '/');
  return slash != nullptr ? std::string(slash + 1) : std::string(path);
}

std::string SampleEffectDirectoryName() {
  const char* slash = std::strchr(kEffectFileT3, '/');
  return std::string(kEffectFileT3, slash != nullptr ? size_t(slash - kEffectFileT3) : 0);
}

}  // namespace sample_data
