// The stage task root: the anchor of the stage's tasks, created once at boot.
#pragma once

#include <cstdint>

struct StageTaskRoot {
  uint32_t taskCount;
};

// Null while absent.
extern StageTaskRoot* gStageTaskRoot;

StageTaskRoot* ConstructStageTaskRoot(void* memory);
// Releases what the root holds; the caller frees it.
void DestroyStageTaskRoot(StageTaskRoot* root);
// Boot creator: allocate, construct, store (null when the allocation fails).
void CreateStageTaskRoot();
// Shutdown step: destroy, free, clear (null pointer: only clears).
void DestroyStageTaskRootSingleton();
