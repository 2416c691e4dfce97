#include "match/motion/match_setup_job.h"

#include <algorithm>
#include <string>

#include "engine/boot/facade_objects.h"
#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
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
#include "match/view/managed_object_host.h"
#include "render/services/render_service_list.h"
#include "render/services/render_task_list.h"
#include "render/services/scene_post_effects.h"

SceneJob* FightSceneJobFactory::Create(int32_t argument) { return CreateSequencePartA(this, argument); }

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
// is kept, and starts the match as a new one would.
void CreateSceneViewObject() { RestartManagedObjectHost(CreateManagedObjectHost()); }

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

void StartFightScene() {
  GetGameStatics()->SetU32(GameStaticsLayout::kMemoryLayoutWord, kMatchMemoryLayout);
  SharedFrameCountdown = 0;
  SetThreadHeap(0);
  if (void* memory = AllocHeapBlock(sizeof(FightSceneSequence), kAllocObject))
    CreateFightSceneSequence(memory);
}

void SaveRootSlotAndStartFightScene() {
  // The match starts from the slots the intro committed: the first array of
  // the root's slot table becomes the second.
  if (gGameRoot != nullptr) {
    const SlotData* first = GetRootSlot(0);
    std::copy(first, first + kRootSlotCount, GetEntryB(GetRootTable(), 0));
  }
  StartFightScene();
}

void RestoreRootSlotAndStartFightScene() {
  if (gGameRoot != nullptr) {
    const SlotData* saved = GetEntryB(GetRootTable(), 0);
    std::copy(saved, saved + kRootSlotCount, GetRootSlot(0));
  }
  GameStatics* statics = GetGameStatics();
  statics->Fill(GameStaticsLayout::kMatchRecord, GameStaticsLayout::kMatchRecordSize, 0);
  statics->SetU8(kStaticsWinnerByteA, 0xFF);
  statics->SetU8(kStaticsWinnerByteB, 0xFF);
  StartFightScene();
}

namespace {

// What a match's set-up made and its end has not yet released, by name.
std::string LeftOverSetup() {
  std::string names;
  const auto add = [&names](bool present, const char* name) {
    if (!present) return;
    if (!names.empty()) names += ", ";
    names += name;
  };
  add(MatchListSlotA != nullptr && *MatchListSlotA != nullptr, "the scene task list");
  add(MatchListSlotB != nullptr && *MatchListSlotB != nullptr, "the second task list");
  add(gFacadeObjectB != nullptr, "facade object B");
  add(playAreaTracker != nullptr, "the play-area tracker");
  add(gRenderServiceList != nullptr, "the render service list");
  add(gRenderTaskList.load() != nullptr, "the render task list");
  return names;
}

}  // namespace

void ReleaseMatchSetup() {
  // The scene task lists end with the match, with every task in them, so a
  // repeated match starts from new ones.
  ReleaseHeldObject(MatchListSlotA);
  ReleaseHeldObject(MatchListSlotB);
  // The facades live on the match's heap: left in their globals they would
  // point into whatever the heap holds next.
  ReleaseFacadeObjectA();
  ReleaseFacadeObjectB();
  // Left registered, the tracker's frame handler would outlive the heap's
  // next use.
  if (PlayAreaTracker* tracker = playAreaTracker) DeletePlayAreaTracker(tracker, 1);
  // The rendering services' handlers would run on without a scene.
  DeleteRenderServiceList();
  ReleaseScenePostEffects();
  // The render task list the scene load made lives on the match's heap,
  // which the front end takes back before the stage root goes.
  DestroyRenderTaskList();
  // The view director stays, but what the match gave it goes.
  ReleaseManagedObjectHost(gCameraManager);
  EngineLog().debug(LOGLINE_MATCH_SETUP_RELEASED);
}

int32_t RunMatchSetup(MatchSetupJob* job) {
  if (const std::string left = LeftOverSetup(); !left.empty())
    EngineLog().warn(LOGLINE_MATCH_SETUP_LAST_MATCH_LEFT " {}", left);
  ScopedThreadHeap last(LastHeapIndex());
  TaskBase* anchor = nullptr;
  if (MatchListSlotA != nullptr) anchor = *CreatePlainListAnchor(MatchListSlotA);
  if (MatchListSlotB != nullptr) CreateListAnchorTask(MatchListSlotB);
  if (anchor != nullptr) {
    if (TaskFADE* fade = NewHeapObject<TaskFADE>()) TaskAppend(anchor, fade);
    if (TaskCVIB* cvib = NewTaskCVIB()) TaskAppend(anchor, cvib);
  }
  CreateFacadeObjectA();
  CreateSceneViewObject();
  // The overlay setting (the callback object's answer handed to the
  // match's overlay object with 18 and 44) is left out: the match keeps no
  // overlay object of its own.
  CreateFacadeObjectB();
  {
    ScopedThreadHeap onHeapZero(0);
    if (GameModeWord == 1 || GameModeWord == 6 || GameModeWord == 7) {
      SetPendingFactory(CurrentSequencePart, NewHeapObject<MatchJobFactory>());
    }
  }
  CreateSimObject();
  // The scene's two rendering services (the off-screen view pass and the
  // screen effect service) live with the match; each exists once at a time,
  // so a list still there is kept.
  if (gRenderServiceList == nullptr) CreateRenderServiceList();
  // The scene's post effects: among them the composite that lays the
  // fighters' glare over the frame.
  RequestScenePostEffects();
  if (job != nullptr) job->state = kSceneJobFinished;
  return 1;
}
