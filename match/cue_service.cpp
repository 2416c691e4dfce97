#include "match/cue_service.h"

RegionFlagSet* gRegionFlagSet = nullptr;

CueService* gCueService = nullptr;

CueService* GetCueService() { return gCueService; }

void SetCueState(CueService* service, uint32_t code) {
  if (service != nullptr) service->state = code;
}

uint32_t CueServiceCallA() { return 0; }

void CueServiceCallC() {}

void ConstructRegionFlagSet(RegionFlagSet* set, const uint32_t* table, uint32_t count) {
  *set = RegionFlagSet{};
  for (uint32_t i = 0; i < count; ++i) {
    if (table[i] < 9) set->flags[table[i]] = 1;
  }
  gRegionFlagSet = set;
}
