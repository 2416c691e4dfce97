// The element routines of the 2D layer: images, nine-slice frames (own,
// slot and frame-object), colour quads, animations and clip rectangles.
// Each reads the element and the draw state and sets one view (or
// instance, or frame object) completely before it is drawn.
#include <cmath>

#include "engine/foundation/heap_new.h"
#include "engine/math/saturating_truncate.h"
#include "render/render_passes.h"
#include "render/services/view_block.h"
#include "render/views/display_mode_object.h"
#include "render/views/screen_view.h"
#include "render/views/sprite_view.h"
#include "ui/draw2d/draw2d.h"
#include "ui/draw2d/draw2d_data.h"
#include "ui/draw2d/empty_boot_object.h"
#include "ui/scene2d/clip_rect_2d.h"
#include "ui/scene2d/scene2d_resource.h"
#include "ui/text/nine_part_frame.h"

using namespace draw2d_data;

namespace {

// The element's alpha: the override when it has one, else the draw
// state's alpha factor times the element's alpha and tint (times the
// current group element's alpha where the kind takes the group colour).
float ElementAlpha(const Object2D* o, const Scene2DElement* e, bool groupColour) {
  // An override of 0 counts and hides the element. It also bypasses the draw state: an override of
  // 0.5 under an alpha factor of 0.2 still gives 0.5.
  if (!(e->alphaOverride < kOriginConstant)) return e->alphaOverride;
  float alpha = o->colourFactors[3] * (e->colour[3] * e->tint[3]);
  // Just the group's colour is applied here; its tint is already part of colourFactors, multiplied
  // in by DrawGroupInstance.
  if (groupColour && o->currentGroupElement) alpha *= o->currentGroupElement->colour[3];
  return alpha;
}

void ElementColour(const Object2D* o, const Scene2DElement* e, bool groupColour, float out[3]) {
  out[0] = (e->tint[0] * e->colour[0]) * o->colourFactors[0];
  out[1] = (e->tint[1] * e->colour[1]) * o->colourFactors[1];
  out[2] = (e->colour[2] * e->tint[2]) * o->colourFactors[2];
  // The flag has to match the one given to ElementAlpha for the same element, or colour and alpha
  // would follow the group differently.
  if (groupColour && o->currentGroupElement)
    for (int k = 0; k < 3; ++k) out[k] *= o->currentGroupElement->colour[k];
}

void SetColourWords(int32_t words[4], const float rgb[3], float alpha) {
  // The fraction is dropped, so a factor of 0.5 gives 127. Factors above 1 give words above 255:
  // the saturation guards the integer range, not the colour range.
  for (int k = 0; k < 3; ++k) words[k] = TruncateSaturating(kColourScale * rgb[k]);
  words[3] = TruncateSaturating(kColourScale * alpha);
}

// Flip bits of short-record scenes (in the flag value) and long-record
// scenes (the flip byte).
bool FlippedHorizontally(const Object2D* o, const Scene2DElement* e) {
  // Short records keep the flips as bits of a number, so a value of 24 (8 + 16) flips both ways;
  // in long records the flip byte 3 does that.
  if (o->sceneVersion < 2) return (TruncateSaturating(e->flagValue) & kFlagFlipHorizontal) != 0;
  return e->flipByte == 1 || e->flipByte == 3;
}
bool FlippedVertically(const Object2D* o, const Scene2DElement* e) {
  if (o->sceneVersion < 2) return (TruncateSaturating(e->flagValue) & kFlagFlipVertical) != 0;
  return e->flipByte == 2 || e->flipByte == 3;
}

// A size of the origin constant takes the current group element's; below
// the origin constant it is the origin constant.
void ElementSize(const Object2D* o, const Scene2DElement* e, float* w, float* h) {
  *w = e->width;
  *h = e->height;
  // Only an exact zero inherits: inside a group 200 wide, a width of 0 becomes 200, while -5 ends
  // as 0. The lower bound comes last so that a negative group size is caught as well.
  if (const Scene2DElement* g = o->currentGroupElement) {
    if (*w == kOriginConstant) *w = g->width;
    if (*h == kOriginConstant) *h = g->height;
  }
  if (*w < kOriginConstant) *w = kOriginConstant;
  if (*h < kOriginConstant) *h = kOriginConstant;
}

// A picture index of the scene's graphics resource (others draw nothing).
bool HasPicture(const Scene2DResource* list, int32_t index) {
  return index >= 0 && index < Scene2DPictureCount(list);
}

Scene2DResource* KindList(Object2D* o, uint32_t ownKind, const Scene2DElement* e) {
  // The result can be null when the chosen object has no image list, so callers test it before
  // use.
  return e->node->kind == ownKind ? o->imageList : ResolveLinkedObject2D(o)->imageList;
}

// The nine pieces of a frame element from the element array and image list
// of `source`.
void DrawNineSlice(Object2D* o, Object2D* source, Scene2DElement* e, const int32_t* indices,
                   const float* widths, const float* heights) {
  const Scene2DElement* g = o->currentGroupElement;
  float alpha = ElementAlpha(o, e, true);
  // Written as a negated comparison so that an alpha that is not a number also draws nothing.
  if (!(alpha > kOriginConstant)) return;
  float rgb[3];
  ElementColour(o, e, true, rgb);
  Scene2DResource* list = source->imageList;
  if (!list || !list->pageMaterial) return;  // no image list: nothing to draw from
  const bool flipped = FlippedHorizontally(o, e);
  int32_t order[kNineSlicePieces];
  // Mirroring swaps the outer columns within each row: piece 0 takes entry 2, piece 3 takes entry
  // 5, and the middle column stays. The half turn below then mirrors each picture itself; widths
  // and heights stay with the position.
  for (int32_t p = 0; p < kNineSlicePieces; ++p)
    order[p] = flipped ? indices[(p / 3) * 3 + 2 - p % 3] : indices[p];
  const float flipAngle = flipped ? kFlipAngle : kOriginConstant;
  // A width of 100 with corners of 16 leaves a middle of 68. Corners are never shrunk, so with a
  // width of 20 the middle becomes 0 and the frame is as wide as its two corners.
  float middleW = e->width - (widths[0] + widths[2]);
  float middleH = e->height - (heights[6] + heights[0]);
  if (middleW < kOriginConstant) middleW = kOriginConstant;
  if (middleH < kOriginConstant) middleH = kOriginConstant;
  const Vector4& t = o->accumulatedTranslation;
  const Vector4& s = o->accumulatedScale;
  const Vector4& n = o->anchorSize;
  const float A = kAnchorFraction;
  for (int32_t p = 0; p < kNineSlicePieces; ++p) {
    // Pieces 1 and 7 are the top and bottom edges, 3 and 5 the left and right ones; an edge with
    // no length left is skipped.
    if ((p == 1 || p == 7) && middleW == kOriginConstant) continue;
    if ((p == 3 || p == 5) && middleH == kOriginConstant) continue;
    // A piece naming no element, or an element naming no picture, is not
    // drawn.
    if (order[p] < 0 || order[p] >= source->elementCount) continue;
    // The source element serves only to name a picture; its own position, size and colour are not
    // read.
    const int32_t picture = source->elementTable[order[p]].slotIndex;
    if (!HasPicture(list, picture)) continue;
    SpriteView* view = SelectScene2DPage(list, picture);
    const int32_t column = p % 3, row = p / 3;
    view->size.x = column == 1 ? middleW : widths[p];
    view->size.y = row == 1 ? middleH : heights[p];
    // Copied for its w; x, y and z are replaced below.
    Vector4 point = t;
    point.z = e->depth + (t.z + e->animatedOffset.z);
    // Translation, offset and position are summed unscaled here and the scale is applied to the
    // finished coordinate, whereas ElementPlacedPoint scales the position alone.
    const float X = e->positionX + (t.x + e->animatedOffset.x);
    const float Y = e->positionY + (t.y + e->animatedOffset.y);
    float cx, cy;
    // Each piece's near edge plus the anchoring share of its size. With X 10, a left piece of 16
    // and a middle of 68, the three columns start at 10, 26 and 94.
    if (column == 0)
      cx = X + widths[p] * A;
    else if (column == 1)
      cx = X + widths[0] + middleW * A;
    else
      cx = X + widths[0] + widths[p] * A + middleW;
    if (row == 0)
      cy = Y + heights[p] * A;
    else if (row == 1)
      cy = Y + heights[0] + middleH * A;
    else
      cy = Y + heights[0] + heights[p] * A + middleH;
    // Mode 1 treats the position as the frame's right side and moves it left by the full width;
    // mode 4 moves it back by the anchoring share in both directions. Otherwise the position is
    // the top left corner.
    if (e->anchorMode == 1) {
      point.x = ((cx - n.x * s.x) - e->width) * s.x;
      point.y = ((cy - n.y * s.y * A) - e->height * A) * s.y;
    } else if (e->anchorMode == 4) {
      point.x = ((cx - n.x * s.x * A) - e->width * A) * s.x;
      point.y = ((cy - n.y * s.y * A) - e->height * A) * s.y;
    } else {
      point.x = cx * s.x;
      point.y = cy * s.y;
    }
    view->SetPositionA(&point);
    // The group's angle is added while both are still in degrees: 30 and 15 make 45, which is
    // about 0.785 radians.
    float rotation = e->rotation;
    if (g) rotation += g->rotation;
    // Image elements leave their own scale on the view they draw with, so it is set back to
    // neutral before a piece uses the view.
    view->scale.x = view->scale.y = view->scale.z = kUnitConstant;
    view->ViewSetFloat(kOriginConstant, flipAngle, kRotationFactor * rotation);
    SetColourWords(view->colour, rgb, alpha);
    view->Draw();
  }
}

}  // namespace

