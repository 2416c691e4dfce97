// The stage's bloom setting: the stage pack's record of how the scene's
// bright areas glow in this hall (the bloom chain's switches, its glow and
// streak strengths, its bright-pass threshold and the streaks' rotation),
// read when the stage is built and stored in the scene effect settings,
// which the post effects read (render/services/stage_bloom_words.h). The
// words go back to their defaults, the chain off, when the stage goes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "render/services/stage_bloom_words.h"

struct PachHandle;
class TaskgSTG;

// The record's size: eight big-endian 32-bit words, in the order of
// StageBloomSetting: the measure, bloom and two adaptation switches, then
// the glow, streak, threshold and rotation floats.
size_t StageBloomRecordBytes();
// Reads a record into `setting`; false, with `why` naming the fault and
// `setting` left alone, for a record of another size, a switch word other
// than 0 or 1, a strength outside 0..kStageBloomStrengthLimit, a threshold
// outside 0..1 or a rotation that is not a finite number.
bool ReadStageBloomRecord(const uint8_t* bytes, size_t size, StageBloomSetting* setting,
                          const char** why = nullptr);
// The stage pack's bloom entry into the settings block: a missing entry
// leaves the chain off, a malformed one is named and left out.
void LoadStageBloomSetting(TaskgSTG* stage, const PachHandle* pack);
// The words back to their defaults when this stage set them and no other
// stage has taken its place.
void UnloadStageBloomSetting(TaskgSTG* stage);
