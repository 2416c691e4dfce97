// Least form of the feedback facade over the record host's cue service: the
// cue a screen or flow plays by id and the facade's two selections. The cue
// service behind it is not built; every call is recorded, so that tests see
// which cues were played in which order.
#pragma once

#include <cstdint>
#include <vector>

inline constexpr uint16_t kFacadeUnavailable = 0xFFFF;

// Plays cue `cueId` (with argument 0). Answers 0xFFFF when the facade is not
// available (no record host), else 0. Recorded either way.
uint16_t FacadeQuerySlot2(uint16_t cueId);
// A non-zero `which` selects {id, flag} as the host's pending request, zero
// clears it. Recorded.
void FacadeSelect(int32_t which, int32_t id, int32_t flag);

struct FacadeSelection {
  int32_t which;
  int32_t id;
  int32_t flag;
};
std::vector<uint16_t> RecordedFacadeCues();
std::vector<FacadeSelection> RecordedFacadeSelections();
void ClearFacadeRecords();
