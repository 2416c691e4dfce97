/*
 * Gives the text item its start colour and scale, and wraps its operations in free functions. The
 * wrappers that draw hand the work to the item's own Draw, mostly with default arguments.
 */
#include "screens/ingame_screens/elements/screen_text_item.h"

#include <new>

#include "engine/core/heap_object.h"
#include "screens/ingame_screens/screens_data.h"
#include "ui/draw2d/draw2d.h"

namespace sd = screens_data;

ScreenTextItem::ScreenTextItem() : TextDrawer(nullptr) {
  for (int32_t& c : colour) c = sd::kItemStartColour;
}

ScreenTextItem::~ScreenTextItem() { DestroyScreenTextItem(this); }

void ScreenTextItem::SetScale(float x, float y, float z) {
  scale.x = x;
  scale.y = y;
  scale.z = z;
}

ScreenTextItem* ConstructScreenTextItem(void* memory) {
  // Placement construction: the caller supplies the storage, and null storage gives null back.
  return memory != nullptr ? new (memory) ScreenTextItem() : nullptr;
}

void DestroyScreenTextItem(ScreenTextItem*) {}

ScreenTextItem* DeleteScreenTextItem(ScreenTextItem* item, uint32_t flags) {
  return DeleteHeapObject(item, flags);
}

void SetColourRgba(ScreenTextItem* item, int32_t r, int32_t g, int32_t b, int32_t a) {
  item->colour[0] = r;
  item->colour[1] = g;
  item->colour[2] = b;
  item->colour[3] = a;
}

void DrawIfVisible(ScreenTextItem* item, void* context, uint32_t pass, int32_t spriteIndex) {
  // The null test has to come before the alpha is read. An alpha of exactly 0 skips the draw,
  // other values go on to Draw.
  if (item == nullptr || item->colour[3] == 0) return;
  item->Draw(context != nullptr ? context : item, pass, spriteIndex);
}

uint32_t ForwardTextOperationDefaults(ScreenTextItem* item) { return item->TextOperation(1, 0, -1); }

uint32_t DrawTextOfItem(ScreenTextItem* item) {
  item->Draw(item, 0, -1);
  return 1;
}

uint32_t DrawQuadRecordsOfItem(ScreenTextItem* item, GlyphQuadList* list) {
  DrawViewEntryList(item, list);
  return 1;
}

// SetScale is virtual, so a derived class's version runs here; v.w is not used.
void SetScaleFrom(ScreenTextItem* item, const Vector4& v) { item->SetScale(v.x, v.y, v.z); }
