#include "match/stage_task_root.h"

#include <new>

#include "engine/core/heap_object.h"

StageTaskRoot* gStageTaskRoot = nullptr;

StageTaskRoot* ConstructStageTaskRoot(void* memory) { return new (memory) StageTaskRoot{0}; }

void DestroyStageTaskRoot(StageTaskRoot* root) { root->taskCount = 0; }

void CreateStageTaskRoot() {
  void* memory = AllocHeapBlock(sizeof(StageTaskRoot), kAllocObject);
  gStageTaskRoot = memory != nullptr ? ConstructStageTaskRoot(memory) : nullptr;
}

void DestroyStageTaskRootSingleton() {
  if (StageTaskRoot* root = gStageTaskRoot) {
    DestroyStageTaskRoot(root);
    HeapFree(root, kAllocObject);
  }
  gStageTaskRoot = nullptr;
}
