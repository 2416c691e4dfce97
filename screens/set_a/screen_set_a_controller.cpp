/*
 * Holds the one controller object that panels, player-data flow and scene reach through a global.
 * Construction fills the working data, publishes the object's address and the addresses of its
 * flow words, then binds the pictures and the glow handles from the scene in the set's display
 * slot, so that scene has to be loaded first for the lookups to find anything. Destruction
 * withdraws the glow binding and the published pointers. The word accessors allow for a missing
 * controller: reads give 0 and writes do nothing.
 */
#include "screens/set_a/screen_set_a_controller.h"

#include <cstdio>
#include <cstring>

#include "engine/core/heap_object.h"
#include "engine/records/player_record_store.h"
#include "engine/slots/slot_data_tables.h"
#include "engine/slots/slot_table.h"
#include "render/views/screen_view.h"
#include "screens/manager/display_slot_hub.h"
#include "screens/set_common/kind_word_table.h"
#include "screens/set_common/player_data_flow.h"
#include "screens/set_common/scene_glow_binding.h"
#include "screens/set_common/screen_set_common_data.h"
#include "screens/set_common/slot_pictures.h"
#include "ui/scene2d/scene2d_resource.h"

namespace sad = set_a_data;
namespace scd = screen_set_common_data;

ScreenSetAController* gScreenSetAController = nullptr;

namespace {

// The block of handles the scene's glow binding resolves, the
// controller's while it exists (one exists at a time).
HandleRef gGlowHandles[kSceneGlowHandles] = {};

Scene2DResource* SetAScene() {
  return gDisplaySlotHub != nullptr ? gDisplaySlotHub->slotTable[sad::kDisplaySlot] : nullptr;
}

// The image names: "SSA_SLOT<n>", "SSA_ITEM<slot>_<category>", "SSA_ITEM8",
// "SSA_ITEM9", "SSA_ITEM10A", "SSA_ITEM10B", "SSA_EXTRA", "SSA_GRADE<g>".
struct ImageNames {
  // The order here is the index contract of the image array: 0 to 7 slots, 8 to 42 slot items, 43
  // to 46 the remaining items, 47 the extra, 48 to 52 the grades. A slot item sits at 8 + 5 * s +
  // c, so s = 2, c = 4 gives 22, "SSA_ITEM3_4".
  char names[sad::kImageCount][24] = {};
  ImageNames() {
    for (int32_t s = 0; s < 8; ++s) std::snprintf(names[s], 24, "SSA_SLOT%c", char('1' + s));
    for (int32_t s = 0; s < 7; ++s)
      for (int32_t c = 0; c < 5; ++c)
        std::snprintf(names[8 + 5 * s + c], 24, "SSA_ITEM%c_%c", char('1' + s), char('0' + c));
    std::snprintf(names[43], 24, "SSA_ITEM8");
    std::snprintf(names[44], 24, "SSA_ITEM9");
    std::snprintf(names[45], 24, "SSA_ITEM10A");
    std::snprintf(names[46], 24, "SSA_ITEM10B");
    std::snprintf(names[47], 24, "SSA_EXTRA");
    for (int32_t g = 0; g < 5; ++g) std::snprintf(names[48 + g], 24, "SSA_GRADE%c", char('0' + g));
  }
};
const ImageNames& Names() {
  static const ImageNames names;
  return names;
}

// The flow words are pointers into the controller itself, so they must be cleared when it goes; a
// null argument does that by resetting the whole set.
void PublishFlowWords(ScreenSetAController* c) {
  if (c == nullptr) {
    gScreenSetFlowWords = ScreenSetFlowWords{};
    return;
  }
  gScreenSetFlowWords.auxPlayerWord = &c->auxPlayerWord;
  gScreenSetFlowWords.playerIndex = &c->playerIndex;
  gScreenSetFlowWords.nameIndex = &c->nameIndex;
  gScreenSetFlowWords.routeWord = &c->routeWord;
  gScreenSetFlowWords.profileChanged = &c->profileChanged;
}

}  // namespace

const char* ControllerImageName(int32_t n) { return n >= 0 && n < sad::kImageCount ? Names().names[n] : ""; }

ScreenSetAController::ScreenSetAController() {
  ResetSlotTable(workRecord.data() + PlayerRecordLayout::kSlotEntries);
  ResetPlayerRecord(workRecord.data());
  const float turn = sad::kItemSelectionTurnStart;
  // The selection is an int32 array, so the float's bits are copied in unchanged; a plain
  // conversion would store a truncated number. Whoever reads the word has to copy the bits back
  // into a float.
  int32_t turnBits = 0;
  std::memcpy(&turnBits, &turn, sizeof(turnBits));
  const int32_t selection[sad::kItemSelectionWords] = {0, 0, 0, 0, 0, 0, 3, -1, turnBits, 0, 0};
  std::memcpy(ItemSelection, selection, sizeof(ItemSelection));
  gScreenSetAController = this;
  PublishFlowWords(this);
  std::memset(workRecord.data(), 0, PlayerRecordLayout::kSize);
  ResetPanelKindMemory(this);
  displayCounter = 0;
  BindControllerImages(this);
  GiveSceneGlowBinding(SetAScene(), gGlowHandles, scd::kGlowEntryName, scd::kGlowPictureNames);
}

