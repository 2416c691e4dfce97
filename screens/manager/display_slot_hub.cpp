/*
 * Owns the display slots, each a 2D object paired with the scene resource it draws from. Slot 0
 * goes through stages: the constructor makes its parts and requests the pack, OnData hands the
 * delivered bytes to LoadBaseSlot, and BuildBaseSlotWhenReady later builds the object, after which
 * IsDisplaySlotHubReady reports 1. The delivery runs on the I/O thread, so teardown waits for it
 * before deleting slots. Most outside access goes through gDisplaySlotHub, and the functions that
 * use it tolerate a null hub.
 */
#include "screens/manager/display_slot_hub.h"

#include <cstring>
#include <string>

#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/core/thread_heap.h"
#include "engine/files/file_request_service.h"
#include "engine/files/pach.h"
#include "match/steps/front_end_services.h"
#include "screens/manager/hmcl_facade.h"
#include "screens/manager/hmcl_root.h"
#include "screens/manager/manager_data.h"
#include "ui/draw2d/object2d.h"
#include "ui/draw2d/set2d_text_slot.h"
#include "ui/object2d/object2d_services.h"
#include "ui/scene2d/scene2d_resource.h"
#include "ui/text/font_set.h"

namespace md = manager_data;

DisplaySlotHub* gDisplaySlotHub = nullptr;

namespace {

bool InRange(int32_t slot) { return slot >= 0 && slot < kDisplaySlotCount; }

// Takes the pointer by reference and nulls it, so a second call on the same slot finds nothing to
// delete.
template <typename T>
void DeleteSlotPart(T*& part) {
  if (part != nullptr) DeleteHeapObject(part, 1);
  part = nullptr;
}

}  // namespace

DisplaySlotHub::DisplaySlotHub(int32_t heapIndex) : heapIndex(heapIndex) {
  {
    ScopedThreadHeap onHeap{uint32_t(heapIndex)};
    slotObject[0] = NewHeapObject<Object2D>(heapIndex);
    slotTable[0] = NewHeapObject<Scene2DResource>(heapIndex, 1u);
  }
  // The slot's 2D object draws from its scene resource.
  if (slotObject[0] != nullptr) slotObject[0]->imageList = slotTable[0];
  char name[md::kSceneNameBytes] = {};
  ResolveSceneName(md::kHubBaseName, name);
  // Slot 0's parts must exist and be linked before this request, because the delivery fills them
  // from another thread.
  ResourceHandleLoad(this, name, nullptr);
  if (Object2D* base = slotObject[0]) {
    for (const md::SlotPairBinding& b : md::kBaseSlotPairs) {
      Set2DTextSlot(base, GetHmclRootText(), b.pair, b.channel, b.variant);
    }
  }
}

DisplaySlotHub::~DisplaySlotHub() { DisplaySlotHubDestroy(this); }

uint32_t DisplaySlotHub::OnData(uint8_t* buffer, uint32_t size) {
  const uint32_t result = LoadBaseSlot(this, buffer, size);
  // The buffer can go only now: LoadBaseSlot reads the pack out of it until it returns. It is
  // freed here only when this handle owns it.
  if (ownsLoadedBuffer != 0 && buffer != nullptr) HeapFree(buffer, kAllocPlain);
  return result;
}

