/*
 * Keeps a single heap-held root behind a global pointer: the shared singleton helpers are handed
 * the construct and destroy functions, which only zero the count.
 */
#include "match/stage_task_root.h"

#include <new>

#include "engine/core/heap_object.h"

StageTaskRoot* gStageTaskRoot = nullptr;

StageTaskRoot* ConstructStageTaskRoot(void* memory) { return new (memory) StageTaskRoot{0}; }

void DestroyStageTaskRoot(StageTaskRoot* root) { root->taskCount = 0; }

void CreateStageTaskRoot() { CreateHeapSingleton(gStageTaskRoot, &ConstructStageTaskRoot); }

void DestroyStageTaskRootSingleton() { DestroyHeapSingleton(gStageTaskRoot, &DestroyStageTaskRoot); }
