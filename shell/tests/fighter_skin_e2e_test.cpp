// The sample fighter's skin through the program: once the new player's
// saved game is made, the game state loads the items the fighter wears,
// and the one of the skinned place composes its skin component from its
// palette image, recoloured by its appearance, and its overlay layer. The
// debug log names the painted component with the first and last texels its
// work texture holds.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/core/log_lines.h"
#include "render/appearance/appearance_data.h"
#include "render/appearance/colour_data.h"
#include "shell/tests/game_run_fixture.h"
#include "shell/tests/scripted_roads.h"
#include "tools/sample_data/sample_data.h"

namespace {

using process_support::CountOf;
using process_support::RunResult;

// The new player's shop shows the fighter well within this many frames of
// the last box press.
constexpr int kShopFrames = 400;
constexpr int kRunTimeoutSeconds = 600;

uint32_t Channel(uint32_t word, int c) { return word >> (24 - 8 * c) & 0xFF; }

// Base palette entry i of the base range tinted by the appearance's base
// colour with an opaque recolouring: each channel times the colour's over
// 255, the alpha also times the recolouring's 255 over 255.
uint32_t TintedBase(uint32_t i) {
  const uint32_t entry = sample_data::SampleSkinBaseEntry(i), colour = sample_data::kSampleSkinBaseColour;
  uint32_t word = (Channel(entry, 0) * Channel(colour, 0) * 255 / 65025) << 24;
  for (int c = 1; c < 4; ++c) word |= (Channel(entry, c) * Channel(colour, c) / 255) << (24 - 8 * c);
  return word;
}

// Base palette entry i after the base range, flattened: its half
// transparent colour laid over the base colour scaled by the background
// scale, then opaque.
uint32_t FlattenedBase(uint32_t i) {
  const uint32_t entry = sample_data::SampleSkinBaseEntry(i), colour = sample_data::kSampleSkinBaseColour;
  uint32_t word = 0xFF000000u;
  for (int c = 1; c < 4; ++c) {
    const int32_t k = int32_t(float(Channel(colour, c)) * colour_data::kBackgroundScale) & 0xFF;
    const int32_t v = int32_t(Channel(entry, c));
    word |= uint32_t(uint8_t(k + (v - k) * int32_t(Channel(entry, 0)) / 255)) << (24 - 8 * c);
  }
  return word;
}

class FighterSkinTest : public process_support::GameRunFixture {
 protected:
  FighterSkinTest() : GameRunFixture("fighter_skin") {}
};

// The upper half of the component takes the layer's colour under the base's
// alpha where the base range lies: the layer replaces, the rule its item's
// catalogue record names; the lower half, where the layer is transparent,
// the base: its last texel is base index 255, past the base range, so
// flattened over the base colour.
TEST_F(FighterSkinTest, TheWornItemsSkinIsPaintedFromItsPaletteImageAndLayer) {
  std::string script;
  scripted_roads::AppendTitlePresses(&script);
  scripted_roads::AppendFirstStartBoxPresses(&script);
  scripted_roads::AppendCloseAfterWait(&script, kShopFrames);
  const RunResult r = RunScript(script, kRunTimeoutSeconds);
  ASSERT_EQ(r.exitCode, 0) << r.log;
  // The images have the component's preset size: nothing is clipped.
  const uint32_t size = sample_data::kSampleSkinSize;
  EXPECT_EQ(kSkinColourPresets[sample_data::kSampleSkinComponent][0], size);
  EXPECT_EQ(kSkinColourPresets[sample_data::kSampleSkinComponent][1], size);
  const uint32_t first = (TintedBase(0) & 0xFF000000u) | (sample_data::kSampleSkinLayerColour & 0xFFFFFFu);
  const uint32_t last = FlattenedBase(255);
  const std::string painted = fmt::format(LOGLINE_SKIN_PAINTED_LAYERS({}, {}, {}, 1) LOGLINE_SKIN_FIRST_TEXEL
                                          "{:08X}" LOGLINE_SKIN_LAST_TEXEL "{:08X}",
                                          sample_data::kSampleSkinComponent, size, size, first, last);
  EXPECT_GE(CountOf(r.log, painted), 1) << painted << "\n" << r.log;
  // The place's other layer item multiplies: a look-up that missed the
  // layer's item would have given its first texel the product.
  uint32_t multiplied = TintedBase(0) & 0xFF000000u;
  for (int c = 1; c < 4; ++c)
    multiplied |= (Channel(sample_data::SampleSkinBaseEntry(0), c) *
                   Channel(sample_data::kSampleSkinLayerColour, c) / 255)
                  << (24 - 8 * c);
  EXPECT_NE(first, multiplied);
  // The last entry is half transparent: a tint would have kept that, the
  // flattening lays it over the base colour and makes it opaque.
  EXPECT_EQ(last >> 24, 0xFFu);
  EXPECT_NE(sample_data::SampleSkinBaseEntry(255) >> 24, 0xFFu);
  EXPECT_EQ(CountOf(r.log, LOGLINE_SKIN_COMPONENT), CountOf(r.log, painted)) << r.log;
}

}  // namespace
