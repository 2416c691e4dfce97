/*
 * Unpacks 2D layouts from a pack and plays them. SetLayoutSources has to supply the pack and the
 * handle table before LoadLayout, which fills the asset, binds the instance to it and makes an
 * element for each entry that calls for one. The create methods decide which type of element that
 * is, and Ag2dScreenLayout overrides two of them to get quads and texts. The `elements` array owns
 * the elements while the instance only points at them, so the instance has to let go first.
 * Updating and drawing do nothing until the asset is prepared.
 */
#include "screens/ingame_screens/elements/ag2d_screen_layout.h"

#include <cstring>
#include <new>

#include "engine/core/heap_indices.h"
#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "engine/files/pach.h"
#include "engine/foundation/heap_new.h"
#include "render/context/render_interface.h"
#include "render/display_timing.h"
#include "screens/ingame_screens/elements/flow_pack_set.h"
#include "screens/ingame_screens/elements/layout_elements.h"
#include "screens/ingame_screens/screens_data.h"
#include "ui/ag2d/ag2d_player.h"
#include "ui/draw2d/draw2d.h"
#include "ui/text/font_asset.h"
#include "ui/text/text_data.h"
#include "ui/text/text_label.h"

namespace sd = screens_data;

namespace {

bool SameName(const char* name, const char* constant) {
  return name != nullptr && std::strcmp(name, constant) == 0;
}

}  // namespace

Ag2dLayout::Ag2dLayout() {
  Ag2dInstanceConstruct(&instance, 0, nullptr);
  instance.step = gDisplayTiming.frameStep;
  asset.owned = 1;  // growable
}

Ag2dLayout::~Ag2dLayout() {
  Ag2dAssetRelease(&asset);
  Ag2dInstanceDestroy(&instance);
  // Last, because the instance destroyed above holds pointers to these elements.
  OwnedPtrArrayDestroy(&elements);
}

Ag2dLayout* DeleteAg2dLayout(Ag2dLayout* layout, uint32_t flags) { return DeleteHeapObject(layout, flags); }

// Replaces the buffer instead of extending it: the old contents are gone and the asset is
// unprepared. An asset that does not own its buffer is refused. 1 only says the replacement was
// tried; after a failed allocation the data is null and the capacity 0, which the caller has to
// test.
uint32_t EnsureAssetCapacity(Ag2dAssetHolder* asset, uint32_t size) {
  if (asset->owned == 0 || size == 0) return 0;
  if (asset->data != nullptr) HeapFree(asset->data, kAllocArray);
  asset->data = static_cast<uint8_t*>(NewArrayBlock(size));
  asset->capacity = asset->data != nullptr ? size : 0;
  asset->size = 0;
  asset->prepared = 0;
  return 1;
}

uint32_t LoadLayoutAsset(const PachHandle* pack, uint32_t key, Ag2dAssetHolder* asset) {
  if (pack == nullptr) return 0;
  const int32_t i = PachFindEntry(pack, key);
  if (i < 0 || PachEntryData(pack, i) == nullptr) return 0;
  const uint32_t size = PachEntryUnpackedSize(pack, i);
  // The buffer only grows: with a capacity of 4096, a layout of 3000 bytes reuses it and one of
  // 5000 replaces it. The scoped heap makes the screen heap the source of the new block.
  if (size > asset->capacity) {
    const ScopedThreadHeap screen(static_cast<uint32_t>(ScreenHeapIndex()));
    EnsureAssetCapacity(asset, size);
  }
  // A buffer that could not grow is not written past its end: the asset
  // stays as it was.
  if (asset->data == nullptr || size > asset->capacity) return 0;
  // A failed unpack may have overwritten part of the previous layout, so the asset is marked
  // unprepared and UpdateAndDrawLayout passes over it.
  if (PachUnpackEntry(pack, asset->data, i, asset->capacity) < 0) {
    asset->prepared = 0;
    return 0;
  }
  Ag2dAssetPrepare(asset, size);
  return 1;
}

