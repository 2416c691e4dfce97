// The motion task sets of the stage's figures: for each figure with
// something to show, a 'CMAD' container whose list holds 'CMMD', 'MCTL',
// 'MoDt', 'MoHo' and 'S4AT' (and 'SARA' for a secondary figure), built once
// by the stage display on heap 12. A figure entry of the figure data is
// the figure's skeleton model.
#pragma once

#include <cstdint>

class TaskBase;
class TaskC3DD;
class TaskCMAD;

inline constexpr int32_t kFigureMoHoJoints = 21;
inline constexpr int32_t kFigureMoHoMode = 1;

// One container and its five motion tasks (a task that cannot be had is
// left out); null when the container cannot be had.
TaskCMAD* BuildFigureTaskSet(int32_t index, void* entry, TaskC3DD* display);
// Every figure of FigureSceneDataPtr: primary figure i when slot i of the
// display holds a group with entries (or, without entries, a point count in
// pointCounts); secondary figure i for each secondary entry. Nothing
// without the figure data or an owner, and no primary (secondary) figure
// when the first primary (secondary) entry is missing.
void BuildFigureTaskSets(TaskC3DD* display, TaskBase* owner, const int32_t* pointCounts);
