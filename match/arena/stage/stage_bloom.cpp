/*
 * Takes the bloom record out of a stage's pack, checks it and hands it to the scene effect
 * settings. ReadStageBloomRecord decodes and validates into a local copy; LoadStageBloomSetting
 * applies the result and marks the stage with bloomSet. That mark is what later lets
 * UnloadStageBloomSetting tell whether this stage has anything to take back. The settings are
 * shared between stages, so the unload also looks at which stage is standing.
 */
#include "match/arena/stage/stage_bloom.h"

#include <bit>
#include <cmath>
#include <vector>

#include "base/blob.h"
#include "engine/core/log.h"
#include "engine/files/pach.h"
#include "match/arena/arena_data.h"
#include "match/arena/arena_object.h"
#include "match/arena/stage/task_gstg.h"

namespace {

constexpr size_t kStageBloomWords = 8;

}  // namespace

size_t StageBloomRecordBytes() { return kStageBloomWords * 4; }

bool ReadStageBloomRecord(const uint8_t* bytes, size_t size, StageBloomSetting* setting, const char** why) {
  const char* fault = nullptr;
  StageBloomSetting read;
  if (bytes == nullptr || setting == nullptr || size != StageBloomRecordBytes()) {
    fault = "not eight words";
  } else {
    uint32_t w[kStageBloomWords];
    for (size_t i = 0; i < kStageBloomWords; ++i) w[i] = LoadBE32(bytes + 4 * i);
    read.measure = w[0];
    read.bloom = w[1];
    read.adaptationA = w[2];
    read.adaptationB = w[3];
    // The last four words are float bit patterns, so they are reinterpreted, not converted:
    // 0x3F800000 becomes 1.0.
    read.glow = std::bit_cast<float>(w[4]);
    read.streaks = std::bit_cast<float>(w[5]);
    read.threshold = std::bit_cast<float>(w[6]);
    read.rotation = std::bit_cast<float>(w[7]);
    // A NaN fails both comparisons and so counts as out of range; the threshold test below is
    // written as a negated range for the same reason.
    auto strength = [](float f) { return f >= 0.0f && f <= kStageBloomStrengthLimit; };
    if (read.measure > 1 || read.bloom > 1 || read.adaptationA > 1 || read.adaptationB > 1)
      fault = "a switch word is neither 0 nor 1";
    else if (!strength(read.glow) || !strength(read.streaks))
      fault = "a strength is out of range";
    else if (!(read.threshold >= 0.0f && read.threshold <= 1.0f))
      fault = "the threshold is outside 0..1";
    else if (!std::isfinite(read.rotation))
      fault = "the rotation is not a number";
  }
  // A valid record sets the caller's text to null, so a non-null text means a fault.
  if (why != nullptr) *why = fault;
  if (fault != nullptr) return false;
  *setting = read;
  return true;
}

void LoadStageBloomSetting(TaskgSTG* stage, const PachHandle* pack) {
  if (stage == nullptr || pack == nullptr) return;
  const int32_t index = PachFindEntry(pack, kStageBloomSettingKey);
  if (index < 0 || PachEntryData(pack, index) == nullptr) return;
  const uint32_t size = PachEntryUnpackedSize(pack, index);
  std::vector<uint8_t> bytes(size);
  StageBloomSetting setting;
  // This text stands when unpacking fails, as ReadStageBloomRecord is then not reached to replace
  // it.
  const char* why = "it cannot be unpacked";
  if (size == 0 || PachUnpackEntry(pack, bytes.data(), index, size) == 0 ||
      !ReadStageBloomRecord(bytes.data(), bytes.size(), &setting, &why)) {
    EngineLog().warn("stage bloom setting ({} bytes) is not a bloom record ({}); the arena has no glow", size,
                     why);
    return;
  }
  ApplyStageBloom(setting);
  stage->bloomSet = 1;
  EngineLog().debug("stage bloom setting: bloom {}, adaptation {}/{}, measure {}", setting.bloom,
                    setting.adaptationA, setting.adaptationB, setting.measure);
}

void UnloadStageBloomSetting(TaskgSTG* stage) {
  if (stage == nullptr || stage->bloomSet == 0) return;
  stage->bloomSet = 0;
  TaskgSTG* standing = ArenaObject.load();
  // If another stage is already standing, the words are taken to be its own and stay; with no
  // stage standing, or this one, they are reset.
  if (standing == nullptr || standing == stage) ClearStageBloom();
}