Vector4 ElementPlacedPoint(const Object2D* o, const Scene2DElement* e) {
  const Vector4& t = o->accumulatedTranslation;
  const Vector4& s = o->accumulatedScale;
  // With position 20, scale 2, offset 5 and translation 100 the result is 145. Depth is added
  // without scaling.
  return Vector4{std::fma(e->positionX, s.x, e->animatedOffset.x + t.x),
                 std::fma(e->positionY, s.y, e->animatedOffset.y + t.y),
                 e->depth + (e->animatedOffset.z + t.z), kUnitConstant};
}

void Draw2DImageElement(Object2D* object, Scene2DElement* e) {
  Object2D* o = object;
  // Images do not take the current group element's colour or alpha; the group's tint still reaches
  // them through the colour factors.
  const float alpha = ElementAlpha(o, e, false);
  if (!(alpha > kOriginConstant)) return;
  float rgb[3];
  ElementColour(o, e, false, rgb);
  const float hFlip = FlippedHorizontally(o, e) ? kFlipAngle : kOriginConstant;
  const float vFlip = FlippedVertically(o, e) ? kFlipAngle : kOriginConstant;
  // An attached view replaces the picture lookup entirely, so neither the image list nor slotIndex
  // is needed then.
  SpriteView* view = static_cast<SpriteView*>(e->attachedView);
  if (!view) {
    Scene2DResource* list = KindList(o, 3, e);
    if (!list || !list->pageMaterial || !HasPicture(list, e->slotIndex)) return;
    view = SelectScene2DPage(list, e->slotIndex);
  }
  const int32_t left = int32_t(e->clipRect[0]), top = int32_t(e->clipRect[1]);
  const int32_t width = int32_t(e->clipRect[2]), height = int32_t(e->clipRect[3]);
  // Four zeros mean no clip rectangle. The sum is unsigned so that wrapping is defined; values
  // that cancel, such as left -10 with width 10, also count as none. Short-record scenes do not
  // clip.
  const bool clipped =
      o->sceneVersion >= 2 && uint32_t(left) + uint32_t(top) + uint32_t(width) + uint32_t(height) != 0;
  // Has to be read before the clip setup below, which narrows the view to part of its texture.
  float savedUv[4] = {view->firstUv[0], view->firstUv[1], view->secondUv[0], view->secondUv[1]};
  // Right and bottom wrap at 32 bits as the record's words do (scene data
  // may hold any values).
  const int32_t right = int32_t(uint32_t(left) + uint32_t(width));
  const int32_t bottom = int32_t(uint32_t(top) + uint32_t(height));
  if (clipped) {
    if ((e->elementFlags & kElementFlagDefaultDisplayClip) == 0) {
      ScreenViewSetupA(view, left, top, right, bottom);
    } else {
      uint32_t block[8];
      CopyViewBlock(block);
      ScreenViewSetupA(view, left, top, right, bottom);
      if (DisplayMode* mode = gDisplayModeObject) Copy32Bytes(mode, block);
    }
  }
  const float savedW = view->size.x, savedH = view->size.y;
  float w, h;
  ElementSize(o, e, &w, &h);
  // A size still zero after ElementSize keeps what the view already has, separately for width and
  // height.
  if (w != kOriginConstant) view->size.x = w;
  if (h != kOriginConstant) view->size.y = h;
  const Vector4& s = o->accumulatedScale;
  const Vector4& n = o->anchorSize;
  const float A = kAnchorFraction;
  view->scale.x = (e->scaleX * e->animatedScale.x) * s.x;
  view->scale.y = (e->animatedScale.y * e->scaleY) * s.y;
  view->scale.z = kUnitConstant;
  Vector4 point = ElementPlacedPoint(o, e);
  // Mode 4 uses the placed point as it is, with neither an anchor shift nor a flip correction.
  if (e->anchorMode == 4) {
    view->SetPositionA(&point);
  } else {
    if (e->anchorMode == 1) {
      point.x += s.x * n.x * A;
      // A half turn carries the image to the other side of its anchored edge, so the point moves
      // by the full scaled width to bring it back: 64 wide at scale 2 moves 128. Mode 1 is
      // anchored at the opposite side, hence the opposite sign.
      if (hFlip != kOriginConstant) point.x -= view->scale.x * view->size.x;
    } else {
      point.x -= s.x * n.x * A;
      if (hFlip != kOriginConstant) point.x += view->scale.x * view->size.x;
    }
    point.y -= s.y * n.y * A;
    if (vFlip != kOriginConstant) point.y += view->size.y * view->scale.y;
    if (e->anchorMode == 1)
      view->SetPositionC(&point);
    else
      view->SetPositionB(&point);
  }
  // The flips look swapped but are not: turning about the first axis mirrors vertically, turning
  // about the second horizontally.
  view->ViewSetFloat(vFlip, hFlip, kRotationFactor * e->rotation);
  SetColourWords(view->colour, rgb, alpha);
  view->Draw();
  if (clipped) {
    // The view can be drawn again by other elements, so the clip's texture rectangle and the size
    // are put back once the draw is recorded.
    view->firstUv[0] = savedUv[0];
    view->firstUv[1] = savedUv[1];
    view->secondUv[0] = savedUv[2];
    view->secondUv[1] = savedUv[3];
  }
  view->size.x = savedW;
  view->size.y = savedH;
}

