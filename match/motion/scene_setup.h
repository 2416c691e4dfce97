// Pieces of the motion services' scene set-up and helpers that the scene's
// event code uses. The rest of the scene set-up belongs to the motion tasks,
// which are not built yet.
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
void AddClampAtC1(float* address, float value);