uint32_t Ag2dLayout::LoadLayout(uint32_t key) {
  // Tested before anything is touched, so an unknown key leaves the loaded layout in place.
  if (layoutPack == nullptr || PachFindEntry(layoutPack, key) < 0) return 0;
  layoutId = static_cast<uint16_t>(key);
  LoadLayoutAsset(layoutPack, key, &asset);
  // The instance lets go of the elements before they are deleted: entries
  // the new load gives no element must not keep the old ones.
  for (int32_t i = 0; i < instance.entryCount; ++i) Ag2dSetEntryObject(&instance, i, nullptr);
  Ag2dBindAsset(&instance, &asset);
  const int32_t n = Ag2dEntryCount(&asset);
  OwnedPtrArrayReset(&elements, static_cast<uint32_t>(n > 0 ? n : 0));
  Ag2dResizeEntryTables(&instance, n);
  const Ag2dImage image(&asset);
  for (int32_t i = 0; i < n; ++i) {
    // A nonzero mask byte leaves the entry without an element. Entries beyond the end of the mask
    // are not skipped.
    if (skipMask != nullptr && static_cast<uint32_t>(i) < skipMaskSize && skipMask[i] != 0) continue;
    const int32_t k = Ag2dEntryNameIndex(&asset, i);
    const char* name = k >= 0 ? Ag2dEntryLookup(&asset, i) : nullptr;
    Ag2dEntryObject* element = nullptr;
    // The order of the cases matters. The two reserved names come before the handle table, so such
    // an entry gets its special element even if a handle exists for its index. An entry without a
    // name index gets a corner or plain element, and an index past the name count or the handle
    // count gets none.
    if (SameName(name, sd::kDisplayTaskElementName)) {
      element = CreateFirstNameElement(k);
    } else if (SameName(name, sd::kTextElementName)) {
      element = CreateSecondNameElement(k);
    } else if (k < 0) {
      if (Ag2dEntryUsesCornerColours(&asset, i) != 0) {
        element = NewHeapObject<LayoutCornerElement>();
      } else {
        element = NewHeapObject<LayoutPlainElement>();
      }
    } else if (image.Magic() && k >= image.NameCount()) {
      element = nullptr;
    } else if (handleTable != nullptr && static_cast<uint32_t>(k) < handleCount) {
      // Only records the handle table covers have a handle to draw.
      element = CreateRecordElement(k, handleTable[k]);
    }
    OwnedPtrArraySet(&elements, static_cast<uint32_t>(i), element);
    Ag2dSetEntryObject(&instance, i, element);
  }
  return 1;
}

// The handle is resolved in a copy, so the table's own entry stays as it is. A handle that leads
// to no renderer entry gives no element.
Ag2dEntryObject* Ag2dLayout::CreateRecordElement(int32_t, HandleRef handle) {
  HandleRef resolved = handle;
  if (GetRendererArrayEntry(&resolved) == nullptr) return nullptr;
  return NewHeapObject<LayoutViewElement>(resolved);
}

Ag2dEntryObject* Ag2dLayout::CreateFirstNameElement(int32_t) {
  return ConstructTaskg2DM(AllocHeapBlock(sizeof(Taskg2DM), kAllocObject));
}

// The base layout makes nothing for a text entry; Ag2dScreenLayout overrides this with a text
// element.
Ag2dEntryObject* Ag2dLayout::CreateSecondNameElement(int32_t) { return nullptr; }

// The base constructor has already set the step to the plain frame step; this replaces it with the
// scaled one.
Ag2dScreenLayout::Ag2dScreenLayout() { instance.step = sd::kLayoutTimeStepFactor * gDisplayTiming.frameStep; }

Ag2dScreenLayout::~Ag2dScreenLayout() = default;

Ag2dScreenLayout* DeleteAg2dScreenLayout(Ag2dScreenLayout* layout, uint32_t flags) {
  return DeleteHeapObject(layout, flags);
}

Ag2dScreenLayout* DeleteAg2dScreenLayoutFromNode(DisplayNode* node, uint32_t flags) {
  // The cast has to come before the deletion, since it reads the type of the living object.
  auto* layout = dynamic_cast<Ag2dScreenLayout*>(node);
  DeleteHeapObject(node, flags);
  return layout;
}

Ag2dEntryObject* Ag2dScreenLayout::CreateRecordElement(int32_t, HandleRef handle) {
  HandleRef resolved = handle;
  if (GetRendererArrayEntry(&resolved) == nullptr) return nullptr;
  LayoutQuadElement* quad =
      ConstructLayoutQuadElement(AllocHeapBlock(sizeof(LayoutQuadElement), kAllocObject));
  if (quad == nullptr) return nullptr;
  SetUpQuadView(quad, resolved);
  // 0 means no attachment was given, and the quad keeps the word it was constructed with.
  if (attachmentWord != 0) quad->attachmentWord = attachmentWord;
  return quad;
}

Ag2dEntryObject* Ag2dScreenLayout::CreateSecondNameElement(int32_t) {
  LayoutTextElement* text =
      ConstructLayoutTextElement(AllocHeapBlock(sizeof(LayoutTextElement), kAllocObject));
  // The font needs both `textStyle` and `textWord`, so they have to be set before LoadLayout.
  // Without them the text is returned as constructed.
  if (text != nullptr && textStyle != nullptr && textWord != 0) {
    SetTextFont(text, &textStyle->texture, &textStyle->font);
    text->textLayoutModeWord = textWord;
    text->utf16Text = nullptr;
    text->utf8ByteLimit = text_data::kDefaultUtf8ByteLimit;
    text->utf16UnitLimit = 0;
    text->dirtyFlags |= text_data::kDirtyRebuild;
    ClearIndexA(&text->extentCache);
  }
  return text;
}

