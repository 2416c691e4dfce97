/*
 * Builds, steps and tears down the root that holds the front end's manager objects. A main and a
 * secondary phase advance side by side, stepped in that order once per frame, from set-up through
 * loading to running and later through shut-down to finished. Loading ends when a poll answers
 * non-zero, while leaving the running phase takes an outside call. The main shut-down removes the
 * objects in stages over several frames, whereas StopHmclRoot removes them in one call.
 */
#include "screens/manager/hmcl_root.h"

#include "engine/core/heap_indices.h"
#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "engine/game_root.h"
#include "match/steps/front_end_services.h"
#include "render/views/display_mode_object.h"
#include "runtime/xapi/xthread.h"
#include "screens/manager/display_slot_hub.h"
#include "screens/manager/hmcl_facade.h"
#include "screens/manager/hmcl_task.h"
#include "screens/manager/manager_data.h"
#include "screens/manager/overlay_anim.h"
#include "screens/manager/request_hub.h"
#include "screens/manager/resource_slot_loader.h"
#include "screens/manager/states/hmcl_pair_holder.h"
#include "screens/manager/states/hmcl_root_class.h"
#include "screens/services/service_scratch.h"
#include "ui/text/font_set.h"

namespace md = manager_data;

// Assigned only after construction has returned, so code run by the constructor cannot find the
// new root through it.
HmclRootBase* gHmclRoot = nullptr;

namespace {

// Takes the pointer by reference and nulls it, so a later release of the same field does nothing.
// StopHmclRoot and the destructor both rely on this for the pair holders.
template <typename T>
void DeleteOwned(T*& object) {
  if (object != nullptr) DeleteHeapObject(object, 1);
  object = nullptr;
}

}  // namespace

HmclRootBase::HmclRootBase(int32_t mode, const HmclRootParams* record)
    : ManagerFramePart(md::kRootFrameGroup),
      ManagerJobPart(md::kRootJobGroup),
      mode(mode),
      taskList(0, nullptr) {
  taskList.payload = static_cast<HmclRootBase*>(this);
  if (record != nullptr) params = *record;
  ownerThreadId = GetCurrentThreadId();
  if (mode != md::kRootModeWithoutViewParams) InitViewParams(gServiceScratch, md::kViewParamMode);
  phase = kRootSetUp;
  // Must follow the copy of the record: an enabled secondary phase begins in set-up, a disabled
  // one rests until StartHmclRootSubPhase.
  subPhase = params.subPhaseEnabled != 0 ? kRootSetUp : kRootNotStarted;
}

HmclRootBase::~HmclRootBase() {
  // The root owns its text resource (the text-box set): nothing else
  // deletes it, and a root is made anew for each front end.
  ReleaseHmclRootText(this);
  DeleteOwned(subObject);
  DeleteOwned(pairHolderA);
  DeleteOwned(pairHolderB);
  // The dispatcher deletes a root it still holds at shutdown: the global
  // must not name it afterwards.
  if (gHmclRoot == this) gHmclRoot = nullptr;
}

void HmclRootBase::FrameRun() {
  StepHmclRootPhase(this);
  // The main step may have finished the root; the secondary phase steps
  // only on a root that still stands (the owner deletes it once finished).
  StepHmclRootSubPhase(this);
}

void HmclRootBase::SubPhaseStart() {}
// The default polls answer 1, so a secondary phase without overrides needs two steps to run: the
// first goes from set-up to loading, the second from loading to running.
uint32_t HmclRootBase::SubPhaseLoadPoll() { return 1; }
void HmclRootBase::SubPhaseEnd() {}
uint32_t HmclRootBase::SubPhaseEndPoll() { return 1; }
void HmclRootBase::HookA() {}
void HmclRootBase::HookB() {}
void HmclRootBase::SetUp() { SetUpHmclRoot(this); }
uint32_t HmclRootBase::LoadPoll() { return PollHmclRootReady(this); }
void HmclRootBase::FinalHook() {}
void HmclRootBase::LoadText(int32_t heap) { LoadHmclRootText(this, heap); }
void HmclRootBase::ReleaseText() { ReleaseHmclRootText(this); }
void HmclRootBase::Stop() { StopHmclRoot(this); }
void HmclRootBase::StopHook() {}

