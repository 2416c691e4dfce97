// Sample game data of the effect module: the common effect set (the one
// the system services load into effect slot 0): one effect item per draw
// mode of the effect data loader and the ten hit sparks a landed blow
// starts, each with its texture in a resource set.
#include <bit>
#include <cstring>
#include <iterator>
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

// An item whose groups bind its textures by resource index, in this order.
struct Look {
  const char* texture;
  uint32_t rgb;
};

fixtures::EffectSetItemSpec Item(const std::vector<fixtures::CtrpGroupSpec>& groups,
                                 const std::vector<Look>& looks) {
  fixtures::CtrpFileSpec plan;
  plan.groups = groups;
  std::vector<fixtures::ResourceSetEntrySpec> textures;
  for (const Look& look : looks) {
    plan.resourceNames.push_back(std::string(look.texture) + ".png");
    textures.push_back({look.texture, SoftDot(look.rgb)});
  }
  return {fixtures::WriteCtrp(plan), fixtures::WriteResourceSet(textures)};
}

fixtures::EffectSetItemSpec Item(const std::vector<fixtures::CtrpGroupSpec>& groups, const char* texture,
                                 uint32_t rgb) {
  return Item(groups, std::vector<Look>{{texture, rgb}});
}

using fixtures::CtrpElement;
using fixtures::CtrpGroupSpec;

// Every group binds its texture at age 0 (kind 6).
CtrpGroupSpec Group(uint32_t drawMode, const char* name, uint16_t capacity,
                    std::vector<fixtures::CtrpElementSpec> elements) {
  CtrpGroupSpec g;
  g.drawMode = drawMode;
  g.blendMode = 1;
  g.name = name;
  g.itemCapacity = capacity;
  g.elements = std::move(elements);
  g.elements.push_back(CtrpElement(6, 0, 80, {0, 0}));
  return g;
}

// Parameter 0 of a frame sequence: the first bytes of its name, as the
// file stores them.
float SequenceName(const char (&name)[5]) {
  uint32_t bits = 0;
  for (uint32_t j = 0; j < 4; ++j) bits |= uint32_t(uint8_t(name[j])) << (8 * j);
  return std::bit_cast<float>(bits);
}

// The sparks' second layers, which make their group and item operations
// run: each a group of its own beside the spark's first one. Shapes,
// placements and timings keep to the burst's scale (items a few units
// wide, thrown out at a few units a frame, living well under a second).
struct SparkLayers {
  CtrpGroupSpec swirl, halo, implode, tumble, plates, fountain, pulse, glitter;
};

