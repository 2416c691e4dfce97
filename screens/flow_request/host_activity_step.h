// The start-up step that starts the record host's activity
// (`HostActivityStep`): unless its table entry has been shown before, it
// starts the record host's named activity and the preload of locator set
// 56; it ends at its first update with the outcome the boot outcome word
// chooses (non-zero: the first). A revisited step ends in its constructor.
// A step of the boot's table.
#pragma once

#include <cstdint>

#include "screens/float_param.h"

inline constexpr HandlerGroup kHostActivityStepGroup = 0;
inline constexpr int32_t kHostActivityLocatorSet = 56;

// The step's job part: registered in group 0, enabled; it has no work.
class HostActivityJobPart : public JobHandler {
 public:
  HostActivityJobPart() : JobHandler(kHostActivityStepGroup, 1, 1) {}
};

class HostActivityStep final : public StateObject, public HostActivityJobPart {
 public:
  HostActivityStep();
  ~HostActivityStep() override = default;
  void OnIdleState() override;  // HostActivityFinish
};

// Whether the step table's current entry was shown before (the title's
// table keeps the flags); installed by the boot, null: never shown.
using StepShownQuery = uint32_t (*)();
void SetStepShownQuery(StepShownQuery query);
StepShownQuery GetStepShownQuery();

// The step on the last heap, the caller's heap restored; null when the
// allocation fails.
HostActivityStep* CreateHostActivityStep();
// Outcome 3 when the boot outcome word is non-zero, else 4; then the end.
void HostActivityFinish(HostActivityStep* step);
