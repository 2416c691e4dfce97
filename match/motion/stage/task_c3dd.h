// The stage display base task 'C3DD' (`StageFigureManager`): a task-list
// member, a job handler (its drawing, group 26) and a frame handler (its
// update, group 15), and 52 slots of instance groups (`ElementSetRecord`),
// one per figure: 0..19 primary (each with a scale range and a point
// group), 20..51 secondary. This base places the groups from a placement
// table, turns every instance toward a target point, picks the primary
// slots' random scales and tests each instance against the current view;
// the update and drawing runs belong to the derived stage display task.
#pragma once

#include <cstdint>

#include "engine/core/handlers.h"
#include "engine/core/task_list.h"
#include "engine/math/math_types.h"
#include "match/motion/element_set_record.h"

class ViewCamera;
struct PlacementTableView;

inline constexpr int32_t kStageDisplaySlots = 52;
inline constexpr int32_t kStagePrimarySlots = 20;
inline constexpr HandlerGroup kStageDisplayFrameGroup = 15;
inline constexpr HandlerGroup kStageDisplayJobGroup = 26;
// The hidden bit of an instance's packed position word.
inline constexpr uint32_t kInstanceHidden = 1u << 31;

// The two handler parts: each run forwards to an operation of its own, so
// that the derived display can supply the drawing and the update apart.
class C3ddJobPart : public JobHandler {
 public:
  C3ddJobPart() : JobHandler(kStageDisplayJobGroup) {}
  void Run() override { DrawRun(); }
  virtual void DrawRun() {}
};
class C3ddFramePart : public FrameHandler {
 public:
  C3ddFramePart() : FrameHandler(kStageDisplayFrameGroup) {}
  void Run() override { UpdateRun(); }
  virtual void UpdateRun() {}
};

class TaskC3DD : public TaskBase, public C3ddJobPart, public C3ddFramePart {
 public:
  // ConstructTaskC3DD: tag 'C3DD', payload the task; the fields at their
  // initial values; CurrentTaskC3DD = the task; then ResetTaskC3DD.
  explicit TaskC3DD(TaskBase* owner = nullptr);
  // `StageFigureManagerDtor` / DestroyTaskC3DD: CurrentTaskC3DD cleared,
  // each slot's record deleted and cleared, then the frame handler, the job
  // handler and the member.
  ~TaskC3DD() override;

  ElementSetRecord* slots[kStageDisplaySlots] = {};  // one instance group per figure slot
  TaskBase* owner;
  // The spare words are the derived display's and nothing here reads them;
  // the reset clears spareWordA..E, sets spareIndex to -1 and keeps
  // outerZoneFlag (the display's update writes it).
  uint32_t spareWordA = 0;
  uint32_t listCookie = 0;
  int32_t spareIndex = -1;
  uint32_t spareWordB = 0, spareWordC = 0, outerZoneFlag = 0, spareWordD = 0, spareWordE = 0;
  uint32_t enables[18];
  Vector4 target{0.0f, 0.0f, 0.0f, 1.0f};
  uint32_t aimRequest = 0;
  float radiusFactorCopy;
  float unitFloat = 1.0f;
  uint32_t drawGate = 1;  // 0 keeps the draw run from writing anything
  uint32_t spareWordF = 0;
  float scaleMin[kStagePrimarySlots];
  float scaleMax[kStagePrimarySlots];
  float zeroFloat = 0.0f;
  // Plain words after the base's fields: the bout's start gate sets both
  // while the scene store still loads.
  uint32_t holdFlagA = 0;
  uint32_t holdFlagB = 0;
};

// The current stage display task, null while none exists.
extern TaskC3DD* CurrentTaskC3DD;
// The near distance of the visibility test (the default copied in by each
// reset) and the switch that scales it.
extern float StageNearDistance;
extern uint32_t NearScaleSwitch;

// `DeleteStageFigureManager`: the destructor, then bit 0 frees the task;
// the job-handler part's entry steps back to the whole task.
TaskC3DD* DeleteTaskC3DD(TaskC3DD* task, uint32_t flags);
JobHandler* DeleteTaskC3DDFromJobHandler(JobHandler* jobHandler, uint32_t flags);

// Defaults back, every group compacted and every instance turned toward the
// origin; then the reaction task's reset when the arena, the display and
// the reaction task all exist.
void ResetTaskC3DD(TaskC3DD* task);
// A primary slot's random scale between its bounds while the game root
// part's first word is 0, else 1 (1 also for a slot outside 0..19).
float PickSlotScale(TaskC3DD* task, int32_t slot);
// The groups of a checked placement table, each in its slot (a slot that
// already holds a group keeps it).
void PlaceInstanceGroups(TaskC3DD* task, const PlacementTableView& table);
// When aimRequest is set: every instance turned toward `target`; then
// aimRequest = 0.
void AimInstanceGroups(TaskC3DD* task);
// The visibility of every instance against the view (hidden bit set, then
// cleared when its projected disc lies on the screen); nothing without a
// view.
void CullInstanceGroupNodes(TaskC3DD* task, const ViewCamera* view);
