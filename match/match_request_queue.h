// The match request queue (`MotionDataTable`): eight request codes and a
// count, cleared at boot, drained between frames by ProcessMatchRequests.
#pragma once

#include <cstdint>

inline constexpr int32_t kMatchRequestCodes = 8;
// The one code the queue acts on: re-synchronise the match scene.
inline constexpr int32_t kMatchRequestResync = 1;

class MatchRequestQueue {
 public:
  MatchRequestQueue() = default;
  virtual ~MatchRequestQueue() = default;
  MatchRequestQueue(const MatchRequestQueue&) = delete;
  MatchRequestQueue& operator=(const MatchRequestQueue&) = delete;

  int32_t codes[kMatchRequestCodes] = {};
  int32_t codeCount = 0;
};

// Null while absent.
extern MatchRequestQueue* gMatchRequestQueue;

MatchRequestQueue* ConstructMatchRequestQueue(void* memory);
// Boot creator: allocate, construct, store (null when the allocation fails).
void CreateMatchRequestQueue();
// Shutdown step: delete through the deleting destructor, clear.
void DestroyMatchRequestQueueSingleton();
// Queues a code; nothing when the queue is full (a writer keeps the count
// at 8 or below). Nothing for null.
void PostMatchRequest(MatchRequestQueue* queue, int32_t code);
// Between frames: for each queued code (the count re-read at each step, so
// codes queued meanwhile are served in the same pass), code 1 runs
// ResyncMatchScene(0) and any other code is dropped; then every code is
// cleared and the count is 0. Nothing for null.
void ProcessMatchRequests(MatchRequestQueue* queue);

// The motion side's render-thread start step: the stage display's two
// vertex programs (`RegisterStageDisplayShaders`).
void InitMotionResources();
