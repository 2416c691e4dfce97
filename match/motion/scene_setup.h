// Pieces of the motion services' scene set-up and helpers that the scene's
// event code uses; the rest of the set-up is the match set-up job's
// (match_setup_job.h).
#pragma once

class TaskFADE;
class TaskCVIB;

// The scene set-up's fixed tasks: when the scene-wide task list exists,
// makes a 'FADE' task and then a 'CVIB' task on the current heap and appends
// each to that list (a failed allocation skips its task). Nothing without
// the list.
void SceneSetupFadeTasks();
// Adds value to the float at address; stores zero (the title's C1) instead
// when the sum is below it. Nothing for a null address.
void AddNotBelowZero(float* address, float value);
