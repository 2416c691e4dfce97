// The in-game flow's screen resources (`FlowScreenResources`), reached
// through its global: the pack of set 0, the resource-set holders by slot
// (`scenes`), the text style tables by set (`displaySets`), the loaded-set
// mask and the display objects; its reset (which also recomputes the
// screens' layout, UpdateScreenLayout), the lookups the panels and screens
// read them through, the pack set's loader and the release of the resources
// it holds. The in-game flow readies it for a match, links its task to it
// and deletes it with the task (screens/ingame/flow_list.h).
#pragma once

#include <cstdint>

#include "render/resources/handle_table.h"
#include "screens/ingame_screens/elements/ag2d_screen_layout.h"
#include "screens/ingame_screens/elements/flow_pack_set.h"

class InGameFlowTask;
class FlowResourceBitCounter;

inline constexpr int32_t kHolderMainPacks = 5;
inline constexpr int32_t kHolderFurtherPacks = 3;
inline constexpr int32_t kHolderScenes = 5;
inline constexpr int32_t kHolderDisplaySets = 3;
inline constexpr int32_t kHolderObjectsPerKind = 23;
// The parts of the pack set the loader builds: all four (ReturnFifteen).
inline constexpr uint32_t kFlowPackSetMask = 15;

struct PachHandle;
class FontAsset;
class ScreenTextItem;

// An object the holder owns in its object slots: the first kind and the
// further objects are deleted, the second kind released.
class FlowHolderObject {
 public:
  virtual ~FlowHolderObject() = default;
  virtual void Release(uint32_t flags);
};

class FlowResourceHolder {
 public:
  FlowResourceHolder();
  // Releases every resource held (ReleaseHeldResources); the flow's task
  // and listener go first with DeleteFlowResourceHolder.
  virtual ~FlowResourceHolder();
  FlowResourceHolder(const FlowResourceHolder&) = delete;
  FlowResourceHolder& operator=(const FlowResourceHolder&) = delete;

  PachHandle* mainPacks[kHolderMainPacks];  // [0]: the pack of set 0
  PachHandle* furtherPacks[kHolderFurtherPacks];
  ResourceSetHolder* scenes[kHolderScenes];         // the resource-set holders by slot
  TextStyleTable* displaySets[kHolderDisplaySets];  // the text style tables by set
  FlowHolderObject* firstKindObjects[kHolderObjectsPerKind];
  FlowHolderObject* secondKindObjects[kHolderObjectsPerKind];
  FlowHolderObject* furtherObjects[2];
  InGameFlowTask* inGameFlow;
  uint32_t loadMask;  // the loaded-set mask
  uint32_t furtherWord;
  // The boot option table's first word when the shared resource was last
  // loaded: a different word now makes the holder's contents stale.
  uint32_t recordedOptionWord;
};

// The holder global (null while there is none).
extern FlowResourceHolder* FlowResourceHolderGlobal;
// `FlowCodeTarget`: the in-game flow object the camera's flow codes go to
// (ForwardFlowCode, in_game_flow_task.h). It is the flow list, this holder,
// whose current entry is the flow task it links.
inline FlowResourceHolder*& FlowCodeTarget = FlowResourceHolderGlobal;

// Clears every field (frees nothing).
void FlowListReset(FlowResourceHolder* holder);
// Deletes every pack, scene, display set and object held, clearing each
// slot.
void ReleaseHeldResources(FlowResourceHolder* holder);
// `SetHolderDisplaySet`: replaces text style table index (0..2) by one
// built from the pack on the screen heap; a null pack or another index
// leaves the slot empty.
void SetHolderDisplaySet(FlowResourceHolder* holder, int32_t index, const PachHandle* pack);
// `SetHolderScene`: replaces slot index (0..4) by a resource-set
// holder built from the pack on the screen heap; a null pack or an index
// outside 0..4 changes nothing.
void SetHolderScene(FlowResourceHolder* holder, int32_t index, const PachHandle* pack);
// `CreateFlowList`'s object: a holder on the current heap into the global
// (kept when there is one already); the global is answered (null when the
// allocation failed).
FlowResourceHolder* CreateFlowResourceHolder();
// The counter of the shared resources' loads, made on heap 0 when there is
// none (it is never replaced); answered (null when it could not be made).
FlowResourceBitCounter* EnsureFlowResourceBitCounter();
// `GetFlowViewKey`: view key e of slot l's view list (the page handles of
// texture set 90 of its resource set) into buffer, which is answered; an
// empty key {0, null} for a missing slot, list or entry.
HandleRef* GetFlowViewKey(HandleRef* buffer, const FlowResourceHolder* holder, int32_t l, int32_t e);
// The view key as one 64-bit value (the handle word low, the resolved word
// high); 0 for a missing one.
uint64_t CopySceneImageEntry(FlowResourceHolder* holder, int32_t i, int32_t n);

// The counter of the shared flow resources' bits (`FlowLoadStatus`): its
// current bit is the load status's busy word.
class FlowResourceBitCounter {
 public:
  virtual ~FlowResourceBitCounter();
  uint32_t* ownedBlock = nullptr;
  uint32_t word = 0;
  uint32_t currentBit = 0;
};
extern FlowResourceBitCounter* FlowResourceBitCounterGlobal;

// The pack set's loader (run by the pack loader's data operation): on the
// screen heap, entry 0's nested pack becomes the pack of set 0 and the
// resource-set holder of slot 0; entries 1 to 3, extracted from the top of
// the last heap and freed once used, become text style tables 0 to 2. A
// missing part leaves its slot as it was; the loaded-set mask becomes 15.
void LoadFlowPackSet(FlowResourceHolder* holder, const PachHandle* pack);

// `GetDisplaySetEntry`: style i of text style table i; null for a missing
// holder, an empty table or style, or an index outside 0..2.
FontAsset* GetDisplaySetEntry(FlowResourceHolder* holder, int32_t i);
// The screen text item of style i of text style table i
// (GetTextStyleItem); null for a missing holder, an index outside 0..2, an
// empty table or style, or a style without an item.
ScreenTextItem* GetDisplaySetEntryWord(FlowResourceHolder* holder, int32_t i);
// `CreateSceneObjectFromHolder`: a layout object of slot i's resource set with
// the id, on the current heap; null for an empty slot, an index outside
// 0..4 or a failed allocation.
Ag2dScreenLayout* CreateSceneObjectFromHolder(FlowResourceHolder* holder, int32_t i, int32_t id);
