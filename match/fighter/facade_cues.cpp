#include "match/fighter/facade_cues.h"

#include <mutex>

#include "ui/record_host.h"

namespace {

std::mutex gFacadeMutex;
std::vector<uint16_t> gCues;
std::vector<FacadeSelection> gSelections;

}  // namespace

uint16_t FacadeQuerySlot2(uint16_t cueId) {
  std::lock_guard lock(gFacadeMutex);
  gCues.push_back(cueId);
  return gRecordHost != nullptr ? 0 : kFacadeUnavailable;
}

void FacadeSelect(int32_t which, int32_t id, int32_t flag) {
  std::lock_guard lock(gFacadeMutex);
  gSelections.push_back(FacadeSelection{which, id, flag});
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