void Draw2DFrameElement(Object2D* object, Scene2DElement* element, const int32_t* indices,
                        const float* widths, const float* heights) {
  DrawNineSlice(object, object, element, indices, widths, heights);
}

void Draw2DSlotFrameElement(Object2D* object, Scene2DElement* element, const int32_t* indices,
                            const float* widths, const float* heights) {
  // Placement and colour come from this object's draw state, while the piece elements and pictures
  // come from the linked object.
  DrawNineSlice(object, ResolveLinkedObject2D(object), element, indices, widths, heights);
}

void Draw2DFrameObjectElement(Object2D* object, Scene2DElement* e, int32_t slot) {
  Object2D* o = object;
  if (slot < 0 || slot >= kObject2DFrameSlots) return;
  NinePartFrame* f = o->frameSlotObjects[slot];
  if (!f) return;
  const float alpha = ElementAlpha(o, e, true);
  if (!(alpha > kOriginConstant)) return;
  float rgb[3];
  ElementColour(o, e, true, rgb);
  const Vector4& t = o->accumulatedTranslation;
  const Vector4& s = o->accumulatedScale;
  // The position stays unscaled here; the scale is handed to the frame through scaleX and scaleY.
  const float point[4] = {(t.x + e->animatedOffset.x) + e->positionX,
                          e->positionY + (t.y + e->animatedOffset.y), e->depth + (t.z + e->animatedOffset.z),
                          t.w};
  // The frame numbers its anchors differently: element mode 1 becomes 2, mode 4 becomes 0 and
  // everything else 1.
  f->anchorMode = e->anchorMode == 1 ? 2 : e->anchorMode == 4 ? 0 : 1;
  f->mirrorFlag = FlippedHorizontally(o, e) ? 1 : 0;
  f->width = e->width;
  f->height = e->height;
  f->scaleX = (e->animatedScale.x * s.x) * e->scaleX;
  f->scaleY = (s.y * e->animatedScale.y) * e->scaleY;
  for (int k = 0; k < 3; ++k) {
    f->borderColour[k] = TruncateSaturating(kColourScale * rgb[k]);
    f->centreColour[k] = f->borderColour[k];
  }
  f->frameOpacity = TruncateSaturating(kColourScale * alpha);
  for (int k = 0; k < 4; ++k) f->position[k] = point[k];
  // Comes last because the layout works from the fields set above.
  NinePartFrameLayout(f);
}