SparkLayers MakeSparkLayers() {
  const auto gravity = CtrpElement(1, 0, 60, {0, 0.2f, 0, 1, 0, 0});
  const auto fadeOut = CtrpElement(2, 0, 60, {0, 8, 0, 0, 0, 0});
  SparkLayers l;
  // Swirl: blue-white motes from a circle about the struck point, screwing
  // outward along a helix and spinning as they go.
  l.swirl = Group(0, "swirl", 16,
                  {CtrpElement(3, 0, 1, {8, 1, 3, 0}), CtrpElement(0, 0, 8, {2, 0, 26, 4, 0, 0, 0, 0}),
                   CtrpElement(10, 0, 60, {0.5f, 0.05f, 0.4f, 24}),
                   CtrpElement(5, 0, 60, {12, 6, -0.3f, 0.2f, 0, 0, 0, 0}), fadeOut,
                   CtrpElement(19, 0, 60, {0, 26, 140, 200, 255, 255, 255, 255}),
                   CtrpElement(13, 0, 60, {2.5f, 1, 0, 0, 26, 0, 0})});
  // Halo: a ring of sixteen flecks facing the camera that turns about the
  // point and widens, each fleck at its own slant and spin.
  l.halo = Group(0, "halo", 16,
                 {CtrpElement(34, 0, 1, {10, 1, 0}), CtrpElement(0, 0, 1, {16, 0, 24, 0, 0, 0, 0, 0}),
                  CtrpElement(12, 0, 60, {0, 0, 8, 0.8f, 0}), CtrpElement(21, 0, 60, {0, 0, 0, 0, 0, 180, 0}),
                  CtrpElement(26, 0, 60, {0, 6, 4}), CtrpElement(2, 0, 60, {2, 10, 0, 0, 0, 0}),
                  CtrpElement(19, 0, 60, {0, 24, 255, 230, 120, 255, 140, 40}),
                  CtrpElement(13, 0, 60, {2, 2, 0.5f, 0, 0, 0, 0})});
  // Implode: sparks thrown out all round, braked, then pulled back into the
  // point, each ending as it arrives.
  l.implode = Group(0, "implode", 12,
                    {CtrpElement(0, 0, 1, {12, 0, 30, 0, 3.0f, 0.8f, 360, 0}),
                     CtrpElement(8, 0, 60, {0, 8, 85, 85, 85, 0.05f, 0.05f, 0.05f}),
                     CtrpElement(11, 0, 60, {8, 1, 0, 2.5f}), fadeOut,
                     CtrpElement(19, 0, 60, {0, 20, 230, 220, 255, 170, 80, 255}),
                     CtrpElement(13, 0, 60, {2.5f, 1.5f, 0, 0, 20, 0, 0})});
  // Tumble: chips at random slants, each turning about its own axes, the
  // longer side stretched.
  l.tumble = Group(
      2, "tumble", 10,
      {CtrpElement(0, 0, 1, {8, 2, 24, 4, 2.5f, 0.8f, 140, 0}),
       CtrpElement(21, 0, 60, {0, 0, 0, 180, 180, 180, 1}), CtrpElement(23, 0, 60, {6, 4, 8, 3, 3, 3, 0, 0}),
       gravity, fadeOut, CtrpElement(13, 0, 60, {2, 1.5f, 0.3f, 0, 24, 2, 0})});
  // Plates: flat flakes turned to face the camera, rising from the point.
  l.plates = Group(
      2, "plates", 8,
      {CtrpElement(0, 0, 1, {6, 0, 30, 4, 0.8f, 0.3f, 90, 0}),
       CtrpElement(28, 0, 60, {0, 0, 1.2f, 0, 0.6f, 0.3f, 0.6f, 1, 0}), CtrpElement(35, 0, 60, {1, 1, 1}),
       CtrpElement(2, 0, 60, {4, 12, 0, 0, 0, 0}), CtrpElement(13, 0, 60, {2, 2, 0, 0, 0, 0, 0})});
  // Fountain: spurts every few frames, weaker as it goes, scattered a
  // little; the spout slides sideways turning a quarter and starts over
  // once.
  l.fountain =
      Group(0, "fountain", 24,
            {CtrpElement(30, 0, 20, {2, 1, 3, 2}), CtrpElement(7, 0, 40, {16, 12, 0, 0, 0, 90, 0, 0}),
             CtrpElement(9, 0, 40, {17, 0, 1}), CtrpElement(0, 0, 16, {2, 0, 18, 3, 2.5f, 0.5f, 30, 0}),
             CtrpElement(33, 0, 20, {0, 16, 140, 60}), CtrpElement(20, 0, 20, {0, 0, 0, 0.4f, 0.4f, 0.4f, 1}),
             gravity, fadeOut, CtrpElement(19, 0, 60, {0, 18, 180, 255, 255, 40, 160, 255}),
             CtrpElement(13, 0, 60, {2, 1, 0, 0, 18, 0, 0})});
  // Pulse: a glow that swells to its size, then throbs, switching between
  // its two looks, drawn from the texture's bright middle only.
  l.pulse =
      Group(0, "pulse", 3,
            {CtrpElement(17, 0, 1, {0.125f, 0.125f, 0.875f, 0.875f, 1}),
             CtrpElement(0, 0, 1, {2, 0, 24, 0, 0, 0, 0, 0}),
             CtrpElement(27, 0, 30, {0, 5, 5, 1, 1, 6, 0.5f}), CtrpElement(31, 0, 30, {9, 1.5f, 30, 0, 0}),
             CtrpElement(22, 0, 30, {SequenceName("puls"), 0, 0, 0, 4, 3, 1, 0, float(0x00010001)}),
             CtrpElement(2, 0, 30, {3, 10, 0, 0, 0, 0})});
  // Glitter: flecks from the faces of a box, then from a row of columns,
  // of random warm colours whose green swings, twinkling through the
  // item's looks and a blank step.
  l.glitter = Group(
      0, "glitter", 16,
      {CtrpElement(29, 0, 1, {6, 2, 6, 2, 0, 0, 0}), CtrpElement(32, 1, 2, {4, 3, 5, 2, 0, 1}),
       CtrpElement(0, 0, 2, {7, 1, 30, 6, 2.2f, 0.8f, 160, 0}), CtrpElement(15, 0, 60, {3, 0, 1, 0, 255}),
       CtrpElement(25, 0, 60, {0, 255, 210, 150, 0, 40, 60, 0}), CtrpElement(31, 0, 60, {1, 60, 45, 0, 90}),
       CtrpElement(1, 0, 60, {0, 0.08f, 0, 1, 0, 0}), fadeOut,
       CtrpElement(13, 0, 60, {2.5f, 2.5f, 0, 0, 0, 0, 0})});
  return l;
}

