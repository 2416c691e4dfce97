/*
 * Writes a clear and a resolve record whose pointer fields aim at the rectangle and point stored
 * in the same record. Both functions go the same way: reserve a slot with extra units for the
 * carried data, fill in the fields, then commit. When no slot can be reserved they return without
 * writing a record.
 */
#include "render/passes/pass_records.h"

#include <cstring>

#include "render/commands/command_layouts.h"
#include "render/commands/record_slot.h"
#include "render/render_thread.h"

void EmitClearCarried(const d3d::Rect& rect, uint32_t flags, uint32_t colour, float depth, uint32_t stencil) {
  using L = CmdClearLayout;
  using C = CmdClearCarriedLayout;
  const RecordSlot slot = ReserveRecordSlot(uint32_t(RenderCommandType::CmdClear), C::kExtraUnits);
  if (!slot) return;
  uint8_t* r = slot.at;
  StoreField(r, C::rect, rect);
  StoreField(r, L::rectCount, 1u);
  // An absolute address into the reserved bytes: a record copied elsewhere would still point at
  // the old place.
  StoreField(r, L::rects, reinterpret_cast<const d3d::Rect*>(r + C::rect.offset));
  StoreField(r, L::flags, flags);
  StoreField(r, L::colour, colour);
  StoreField(r, L::depth, depth);
  StoreField(r, L::stencil, stencil);
  CommitRecordSlot(slot);
}

void EmitResolveCarried(uint32_t flags, const d3d::Rect& rect, d3d::Texture* texture, d3d::Point point,
                        float clearDepth) {
  using L = CmdResolveLayout;
  using C = CmdResolveCarriedLayout;
  const RecordSlot slot = ReserveRecordSlot(uint32_t(RenderCommandType::CmdResolve), C::kExtraUnits);
  if (!slot) return;
  uint8_t* r = slot.at;
  StoreField(r, C::rect, rect);
  // destPoint below reads these two words as one d3d::Point, so pointY has to lie directly after
  // pointX in the layout.
  StoreField(r, C::pointX, uint32_t(point.x));
  StoreField(r, C::pointY, uint32_t(point.y));
  StoreField(r, L::flags, flags);
  StoreField(r, L::sourceRect, reinterpret_cast<const d3d::Rect*>(r + C::rect.offset));
  StoreField(r, L::destTexture, texture);
  StoreField(r, L::destPoint, reinterpret_cast<const d3d::Point*>(r + C::pointX.offset));
  StoreField(r, L::destLevel, 0u);
  StoreField(r, L::destSlice, 0u);
  StoreField(r, L::clearColour, static_cast<const d3d::Vector4*>(nullptr));
  StoreField(r, L::clearDepth, clearDepth);
  StoreField(r, L::clearStencil, 0u);
  StoreField(r, L::parameters, static_cast<const void*>(nullptr));
  CommitRecordSlot(slot);
}
