// The feedback facade of the screens and the flow: the cue a screen plays by
// id and the music selection, passed to the sound system's facade
// (forwarders.h). The latest calls are also recorded, so that tests see
// which cues were played in which order.
#pragma once

#include <cstdint>
#include <vector>

inline constexpr uint16_t kFacadeUnavailable = 0xFFFF;

// Plays cue `cueId`: its handle, 0xFFFF without the sound system (or when
// it plays nothing). Recorded either way.
uint16_t FacadePlayCue(uint16_t cueId);
// A non-zero `which` requests music cue `id` (`flag` non-zero: repeating),
// zero cancels the request. Recorded.
void FacadeSelect(int32_t which, int32_t id, int32_t flag);

struct FacadeSelection {
  int32_t which;
  int32_t id;
  int32_t flag;
};
std::vector<uint16_t> RecordedFacadeCues();
std::vector<FacadeSelection> RecordedFacadeSelections();
void ClearFacadeRecords();
