// The fighter slot controller's draw job: in job group 79, on a job worker,
// it draws the pending scene object's drawable with neutral render-context
// states and puts back every state it touched, the display mode's view
// block included. Nothing is drawn while no scene object is pending.
#pragma once

#include <cstdint>

#include "engine/core/handlers.h"

inline constexpr HandlerGroup kFighterDrawJobGroup = 79;

class FighterDrawJob final : public JobHandler {
 public:
  // ConstructJobHandler(job, 79, 1, 0): registered, not yet enabled.
  FighterDrawJob();
  ~FighterDrawJob() override;
  void Run() override;
};

// The job's construction on the calling thread's heap (null when the
// allocation fails) and its deleting destructor (bit 0 frees the block).
FighterDrawJob* CreateFighterDrawJob();
FighterDrawJob* DeleteFighterDrawJob(FighterDrawJob* job, uint32_t flags);
// One run of the job.
void RunFighterDrawJob(FighterDrawJob* job);
