/*
 * Records each cue and music request, then forwards it to the sound system's overload of the same
 * name. One mutex guards both records, and readers get copies.
 */
#include "match/fighter/facade_cues.h"

#include <mutex>

#include "match/fighter/forwarders.h"
#include "match/sound/sound_system.h"

namespace {

std::mutex gFacadeMutex;
std::vector<uint16_t> gCues;
std::vector<FacadeSelection> gSelections;
// The records keep the latest cues only: the game plays cues all along.
constexpr size_t kFacadeRecordLimit = 4096;

template <typename T>
void Keep(std::vector<T>& list, const T& item) {
  // At 4096 entries the oldest 2048 go at once, leaving 2049 after the append, so the costly shift
  // is rare.
  if (list.size() >= kFacadeRecordLimit) list.erase(list.begin(), list.begin() + kFacadeRecordLimit / 2);
  list.push_back(item);
}

}  // namespace

uint16_t FacadePlayCue(uint16_t cueId) {
  {
    std::lock_guard lock(gFacadeMutex);
    Keep(gCues, cueId);
  }
  // The cast selects the uint32_t overload; without it this function would call itself. The lock
  // is already released.
  return uint16_t(FacadePlayCue(uint32_t(cueId)));
}

void FacadeSelect(int32_t which, int32_t id, int32_t flag) {
  {
    std::lock_guard lock(gFacadeMutex);
    Keep(gSelections, FacadeSelection{which, id, flag});
  }
  FacadeSelect(uint32_t(which), uint32_t(id), uint32_t(flag));
}

std::vector<uint16_t> RecordedFacadeCues() {
  std::lock_guard lock(gFacadeMutex);
  return gCues;
}

std::vector<FacadeSelection> RecordedFacadeSelections() {
  std::lock_guard lock(gFacadeMutex);
  return gSelections;
}

void ClearFacadeRecords() {
  std::lock_guard lock(gFacadeMutex);
  gCues.clear();
  gSelections.clear();
}