// Works on the hub it is given, not on gDisplaySlotHub: the load starts inside the constructor,
// before CreateDisplaySlotHub has assigned the global.
uint32_t LoadBaseSlot(DisplaySlotHub* hub, uint8_t* data, uint32_t size) {
  // No pack (not on the disc) leaves slot 0 empty; a container that could
  // not be read has already brought up the damaged-disc screen.
  if (hub == nullptr || data == nullptr) return 0;
  // The length is bounded by the array, so a name that fills it without a terminator is still read
  // within its limits.
  const std::string packName(hub->name.text, strnlen(hub->name.text, sizeof hub->name.text));
  PachHandle pack{};
  PachOpen(&pack, data, size, 0);
  uint8_t* scene = nullptr;
  uint32_t sceneSize = 0;
  {
    // The unpacked scene is only needed until it is parsed, so it is extracted on the last heap;
    // what the slot keeps is made under the hub's own heap below.
    ScopedThreadHeap lastHeap(LastHeapIndex());
    SetHeapAllocMode(1);
    const int32_t index = PachFindEntry(&pack, md::kHubEntryScene);
    if (index >= 0) {
      scene = PachExtractEntry(&pack, index);
      sceneSize = scene != nullptr ? PachEntryUnpackedSize(&pack, index) : 0;
    }
  }
  {
    ScopedThreadHeap onHeap{uint32_t(hub->heapIndex)};
    if (scene != nullptr) {
      Parse2DSceneData(hub->slotObject[0], scene, sceneSize, 0);
      HeapFree(scene, kAllocPlain);
    } else {
      // Without its scene entry slot 0's 2D object stays without data, and
      // every front-end screen waits for it: the disc is called damaged.
      EngineLog().error("display slot hub: the pack \"{}\" holds no scene entry {}; the disc is damaged",
                        packName, md::kHubEntryScene);
      // Reached when the entry is not found and also when its extraction gives null. The table is
      // still built afterwards and the pack released.
      ShowDamagedDiscScreen();
    }
    // Takes its entries from the open pack, so it has to run before PachRelease.
    BuildScene2D(hub->slotTable[0], &pack, md::kHubEntryTableA, md::kHubEntryTableB);
  }
  PachRelease(&pack);
  return 0;
}

void CreateDisplaySlotHub(int32_t heap) {
  if (gDisplaySlotHub != nullptr) return;
  ScopedThreadHeap onHeap{uint32_t(heap)};
  gDisplaySlotHub = NewHeapObject<DisplaySlotHub>(heap);
}

void DisplaySlotHubDestroy(DisplaySlotHub* hub) {
  if (hub == nullptr) return;
  // The base pack's delivery builds slot 0 on the I/O thread: it is waited
  // for (and its request let go) before the slots go.
  ResourceHandleDestroy(hub);
  ReleaseDisplaySlots(hub);
  DeleteSlotPart(hub->slotTable[0]);
  DeleteSlotPart(hub->slotObject[0]);
}

DisplaySlotHub* DisplaySlotHubDtor(DisplaySlotHub* hub, uint32_t flags) {
  return DeleteHeapObject(hub, flags);
}

void DestroyDisplaySlotHub() {
  if (DisplaySlotHub* hub = gDisplaySlotHub) DisplaySlotHubDtor(hub, 1);
  gDisplaySlotHub = nullptr;
}

// Looks at the pointers only: a slot whose data is still loading already counts as open.
// IsDisplaySlotReady is the test for loaded data.
int32_t DisplaySlotIsOpen(const DisplaySlotHub* hub, int32_t slot) {
  return hub != nullptr && InRange(slot) && hub->slotObject[slot] != nullptr &&
                 hub->slotTable[slot] != nullptr
             ? 1
             : 0;
}

void DisplaySlotClose(DisplaySlotHub* hub, int32_t slot) {
  if (hub == nullptr || !InRange(slot)) return;
  DeleteSlotPart(hub->slotTable[slot]);
  DeleteSlotPart(hub->slotObject[slot]);
}

void ReleaseDisplaySlots(DisplaySlotHub* hub) {
  if (hub == nullptr) return;
  // Starts at 1 because slot 0 belongs to the hub for its whole life; DisplaySlotHubDestroy
  // deletes it last.
  for (int32_t slot = 1; slot < kDisplaySlotCount; ++slot) {
    DeleteSlotPart(hub->slotObject[slot]);
    DeleteSlotPart(hub->slotTable[slot]);
  }
}

Object2D* GetDisplaySlotObject(const DisplaySlotHub* hub, int32_t slot) {
  return hub != nullptr && InRange(slot) ? hub->slotObject[slot] : nullptr;
}

Object2D* GetHubSlot3Entry() { return GetDisplaySlotObject(gDisplaySlotHub, 3); }

// Tests the 2D object's pointer alone; IsOverlaySlotReady also asks for the table and for loaded
// data.
uint32_t IsDisplayEntry3Ready() { return GetHubSlot3Entry() != nullptr ? 1 : 0; }

uint32_t IsDisplaySlotHubReady() {
  const DisplaySlotHub* hub = gDisplaySlotHub;
  // Loaded data is not enough here: slot 0's object must have been built as well.
  return hub != nullptr && GetBaseSlotBuilt(hub) != 0 ? 1 : 0;
}