void Draw2DColourQuadElement(Object2D* object, Scene2DElement* e) {
  Object2D* o = object;
  ColourQuadView view;  // lives for this one draw
  const float alpha = ElementAlpha(o, e, false);
  if (!(alpha > kOriginConstant)) return;
  float rgb[3];
  ElementColour(o, e, false, rgb);
  float w, h;
  ElementSize(o, e, &w, &h);
  // Both sizes are needed: if either is zero the quad keeps its default width and height, unlike
  // an image, which takes each on its own.
  if (w != kOriginConstant && h != kOriginConstant) {
    view.size.x = w;
    view.size.y = h;
  }
  const Vector4& s = o->accumulatedScale;
  const Vector4& n = o->anchorSize;
  const float A = kAnchorFraction;
  Vector4 point = ElementPlacedPoint(o, e);
  view.scale = Vector4{(e->animatedScale.x * e->scaleX) * s.x, s.y * (e->scaleY * e->animatedScale.y),
                       kUnitConstant, view.scale.w};
  // The same three placements as for images, without flip corrections since a plain quad has no
  // picture to mirror.
  if (e->anchorMode == 1) {
    point.x += n.x * s.x * A;
    point.y -= n.y * s.y * A;
    view.SetPositionC(&point);
  } else if (e->anchorMode == 4) {
    view.SetPositionA(&point);
  } else {
    point.x -= n.x * s.x * A;
    point.y -= n.y * s.y * A;
    view.SetPositionB(&point);
  }
  view.ViewSetFloat(kOriginConstant, kOriginConstant, kRotationFactor * e->rotation);
  SetColourWords(view.colour, rgb, alpha);
  // The view is a local, so the pass has to be done with it when this call returns.
  RunRenderPassJobA(&view);
}