// The hit sparks, items 90 to 99: short bursts thrown out from the struck
// point (the group's place), each variant with its own look. Emission
// {count, spread, life, spread, speed, spread, cone, turn axes}; gravity is
// an acceleration of 0.2 a frame down, added unturned.
std::vector<fixtures::EffectSetItemSpec> HitSparks() {
  const auto gravity = CtrpElement(1, 0, 60, {0, 0.2f, 0, 1, 0, 0});
  const auto fadeOut = CtrpElement(2, 0, 60, {0, 8, 0, 0, 0, 0});
  // Burst: white sparks with a trail of two copies, shrinking as they fly;
  // they keep up with the struck point while it moves (the group's
  // translation followed).
  CtrpGroupSpec burst =
      Group(0, "burst", 24,
            {CtrpElement(0, 0, 1, {10, 2, 14, 4, 4.0f, 1.5f, 120, 0}), gravity, fadeOut,
             CtrpElement(13, 0, 60, {3, 1, 0.5f, 0, 14, 0, 0}), CtrpElement(14, 0, 60, {1, 0, 0, 0})});
  burst.trailCopyCount = 2;
  burst.trailSpacing = 0.6f;
  // Embers: yellow turning red over their life.
  CtrpGroupSpec embers = Group(0, "embers", 20,
                               {CtrpElement(0, 0, 1, {8, 2, 18, 4, 3.0f, 1.0f, 90, 0}), gravity, fadeOut,
                                CtrpElement(19, 0, 60, {0, 18, 255, 240, 160, 255, 60, 0}),
                                CtrpElement(13, 0, 60, {3, 3, 0, 0, 0, 0, 0})});
  // Flash: one billboard that swells and fades in a few frames.
  CtrpGroupSpec flash =
      Group(1, "flash", 2,
            {CtrpElement(0, 0, 1, {1, 0, 9, 0, 0, 0, 0, 0}), CtrpElement(13, 0, 20, {4, 16, 2, 0, 6, 0, 0}),
             CtrpElement(24, 0, 20, {2, 0, 0, 6})});
  // Confetti: sparks of random warm colours with a trail of three copies.
  CtrpGroupSpec confetti = Group(0, "confetti", 24,
                                 {CtrpElement(0, 0, 1, {12, 3, 16, 4, 3.5f, 1.2f, 150, 0}), gravity, fadeOut,
                                  CtrpElement(25, 0, 60, {0, 220, 200, 120, 35, 55, 80, 0}),
                                  CtrpElement(13, 0, 60, {2.5f, 2.5f, 0, 0, 0, 0, 0})});
  confetti.trailCopyCount = 3;
  confetti.trailSpacing = 0.5f;
  // Puff: slow dust that spins and grows as it fades.
  CtrpGroupSpec puff =
      Group(1, "puff", 6,
            {CtrpElement(0, 0, 1, {3, 1, 30, 6, 0.6f, 0.3f, 60, 0}),
             CtrpElement(5, 0, 80, {10, 5, 1, 0.5f, 0, 0, 0, 20}),
             CtrpElement(13, 0, 80, {2, 8, 2, 0, 30, 0, 0}), CtrpElement(2, 0, 80, {4, 20, 0, 0, 0, 0})});
  // Shards: oriented quads turned to their motion, stretched along it.
  CtrpGroupSpec shards = Group(
      2, "shards", 10,
      {CtrpElement(0, 0, 1, {6, 2, 20, 5, 3.0f, 1.0f, 100, 0}), CtrpElement(4, 0, 60, {0, 0, 0, 0, 0, 1}),
       gravity, fadeOut, CtrpElement(13, 0, 60, {2, 2, 0.5f, 0, 0, 3, 0})});
  shards.translationOnly = 1;
  // Star: a flash with a burst of sparks around it, two groups.
  CtrpGroupSpec starFlash = flash;
  starFlash.name = "star flash";
  CtrpGroupSpec starSparks = burst;
  starSparks.name = "star sparks";
  starSparks.itemCapacity = 16;
  // Ring: sparks in one plane (turned about one axis only), all around.
  CtrpGroupSpec ring = Group(0, "ring", 16,
                             {CtrpElement(0, 0, 1, {16, 0, 12, 2, 4.0f, 0, 360, 1}), fadeOut,
                              CtrpElement(19, 0, 60, {0, 12, 255, 255, 255, 120, 180, 255}),
                              CtrpElement(13, 0, 60, {3, 1.5f, 0, 0, 12, 0, 0})});
  // Its echo: a smaller, bluer copy of each ring spark half a step behind
  // it (each item led by the ring's item of its slot, group 0 of the file).
  CtrpGroupSpec ringEcho =
      Group(0, "ring echo", 16,
            {CtrpElement(0, 0, 1, {16, 0, 12, 2, 0, 0, 0, 0}), CtrpElement(16, 0, 60, {0, 0.5f, 0, 12}),
             fadeOut, CtrpElement(19, 0, 60, {0, 12, 160, 200, 255, 60, 90, 255}),
             CtrpElement(13, 0, 60, {2, 1, 0, 0, 12, 0, 0})});
  // Glow: slow embers that rise and flicker, drifting together on a
  // breeze that veers every twelve frames.
  CtrpGroupSpec glow =
      Group(0, "glow", 12,
            {CtrpElement(0, 0, 4, {2, 1, 36, 8, 0.8f, 0.4f, 120, 0}),
             CtrpElement(1, 0, 60, {0, -0.03f, 0, 1, 0, 0}), CtrpElement(2, 0, 60, {4, 10, 5, 255, 200, 20}),
             CtrpElement(25, 0, 60, {0, 255, 150, 40, 0, 60, 40, 0}),
             CtrpElement(13, 0, 60, {2, 2, 0.5f, 0, 0, 0, 0}),
             CtrpElement(18, 0, 60, {0, 0.02f, 0, 0.15f, 0.02f, 0.15f, 12, 0})});
  // Dust: grey puffs falling back to the canvas.
  CtrpGroupSpec dust =
      Group(1, "dust", 8,
            {CtrpElement(0, 0, 1, {5, 1, 24, 4, 1.5f, 0.5f, 140, 0}), gravity,
             CtrpElement(5, 0, 60, {20, 10, 1, 0.5f, 0, 0, 0, 10}),
             CtrpElement(13, 0, 60, {2, 5, 1, 0, 24, 0, 0}), CtrpElement(2, 0, 60, {2, 12, 0, 0, 0, 0})});
  // The second layers, each on two of the sparks; the ring has its echo,
  // the burst and the glow keep their single look.
  const SparkLayers l = MakeSparkLayers();
  return {Item({burst}, "spark", 0xFFFFFF),
          Item({embers, l.swirl, l.fountain, l.implode}, "ember", 0xFFFFFF),
          Item({flash, l.pulse, l.halo, l.glitter}, {{"flash", 0xFFF0C0}, {"flash2", 0xFFA050}}),
          Item({confetti, l.glitter, l.implode}, {{"fleck", 0xFFFFFF}, {"fleck2", 0xFFE080}}),
          Item({puff, l.plates, l.swirl}, "puff", 0xC0C0C0),
          Item({shards, l.tumble, l.plates}, "shard", 0x80C0FF),
          Item({starFlash, starSparks, l.halo, l.pulse}, {{"star", 0xFFE0A0}, {"star2", 0xFFC060}}),
          Item({ring, ringEcho}, "ring", 0xFFFFFF),
          Item({glow}, "glow", 0xFFFFFF),
          Item({dust, l.fountain, l.tumble}, "dust", 0xA09080)};
}

}  // namespace

