// The five stage draw lists: each a job handler that draws a fixed subset of
// the stage's objects (chosen once at construction by their flag bytes) in
// its group, with its pass number, through the stage root's object draw.
// They start disabled; the stage switches turn them on and off.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/core/handlers.h"
#include "match/arena/arena_data.h"
#include "match/arena/stage/stage_part.h"

class TaskgSTG;

class StageDrawList : public JobHandler, public StagePartMember {
 public:
  // ConstructStageDrawList and the member: disabled, nothing listed.
  StageDrawList(TaskgSTG* stage, HandlerGroup group, uint32_t tag);
  void Run() override;  // RunDrawList
  virtual void BeginDraw();
  virtual void EndDraw();
  virtual void DrawObjects() = 0;
  // Draws the listed objects with the pass, applying each object's registry
  // slot when it changes.
  void DrawListedObjects(int32_t pass);

  TaskgSTG* stage;
  uint32_t savedContextWord = 0;
  uint32_t savedDrawWord = 0;
  uint32_t savedStateWord = 0;
  uint16_t objectCount = 0;
  uint16_t objectIndex[kStageObjectCount] = {};
};

// Which list takes an object (the common tests passed).
enum class DrawListKind { SDL0, SDTR, SDTA, CSDP, SDPC };
// Lists the stage's drawable objects the kind takes ('SDL0' descending).
void CollectStageObjects(StageDrawList* list, DrawListKind kind);

class TaskGeneralDrawList : public StageDrawList {
 public:
  explicit TaskGeneralDrawList(TaskgSTG* stage);
  void DrawObjects() override;  // the state pair, then pass 0
};
class TaskSDTR : public StageDrawList {
 public:
  explicit TaskSDTR(TaskgSTG* stage);
  void DrawObjects() override { DrawListedObjects(1); }
};
class TaskSDTA : public StageDrawList {
 public:
  explicit TaskSDTA(TaskgSTG* stage);
  void DrawObjects() override { DrawListedObjects(2); }
};
class TaskCSDP : public StageDrawList {
 public:
  explicit TaskCSDP(TaskgSTG* stage);
  void DrawObjects() override { DrawListedObjects(3); }
};
class TaskSDPC : public StageDrawList {
 public:
  explicit TaskSDPC(TaskgSTG* stage);
  void DrawObjects() override { DrawListedObjects(4); }
};

// Applies the key registry's object of the slot (negative slots: nothing);
// the ring's helper, installed by its owner, null until then.
inline void (*gRingDrawHelper)(int32_t slot, int32_t a, int32_t b) = nullptr;

// The five lists' constructors on storage for one list (null storage: null).
TaskGeneralDrawList* ConstructTaskGeneralDrawList(void* storage, TaskgSTG* stage);
TaskSDTR* ConstructTaskSDTR(void* storage, TaskgSTG* stage);
TaskSDTA* ConstructTaskSDTA(void* storage, TaskgSTG* stage);
TaskCSDP* ConstructTaskCSDP(void* storage, TaskgSTG* stage);
TaskSDPC* ConstructTaskSDPC(void* storage, TaskgSTG* stage);
