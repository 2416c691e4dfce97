// The file cache's set-up as a background job: the controller is made,
// checked, restarted and set idle on the engine's asynchronous job thread
// while the start-up steps go on; the starter polls a done word.
#pragma once

#include <atomic>
#include <cstdint>

// The done word reads 0 from before the job is queued, and 1 once the job
// has run; nothing is queued (the word stays 0) without the job queue or
// when the job's record cannot be had.
void PostCacheSetupJob(std::atomic<int32_t>* done);
// The job's body: SetUpDiskCache, then the done word 1.
void CacheSetupJob(std::atomic<int32_t>* done);
// On heap 0 (the caller's heap restored): the file cache controller made
// and started with the boot's parameters; when it started, its status
// asked, its copies checked from the status level on (on the last heap),
// the cache stopped and started again with the same parameters and given
// its two name lists; then set idle. A controller already made is kept
// (it is made once per run).
void SetUpDiskCache();