ScreenSetAController::~ScreenSetAController() {
  TakeSceneGlowBinding(SetAScene(), gGlowHandles);
  // Only the controller that holds the global clears it, so destroying another instance leaves the
  // published pointers alone.
  if (gScreenSetAController == this) {
    gScreenSetAController = nullptr;
    PublishFlowWords(nullptr);
  }
}

void BindControllerImages(ScreenSetAController* c) {
  if (c == nullptr) return;
  const Scene2DResource* resource =
      gDisplaySlotHub != nullptr ? gDisplaySlotHub->slotTable[sad::kDisplaySlot] : nullptr;
  for (int32_t n = 0; n < sad::kImageCount; ++n) {
    // The pair starts empty for each image, so a name that is not found cannot pass on the handle
    // of the image before it.
    HandleRef pair{0, nullptr};
    FindScene2DResource(&pair, resource, ControllerImageName(n));
    ScreenViewSetup(&c->images[n], pair);
  }
}

// The constructor stores the global itself, so the returned pointer is not needed here.
void CreateScreenSetAController() { NewHeapObject<ScreenSetAController>(); }

ScreenSetAController* DeleteScreenSetAController(ScreenSetAController* c, uint32_t flags) {
  return DeleteHeapObject(c, flags);
}

void ResetPanelKindMemory(ScreenSetAController* c) {
  if (c == nullptr) return;
  ResetKindWordTable(c->PanelKindMemory, 7, 8);
}

void WritePanelMemory(ScreenSetAController* c, int32_t kind, int32_t word, int32_t value) {
  if (c != nullptr) SetKindWord(c->PanelKindMemory, kind, word, value);
}

int32_t ReadPanelMemory(const ScreenSetAController* c, int32_t kind, int32_t word) {
  return c != nullptr ? GetKindWord(c->PanelKindMemory, kind, word) : 0;
}

SpriteView* GetSlotImage(ScreenSetAController* c, int32_t slot) {
  return ContextPicture(c != nullptr ? c->images : nullptr, slot);
}

SpriteView* GetSlotItemImage(ScreenSetAController* c, int32_t slot, int32_t itemId) {
  return SlotItemPicture(c != nullptr ? c->images : nullptr, slot, itemId);
}

SpriteView* GetGradeImage(ScreenSetAController* c, int32_t grade) {
  return FivePicturesAt(c != nullptr ? c->images : nullptr, 48, grade);
}

// There is a single extra image, at index 47, so n has to be 0.
SpriteView* GetExtraImage(ScreenSetAController* c, int32_t n) {
  return c != nullptr && n == 0 ? &c->images[47] : nullptr;
}

int32_t GetControllerAuxWord() { return gScreenSetAController ? gScreenSetAController->auxPlayerWord : 0; }
int32_t GetControllerPlayer() { return gScreenSetAController ? gScreenSetAController->playerIndex : 0; }
int32_t GetControllerNameIndex() { return gScreenSetAController ? gScreenSetAController->nameIndex : 0; }
int32_t GetProfileChanged() { return gScreenSetAController ? gScreenSetAController->profileChanged : 0; }
void SetProfileChanged(int32_t value) {
  if (gScreenSetAController) gScreenSetAController->profileChanged = value;
}

void ReadItemSelection(int32_t out[sad::kItemSelectionWords]) {
  if (gScreenSetAController != nullptr) {
    // The size comes from the member, since an array parameter is really a pointer and sizeof(out)
    // would give the pointer's size; callers must supply kItemSelectionWords entries.
    std::memcpy(out, gScreenSetAController->ItemSelection, sizeof(gScreenSetAController->ItemSelection));
  } else {
    std::memset(out, 0, sizeof(int32_t) * sad::kItemSelectionWords);
  }
}

void WriteItemSelection(const int32_t words[sad::kItemSelectionWords]) {
  if (gScreenSetAController != nullptr)
    std::memcpy(gScreenSetAController->ItemSelection, words, sizeof(gScreenSetAController->ItemSelection));
}

int32_t ItemSelectionWord(int32_t word) {
  if (gScreenSetAController == nullptr || word < 0 || word >= sad::kItemSelectionWords) return 0;
  return gScreenSetAController->ItemSelection[word];
}

void SetItemSelectionWord(int32_t word, int32_t value) {
  if (gScreenSetAController == nullptr || word < 0 || word >= sad::kItemSelectionWords) return;
  gScreenSetAController->ItemSelection[word] = value;
}
