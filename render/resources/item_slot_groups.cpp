#include "render/resources/item_slot_groups.h"

#include <cstring>
#include <limits>

#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "render/resources/graphics_object.h"
#include "render/resources/graphics_resource.h"
#include "render/resources/texture_object.h"
#include "render/resources/tga_image.h"

namespace {

// An array of n elements; a count whose size does not fit 32 bits asks for
// the all-ones size, which no heap gives.
void* AllocArray(int32_t n, size_t element) {
  const uint64_t bytes = uint64_t(uint32_t(n)) * element;
  const uint32_t size = bytes > std::numeric_limits<uint32_t>::max() ? 0xFFFFFFFFu : uint32_t(bytes);
  return AllocHeapBlock(size, kAllocArray);
}

ItemSlotTable* TableOf(const ItemSlotGroups* groups, int32_t g, int32_t t) {
  if (groups == nullptr || g < 0 || g > 1 || groups->tables[g] == nullptr) return nullptr;
  const int32_t k = g == 1 ? t - groups->groupOneBase : t;
  if (k < 0 || k >= groups->tableCount[g]) return nullptr;
  return &groups->tables[g][k];
}

}  // namespace

void InitItemSlotGroups(ItemSlotGroups* groups) {
  if (groups != nullptr) *groups = ItemSlotGroups{};
}

void BuildItemSlotGroup(ItemSlotGroups* groups, int32_t g, int32_t n, int32_t s, int32_t m,
                        const ItemCreationRecord* records) {
  if (groups == nullptr || g < 0 || g > 1) return;
  groups->tableCount[g] = n;
  groups->slotsPerTable[g] = s;
  auto* tables = static_cast<ItemSlotTable*>(AllocArray(n, sizeof(ItemSlotTable)));
  groups->tables[g] = tables;
  if (tables == nullptr) {
    groups->tableCount[g] = 0;  // no tables to walk at release
    return;
  }
  for (int32_t k = 0; k < n; ++k) new (&tables[k]) ItemSlotTable();
  for (int32_t k = 0; k < n; ++k) InitItemSlotTable(&tables[k], s);
  if (records == nullptr) return;
  for (int32_t r = 0; r < m; ++r) {
    const ItemCreationRecord& c = records[r];
    // Mended: a table number outside the group is skipped.
    if (c.table < 0 || c.table >= n) continue;
    FillItemSlot(&tables[c.table], c.kind, c.format, c.width, c.height, c.renderMode, c.heap);
  }
}

void InitItemSlotTable(ItemSlotTable* table, int32_t n) {
  if (table == nullptr) return;
  table->slotCount = n;
  table->items = static_cast<GraphicsObject**>(AllocArray(n, sizeof(GraphicsObject*)));
  table->owned = static_cast<uint32_t*>(AllocArray(n, sizeof(uint32_t)));
  if (table->items == nullptr || table->owned == nullptr) {
    // Mended: without both arrays the table has no slots (the release frees
    // whichever was had).
    table->slotCount = 0;
    return;
  }
  for (int32_t j = 0; j < n; ++j) {
    table->items[j] = nullptr;
    table->owned[j] = 1;
  }
}

void FillItemSlot(ItemSlotTable* table, uint32_t kind, int32_t format, uint32_t width, uint32_t height,
                  uint32_t renderMode, uint32_t heap) {
  if (table == nullptr) return;
  if (table->kind == kItemTableFresh) {
    table->kind = kind;
    table->format = format;
  }
  int32_t slot = -1;
  for (int32_t j = 0; j < table->slotCount && slot < 0; ++j) {
    if (table->items[j] == nullptr) slot = j;
  }
  if (slot < 0) return;
  ScopedThreadHeap scopedHeap(heap);
  const uint32_t savedMode = GetImageTextureMipLevels();
  SetImageTextureMipLevels(renderMode);
  // The item description: 0, width, height, format, a word not set, 4.
  const uint32_t description[6] = {0, width, height, uint32_t(format), 0, 4};
  if (table->kind == kItemKindImage) {
    OwnedTgaImage* image = NewHeapObject<OwnedTgaImage>();
    table->items[slot] = image;
    if (image != nullptr) image->CreateOwnedTgaImage(description);
  } else if (table->kind == kItemKindRender) {
    TextureObject* item = AllocRenderItem();
    table->items[slot] = item;
    if (item != nullptr) item->CreateEmptyTexture(description);
  }
  SetImageTextureMipLevels(savedMode);
}