// Mode 0 and modes 1 to kRootHeapModes use the manager heap, but only mode 0 of these starts the
// secondary phase. Any other value, negatives included, takes the last heap and starts it.
void EnsureHmclRoot(int32_t mode) {
  if (gHmclRoot != nullptr) return;
  HmclRootParams params{};
  if (mode == 0) {
    params.heapIndex = ManagerHeapIndex();
    params.subPhaseEnabled = 1;
  } else if (mode >= 1 && mode <= md::kRootHeapModes) {
    params.heapIndex = ManagerHeapIndex();
    params.subPhaseEnabled = 0;
  } else {
    params.heapIndex = int32_t(LastHeapIndex());
    params.subPhaseEnabled = 1;
  }
  // Makes PollHmclRootReady wait for the display slots and both pair files as well.
  params.third = 1;
  ScopedThreadHeap onHeap{uint32_t(params.heapIndex)};
  CreateHmclRoot(mode, &params);
}

// Call only while gHmclRoot is null, as EnsureHmclRoot does: the pointer is overwritten and the
// former root is not deleted.
void CreateHmclRoot(int32_t mode, const HmclRootParams* params) {
  gHmclRoot = ConstructHmclRoot(AllocHeapBlock(sizeof(HmclRoot), kAllocObject), mode, params);
}

// Starts the shut-down only from the running phase, and with the secondary phase enabled both must
// be running. A call during loading answers 0 and is not remembered, so the caller has to ask
// again.
uint32_t AdvanceHmclRootPhase(HmclRootBase* root) {
  if (root == nullptr) return 0;
  if ((root->params.subPhaseEnabled == 0 || root->subPhase == HmclRootBase::kRootRunning) &&
      root->phase == HmclRootBase::kRootRunning) {
    root->phase = HmclRootBase::kRootShutDown;
    if (root->params.subPhaseEnabled != 0) root->subPhase = HmclRootBase::kRootShutDown;
    return 1;
  }
  return 0;
}

uint32_t IsHmclRootFinished(HmclRootBase* root) {
  if (root == nullptr) return 0;
  if (root->params.subPhaseEnabled != 0 && root->subPhase != HmclRootBase::kRootFinished) return 0;
  return root->phase == HmclRootBase::kRootFinished ? 1 : 0;
}

// Once enabled, the secondary phase counts in the root's overall state: IsHmclRootRunning answers
// 0 again until it too is running.
uint32_t StartHmclRootSubPhase(HmclRootBase* root) {
  if (root == nullptr || root->subPhase != HmclRootBase::kRootNotStarted) return 0;
  root->subPhase = HmclRootBase::kRootSetUp;
  root->params.subPhaseEnabled = 1;
  return 1;
}

// The release request sets this apart from a shut-down of the whole root: after finishing, the
// secondary phase returns to not-started and can be started again. AdvanceHmclRootPhase leaves the
// request unset, so the phase stays finished, as IsHmclRootFinished requires.
uint32_t EndHmclRootSubPhase(HmclRootBase* root) {
  if (root == nullptr || root->subPhase != HmclRootBase::kRootRunning) return 0;
  root->subPhase = HmclRootBase::kRootShutDown;
  root->subReleaseRequest = 1;
  return 1;
}

void CallHmclRootHookPair(HmclRootBase* root) {
  if (root == nullptr) return;
  root->HookA();
  if (root->params.subPhaseEnabled != 0) root->HookB();
}

void StepHmclRootPhase(HmclRootBase* root) {
  if (root == nullptr) return;
  switch (root->phase) {
    case HmclRootBase::kRootSetUp:
      root->SetUp();
      root->phase = HmclRootBase::kRootLoading;
      break;
    case HmclRootBase::kRootLoading:
      if (root->LoadPoll() != 0) root->phase = HmclRootBase::kRootRunning;
      break;
    case HmclRootBase::kRootShutDown:
      // Job drawing is disabled before the countdown begins, ahead of the removal of the objects.
      if (GetHmclTask() != nullptr) SetHmclDrawEnabled(0);
      root->shutdownCountdown = md::kShutdownFrames;
      root->phase = HmclRootBase::kRootShuttingDown;
      break;
    case HmclRootBase::kRootShuttingDown: {
      // The countdown stands still while the task holds; once the task is gone the hold word reads
      // 0.
      if (GetHmclHoldWord() != 0) break;
      // The value before the decrement is compared: a countdown of 5 is tested as 5 and left at 4,
      // so each stage is met once.
      const int32_t value = root->shutdownCountdown--;
      if (value == md::kShutdownRemoveTask) {
        DestroyHmclTask();
        DestroyRequestHub();
      } else if (value == md::kShutdownRemoveDisplay) {
        // Only the font assets are unloaded here; the text resource itself lives on until
        // ReleaseHmclRootText.
        if (root->textResource != nullptr) ReleaseTextEntries(root->textResource);
        DestroyDisplaySlotHub();
        DestroyOverlayAnim();
        DestroyResourceSlotLoader();
      } else if (value == md::kShutdownFinish) {
        root->FinalHook();
        root->phase = HmclRootBase::kRootFinished;
      }
      break;
    }
    default:
      break;
  }
}

