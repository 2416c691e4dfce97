/*
 * Reads the crowd sound record from a stage's pack into the stage itself and lends its address to
 * the shared record block. The block holds a pointer, not a copy, so the stage's setting must be
 * unlinked with UnlinkStageCrowdSetting before the stage's memory goes.
 */
#include "match/arena/stage/stage_crowd.h"

#include <vector>

#include "base/blob.h"
#include "engine/core/log.h"
#include "engine/files/pach.h"
#include "match/arena/arena_data.h"
#include "match/arena/stage/task_gstg.h"
#include "match/tasks/shared_record_block_b.h"

namespace {

// Two threshold words per possible loop are counted whatever loopCount says: a limit of 10 gives
// 20 words, or 80 bytes, even for a record with 3 loops. This sum must agree with the array sizes
// in CrowdSetting.
constexpr size_t kCrowdSettingWords =
    1 + kCrowdParameterWords + kCrowdTimerWords + size_t(kCrowdLoopLimit) * 2;

}  // namespace

size_t CrowdSettingRecordBytes() { return kCrowdSettingWords * 4; }

bool ReadCrowdSettingRecord(const uint8_t* bytes, size_t size, CrowdSetting* setting) {
  if (bytes == nullptr || setting == nullptr || size != CrowdSettingRecordBytes()) return false;
  size_t at = 0;
  // Takes the next word and moves on by 4 bytes, so the order of the calls below is the record's
  // layout. The exact size check above stands in for a bounds check here.
  auto word = [&] {
    const int32_t v = int32_t(LoadBE32(bytes + at));
    at += 4;
    return v;
  };
  CrowdSetting read;
  read.loopCount = word();
  // Words are read as signed, so 0xFFFFFFFF arrives as -1 and is refused.
  if (read.loopCount < 0 || read.loopCount > int32_t(kCrowdLoopLimit)) return false;
  for (int32_t& v : read.parameters) v = word();
  for (int32_t& v : read.timers) v = word();
  for (auto& band : read.thresholds) {
    band[0] = word();
    band[1] = word();
  }
  *setting = read;
  return true;
}

void LoadStageCrowdSetting(TaskgSTG* stage, const PachHandle* pack) {
  if (stage == nullptr || pack == nullptr) return;
  const int32_t index = PachFindEntry(pack, kStageCrowdSettingKey);
  if (index < 0 || PachEntryData(pack, index) == nullptr) return;
  const uint32_t size = PachEntryUnpackedSize(pack, index);
  std::vector<uint8_t> bytes(size);
  if (size == 0 || PachUnpackEntry(pack, bytes.data(), index, size) == 0 ||
      !ReadCrowdSettingRecord(bytes.data(), bytes.size(), &stage->crowdSetting)) {
    EngineLog().warn("stage crowd setting ({} bytes) is not a crowd record; the arena has no crowd sounds",
                     size);
    return;
  }
  // Without a shared block the setting is still kept in the stage, just not linked.
  if (gSharedRecordBlockB != nullptr) gSharedRecordBlockB->crowdSetting = &stage->crowdSetting;
  EngineLog().debug("stage crowd setting: {} crowd loops", stage->crowdSetting.loopCount);
}

// Comparing addresses keeps the link of a newer stage intact when an older one is taken down.
void UnlinkStageCrowdSetting(TaskgSTG* stage) {
  if (stage != nullptr && gSharedRecordBlockB != nullptr &&
      gSharedRecordBlockB->crowdSetting == &stage->crowdSetting)
    gSharedRecordBlockB->crowdSetting = nullptr;
}
