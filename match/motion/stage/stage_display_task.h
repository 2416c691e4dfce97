// The stage display task (`StageDisplayTask`): the stage part task that
// shows the stage's figures. Derived from 'C3DD', its construction places
// the instance groups of the figure data's placement table, makes the
// figure-reaction task and the mirrored point set, fills the point groups
// of the point table (both halves starting equal), gives the primary slots
// their scale range and builds the figures' motion task sets; its update
// turns the instances on request and updates each group. Its drawing is
// the stage renderer's.
#pragma once

#include <cstdint>

#include "match/motion/stage/task_c3dd.h"

class StageDisplayTask : public TaskC3DD {
 public:
  // ConstructStageDisplayTask: the draw handler starts disabled.
  explicit StageDisplayTask(TaskBase* owner);
  // StageDisplayUpdate.
  void UpdateRun() override;

  uint32_t useRotatedState = 1;
};

// Whether the far point pass runs (0 while the game root part's first word
// is set).
extern uint32_t FarPointPassEnabled;

// `CreateStageDisplayTask`: made on heap 12 (null when it cannot be had).
StageDisplayTask* CreateStageDisplayTask(TaskBase* owner);
