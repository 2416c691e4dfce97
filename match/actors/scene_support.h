// Small operations of the match scene beside the builders: the one-shot job
// that refreshes every actor's 'lMoG' task and the tear-down of the match
// data holder with its shared records. (The optional 'S4AT' creation of a
// build, CreateS4atTask, lives with the builders in match_builder.h.)
#pragma once

#include <cstdint>

#include "engine/core/async_job_queue.h"

// The one-shot refresh job: its run is RefreshAllLmogJob, which deletes the
// job itself.
class RefreshLmogJob final : public AsyncJob {
 public:
  uint32_t Run() override;
};

// For table index 0 to 8, every actor whose task root holds an 'lMoG' task
// has it refreshed; then the job (when not null) deletes itself (deleting
// destructor with 1). Answers 1.
uint32_t RefreshAllLmogJob(AsyncJob* job);
// Allocates a refresh job on the current heap and posts it to the async job
// queue; 0 when it could not be made or posted (nothing is left behind).
uint32_t PostRefreshAllLmogJob();

// The shutdown of the match data: ReleaseItemList on the holder, then the
// three shared records and the packed record tables, then the holder itself;
// their globals become null.
void DestroySceneSupport();