void StepHmclRootSubPhase(HmclRootBase* root) {
  if (root == nullptr) return;
  switch (root->subPhase) {
    case HmclRootBase::kRootSetUp:
      root->SubPhaseStart();
      root->subPhase = HmclRootBase::kRootLoading;
      break;
    case HmclRootBase::kRootLoading:
      if (root->SubPhaseLoadPoll() != 0) root->subPhase = HmclRootBase::kRootRunning;
      break;
    case HmclRootBase::kRootShutDown:
      root->SubPhaseEnd();
      root->subPhase = HmclRootBase::kRootShuttingDown;
      break;
    case HmclRootBase::kRootShuttingDown:
      if (root->SubPhaseEndPoll() != 0) root->subPhase = HmclRootBase::kRootFinished;
      break;
    case HmclRootBase::kRootFinished:
      if (root->subReleaseRequest != 0) {
        DeleteOwned(root->subObject);
        root->subReleaseRequest = 0;
        // Clearing the flag lets the main phase shut down and finish without regard to the
        // secondary one.
        root->params.subPhaseEnabled = 0;
        root->subPhase = HmclRootBase::kRootNotStarted;
      }
      break;
    default:
      break;
  }
}

// Starts the loads without waiting for them; PollHmclRootReady checks their progress on later
// frames. The heap scope covers the whole body, including calls that take no heap argument, such
// as CreateRequestHub.
void SetUpHmclRoot(HmclRootBase* root) {
  if (root == nullptr) return;
  const int32_t heap = root->params.heapIndex;
  ScopedThreadHeap onHeap{uint32_t(heap)};
  root->LoadText(heap);
  CreateRequestHub(md::kRequestHubJobGroup);
  AttachHmclTask(heap, md::kTaskFrameGroup, md::kTaskJobGroup, 1);
  CreateDisplaySlotHub(heap);
  CreateOverlayAnim(md::kOverlayFrameGroup, md::kOverlayJobGroup, heap);
  BeginOverlay(gOverlayAnim);
  // A failed allocation leaves the holder null; the readiness poll then waits.
  root->pairHolderA = NewHeapObject<HmclPairHolder>(heap);
  LoadHmclPairA(root->pairHolderA, md::kPairNameA);
  root->pairHolderB = NewHeapObject<HmclPairHolder>(heap);
  LoadHmclPairB(root->pairHolderB, md::kPairNameB);
  CreateResourceSlotLoader(md::kResourceSlotLoaderGroup, heap);
}

void LoadHmclRootText(HmclRootBase* root, int32_t heap) {
  if (root == nullptr) return;
  ScopedThreadHeap onHeap{uint32_t(heap)};
  const uint32_t tag = md::kRootTextTag;
  const GameRootPart* part = GetGameRootPart();
  // The shared frame mode decides both the name passed to the resource and the list of entries
  // requested, so the two choices must stay together.
  const bool named = part != nullptr && part->sharedFrameMode != 0;
  FontPackFile* text = NewHeapObject<FontPackFile>(uint32_t(heap), &tag, md::kRootTextAssetCount,
                                                   named ? md::kRootTextName : nullptr, 0u);
  if (text != nullptr) {
    if (named) {
      for (uint32_t entry : md::kRootTextEntriesNamed) FontPackFileRequest(text, entry, uint32_t(heap), 1);
    } else {
      for (uint32_t entry : md::kRootTextEntriesPlain) FontPackFileRequest(text, entry, uint32_t(heap), 1);
    }
  }
  // After a failed allocation this is null, and the readiness poll keeps answering 0.
  root->textResource = text;
}

