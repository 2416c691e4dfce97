// The banner panel (`BannerPanel`, `BannerPanel`): one shared 2D scene
// the match menu shows over the match. It loads over several frames an
// object table named from its variant (0..11) and the 2D object that shows
// it, then plays one of six animations of one scene entry, chained (0 then
// 2, 3 then 5, 4 then 2), and draws on the job workers. It outlives the menu
// that made it; the next menu reuses it or replaces it.
//
// Load states: 0 created, 1 load the table, 2 build the 2D object, 3 wait
// for its resource, 4 ready, 5 releasing, 6 released.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/core/handlers.h"
#include "screens/manager/handler_parts.h"

class Object2D;
class Scene2DResource;
class MatchMenuControl;

// The panel's load (`loadState`): the scene's object table, the 2D
// object, its resource, ready (drawn and animated), the unload, released.
enum class BannerLoadState : int32_t {
  kUnloaded = 0,
  kLoadTable = 1,
  kBuildObject = 2,
  kAwaitResource = 3,
  kReady = 4,
  kUnload = 5,  // two frames, then the objects go
  kReleased = 6,
};

class BannerPanel final : public ManagerFramePart, public ManagerJobPart {
 public:
  BannerPanel(int32_t heapIndex, int32_t fromTop, int32_t jobGroup);
  // DestroyBannerPanel: the two scene objects deleted.
  ~BannerPanel() override;
  void FrameRun() override;  // BannerPanelFrameStep
  void JobRun() override;    // the draw

  int32_t sceneIndex = 0;
  int32_t animIndex = 6;
  Object2D* scene2d = nullptr;              // owned
  Scene2DResource* scene2dExtra = nullptr;  // owned: the scene's object table
  std::atomic<BannerLoadState> loadState{BannerLoadState::kUnloaded};
  int32_t releaseWord = 0;
  std::atomic<uint32_t> needsRefresh{1};  // the visible flag
  int32_t heapIndex;
  int32_t fromTop;
  int32_t variant;
  int32_t unloadCounter = 0;
};

void CreateBannerPanel(int32_t heapIndex, int32_t fromTop, int32_t jobGroup);
BannerPanel* DeleteBannerPanelObject(BannerPanel* panel, uint32_t flags);
// Deletes the banner pointer's panel and clears the pointer.
void DeleteBannerPanel();
void BannerPanelFrameStep(BannerPanel* panel);
void BannerPanelDraw(BannerPanel* panel);
void BannerStartLoad(BannerPanel* panel);
void BannerStartRelease(BannerPanel* panel);
int32_t IsBannerLoading(const BannerPanel* panel);
int32_t IsBannerReady(const BannerPanel* panel);
int32_t IsBannerReleased(const BannerPanel* panel);
int32_t IsBannerKindPlain(int32_t kind);
// Plays animation k of the scene entry (only while ready).
void PlayBannerAnim(BannerPanel* panel, int32_t k);
// 1 when animation k of the entry has finished (only while ready).
int32_t IsBannerAnimFinished(const BannerPanel* panel, int32_t k);
// 1 when the variant being shown has finished (only while ready); the
// overlay shows a variant through PlayBannerAnim.
int32_t VariantOverlayIsFinished(const BannerPanel* panel);
// The loop of variant 2: once it finished (while ready), the entry walk
// restarts it. Run by the frame step in load state 4.
void VariantOverlayLoopStep(BannerPanel* panel);
// The variant for a selected code (the menu's selection mode word): see
// SelectBannerAnimForId, which hands its id here.
void SelectOverlayVariantForCode(int32_t code);
void ChainBannerAnims(BannerPanel* panel);
// The banner's load control on the menu.
void EnsureBannerPanel(MatchMenuControl* control);
int32_t BannerLoadStep(MatchMenuControl* control);
void BannerStep(MatchMenuControl* control);
