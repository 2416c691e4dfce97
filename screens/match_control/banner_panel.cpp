/*
 * Loads one animated 2D banner, plays it, draws it and frees it again, spread over many frames.
 * Two state machines run in step: the panel's own load state, advanced by BannerPanelFrameStep,
 * and the menu control's banner state, advanced by BannerStep, which creates and deletes the panel
 * through gBannerPanel. The control only requests a load or a release and then polls the panel,
 * whose frame step does the work. Drawing and playback act only in the ready state, so requests
 * made earlier have no effect.
 */
#include "screens/match_control/banner_panel.h"

#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/sequence.h"
#include "engine/core/thread_heap.h"
#include "engine/foundation/heap_new.h"
#include "engine/text/string_utils.h"
#include "render/context/render_interface.h"
#include "screens/match_control/match_control_data.h"
#include "screens/match_control/match_globals.h"
#include "screens/match_control/match_menu_control.h"
#include "screens/match_control/match_session.h"
#include "ui/ag2d/ag2d_instance.h"
#include "ui/draw2d/draw2d.h"
#include "ui/draw2d/object2d.h"
#include "ui/object2d/object2d_services.h"
#include "ui/scene2d/scene2d_resource.h"

namespace mt = match_data;

namespace {

// Parts 0 to 5 of the scene, one for each animation index that PlayBannerAnim can show.
constexpr int32_t kBannerAnims = 6;

// The heap and allocation mode of the panel around its allocations.
class PanelHeapScope {
 public:
  // Saves the thread's current heap first, then switches to the panel's, so that the destructor
  // can put both heap and mode back on every way out of the block.
  explicit PanelHeapScope(const BannerPanel* panel) {
    heap_ = GetThreadHeap();
    SetThreadHeap(uint32_t(panel->heapIndex));
    EnterAllocModeScope(&saved_, uint32_t(panel->fromTop));
  }
  ~PanelHeapScope() {
    SetHeapAllocMode(saved_.first);
    SetThreadHeap(heap_);
  }
  PanelHeapScope(const PanelHeapScope&) = delete;
  PanelHeapScope& operator=(const PanelHeapScope&) = delete;

 private:
  uint32_t heap_;
  HeapStateSave saved_;
};

// Hides part k with hold 1 and shows it with 0. A part that the scene lacks is skipped.
void SetChannelHold(BannerPanel* panel, int32_t k, uint32_t hold) {
  if (Scene2DElement* e = Object2DPartState(panel->scene2d, panel->sceneIndex, k)) e->hidden = hold;
}

// Load states 1 to 3. A failed allocation keeps the state: it is tried
// again on the next frame (the next state would read through the pointer).
void LoadTable(BannerPanel* panel) {
  {
    PanelHeapScope scope(panel);
    void* memory = AllocHeapBlock(uint32_t(sizeof(Scene2DResource)), kAllocObject);
    panel->scene2dExtra = memory != nullptr ? new (memory) Scene2DResource(panel->heapIndex, 1) : nullptr;
  }
  if (panel->scene2dExtra == nullptr) {
    EngineLog().warn("banner: no room for its object table; tried again");
    return;
  }
  char name[32] = {};
  FormatString(name, sizeof name, mt::kBannerSceneFormat, panel->variant);
  // The load is only requested here; BuildObject polls the resource's built flag on later frames
  // until it is nonzero.
  RequestScene2DLoad(panel->scene2dExtra, name, mt::kBannerTableIdA, mt::kBannerTableIdB, 0, 0);
  panel->loadState = BannerLoadState::kBuildObject;
}

// Does nothing until the table is built, so the state may stay the same for many frames.
void BuildObject(BannerPanel* panel) {
  if (panel->scene2dExtra == nullptr || panel->scene2dExtra->built.load() == 0) return;
  {
    PanelHeapScope scope(panel);
    void* memory = AllocHeapBlock(uint32_t(sizeof(Object2D)), kAllocObject);
    panel->scene2d = memory != nullptr ? Init2DObject(memory, panel->heapIndex) : nullptr;
  }
  if (panel->scene2d == nullptr) {
    EngineLog().warn("banner: no room for its 2D object; tried again");
    return;
  }
  panel->scene2d->imageList = panel->scene2dExtra;  // the banner's scene resource
  SetObjectWordsAAnd(panel->scene2d, mt::kBannerResourceName, 0, 0);
  panel->loadState = BannerLoadState::kAwaitResource;
}

// Turns the loaded resource into a drawable object. All six parts start hidden, so a banner that
// has just become ready shows none of them until PlayBannerAnim reveals one.
void WaitForResource(BannerPanel* panel) {
  Object2D* object = panel->scene2d;
  if (object == nullptr || object->loadedFlag == 0) return;
  Build2DObjectFromResource(object, 0, 0);
  WalkListA(object);
  for (int32_t k = 0; k < kBannerAnims; ++k) SetChannelHold(panel, k, 1);
  // BannerPanelDraw needs both this flag and the ready state, so the flag is set before the state
  // changes.
  panel->needsRefresh = 1;
  panel->loadState = BannerLoadState::kReady;
}

// Frees on the second call, not the first. BannerStartRelease sets the counter to 0, the first
// frame step makes it 1 and returns, and the next makes it 2 and goes on. Drawing has already
// stopped by then, because the state is no longer ready.
void Unload(BannerPanel* panel) {
  panel->unloadCounter = panel->unloadCounter + 1;
  if (panel->unloadCounter <= 1) return;
  if (panel->scene2dExtra != nullptr) DeleteHeapObject(panel->scene2dExtra, 1);
  panel->scene2dExtra = nullptr;
  if (panel->scene2d != nullptr) Object2DDelete(panel->scene2d, 1);
  panel->scene2d = nullptr;
  panel->unloadCounter = 0;
  panel->loadState = BannerLoadState::kReleased;
}

}  // namespace