void ReleaseHmclRootText(HmclRootBase* root) {
  if (root == nullptr || root->textResource == nullptr) return;
  // After a staged shut-down this passes over the same assets a second time, so FontAssetUnload
  // has to accept one already unloaded.
  ReleaseTextEntries(root->textResource);
  DeleteOwned(root->textResource);
}

void ReleaseTextEntries(FontPackFile* resource) {
  if (resource == nullptr || resource->assets == nullptr) return;
  for (uint32_t i = 0; i < resource->count; ++i) FontAssetUnload(&resource->assets[i]);
}

void StopHmclRoot(HmclRootBase* root) {
  // Looks the task up through gHmclRoot and not through root, so the global must still name the
  // root at this point.
  DestroyHmclTask();
  DestroyRequestHub();
  DestroyDisplaySlotHub();
  DestroyOverlayAnim();
  DestroyResourceSlotLoader();
  if (root != nullptr) {
    DeleteOwned(root->pairHolderA);
    DeleteOwned(root->pairHolderB);
  }
  ViewFloatRoutineC(gDisplayModeObject);
  if (root != nullptr) root->StopHook();
  // Ends any hold on the pad, so that the controller update is no longer skipped.
  PadInputHold = 0;
}

// More than a query: it also builds the base slot when that is still missing. The text and list
// result is taken first, but any early return below overrides it with 0.
uint32_t PollHmclRootReady(HmclRootBase* root) {
  if (root == nullptr) return 0;
  uint32_t ready = 0;
  if (root->textResource != nullptr && root->textResource->loaded.load() != 0) {
    ready = IsManagerListNonEmpty() != 0 ? 1 : 0;
  }
  DisplaySlotHub* hub = gDisplaySlotHub;
  if (root->params.third != 0) {
    if (GetDisplaySlotObject(hub, 0) == nullptr) return 0;
    if (GetBaseSlotBuilt(hub) == 0) BuildBaseSlotWhenReady(hub);
    if (GetHubSlot3Entry() == nullptr) return 0;
    // A pair file that could not be read is named once and waited for no
    // longer: the manager runs with that pair empty.
    if (HmclPairSettled(root->pairHolderA) == 0) return 0;
    if (HmclPairSettled(root->pairHolderB) == 0) return 0;
  }
  TaskHMCl* task = GetHmclTask();
  // Without a task or mode panel the mode table counts as loaded. The two tables decide only
  // whether the base slot is checked here; they do not change ready.
  const bool modeTableReady =
      task == nullptr || task->modePanel == nullptr || HmclMachineResourceLoaded(gHmclModeTable) != 0;
  if (HmclMachineResourceLoaded(gHmclStateTable) != 0 && modeTableReady) {
    if (GetDisplaySlotObject(hub, 0) == nullptr) return 0;
    if (GetBaseSlotBuilt(hub) == 0) BuildBaseSlotWhenReady(hub);
  }
  if (ready != 0) {
    // The root's heap is selected and released, as the console's code does.
    ScopedThreadHeap onHeap{uint32_t(root->params.heapIndex)};
  }
  return ready;
}

void GetHmclRootPair(uint32_t* result, const HmclRootBase* root) {
  if (result == nullptr || root == nullptr) return;
  // Halves 0x0012 and 0x0034 give 0x00120034, the first half in the upper 16 bits.
  result[0] = (uint32_t(root->pairHalves[0]) << 16) | root->pairHalves[1];
  result[1] = root->pairWord;
}

// Tests the same condition as AdvanceHmclRootPhase, so while this answers 1 a shut-down request on
// the root is accepted.
int32_t IsHmclRootRunning() {
  const HmclRootBase* root = gHmclRoot;
  if (root == nullptr || root->phase != HmclRootBase::kRootRunning) return 0;
  return (root->params.subPhaseEnabled == 0 || root->subPhase == HmclRootBase::kRootRunning) ? 1 : 0;
}

void CreateRequestHub(int32_t jobGroup) {
  // An existing hub is kept with the job group it was made with; the new argument is then ignored.
  if (gRequestHub != nullptr) return;
  gRequestHub = NewHeapObject<RequestHub>(md::kRequestHubFrameGroup, jobGroup);
}
