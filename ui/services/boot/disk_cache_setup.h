// The disk cache's set-up as a background job: the cache is made,
// checked, configured and enabled on the engine's asynchronous job thread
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
// On heap 0 (the caller's heap restored): the cache made with its
// parameters; when usable, its copies checked (on the last heap), its
// configuration applied again and its two tables registered; then enabled.
// A cache already made is kept (it is made once per run).
void SetUpDiskCache();