void Ag2dScreenLayout::SetLayoutPosition(const float* point) {
  positionX = point[0];
  positionY = point[1];
  positionZ = point[2];
  // The instance gets a copy, with `factors[0]` as the fourth component. A later change of that
  // factor reaches it only through another call.
  instance.rootPosition = Vector4{positionX, positionY, positionZ, factors[0]};
}

void Ag2dScreenLayout::ApplyStyleRecord(const uint32_t* style) {
  float point[3];
  // The first three words hold the bits of floats, not integers: 0x3F800000 is 1.0. Copying the
  // bytes reads them without a conversion.
  std::memcpy(point, style, sizeof point);
  SetLayoutPosition(point);
}

void Ag2dScreenLayout::Update() { UpdateAndDrawLayout(this); }

void Ag2dScreenLayout::Draw() {
  // The flag gates this path only; Update goes through UpdateAndDrawLayout and does not look at
  // it.
  if (drawFlag == 0) return;
  ScopedRenderState filter(PixelSamplerFilterWord(0));
  SetPixelSamplerFilter(gRenderInterface, 0, sd::kLayoutDrawStateWord);
  if (asset.prepared != 0) Ag2dInstanceStep(&instance);
}

void SetLayoutSources(Ag2dLayout* layout, const PachHandle* pack, HandleRef* table, uint32_t count) {
  layout->layoutPack = pack;
  layout->handleTable = table;
  layout->handleCount = table != nullptr ? count : 0;
}

// Only connects the sources: the pages are found under `id` and the pack under `id` plus an
// offset, both cut to 16 bits. No layout is loaded until the caller uses LoadLayout.
Ag2dScreenLayout* CreateAg2dScreenLayout(const ResourceSetHolder* holder, int32_t id) {
  Ag2dScreenLayout* layout = NewHeapObject<Ag2dScreenLayout>();
  if (layout == nullptr) return nullptr;
  const Asset2DBank* set = holder != nullptr ? holder->set : nullptr;
  uint32_t count = 0;
  const HandleRef* pages = FindSetResource(set, static_cast<uint16_t>(id), &count);
  const PachHandle* pack = FindSetTable(set, static_cast<uint16_t>(id + sd::kLayoutTableOffset));
  // The const is dropped because ExchangeLayoutHandle writes through this pointer.
  SetLayoutSources(layout, pack, const_cast<HandleRef*>(pages), count);
  return layout;
}

HandleRef GetLayoutHandle(const Ag2dLayout* layout, int32_t k) {
  if (layout->handleTable == nullptr || k < 0 || static_cast<uint32_t>(k) >= layout->handleCount)
    return HandleRef{0, nullptr};
  return layout->handleTable[k];
}

// An index outside the table writes nothing and returns the zero handle, which looks the same as
// an empty entry.
HandleRef ExchangeLayoutHandle(Ag2dLayout* layout, int32_t k, HandleRef handle) {
  const HandleRef old = GetLayoutHandle(layout, k);
  if (layout->handleTable != nullptr && k >= 0 && static_cast<uint32_t>(k) < layout->handleCount)
    layout->handleTable[k] = handle;
  return old;
}

void UpdateAndDrawLayout(Ag2dLayout* layout) {
  if (layout == nullptr || layout->asset.prepared == 0) return;
  Ag2dUpdate(&layout->instance);
  Ag2dDraw(&layout->instance);
}

namespace {

uint64_t HandleValue(const HandleRef& h) {
  // The handle is the low word and the low 32 bits of the object's address the high word: handle
  // 0x12 with address 0x3400 gives 0x340000000012.
  return uint64_t(h.handle) | (uint64_t(reinterpret_cast<uintptr_t>(h.object) & 0xFFFFFFFFu) << 32);
}

}  // namespace

void GetSceneObjectImage(uint64_t* out, const Ag2dScreenLayout* layout, int32_t k) {
  *out = HandleValue(GetLayoutHandle(layout, k));
}

void SetSceneObjectImage(uint64_t* out, Ag2dScreenLayout* layout, int32_t k, uint64_t value) {
  // The resolved word is the resolver's: only the handle word is taken.
  const HandleRef old = ExchangeLayoutHandle(layout, k, HandleRef{uint32_t(value), nullptr});
  *out = HandleValue(old);
}

// A null layout counts as ended, so waiting for a layout that was never made does not go on
// forever.
uint32_t LayoutEnded(const Ag2dLayout* layout) {
  return layout == nullptr || layout->instance.finished != 0 ? 1u : 0u;
}

void SetLayoutLoop(Ag2dLayout* layout, uint32_t loop) {
  if (layout != nullptr) layout->instance.loop = static_cast<int32_t>(loop);
}

void SetLayoutTint(Ag2dLayout* layout, const float* levels) {
  if (layout == nullptr) return;
  // Levels become 0 to 255 with the fraction dropped, 0.5 giving 127. Nothing is clamped: a level
  // of 2.0 gives 510.
  for (int i = 0; i < 4; ++i) layout->instance.colour[i] = static_cast<int32_t>(levels[i] * 255.0f);
}
