// The stage's motion data out of its pack, read while BuildArena runs: the
// motion-data driver's tables (one nested pack) and the scene store with
// the stage's motion task (another). Each nested entry is unpacked from the
// top of the last heap, read on heap 12 and freed; the thread's heap and
// its allocation end are the same afterwards.
#pragma once

#include <cstdint>

class TaskgSTG;
struct PachHandle;

// The driver's main table from the nested pack's entry 0, its five slots
// from entries 1..5; entries of size 0 are skipped. Without a driver the
// entry is still read and freed.
void LoadStageMotionTables(const PachHandle* stagePack, uint32_t key);
// Loads the scene store from the nested pack; when it then has its first
// entry, the stage's motion task is made and appended to the stage.
void CreateStageMotionObject(const PachHandle* stagePack, uint32_t key, TaskgSTG* stage);
