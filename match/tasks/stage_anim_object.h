// The arena flipbook (`StageAnimObject`, also `StageAnimObject`): one of the
// stage's timelines (pack keys 60010-60025) of up to 24 entries, each a
// drawable index with a duration. Its frame handler (group 10) advances the
// current time by the frame step and starts the timeline again at its
// total; its job handler (its own group) draws only the drawable of the
// entry the current time falls in, with a fixed render-state set-up around
// it. The stage switches write the handlers' enabled words.
#pragma once

#include <cstdint>

#include "engine/core/handlers.h"

class TaskgSTG;

inline constexpr int32_t kStageAnimPairLimit = 24;
// The key of the shared entry the flipbooks select before drawing.
inline constexpr uint32_t kFlipbookSharedKey = 500;

// initialEnabled 0: made switched off (the stage is built on a loader thread).
class StageAnimFramePart : public FrameHandler {
 public:
  explicit StageAnimFramePart(uint32_t initialEnabled = 1) : FrameHandler(10, 1, initialEnabled) {}
  void Run() override { Advance(); }
  virtual void Advance() = 0;
};
class StageAnimJobPart : public JobHandler {
 public:
  StageAnimJobPart(HandlerGroup group, uint32_t initialEnabled = 1) : JobHandler(group, 1, initialEnabled) {}
  void Run() override { Draw(); }
  virtual void Draw() = 0;
};

class StageAnimObject : public SerialHandler, public StageAnimFramePart, public StageAnimJobPart {
 public:
  // An empty timeline on no arena.
  explicit StageAnimObject(HandlerGroup jobGroup, uint32_t initialEnabled = 1)
      : StageAnimFramePart(initialEnabled), StageAnimJobPart(jobGroup, initialEnabled) {}
  // ConstructArenaFlipbook: the entries of the first count (at most 24)
  // indices and durations (their low 16 bits), their running end times and
  // total, the shared entry's index, time 0.
  StageAnimObject(TaskgSTG* arena, int32_t count, const int32_t* indices, const int32_t* durations,
                  HandlerGroup drawGroup, uint32_t initialEnabled);
  // ArenaFlipbookAdvance.
  void Advance() override;
  // ArenaFlipbookDraw.
  void Draw() override;

  uint16_t entryIndex[kStageAnimPairLimit] = {};
  uint8_t entryCount = 0;
  uint16_t entryEnd[kStageAnimPairLimit] = {};
  uint16_t totalTime = 0;
  uint16_t currentTime = 0;
  TaskgSTG* arena = nullptr;  // its nodes are the drawable table
  int32_t sharedEntryIndex = -1;
};

// ResetAnimObject: time 0.
inline void ResetAnimObject(StageAnimObject* object) {
  if (object != nullptr) object->currentTime = 0;
}
// The entry the current time falls in: the first whose end lies after it,
// else the last; -1 without entries.
int32_t ArenaFlipbookEntry(const StageAnimObject* object);