void Draw2DAnimationElement(Object2D* object, Scene2DElement* e) {
  Object2D* o = object;
  const float alpha = ElementAlpha(o, e, true);
  if (!(alpha > kOriginConstant)) return;
  float rgb[3];
  ElementColour(o, e, true, rgb);
  Scene2DResource* list = KindList(o, 5, e);
  if (!list) return;
  // A missing own list counts as not shared.
  const bool shared = o->imageList && o->imageList->createInstances == 1;
  Ag2dInstance* instance = nullptr;
  int32_t entry = e->slotIndex;
  if (shared) {
    if (!list->instances || e->slotIndex < 0 || e->slotIndex >= list->assetCount) return;
    // A shared instance belongs to the list and slotIndex is the entry itself. In the other case
    // slotIndex picks the object's instance, and the entry to play is looked up in
    // animationEntryIndices.
    instance = &list->instances[e->slotIndex];
  } else {
    // Slots the build did not make draw nothing.
    const uint32_t n = HeapArrayCount(o->animationInstances);
    if (e->slotIndex < 0 || uint32_t(e->slotIndex) >= n || !o->animationEntryIndices) return;
    instance = &o->animationInstances[e->slotIndex];
    entry = o->animationEntryIndices[e->slotIndex];
  }
  const int32_t playCount = int32_t(e->spareValue);
  // A negative count loops, any other is a limit: -1 gives loop 1, while 3 gives loop 0 with a
  // limit of 3.
  instance->loop = playCount < 0 ? 1 : 0;
  instance->playLimit = playCount;
  const Vector4& t = o->accumulatedTranslation;
  const Vector4& s = o->accumulatedScale;
  const Vector4& n = o->anchorSize;
  const float A = kAnchorFraction;
  // These fields are rewritten at each draw because several elements may use one shared instance;
  // each sets its own values just before drawing.
  instance->rootScale = Vector4{s.x * (e->scaleX * e->animatedScale.x),
                                s.y * (e->scaleY * e->animatedScale.y), kUnitConstant, kUnitConstant};
  const float x0 = e->animatedOffset.x + t.x, y0 = e->animatedOffset.y + t.y;
  const float z = e->depth + (e->animatedOffset.z + t.z);
  float x, y;
  if (e->anchorMode == 4) {
    // Mode 4 steps back by a share of the element's own size, inside the scaling. The other modes
    // shift by the group's anchor size instead, to the right for mode 1 and to the left otherwise.
    x = std::fma(e->positionX - e->width * A, s.x, x0);
    y = std::fma(e->positionY - e->height * A, s.y, y0);
  } else {
    const float dx = n.x * s.x * A;
    x = std::fma(e->positionX, s.x, e->anchorMode == 1 ? x0 + dx : x0 - dx);
    y = std::fma(e->positionY, s.y, y0 - n.y * s.y * A);
  }
  instance->rootPosition = Vector4{x, y, z, kUnitConstant};
  for (int k = 0; k < 3; ++k) instance->colour[k] = TruncateSaturating(kColourScale * rgb[k]);
  instance->colour[3] = TruncateSaturating(kColourScale * alpha);
  // All negative variants are passed on as -1.
  const int32_t variant = e->variant >= 0 ? e->variant : -1;
  // In the shared case the instance prepared above is already the list's own, so none is passed.
  DrawScene2D(list, entry, variant, 1, shared ? nullptr : instance);
}

