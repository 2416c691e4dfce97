/*
 * Keeps one global queue that collects request codes in posting order until a drain acts on them
 * and empties it.
 */
#include "match/match_request_queue.h"

#include <new>

#include "engine/core/heap_object.h"
#include "match/motion/scene_resync.h"
#include "match/motion/stage/stage_display_task.h"

MatchRequestQueue* gMatchRequestQueue = nullptr;

MatchRequestQueue* ConstructMatchRequestQueue(void* memory) { return new (memory) MatchRequestQueue(); }

void CreateMatchRequestQueue() { CreateHeapSingleton(gMatchRequestQueue, &ConstructMatchRequestQueue); }

void DestroyMatchRequestQueueSingleton() {
  DestroyHeapSingleton(gMatchRequestQueue, &DeleteHeapObject<MatchRequestQueue>);
}

void PostMatchRequest(MatchRequestQueue* queue, int32_t code) {
  // With codeCount 7 the code lands in codes[7] and the count becomes 8; the next post is dropped
  // silently.
  if (queue == nullptr || queue->codeCount < 0 || queue->codeCount >= kMatchRequestCodes) return;
  queue->codes[queue->codeCount++] = code;
}

void ProcessMatchRequests(MatchRequestQueue* queue) {
  // A negative count passes this test, runs no loop step and is reset to 0 below, so posts are
  // accepted again.
  if (queue == nullptr || queue->codeCount == 0) return;
  for (int32_t i = 0; i < queue->codeCount && i < kMatchRequestCodes; ++i) {
    if (queue->codes[i] == kMatchRequestResync) ResyncMatchScene(0);
  }
  for (int32_t& code : queue->codes) code = 0;
  queue->codeCount = 0;
}

void InitMotionResources() { RegisterStageDisplayShaders(); }
