#include "match/motion/match_setup_job.h"

#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "match/events/task_cvib.h"
#include "match/events/task_fade.h"
#include "match/flow_statics.h"
#include "match/match_sequence.h"
#include "match/motion/task_list_anchors.h"
#include "match/scene_view_object.h"
#include "match/stage/stage_load_sequence.h"

SceneJob* Sequence6JobFactory::Create(int32_t argument) { return CreateSequencePartA(this, argument); }

SceneJob* MatchJobFactory::Create(int32_t argument) {
  return NewHeapObject<StageLoadSequence>(HandlerGroup(argument));
}

int32_t MatchSetupJob::Step() {
  if (state != kSceneJobFinished) RunMatchSetup(this);
  return state;
}

void CreateSceneViewObject() { gSceneViewObject = NewHeapObject<SceneViewObject>(); }

int32_t RunMatchSetup(MatchSetupJob* job) {
  ScopedThreadHeap last(LastHeapIndex());
  TaskBase* anchor = nullptr;
  if (MatchListSlotA != nullptr) anchor = *CreatePlainListAnchor(MatchListSlotA);
  if (MatchListSlotB != nullptr) CreateListAnchorTask(MatchListSlotB);
  if (anchor != nullptr) {
    if (TaskFADE* fade = NewHeapObject<TaskFADE>()) TaskAppend(anchor, fade);
    if (TaskCVIB* cvib = NewHeapObject<TaskCVIB>()) TaskAppend(anchor, cvib);
  }
  CreateSceneViewObject();
  {
    ScopedThreadHeap heap0(0);
    if (GameModeWord == 1 || GameModeWord == 6 || GameModeWord == 7) {
      StoreWordAt8(CurrentSequencePart, NewHeapObject<MatchJobFactory>());
    }
  }
  if (job != nullptr) job->state = kSceneJobFinished;
  return 1;
}