void Draw2DClipElement(Object2D* object, Scene2DElement* e) {
  if (!gEmptyBootObject) return;
  Object2D* o = object;
  float w = e->width, h = e->height;
  if (const Scene2DElement* g = o->currentGroupElement) {
    if (w == kOriginConstant) w = g->width;
    if (h == kOriginConstant) h = g->height;
  }
  // Unlike ElementSize, this turns a missing or negative size into 1 before scaling, so at scale 2
  // an element without a size clips to 2 rather than to nothing.
  if (!(w > kOriginConstant)) w = kUnitConstant;
  if (!(h > kOriginConstant)) h = kUnitConstant;
  const Vector4& t = o->accumulatedTranslation;
  const Vector4& s = o->accumulatedScale;
  const float sx = s.x * (e->animatedScale.x * e->scaleX);
  const float sy = s.y * (e->scaleY * e->animatedScale.y);
  // Truncated before the anchor shift, so the shift uses the whole-number size the rectangle
  // really gets: 33 at scale 1.5 is 49.5 and becomes 49.
  const int32_t W = TruncateSaturating(sx * w);
  const int32_t H = TruncateSaturating(sy * h);
  float x = std::fma(e->positionX, s.x, e->animatedOffset.x + t.x);
  float y = std::fma(e->positionY, s.y, e->animatedOffset.y + t.y);
  // Mode 1 places the rectangle's right side at the position and leaves y alone; mode 4 shifts
  // both ways. The group's anchor size plays no part here.
  if (e->anchorMode == 1) {
    x -= float(W);
  } else if (e->anchorMode == 4) {
    x -= float(W) * kAnchorFraction;
    y -= float(H) * kAnchorFraction;
  }
  BeginClipRect2D(TruncateSaturating(x), TruncateSaturating(y), W, H);
}