void SetDisplayStateFlag(uint32_t value) {
  if (DisplaySlotHub* hub = gDisplaySlotHub) hub->displayStateFlag.store(value);
}

void SetDisplayScale(float scale) {
  if (DisplaySlotHub* hub = gDisplaySlotHub) hub->displayScale.store(scale);
}

void SetDisplayAlpha(float alpha) {
  if (DisplaySlotHub* hub = gDisplaySlotHub) hub->displayAlpha.store(alpha);
}

void CopyDisplayRecord(Scene2DElement* destination, const Scene2DElement* source) {
  if (destination == nullptr || source == nullptr || destination == source) return;
  *destination = *source;
}

void RebuildDisplaySlots() {
  DisplaySlotHub* hub = gDisplaySlotHub;
  if (hub == nullptr) return;
  // Zeroed first, as CopyDisplayRecord leaves its destination alone when the source record is
  // null.
  Scene2DElement kept[md::kKeptDisplayRecordCount] = {};
  for (int32_t k = 0; k < md::kKeptDisplayRecordCount; ++k)
    CopyDisplayRecord(&kept[k], Object2DElement(hub->currentDisplay, md::kFirstKeptDisplayRecord + k));
  int32_t rebuilt = 0;
  for (int32_t slot = 0; slot < int32_t(kDisplaySlotCount); ++slot) {
    Object2D* object = GetDisplaySlotObject(hub, slot);
    if (object == nullptr) continue;
    Build2DObjectFromResource(object, 0, 1);
    // Counts slots that have a 2D object: with only slots 0 and 3 filled, the log line says 2 of
    // 13.
    ++rebuilt;
  }
  // The rebuild gives the records their resource's layout again: put back
  // what the screen had set on them.
  for (int32_t k = 0; k < md::kKeptDisplayRecordCount; ++k) {
    // The record is looked up again after the rebuild. Of the saved copy only the hidden word, the
    // alpha in tint[3] and the content go back; the other tint components stay as rebuilt.
    Scene2DElement* record = Object2DElement(hub->currentDisplay, md::kFirstKeptDisplayRecord + k);
    if (record == nullptr) continue;
    record->hidden = kept[k].hidden;
    record->tint[3] = kept[k].tint[3];
    record->content = kept[k].content;
    record->numberShown = 0;
  }
  EngineLog().debug(LOGLINE_DISPLAY_SLOTS_REBUILT_START "{} of {}, the current display's {}", rebuilt,
                    kDisplaySlotCount, hub->currentDisplay != nullptr ? "records kept" : "absent");
}

int32_t IsDisplaySlotReady(const DisplaySlotHub* hub, int32_t slot) {
  if (hub == nullptr || slot < 0 || slot >= kDisplaySlotCount) return 0;
  const Scene2DResource* table = hub->slotTable[slot];
  const Object2D* object = hub->slotObject[slot];
  if (table == nullptr || object == nullptr) return 0;
  // The table's flag is tested before the object's, the reverse of LoadBaseSlot, which fills the
  // object first and the table last. Keep the two orders opposed, since loading and asking can
  // happen on different threads.
  if (table->built.load() == 0) return 0;
  return object->loadedFlag != 0 ? 1 : 0;
}

int32_t IsOverlaySlotReady() { return IsDisplaySlotReady(gDisplaySlotHub, 3); }

// Can be called repeatedly: it returns until the slot is ready and the manager list has entries,
// and again once builtFlag is set. Without gHmclRoot the list is not asked.
void BuildBaseSlotWhenReady(DisplaySlotHub* hub) {
  if (IsDisplaySlotReady(hub, 0) == 0) return;
  if (gHmclRoot != nullptr && IsManagerListNonEmpty() == 0) return;
  Object2D* base = hub->slotObject[0];
  if (base->builtFlag != 0) return;
  Build2DObjectFromResource(base, 0, 0);
}

uint32_t GetBaseSlotBuilt(const DisplaySlotHub* hub) {
  const Object2D* base = GetDisplaySlotObject(hub, 0);
  return base != nullptr ? base->builtFlag : 0;
}
