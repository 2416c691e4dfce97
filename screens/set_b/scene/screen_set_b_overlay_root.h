// Screen set B's overlay root (`ScreenSetBOverlayRoot`): the scene
// singleton that owns the two layers drawn above the set's 2D scene, the
// fade layer (the shared layer's, drawing element 125 of display slot 9) and
// the parameter holder (`ScreenSetBParamHolder`, the panels'
// `ScreenSetBViewSwitcher`), which tints element 126 and shows the figures
// of its current entry. The scene makes the root in step 4, finishes both
// layers in step 9 and deletes the root in step 14 once both ran out.
#pragma once

#include <cstdint>

#include "screens/float_param.h"
#include "screens/manager/handler_parts.h"
#include "screens/set_b/set_b_data.h"
#include "screens/set_common/fade_layer.h"

class Object2D;
class ScreenSetBParamHolder;

// The fade layer; its stage (`fadeState`) is the shared layer's closeCount.

// One entry of the holder: its kind (a slot number or entry kind), five
// candidate ids and the frame-handler member that keeps its look. The
// holder makes six classes, one per entry (holder_entries.h); the base's
// operations fill nothing and never compare.
class ParamHolderEntry {
 public:
  ParamHolderEntry();
  virtual ~ParamHolderEntry();
  virtual void Select(int32_t value);
  virtual int32_t Check(int32_t slot, int32_t itemId);
  virtual void Prepare();
  virtual int32_t CompareMode();
  virtual float Opacity();
  virtual void FillFigures(void* outA, void* outB, int32_t variant);

  int32_t kind = 0;
  int32_t ids[set_b_data::kHolderEntryIds] = {-1, -1, -1, -1, -1};
  int32_t lookWord = 0;  // the look kept by the entry's frame-handler member
  int32_t entryClass = 0;
};

class ScreenSetBParamHolder : public ManagerJobPart, public ManagerFramePart {
 public:
  // ScreenSetBParamHolderInit (holder, heap): both handlers, the fade
  // started with the show curve, the six entries made on the heap.
  explicit ScreenSetBParamHolder(int32_t heapIndex);
  // ScreenSetBParamHolderDestroy: each present entry freed.
  ~ScreenSetBParamHolder() override;
  void FrameRun() override;  // ParamHolderFrameStep
  void JobRun() override;    // ParamHolderDraw

  int32_t heapIndex;
  // Showing until the finish starts; the stage then counts up with each
  // armed fade to the layers' finished stage.
  enum : int32_t { kShowing = 0, kFinishing = 1 };
  int32_t stage = kShowing;
  Object2D* displayObject = nullptr;
  void* displayObjectB = nullptr;
  FloatParamArray floatParams;
  int32_t shown = 1;
  int32_t tint = 0;
  int32_t comparing = 1;
  int32_t highlightState = 0;
  int32_t comparisonState = 0;
  int32_t currentEntry = 0;
  ParamHolderEntry* entries[set_b_data::kHolderEntries] = {};
};

class ScreenSetBOverlayRoot {
 public:
  // ScreenSetBOverlayRootInit: the global first, then both layers on the
  // heap, the scene's overlay shown (records 3..15 shown, 18 hidden).
  explicit ScreenSetBOverlayRoot(int32_t heapIndex);
  // ScreenSetBOverlayRootDestroy: both layers deleted, the global cleared.
  virtual ~ScreenSetBOverlayRoot();

  int32_t heapIndex;
  ScreenSetAFadeLayer* fadeLayer = nullptr;
  ScreenSetBParamHolder* paramHolder = nullptr;
};

// Null while absent.
extern ScreenSetBOverlayRoot* gScreenSetBOverlayRoot;

// Nothing while the global is set; else the root made on the heap.
void CreateScreenSetBOverlayRoot(int32_t heapIndex);
// Starts the finish of both layers (a layer already finishing is left
// alone; a missing layer is skipped); the holder stops comparing.
void OverlayRootFinish();
// 1 without a root; else 1 once both layers' stages reached 4 (a missing
// layer counts as run out).
int32_t OverlayRootIdle();
// Deletes the root when there is one; the global = null.
void DeleteOverlayRoot();
// The root's parameter holder, or null.
ScreenSetBParamHolder* GetScreenSetBParamHolder();

void ParamHolderFrameStep(ScreenSetBParamHolder* holder);
void ParamHolderDraw(ScreenSetBParamHolder* holder);
// The fade layer's draw for set B (element 125 of display slot 9).
inline constexpr FadeLayerConfig kSetBFadeLayerConfig{set_b_data::kDisplaySlot,
                                                      set_b_data::kFadeLayerElement};
