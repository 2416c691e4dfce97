#include "title/scene_end.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/core/sequence.h"
#include "engine/core/thread_heap.h"
#include "match/actor_system.h"
#include "match/actors/actor_slot_manager.h"
#include "match/arena/arena_object.h"
#include "match/arena/bout/flow_step_services.h"
#include "match/arena/stage/task_gstg.h"
#include "render/services/render_task_list.h"

namespace {

// A sequence whose end hands over to the next one makes that current at
// once; the hand-overs end after a few steps, a chain that does not is cut.
constexpr uint32_t kSequenceEndLimit = 4;

// The fighters are frame handlers on the match's heaps, which the match's
// end hands back to the front end: they are released (and deleted by the
// slots' step, as between frames) while those heaps still hold them. A
// build that finished since is placed by the first step and released by
// the second.
void ReleaseActors() {
  for (int32_t round = 0; round < 2; ++round) {
    ResetActorSlotsIfReady();
    ActorSlotStep(gActorSlotManager);
  }
}

}  // namespace

uint32_t EndCurrentScene() {
  ScopedThreadHeap onHeapZero(0);
  ReleaseActors();
  // A match's render task list goes only with its set-up's release, which
  // a close in the match never reaches: it goes here, while the match's
  // heap still holds it, and hands its capture texture to the release
  // lists the renderer's tear-down empties.
  DestroyRenderTaskList();
  uint32_t ended = 0;
  while (NoCurrentSequence() == 0 && ended < kSequenceEndLimit) {
    Sequence* sequence = SequenceTrackerRef->current;
    const int32_t id = sequence->id;
    const std::string name = sequence->name;
    SequenceDelete(sequence, 1);
    EngineLog().debug(LOGLINE_SHUTDOWN_SEQUENCE_NAMED({}) "{}) deleted", id, name);
    ++ended;
  }
  if (NoCurrentSequence() == 0)
    EngineLog().warn(LOGLINE_SHUTDOWN_SEQUENCE
                     "{} is still current after {} sequence ends; it is left to the "
                     "dispatcher",
                     CurrentSequenceId(), ended);
  if (TaskgSTG* arena = ArenaObject.load()) {
    // Nothing may run the stage's handlers while its parts go.
    SetStageUpdateEnabled(arena, 0);
    SetStageDrawEnabled(arena, 0);
    ArenaObject.store(nullptr);
    const uint32_t stageNumber = arena->stageNumber;
    DeleteTaskgSTG(arena, 1);
    EngineLog().debug(LOGLINE_SHUTDOWN_ARENA_WITH_PARTS({}), stageNumber);
  }
  DestroyMatchIntro();
  return ended;
}
