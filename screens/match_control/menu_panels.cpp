/*
 * Keeps a table that mirrors the record store's item flags, and runs a 2D text panel from loading
 * to drawing. The panel's constructor requests its scene, and the idle state calls ScenePanelShow
 * until the resources are loaded. ShowPanelText separately marks the panel visible and starts its
 * fade. The job step works only once both have happened, and each run does just one thing: refill
 * the text, advance the fade or draw. The flags that carry this state are atomics on the panel.
 */
#include "screens/match_control/menu_panels.h"

#include <cstring>

#include "base/blob.h"
#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/thread_heap.h"
#include "engine/foundation/heap_new.h"
#include "engine/records/player_record_store.h"
#include "engine/records/record_layouts.h"
#include "engine/text/string_utils.h"
#include "match/state/item_flag_block.h"
#include "match/steps/front_end_services.h"
#include "render/context/render_interface.h"
#include "screens/manager/display_slot_hub.h"
#include "screens/manager/hmcl_facade.h"
#include "screens/match_control/match_globals.h"
#include "screens/match_control/match_menu_control.h"
#include "ui/draw2d/draw2d.h"
#include "ui/draw2d/object2d.h"
#include "ui/draw2d/set2d_text_slot.h"
#include "ui/object2d/object2d_services.h"
#include "ui/scene2d/scene2d_resource.h"
#include "ui/text/font_set.h"

namespace mt = match_data;

namespace {

constexpr uint32_t kItemTableBytes = uint32_t(mt::kMenuItemCount * mt::kMenuItemBytes);

// The four slot pairs of the panel's text: {slot, record, gap}.
struct PanelSlotPair {
  int32_t slot, record, gap;
};
// Slot 3 is left out, and only slot 1 has a gap.
constexpr PanelSlotPair kPanelSlotPairs[4] = {{0, 0, 0}, {1, 1, 2}, {2, 2, 0}, {4, 4, 0}};
constexpr uint32_t kPanelTableIdA = 7001;
constexpr uint32_t kPanelTableIdB = 7002;

}  // namespace

// --- the item table ------------------------------------------------------------

MenuItemTable::MenuItemTable() : floats{mt::kMenuItemFloatA, mt::kMenuItemFloatB} {
  // The allocation may fail. The table then stays without items, and the functions below check for
  // that.
  items = static_cast<uint8_t*>(NewArrayBlock(kItemTableBytes));
  if (items != nullptr) {
    // The item template: zero records that carry their index in their
    // first word.
    std::memset(items, 0, kItemTableBytes);
    // The index is stored big-endian: record 5 starts at byte 200 and begins 00 00 00 05.
    for (int32_t i = 0; i < mt::kMenuItemCount; ++i)
      StoreBE32(items + size_t(i) * mt::kMenuItemBytes, uint32_t(i));
  }
  RefreshMenuItemFlags(this);
}

MenuItemTable::~MenuItemTable() { FreeMenuItems(this); }

// Copies the flags as they are now, so a later change in the record store shows only after another
// call. With 40-byte records and the flag at byte 28, record 2's flag lands at byte 108.
void RefreshMenuItemFlags(MenuItemTable* table) {
  if (table == nullptr || table->items == nullptr) return;
  const uint8_t* statics = GetRecordStoreStatics();
  for (int32_t i = 0; i < mt::kMenuItemCount; ++i)
    table->items[size_t(i) * mt::kMenuItemBytes + mt::kMenuItemFlagByte] = GetItemFlagByte(statics, i);
}

// Frees the records but not the table. Clearing the pointer makes a second call, or the destructor
// after it, do nothing.
void FreeMenuItems(MenuItemTable* table) {
  if (table == nullptr) return;
  if (table->items != nullptr) HeapDelete(table->items);
  table->items = nullptr;
}

uint8_t MenuItemFlag(const MenuItemTable* table, int32_t i) {
  if (table == nullptr || table->items == nullptr || i < 0 || i >= mt::kMenuItemCount) return 0;
  return table->items[size_t(i) * mt::kMenuItemBytes + mt::kMenuItemFlagByte];
}

// --- the text panel --------------------------------------------------------------

MenuTextPanel::MenuTextPanel()
    : StateObject(3), ManagerJobPart(51), NamedParamBlock(2, -1), fadeParams(3, 1) {
  for (int32_t i = 0; i < 7; ++i) layout[i] = mt::kPanelLayout[i];
  ready = 0;
  heapIndex = 44;
  ScenePanelBuild(this);
  // The job part stays off until ScenePanelShow has built the 2D object.
  static_cast<ManagerJobPart*>(this)->enabled = 0;
  // DrawPanelScene draws nothing while the key is -1.
  drawKey = -1;
  SetFloatParamKey(&fadeParams, 0, mt::kZero, mt::kFadeTop, mt::kPanelParamKeyFrames);
  // Starting equal to kZero leaves the record store's change word as the only reason to refill the
  // text.
  layoutFloat = mt::kZero;
  startValue = mt::kZero;
  buttonMask = 0;
  visible = 0;
  word = 0;
  inputState = 1;
}

// The 2D object goes first because its imageList points at the scene resource.
MenuTextPanel::~MenuTextPanel() {
  if (sceneObject != nullptr) Object2DDelete(sceneObject, 1);
  sceneObject = nullptr;
  if (sceneObjectExtra != nullptr) DeleteHeapObject(sceneObjectExtra, 1);
  sceneObjectExtra = nullptr;
}

void MenuTextPanel::JobRun() { MenuTextPanelJobStep(this); }

void MenuTextPanel::OnIdleState() { ScenePanelShow(this); }

