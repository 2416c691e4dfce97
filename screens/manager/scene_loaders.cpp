// The seven 2D scene loaders of the display slot hub, one per slot, and the
// language-dependent scene file names.
#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "engine/files/file_system.h"
#include "engine/text/string_utils.h"
#include "screens/manager/display_slot_hub.h"
#include "screens/manager/hmcl_facade.h"
#include "screens/manager/manager_data.h"
#include "ui/draw2d/object2d.h"
#include "ui/draw2d/set2d_text_slot.h"
#include "ui/object2d/object2d_services.h"
#include "ui/scene2d/scene2d_resource.h"
#include "ui/text/font_set.h"
#include "ui/text/language_table.h"

namespace md = manager_data;

namespace {

void LoadScene(DisplaySlotHub* hub, int32_t member) {
  if (hub == nullptr) return;
  const int32_t k = md::kSceneSlots[member];
  const md::SceneNameRecord& record = md::kSceneNameRecords[member];
  // The old pair goes first: the 2D object, then its table.
  if (hub->slotObject[k] != nullptr) DeleteHeapObject(hub->slotObject[k], 1);
  hub->slotObject[k] = nullptr;
  if (hub->slotTable[k] != nullptr) DeleteHeapObject(hub->slotTable[k], 1);
  hub->slotTable[k] = nullptr;
  {
    ScopedThreadHeap onHeap{uint32_t(hub->heapIndex)};
    hub->slotObject[k] = NewHeapObject<Object2D>(hub->heapIndex);
    hub->slotTable[k] = NewHeapObject<Scene2DResource>(hub->heapIndex, 0u);
  }
  // The slot's 2D object draws from its scene resource.
  if (hub->slotObject[k] != nullptr) hub->slotObject[k]->imageList = hub->slotTable[k];
  char name[md::kSceneNameBytes] = {};
  ResolveSceneName(record.tableBaseName, name);
  // A failed allocation leaves the slot part null and the slot never ready.
  if (Scene2DResource* table = hub->slotTable[k]) {
    RequestScene2DLoad(table, name, md::kHubEntryTableA, md::kHubEntryTableB, 0, 0);
  }
  Object2D* object = hub->slotObject[k];
  if (object == nullptr) return;
  object->link = hub->slotObject[0];
  for (const md::SlotPairBinding& b : md::kSceneSlotPairs) {
    Set2DTextSlot(object, GetHmclRootText(), b.pair, b.channel, b.variant);
  }
  SetObjectWordsAAnd(object, record.resourceName, 0, md::kSceneLoadLastArgument[member]);
}

}  // namespace

void LoadFrontEndSlotScene(DisplaySlotHub* hub) { LoadScene(hub, 0); }
void LoadOverlaySlotScene(DisplaySlotHub* hub) { LoadScene(hub, 1); }
void LoadSetASlotScene(DisplaySlotHub* hub) { LoadScene(hub, 2); }
void LoadSetBSlotScene(DisplaySlotHub* hub) { LoadScene(hub, 3); }
void LoadChoiceSlotScene(DisplaySlotHub* hub) { LoadScene(hub, 4); }
void LoadResultsSlotScene(DisplaySlotHub* hub) { LoadScene(hub, 5); }
void LoadOnlineMenuSlotScene(DisplaySlotHub* hub) { LoadScene(hub, 6); }

void ResolveSceneName(const char* baseName, char* dst) {
  if (dst == nullptr) return;
  if (baseName == nullptr) baseName = "";
  // A name that does not fit is refused by the formatter: the name stays empty.
  dst[0] = 0;
  uint32_t language = CurrentLanguageId();
  if (language >= std::size(md::kLanguageInfixes)) language = 0;
  FormatString(dst, md::kSceneNameBytes, md::kLanguageNameFormat, md::kLanguageInfixes[language], baseName);
  if (LookupFileByName(dst, nullptr) == 0) {
    dst[0] = 0;
    FormatString(dst, md::kSceneNameBytes, md::kPlainNameFormat, baseName);
  }
}