// The loop of animation 2: once it finished, the entry walk restarts it.
void VariantOverlayLoopStep(BannerPanel* panel) {
  if (panel->animIndex == 2 && panel->loadState == BannerLoadState::kReady &&
      VariantOverlayIsFinished(panel) != 0)
    WalkListA(panel->scene2d);
}

BannerPanel::BannerPanel(int32_t heap, int32_t top, int32_t jobGroup)
    : ManagerFramePart(3), ManagerJobPart(jobGroup), heapIndex(heap), fromTop(top) {
  const int32_t counter = *GetBannerVariantCounter();
  // The variant is fixed for the panel's lifetime and goes into the scene name. A counter from 0
  // to 11 is taken as it is; with any other value, say 12 on heap 0, the heap index is used,
  // giving 0.
  variant = (counter < 0 || counter > 11) ? heap : counter;
}

BannerPanel::~BannerPanel() {
  if (scene2d != nullptr) Object2DDelete(scene2d, 1);
  scene2d = nullptr;
  if (scene2dExtra != nullptr) DeleteHeapObject(scene2dExtra, 1);
  scene2dExtra = nullptr;
}

void BannerPanel::FrameRun() { BannerPanelFrameStep(this); }
void BannerPanel::JobRun() { BannerPanelDraw(this); }

// Overwrites gBannerPanel without deleting what it held, so call it only when there is no panel,
// as EnsureBannerPanel does. Heap and mode are saved by hand because PanelHeapScope reads them
// from an existing panel.
void CreateBannerPanel(int32_t heapIndex, int32_t fromTop, int32_t jobGroup) {
  const uint32_t heap = GetThreadHeap();
  const uint32_t mode = GetThreadAllocFromTop();
  SetThreadHeap(uint32_t(heapIndex));
  // Any other value leaves the allocation mode as it was.
  if (fromTop == 0 || fromTop == 1) SetHeapAllocMode(uint32_t(fromTop));
  gBannerPanel = NewHeapObject<BannerPanel>(heapIndex, fromTop, jobGroup);
  SetHeapAllocMode(mode);
  SetThreadHeap(heap);
}

BannerPanel* DeleteBannerPanelObject(BannerPanel* panel, uint32_t flags) {
  return DeleteHeapObject(panel, flags);
}

void DeleteBannerPanel() {
  if (gBannerPanel != nullptr) DeleteBannerPanelObject(gBannerPanel, 1);
  // Callers take a null pointer to mean that there is no panel, so it must be cleared along with
  // the delete.
  gBannerPanel = nullptr;
}

// Runs one load state per call, so a load takes at least three frames. The unloaded and released
// states fall to the default and stay put until BannerStartLoad.
void BannerPanelFrameStep(BannerPanel* panel) {
  if (panel == nullptr) return;
  switch (panel->loadState.load()) {
    case BannerLoadState::kLoadTable:
      LoadTable(panel);
      break;
    case BannerLoadState::kBuildObject:
      BuildObject(panel);
      break;
    case BannerLoadState::kAwaitResource:
      WaitForResource(panel);
      break;
    case BannerLoadState::kReady:
      ChainBannerAnims(panel);
      VariantOverlayLoopStep(panel);
      break;
    case BannerLoadState::kUnload:
      Unload(panel);
      break;
    default:
      break;
  }
}