MenuTextPanel* ConstructMenuTextPanel(void* memory) {
  return memory != nullptr ? new (memory) MenuTextPanel() : nullptr;
}

MenuTextPanel* DeleteMenuTextPanel(MenuTextPanel* panel, uint32_t flags) {
  return DeleteHeapObject(panel, flags);
}

void ScenePanelBuild(MenuTextPanel* panel) {
  if (panel == nullptr) return;
  {
    // The panel's heap is current only inside this block, so the load request below runs outside
    // it.
    ScopedThreadHeap onHeap{uint32_t(panel->heapIndex)};
    void* memory = AllocHeapBlock(uint32_t(sizeof(Object2D)), kAllocObject);
    panel->sceneObject = memory != nullptr ? Init2DObject(memory, panel->heapIndex) : nullptr;
    panel->sceneObjectExtra = NewHeapObject<Scene2DResource>(panel->heapIndex, 0u);
  }
  // A part that cannot be had leaves the panel never ready.
  if (panel->sceneObjectExtra != nullptr) {
    char name[32] = {};
    ResolveSceneName(mt::kTextPanelSceneName, name);
    RequestScene2DLoad(panel->sceneObjectExtra, name, kPanelTableIdA, kPanelTableIdB, 0, 0);
  }
  Object2D* object = panel->sceneObject;
  if (object == nullptr) {
    EngineLog().warn("match menu: no room for the text panel's 2D object");
    return;
  }
  // The object borrows the resource; the panel still owns and deletes it.
  object->imageList = panel->sceneObjectExtra;  // the panel's scene resource
  if (gDisplaySlotHub != nullptr) object->link = gDisplaySlotHub->slotObject[0];
  for (const PanelSlotPair& pair : kPanelSlotPairs)
    Set2DTextSlot(object, GetHmclRootText(), pair.slot, pair.record, pair.gap);
  SetObjectWordsAAnd(object, mt::kTextPanelSceneName, 0, 0);
}

void MenuTextPanelJobStep(MenuTextPanel* panel) {
  if (panel == nullptr || panel->visible == 0 || panel->ready == 0) return;
  // A nonzero answer means the text must be refilled, so that run neither fades nor draws.
  if (IsMenuTextPanelReady(panel) != 0) {
    FillPanelTextLines(panel);
  } else if (panel->fading != 0) {
    UpdatePanelFade(panel);
  } else {
    DrawPanelScene(panel);
  }
}

int32_t IsMenuTextPanelReady(const MenuTextPanel* panel) {
  if (panel == nullptr) return 0;
  const uint8_t* statics = GetRecordStoreStatics();
  if (statics != nullptr && LoadBE32(statics + RecordStaticsLayout::kChangedWord) != 0) return 1;
  return !(panel->layoutFloat == mt::kZero) ? 1 : 0;
}

void ScenePanelShow(MenuTextPanel* panel) {
  if (panel == nullptr || panel->sceneObject == nullptr || panel->sceneObjectExtra == nullptr) return;
  // Any load still pending leaves the panel untouched, and the next idle call tries again.
  if (IsManagerListNonEmpty() == 0 || panel->sceneObjectExtra->built.load() == 0 ||
      panel->sceneObject->loadedFlag == 0)
    return;
  panel->ready = 1;
  Build2DObjectFromResource(panel->sceneObject, 0, 0);
  panel->drawKey = 0;
  // Enabled only after the object is built and the key is valid, since job runs draw from both.
  static_cast<ManagerJobPart*>(panel)->enabled = 1;
  SetObjectOpening(panel);
}

void FillPanelTextLines(MenuTextPanel* panel) {
  if (panel == nullptr) return;
  ++panel->linesFilled;
  const char* text = LookupText(mt::kPromptTextId);
  if (text == nullptr) text = "";
  for (int32_t line = 0; line < mt::kPanelLines; ++line) {
    const char* feed = FindCharN(text, uint32_t(mt::kPanelLineBytes), '\n');
    if (feed == nullptr) {
      CopyStringSafe(panel->lines[line], mt::kPanelLineBytes, text);
      return;
    }
    CopyStringSafeN(panel->lines[line], uint32_t(mt::kPanelLineBytes), text, uint32_t(feed - text));
    text = feed + 1;
  }
}

void UpdatePanelFade(MenuTextPanel* panel) {
  if (panel == nullptr) return;
  const MatchMenuControl* control = gMatchMenuControl;
  // A menu selection ends the fade at once, whatever its progress.
  if (control != nullptr && control->selectedId != 0) {
    panel->fading = 0;
    panel->fadeParams.enabled = 0;
    return;
  }
  // The comparison is strict: a cycle count equal to kPanelFadeCycles keeps fading.
  if (panel->fadeParams.enabled != 0 &&
      GetFloatParamKeyCycles(&panel->fadeParams, 0) > mt::kPanelFadeCycles) {
    panel->fading = 0;
    panel->fadeParams.enabled = 0;
  }
}

void DrawPanelScene(MenuTextPanel* panel) {
  if (panel == nullptr || panel->drawKey == -1) return;
  if (gRenderInterface == nullptr) return;
  ScopedDepthOff depthOff;
  Draw2DObject(panel->sceneObject, -1, 1, 0);
}

void ShowPanelText(MenuTextPanel* panel) {
  if (panel == nullptr) return;
  // The fade starts on the first call only; later calls just make the panel visible again.
  if (panel->started == 0) {
    panel->started = 1;
    panel->fading = 1;
    panel->fadeParams.enabled = 1;
  }
  // Set last, so a job that sees the panel visible for the first time also finds the fade already
  // started.
  panel->visible = 1;
}
