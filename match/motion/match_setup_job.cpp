#include "match/motion/match_setup_job.h"

#include <algorithm>

#include "engine/boot/facade_objects.h"
#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "engine/game_root.h"
#include "match/events/task_cvib.h"
#include "match/events/task_fade.h"
#include "match/flow_statics.h"
#include "match/match_sequence.h"
#include "match/motion/task_list_anchors.h"
#include "match/scene_view_object.h"
#include "match/stage/play_area_tracker.h"
#include "match/stage/stage_load_sequence.h"
#include "match/stage/step_sequence.h"
#include "render/services/render_service_list.h"

SceneJob* Sequence6JobFactory::Create(int32_t argument) { return CreateSequencePartA(this, argument); }

SceneJob* MatchJobFactory::Create(int32_t argument) {
  return NewHeapObject<StageLoadSequence>(HandlerGroup(argument));
}

int32_t MatchSetupJob::Step() {
  if (state != kSceneJobFinished) RunMatchSetup(this);
  return state;
}

MatchSetupJob* ConstructMatchSetupJob(void* memory) {
  return static_cast<MatchSetupJob*>(ConstructSequencePartA(memory, 0));
}

MatchSetupJob* DeleteMatchSetupJob(MatchSetupJob* job, uint32_t flags) {
  return DeleteHeapObject(job, flags);
}

SceneJob* CreateMatchJob(SceneJobFactory* factory, int32_t argument) {
  return factory != nullptr ? factory->Create(argument) : nullptr;
}

int32_t ForwardToJobStep(LoadStepSequence* sequence) { return RunJobAStep(sequence); }

// The view manager is the view director: the one already there (the boot's)
// is kept.
void CreateSceneViewObject() { CreateManagedObjectHost(); }

void CreateFacadeObjectA() {
  void* memory = AllocHeapBlock(sizeof(FacadeObjectA), kAllocObject);
  gFacadeObjectA = memory != nullptr ? ConstructFacadeObjectA(memory) : nullptr;
}

void CreateFacadeObjectB() {
  void* memory = AllocHeapBlock(sizeof(FacadeObjectB), kAllocObject);
  gFacadeObjectB = memory != nullptr ? ConstructFacadeObjectB(memory) : nullptr;
}

void CreateSimObject() {
  void* memory = AllocHeapBlock(sizeof(PlayAreaTracker), kAllocObject);
  playAreaTracker = memory != nullptr ? ConstructPlayAreaTracker(memory) : nullptr;
}

void StartSequence6() {
  GetGameStatics()->SetU32(GameStaticsLayout::kMemoryLayoutWord, kMatchMemoryLayout);
  SharedFrameCountdown = 0;
  SetThreadHeap(0);
  if (void* memory = AllocHeapBlock(sizeof(Sequence6), kAllocObject)) CreateSequence6(memory);
}

void SaveRootSlotAndStartSequence6() {
  // The match starts from the slots the intro committed: the first array of
  // the root's slot table becomes the second.
  if (gGameRoot != nullptr) {
    const RootSlotEntry* first = GetRootSlot(0);
    std::copy(first, first + kRootSlotCount, GetEntryB(GetRootTable(), 0));
  }
  StartSequence6();
}

void RestoreRootSlotAndStartSequence6() {
  if (gGameRoot != nullptr) {
    const RootSlotEntry* saved = GetEntryB(GetRootTable(), 0);
    std::copy(saved, saved + kRootSlotCount, GetRootSlot(0));
  }
  GameStatics* statics = GetGameStatics();
  statics->Fill(GameStaticsLayout::kMatchRecord, GameStaticsLayout::kMatchRecordSize, 0);
  statics->SetU8(kStaticsWinnerByteA, 0xFF);
  statics->SetU8(kStaticsWinnerByteB, 0xFF);
  StartSequence6();
}

int32_t RunMatchSetup(MatchSetupJob* job) {
  ScopedThreadHeap last(LastHeapIndex());
  TaskBase* anchor = nullptr;
  if (MatchListSlotA != nullptr) anchor = *CreatePlainListAnchor(MatchListSlotA);
  if (MatchListSlotB != nullptr) CreateListAnchorTask(MatchListSlotB);
  if (anchor != nullptr) {
    if (TaskFADE* fade = NewHeapObject<TaskFADE>()) TaskAppend(anchor, fade);
    if (TaskCVIB* cvib = NewHeapObject<TaskCVIB>()) TaskAppend(anchor, cvib);
  }
  CreateFacadeObjectA();
  CreateSceneViewObject();
  // The overlay setting (the callback object's answer for the match's
  // overlay object) comes with the overlay object, which is not built.
  CreateFacadeObjectB();
  {
    ScopedThreadHeap heap0(0);
    if (GameModeWord == 1 || GameModeWord == 6 || GameModeWord == 7) {
      StoreWordAt8(CurrentSequencePart, NewHeapObject<MatchJobFactory>());
    }
  }
  CreateSimObject();
  // The scene's two rendering services (the off-screen view pass and the
  // screen effect service) live with the match; each exists once at a time,
  // so a list still there is kept.
  if (gRenderServiceList == nullptr) CreateRenderServiceList();
  if (job != nullptr) job->state = kSceneJobFinished;
  return 1;
}