void BannerPanelDraw(BannerPanel* panel) {
  if (panel == nullptr || panel->needsRefresh == 0 || panel->loadState != BannerLoadState::kReady) return;
  if (gRenderInterface == nullptr) return;
  ScopedDepthOff depthOff;
  Draw2DObject(panel->scene2d, -1, 1, 0);
}

void BannerStartLoad(BannerPanel* panel) {
  if (panel == nullptr) return;
  if (panel->loadState == BannerLoadState::kUnloaded || panel->loadState == BannerLoadState::kReleased) {
    panel->loadState = BannerLoadState::kLoadTable;
    panel->needsRefresh = 0;
  }
}

// Accepted only in the ready state. A release asked for during a load is dropped, which is why the
// control waits for the load to end first.
void BannerStartRelease(BannerPanel* panel) {
  if (panel == nullptr || panel->loadState != BannerLoadState::kReady) return;
  panel->unloadCounter = 0;
  panel->loadState = BannerLoadState::kUnload;
  panel->releaseWord = 0;
  panel->needsRefresh = 0;
}

// A panel that is unloading counts as neither loading, ready nor released.
int32_t IsBannerLoading(const BannerPanel* panel) {
  if (panel == nullptr) return 0;
  const BannerLoadState s = panel->loadState;
  return (s == BannerLoadState::kLoadTable || s == BannerLoadState::kBuildObject ||
          s == BannerLoadState::kAwaitResource)
             ? 1
             : 0;
}

int32_t IsBannerReady(const BannerPanel* panel) {
  return panel != nullptr && panel->loadState == BannerLoadState::kReady ? 1 : 0;
}
int32_t IsBannerReleased(const BannerPanel* panel) {
  return panel != nullptr && panel->loadState == BannerLoadState::kReleased ? 1 : 0;
}
int32_t IsBannerKindPlain(int32_t kind) { return (kind == 0 || kind == 2) ? 1 : 0; }

// A call before the panel is ready is dropped, not queued. The part is revealed and its instance
// reset, so playing the same index again starts it over.
void PlayBannerAnim(BannerPanel* panel, int32_t k) {
  if (panel == nullptr || panel->loadState != BannerLoadState::kReady) return;
  panel->animIndex = k;
  WalkListA(panel->scene2d);
  SetChannelHold(panel, k, 0);
  if (Ag2dInstance* instance = LookupPartStateRecord(panel->scene2d, panel->sceneIndex, k))
    Ag2dResetInstance(instance);
}

// A part without an instance counts as unfinished, so a chain waiting on it does not move on.
int32_t IsBannerAnimFinished(const BannerPanel* panel, int32_t k) {
  if (panel == nullptr || panel->loadState != BannerLoadState::kReady) return 0;
  const Ag2dInstance* instance = LookupPartStateRecord(panel->scene2d, panel->sceneIndex, k);
  return instance != nullptr && instance->finished != 0 ? 1 : 0;
}

int32_t VariantOverlayIsFinished(const BannerPanel* panel) {
  return panel != nullptr ? IsBannerAnimFinished(panel, panel->animIndex) : 0;
}

// Follows 0 to 2, 3 to 5 and 4 to 2. Animation 2 is then repeated by VariantOverlayLoopStep, while
// 1 and 5 simply stay at their end.
void ChainBannerAnims(BannerPanel* panel) {
  if (panel == nullptr || panel->loadState != BannerLoadState::kReady) return;
  if (panel->animIndex == 0 && IsBannerAnimFinished(panel, 0) != 0) {
    PlayBannerAnim(panel, 2);
    return;  // 2 has no successor
  }
  if (panel->animIndex == 3 && IsBannerAnimFinished(panel, 3) != 0) {
    PlayBannerAnim(panel, 5);
  } else if (panel->animIndex == 4 && IsBannerAnimFinished(panel, 4) != 0) {
    PlayBannerAnim(panel, 2);
  }
}

// An existing panel is kept and at most moved to the job group for the current sequence;
// createdBanner is set only when the panel was missing.
void EnsureBannerPanel(MatchMenuControl* control) {
  const int32_t wanted =
      CurrentSequenceId() == kMatchSessionSequenceId ? mt::kBannerGroupInMatch : mt::kBannerGroupOutside;
  if (BannerPanel* panel = gBannerPanel) {
    if (static_cast<ManagerJobPart*>(panel)->group != wanted)
      SetJobGroup(static_cast<ManagerJobPart*>(panel), wanted);
    return;
  }
  CreateBannerPanel(0, 1, wanted);
  if (control != nullptr) control->createdBanner = 1;
}

