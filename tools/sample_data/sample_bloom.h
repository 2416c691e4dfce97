// The sample's bloom: the stage setting that switches the scene
// post-process's bloom chain on in the sample's halls, and the values of
// its shaders (bloom_sample.cpp).
#pragma once

#include <vector>

#include "render/services/stage_bloom_words.h"
#include "tools/fixtures/resource_set_writer.h"

namespace sample_data {

// Every sample stage's bloom setting: the brightness measure and the glow
// on, the glow following the adapted brightness (adaptation B) while the
// frame keeps its own exposure (adaptation A off). The bright pass keeps
// what lies above 0.72 of full brightness (the spot, the hit sparks, the
// white of the gloves and the lights), not the canvas under the hall's
// light nor the dark hall; the glow is laid on at a half, the streaks at a
// quarter: a soft halo round the bright areas, not a washed-out screen.
inline constexpr StageBloomSetting kSampleStageBloom{1, 1, 0, 1, 0.5f, 0.25f, 0.72f, 0.0f};

// The measure's floor under the log of a black texel.
inline constexpr float kSampleBloomLogFloor = 0.0001f;
// The brightness the adaptation holds as middling: a scene at this mean
// brightness takes the glow as set; a brighter one less, a darker one more,
// within kSampleGlowAdaptRange times.
inline constexpr float kSampleBloomMidBrightness = 0.25f;
inline constexpr float kSampleGlowAdaptRange[2] = {0.5f, 1.5f};
// With adaptation A the frame's exposure moves within this range.
inline constexpr float kSampleExposureRange[2] = {0.8f, 1.25f};

// The bloom chain's effects: the measure ("bloommeasure"), the bright pass
// ("bloomdownsample"), the blurs and streaks ("bloomblur") and the scene
// composite with the adaptation ("bloomadapt"), one composite pass per
// combination of its six switches.
std::vector<fixtures::ResourceSetEntrySpec> SampleBloomEffects();

}  // namespace sample_data