GraphicsObject* GetItemSlotItem(const ItemSlotGroups* groups, int32_t g, int32_t t, int32_t j) {
  const ItemSlotTable* table = TableOf(groups, g, t);
  if (table == nullptr || table->items == nullptr || j < 0 || j >= table->slotCount) return nullptr;
  return table->items[j];
}

int32_t GetItemSlotTableFormat(const ItemSlotGroups* groups, int32_t g, int32_t t) {
  const ItemSlotTable* table = TableOf(groups, g, t);
  return table != nullptr ? table->format : -1;
}

void BindItemSlotToRenderer(ItemSlotGroups* groups, int32_t g, int32_t t, int32_t j, const uint8_t source[16],
                            int32_t entryWord, GraphicsResource* target) {
  // The binding takes the table by its plain number in either group.
  if (groups == nullptr || g < 0 || g > 1 || groups->tables[g] == nullptr || t < 0 ||
      t >= groups->tableCount[g])
    return;
  ItemSlotTable& table = groups->tables[g][t];
  if (table.items == nullptr || j < 0 || j >= table.slotCount || table.items[j] == nullptr) return;
  GraphicsObject* item = table.items[j];
  if (source != nullptr) std::memcpy(item->name, source, sizeof item->name);
  if (target == nullptr) return;
  if (table.kind == kItemKindRender) {
    // Mended: a render item stays in its slot, where its owner goes on
    // writing it and may bind it again, so the target is given a render item
    // of its own over the same texture, with a reference of its own: the
    // target's release ends only that one.
    auto* texture = static_cast<TextureObject*>(item);
    d3d::Texture* d3dTexture = texture->Get2DTexture();
    if (d3dTexture == nullptr) return;
    TextureObject* binding = AllocRenderItem();
    if (binding == nullptr) return;
    d3dTexture->AddRef();
    const uint32_t sizes[2] = {texture->textureWidth, texture->textureHeight};
    binding->WrapTexture(texture->index, d3dTexture, sizes);
    std::memcpy(binding->name, item->name, sizeof binding->name);
    GraphicsResourceSetEntry(target, binding, entryWord);
    return;
  }
  // Mended: an item handed over once belongs to its first target.
  if (table.owned[j] == 0) return;
  table.owned[j] = 0;
  GraphicsResourceSetEntry(target, item, entryWord);
  // A target that could not keep the item has deleted it.
  if (entryWord >= 0 && entryWord < target->refCount && target->refs != nullptr &&
      target->refs[entryWord].handle == 0)
    table.items[j] = nullptr;
}

void ReleaseItemSlotTable(ItemSlotTable* table) {
  if (table == nullptr) return;
  for (int32_t j = 0; j < table->slotCount && table->items != nullptr && table->owned != nullptr; ++j) {
    GraphicsObject* item = table->items[j];
    if (item == nullptr || table->owned[j] == 0) continue;
    if (table->kind == kItemKindImage) {
      static_cast<TgaImage*>(item)->Release();
    } else {
      item->ReleaseTextures();
    }
    if (table->items[j] != nullptr) DeleteGraphicsObject(table->items[j], 1);
    table->items[j] = nullptr;
  }
  if (table->items != nullptr) HeapFree(table->items, kAllocArray);
  if (table->owned != nullptr) HeapFree(table->owned, kAllocArray);
  *table = ItemSlotTable{};
}

void ReleaseItemSlotGroup(ItemSlotGroups* groups, int32_t g) {
  if (groups == nullptr || g < 0 || g > 1 || groups->tables[g] == nullptr) return;
  for (int32_t k = 0; k < groups->tableCount[g]; ++k) ReleaseItemSlotTable(&groups->tables[g][k]);
  groups->tableCount[g] = 0;
  groups->slotsPerTable[g] = 0;
  HeapFree(groups->tables[g], kAllocArray);
  groups->tables[g] = nullptr;
}

void ReleaseItemSlotGroups(ItemSlotGroups* groups) {
  ReleaseItemSlotGroup(groups, 0);
  ReleaseItemSlotGroup(groups, 1);
}