// Returns 1 once the banner is up and 0 while there is more to do. Without a panel, the first call
// moves to kEnsurePanel, the second creates the panel and starts its load, and later calls wait
// for it to be ready. An old panel is released and deleted first, so its replacement picks its
// variant anew.
int32_t BannerLoadStep(MatchMenuControl* control) {
  if (control == nullptr) return 0;
  BannerPanel* panel = gBannerPanel;
  switch (control->bannerState) {
    case MatchMenuControl::BannerStep::kIdle:
    case MatchMenuControl::BannerStep::kGone:
      if (panel == nullptr) {
        control->bannerState = MatchMenuControl::BannerStep::kEnsurePanel;
      } else if (IsBannerReleased(panel) != 0) {
        DeleteBannerPanel();
        control->bannerState = MatchMenuControl::BannerStep::kEnsurePanel;
      } else if (IsBannerLoading(panel) != 0) {
        control->bannerState = MatchMenuControl::BannerStep::kAwaitLoadToRelease;
      } else {
        BannerStartRelease(panel);
        control->bannerState = MatchMenuControl::BannerStep::kAwaitRelease;
      }
      return 0;
    case MatchMenuControl::BannerStep::kAwaitLoadToRelease:
      // A panel that went away meanwhile is made again.
      if (panel == nullptr) {
        control->bannerState = MatchMenuControl::BannerStep::kEnsurePanel;
      } else if (IsBannerReady(panel) != 0) {
        BannerStartRelease(panel);
        control->bannerState = MatchMenuControl::BannerStep::kAwaitRelease;
      }
      return 0;
    case MatchMenuControl::BannerStep::kAwaitRelease:
      if (panel == nullptr) {
        control->bannerState = MatchMenuControl::BannerStep::kEnsurePanel;
      } else if (IsBannerReleased(panel) != 0) {
        DeleteBannerPanel();
        control->bannerState = MatchMenuControl::BannerStep::kEnsurePanel;
      }
      return 0;
    case MatchMenuControl::BannerStep::kEnsurePanel:
      EnsureBannerPanel(control);
      // Reads the global again, since the local copy was taken before EnsureBannerPanel may have
      // created the panel.
      if (gBannerPanel != nullptr && IsBannerReady(gBannerPanel) == 0 && IsBannerLoading(gBannerPanel) == 0)
        BannerStartLoad(gBannerPanel);
      control->bannerState = MatchMenuControl::BannerStep::kAwaitReady;
      return 0;
    case MatchMenuControl::BannerStep::kAwaitReady:
      // Also catches a creation that failed: the control goes back one step and tries again.
      if (panel == nullptr) {
        control->bannerState = MatchMenuControl::BannerStep::kEnsurePanel;
        return 0;
      }
      if (IsBannerReady(panel) != 0) {
        control->bannerState = MatchMenuControl::BannerStep::kShown;
        return 1;
      }
      return 0;
    default:
      return 1;
  }
}

// Unloading comes before loading. A load request made while the banner is shown or releasing stays
// set and is served only after the state has reached kGone.
void BannerStep(MatchMenuControl* control) {
  if (control == nullptr) return;
  BannerPanel* panel = gBannerPanel;
  if (control->bannerState == MatchMenuControl::BannerStep::kShown) {
    if (panel == nullptr) {
      control->bannerState = MatchMenuControl::BannerStep::kGone;
      control->bannerUnloadRequest = 0;
    } else if (control->bannerUnloadRequest == 1 && IsBannerLoading(panel) == 0) {
      if (IsBannerReady(panel) != 0) {
        BannerStartRelease(panel);
        control->bannerState = MatchMenuControl::BannerStep::kReleasing;
      } else {
        DeleteBannerPanel();
        control->bannerState = MatchMenuControl::BannerStep::kGone;
      }
      control->bannerUnloadRequest = 0;
    }
  } else if (control->bannerState == MatchMenuControl::BannerStep::kReleasing) {
    if (panel == nullptr || IsBannerReleased(panel) != 0) {
      DeleteBannerPanel();
      control->bannerState = MatchMenuControl::BannerStep::kGone;
      control->bannerUnloadRequest = 0;
    }
  } else if (control->bannerLoadRequest == 1) {
    // The request is cleared only when the load step reports 1, so the step runs again on each
    // call until then.
    if (BannerLoadStep(control) == 1) control->bannerLoadRequest = 0;
  }
}
