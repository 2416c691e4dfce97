// The cue-state service of the match and the region flag set the boot makes
// beside it. Nothing makes the service until the match's cue state machine is
// built: until then GetCueService answers whatever gCueService holds (null
// unless a test installs one) and the cue calls do nothing.
#pragma once

#include <cstdint>

struct CueService {
  uint32_t state;
};

// Null while the service does not exist.
extern CueService* gCueService;
CueService* GetCueService();
void SetCueState(CueService* service, uint32_t code);
// Reads the service's current cue word and passes it on; 0 when nothing
// was done (always, without the service).
uint32_t CueServiceCallA();
// The same with the other target; no result.
void CueServiceCallC();

// A word and nine flags; flag k is 1 for each of the table's first count
// indices k (indices above 8 are skipped).
struct RegionFlagSet {
  uint32_t word;
  uint32_t flags[9];
};
extern RegionFlagSet* gRegionFlagSet;
// Constructs the set and stores its own pointer.
void ConstructRegionFlagSet(RegionFlagSet* set, const uint32_t* table, uint32_t count);
