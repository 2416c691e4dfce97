// The arena's crowd setting: the stage pack's record of the crowd sounds
// (loop count, parameter, timer and threshold tables), read with the stage
// and held by it, linked into the shared record block for the sound code.
#pragma once

#include <cstddef>
#include <cstdint>

struct PachHandle;
class TaskgSTG;
struct CrowdSetting;

// The record's size: the loop count, then the parameter, timer and
// threshold tables, each a big-endian 32-bit word.
size_t CrowdSettingRecordBytes();
// Reads a record into `setting`; false (and `setting` left alone) for a
// record of another size or with a loop count outside 0..10.
bool ReadCrowdSettingRecord(const uint8_t* bytes, size_t size, CrowdSetting* setting);
// The stage pack's crowd setting entry into the stage's setting, linked
// into the shared record block; a missing entry leaves the arena without
// one, a malformed one is named and left out.
void LoadStageCrowdSetting(TaskgSTG* stage, const PachHandle* pack);
// The link cleared when it is the stage's.
void UnlinkStageCrowdSetting(TaskgSTG* stage);