static_assert(std::size(kSampleSparkLooks) == kSparkItemCount, "one look per hit spark");

std::vector<uint8_t> SampleCommonEffectSet() {
  // Mode 0: camera-facing sparks thrown out in a cone, pulled down and
  // fading, with a trail of two copies.
  CtrpGroupSpec sparks = Group(
      0, "sparks", 32,
      {CtrpElement(0, 0, 20, {2, 0, 30, 4, 0.6f, 0.2f, 25, 0}),
       CtrpElement(1, 0, 60, {0, -0.02f, 0, 0, 0, 0}), CtrpElement(2, 0, 60, {4, 10, 5, 255, 200, 20})});
  sparks.trailCopyCount = 2;
  sparks.trailSpacing = 0.5f;
  // Mode 1: slow smoke puffs, spinning as they fade.
  CtrpGroupSpec smoke = Group(1, "smoke", 8,
                              {CtrpElement(0, 0, 30, {1, 0, 40, 2, 0.1f, 0.05f, 15, 0}),
                               CtrpElement(5, 0, 80, {10, 5, 1, 0.5f, 0, 0, 0, 20}),
                               CtrpElement(2, 0, 80, {4, 20, 5, 160, 120, 20})});
  smoke.blendMode = 0;
  // Mode 2: shards in world orientation, turned to their motion.
  CtrpGroupSpec shards = Group(
      2, "shards", 8,
      {CtrpElement(0, 0, 10, {1, 0, 25, 0, 0.3f, 0, 10, 5}), CtrpElement(4, 0, 40, {0, 0, 0, 0, 0, 1})});
  shards.blendMode = 0;
  shards.translationOnly = 1;
  std::vector<fixtures::EffectSetEntrySpec> entries = {{0, Item({sparks}, "spark", 0xFFD080)},
                                                       {1, Item({smoke}, "puff", 0xA0A0A0)},
                                                       {2, Item({shards}, "shard", 0x80C0FF)}};
  const std::vector<fixtures::EffectSetItemSpec> hits = HitSparks();
  for (uint32_t k = 0; k < hits.size(); ++k) entries.push_back({uint16_t(kSparkFirstItem + k), hits[k]});
  return fixtures::WriteEffectSetEntries(entries);
}

std::string SampleEffectFileName(const char* path) {
  const char* slash = std::strchr(path, '/');
  return slash != nullptr ? std::string(slash + 1) : std::string(path);
}

std::string SampleEffectDirectoryName() {
  const char* slash = std::strchr(kEffectFileCommon, '/');
  return std::string(kEffectFileCommon, slash != nullptr ? size_t(slash - kEffectFileCommon) : 0);
}

}  // namespace sample_data
