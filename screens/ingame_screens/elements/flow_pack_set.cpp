/*
 * Loads a pack file in the background and builds the objects that own its contents. Constructing a
 * loader raises the busy bit and starts the load; when the data arrives, OnData passes it to
 * FlowPackLoaderReady, which opens the pack, has LoadFlowPackSet fill the flow's resource holder
 * and lowers the bit again. The resource-set holders and text style tables made on that path come
 * from the construct and build functions here. The lookups accept a null set, holder or table and
 * answer null.
 */
#include "screens/ingame_screens/elements/flow_pack_set.h"

#include <new>

#include "engine/core/heap_indices.h"
#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "engine/files/pach.h"
#include "screens/ingame_screens/elements/flow_resource_holder.h"
#include "screens/ingame_screens/elements/screen_text_item.h"
#include "screens/ingame_screens/screens_data.h"
#include "ui/text/asset_2d_bank.h"
#include "ui/text/font_asset.h"

namespace sd = screens_data;

FlowPackLoader::~FlowPackLoader() { ResourceHandleDestroy(this); }

uint32_t FlowPackLoader::OnData(uint8_t* buffer, uint32_t size) {
  return FlowPackLoaderReady(this, buffer, size);
}

FlowPackLoader* ConstructFlowPackLoader(void* memory, const char* name) {
  if (memory == nullptr) return nullptr;
  auto* loader = new (memory) FlowPackLoader();
  ResourceHandleInit(loader);
  // The bit goes up before the load starts, so a load that ended inside ResourceHandleLoad would
  // still find it to lower. Two loads in flight take the word 0, 1, 2, and their two ends bring it
  // back 2, 1, 0.
  if (FlowResourceBitCounter* status = FlowResourceBitCounterGlobal) {
    status->currentBit *= 2;
    if (status->currentBit == 0) status->currentBit = 1;
  }
  ResourceHandleLoad(loader, name, nullptr);
  return loader;
}

FlowPackLoader* DeleteFlowPackLoader(FlowPackLoader* loader, uint32_t flags) {
  return DeleteHeapObject(loader, flags);
}

uint32_t FlowPackLoaderReady(FlowPackLoader*, uint8_t* data, uint32_t size) {
  if (data != nullptr && size != 0) {
    // The handle is a local, so it is closed with PachRelease and not with PachDeleteHandle, which
    // is for handles on the heap.
    PachHandle pack{};
    PachOpen(&pack, data, size, 0);
    if (FlowResourceHolder* holder = FlowResourceHolderGlobal) LoadFlowPackSet(holder, &pack);
    PachRelease(&pack);
  }
  // A file that could not be read ends the load all the same.
  if (FlowResourceBitCounter* status = FlowResourceBitCounterGlobal) status->currentBit >>= 1;
  return 0;
}

uint32_t FlowLoadBusyWord() {
  const FlowResourceBitCounter* status = FlowResourceBitCounterGlobal;
  return status != nullptr ? status->currentBit : 0;
}

ResourceSetHolder::~ResourceSetHolder() {
  if (set != nullptr) Asset2DBankDelete(set, 1);
  set = nullptr;
}

ResourceSetHolder* ConstructResourceSetHolder(void* memory, const uint32_t* parameters,
                                              const PachHandle* pack, int32_t heap) {
  if (memory == nullptr) return nullptr;
  auto* holder = new (memory) ResourceSetHolder();
  static const uint32_t kNoTag = 0;
  // Only -1 is translated, to the last heap; any other value is used as the heap index unchanged.
  const uint32_t h = heap == -1 ? static_cast<uint32_t>(LastHeapIndex()) : static_cast<uint32_t>(heap);
  holder->set = NewHeapObject<Asset2DBank>(parameters != nullptr ? parameters : &kNoTag, h, -1);
  // A null pack leaves the new set empty, and the holder is answered even when its set is null, so
  // callers must test both.
  if (holder->set != nullptr && pack != nullptr) Asset2DBankLoad(holder->set, pack);
  return holder;
}

ResourceSetHolder* DeleteResourceSetHolder(ResourceSetHolder* holder, uint32_t flags) {
  return DeleteHeapObject(holder, flags);
}

const HandleRef* FindSetResource(const Asset2DBank* set, uint16_t id, uint32_t* count) {
  uint32_t n = 0;
  const HandleRef* pages = set != nullptr ? Asset2DBankFindTextures(set, id, &n) : nullptr;
  // The count is forced to 0 whenever no pages are found, so it can serve as a loop bound without
  // a test of the pointer.
  if (count != nullptr) *count = pages != nullptr ? n : 0;
  return pages;
}

const PachHandle* FindSetTable(const Asset2DBank* set, uint16_t id) {
  return set != nullptr ? Asset2DBankFindData(set, id) : nullptr;
}

const HandleRef* GetViewPairTable(const ResourceSetHolder* holder, uint32_t* count) {
  return FindSetResource(holder != nullptr ? holder->set : nullptr, sd::kViewPairTableId, count);
}

void BuildTextStyleTable(TextStyleTable* table, const PachHandle* pack) {
  for (int32_t k = 0; k < 3; ++k) {
    table->styles[k] = nullptr;
    const int32_t entry = pack != nullptr ? PachFindEntry(pack, static_cast<uint32_t>(10 * k)) : -1;
    if (entry < 0 || PachEntryData(pack, entry) == nullptr) continue;
    // The style's block is taken before its text item, so a failed allocation leaves no item
    // without an owner.
    void* memory = AllocHeapBlock(static_cast<uint32_t>(sizeof(FontAsset)), kAllocObject);
    if (memory == nullptr) continue;
    ScreenTextItem* item = ConstructScreenTextItem(AllocHeapBlock(sizeof(ScreenTextItem), kAllocObject));
    // The style keeps the item it is given: the table deletes it.
    FontAsset* style = new (memory) FontAsset(item);
    table->styles[k] = style;
    FontAssetMarkPending(style, static_cast<uint32_t>(ScreenHeapIndex()));
    FontAssetLoad(style, pack, static_cast<uint32_t>(k));
  }
  // Only style 0 is given this mode, and only when it was built with its own item.
  if (ScreenTextItem* first = GetTextStyleItem(table, 0))
    first->textLayoutModeWord = sd::kTextElementModeWord;
}

void ReleaseTextStyleTable(TextStyleTable* table) {
  if (table == nullptr) return;
  for (int32_t k = 0; k < 3; ++k) {
    FontAsset*& style = table->styles[k];
    if (style == nullptr) continue;
    // A drawer the style made itself goes with the style.
    ScreenTextItem* item = GetTextStyleItem(table, k);
    // The item was read out first because GetTextStyleItem looks inside the style. It is deleted
    // after the style, which holds a pointer to it until its destructor has run.
    style->~FontAsset();
    HeapFree(style, kAllocObject);
    if (item != nullptr) DeleteHeapObject(item, 1);
    style = nullptr;
  }
}

ScreenTextItem* GetTextStyleItem(const TextStyleTable* table, int32_t k) {
  if (table == nullptr || k < 0 || k > 2 || table->styles[k] == nullptr) return nullptr;
  // A style whose item could not be made loads with a plain drawer of its
  // own: it has no text item.
  const FontAsset* style = table->styles[k];
  if (style->ownsDrawer != 0) return nullptr;
  // The cast holds because BuildTextStyleTable passes nothing but a ScreenTextItem to a style, and
  // a drawer the style made itself was turned away above.
  return static_cast<ScreenTextItem*>(style->textDrawer);
}
