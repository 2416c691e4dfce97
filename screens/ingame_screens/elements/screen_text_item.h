// The screen text item (`ScreenTextItem`): the text element of the in-game
// screens, a text drawer (the text label of the fonts-and-text layer) with
// the in-game colour convention (four colour words, 128 each at
// construction; alpha 0 draws nothing) and its own scale operation, which
// sets the label's scale. Its text, font and layout are the label's; the
// layout-mode word (`textLayoutModeWord`) is 0 at construction.
#pragma once

#include <cstdint>

#include "engine/math/math_types.h"
#include "ui/text/text_drawer.h"

struct GlyphQuadList;

class ScreenTextItem : public TextDrawer {
 public:
  // ConstructScreenTextItem: the text drawer (no glyph allocator), colour
  // 128 each.
  ScreenTextItem();
  // DestroyScreenTextItem.
  ~ScreenTextItem() override;
  // The scale operation (`SetScale`): the label's x, y and z scale.
  virtual void SetScale(float x, float y, float z);
};

ScreenTextItem* ConstructScreenTextItem(void* memory);
// The destructor's body, which the destructor runs: the item holds nothing
// of its own to release; the text drawer's destructor follows it.
void DestroyScreenTextItem(ScreenTextItem* item);
// The deleting destructor: bit 0 of flags frees the item. Answers it.
ScreenTextItem* DeleteScreenTextItem(ScreenTextItem* item, uint32_t flags);

void SetColourRgba(ScreenTextItem* item, int32_t r, int32_t g, int32_t b, int32_t a);
// The item's draw with the arguments while its alpha is not 0; a null
// context draws the item in its own screen context.
void DrawIfVisible(ScreenTextItem* item, void* context = nullptr, uint32_t pass = 0,
                   int32_t spriteIndex = -1);
// The text operation with (1, 0, -1); answers its answer.
uint32_t ForwardTextOperationDefaults(ScreenTextItem* item);
// DrawTextLayout: the text drawn; answers 1.
uint32_t DrawTextOfItem(ScreenTextItem* item);
// DrawQuadRecords through the item; answers 1.
uint32_t DrawQuadRecordsOfItem(ScreenTextItem* item, GlyphQuadList* list);
// The item's scale operation (the derived class's own) with v's x, y, z.
void SetScaleFrom(ScreenTextItem* item, const Vector4& v);
